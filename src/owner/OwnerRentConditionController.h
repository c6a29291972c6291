#pragma once

#include <string>

#include "Services/Models/CarModels.h"
#include "screen/AbsViewController.h"

namespace mulan {

// A listed car's rent periods; the opener sets the car's id, dates and rent settings in carDetailModel.
class OwnerRentConditionController : public AbsViewController {
public:
    OwnerRentConditionController() { setTitle("租期设置"); }
    std::string className() const override { return "OwnerRentConditionController"; }

    CarDetailModel carDetailModel;
};

}  // namespace mulan
