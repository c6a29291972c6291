#pragma once

#include <string>

#include "Services/Models/CarModels.h"
#include "screen/AbsViewController.h"

namespace mulan {

// The car's description.
class CarDescriptionViewController : public AbsViewController {
public:
    CarDescriptionViewController() { setTitle("车辆描述"); }
    std::string className() const override { return "CarDescriptionViewController"; }

    CarDetailModel carDetailModel;
};

}  // namespace mulan
