#pragma once

#include <string>

#include "screen/AbsViewController.h"

namespace mulan {

// The signed-in user's driving score from the in-car device.
class DriverScoreViewController : public AbsViewController {
public:
    DriverScoreViewController() { setTitle("驾驶评分"); }
    std::string className() const override { return "DriverScoreViewController"; }
};

}  // namespace mulan
