#pragma once

#include <string>

#include "screen/AbsViewController.h"

namespace mulan {

// The owner's rent plans.
class MyRentPlanningViewController : public AbsViewController {
public:
    MyRentPlanningViewController() { setTitle("我的出租计划"); }
    std::string className() const override { return "MyRentPlanningViewController"; }

    int formType = 0;  // 1: opened from the home entry
};

}  // namespace mulan
