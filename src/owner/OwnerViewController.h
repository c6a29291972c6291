#pragma once

#include <string>

#include "screen/AbsViewController.h"

namespace mulan {

// The owner's cars.
class OwnerViewController : public AbsViewController {
public:
    OwnerViewController() { setTitle("我的车辆"); }
    std::string className() const override { return "OwnerViewController"; }
};

}  // namespace mulan
