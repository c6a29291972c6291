#pragma once

#include <string>

#include "Services/Models/CarModels.h"
#include "screen/AbsViewController.h"

namespace mulan {

// The car's equipment.
class CarConfigurationViewController : public AbsViewController {
public:
    CarConfigurationViewController() { setTitle("车辆配置"); }
    std::string className() const override { return "CarConfigurationViewController"; }

    CarDetailModel carDetailModel;
};

}  // namespace mulan
