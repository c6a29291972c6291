#pragma once

#include <string>

#include "Services/Models/CarModels.h"
#include "screen/AbsViewController.h"

namespace mulan {

// The rent-plan editor. The caller sets formType: 1 from a web page command, 2 from a car's settings (with the car).
class RentPlanningViewController : public AbsViewController {
public:
    RentPlanningViewController() { setTitle("计划出租"); }
    std::string className() const override { return "RentPlanningViewController"; }

    int formType = 0;
    CarDetailModel carDetailModel;
};

}  // namespace mulan
