#pragma once

#include <string>

#include "screen/AbsViewController.h"

namespace mulan {

// The cars near the user, on the map.
class NearbyViewController : public AbsViewController {
public:
    NearbyViewController() { setTitle("附近的车"); }
    std::string className() const override { return "NearbyViewController"; }
};

}  // namespace mulan
