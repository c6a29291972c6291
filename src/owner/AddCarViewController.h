#pragma once

#include <string>

#include "Services/Models/CarModels.h"
#include "screen/AbsViewController.h"

namespace mulan {

// The add-car wizard; it goes on with the car of carDetailModel.
class AddCarViewController : public AbsViewController {
public:
    AddCarViewController() { setTitle("添加车辆"); }
    std::string className() const override { return "AddCarViewController"; }

    CarDetailModel carDetailModel;
};

}  // namespace mulan
