#pragma once

#include <string>

#include "Services/Models/CarModels.h"
#include "screen/AbsViewController.h"

namespace mulan {

// One car before booking it: the opener sets the car (its id is the car the screen loads) before pushing it.
class CarDetailViewController : public AbsViewController {
public:
    CarDetailViewController() { setTitle("车辆详情"); }
    std::string className() const override { return "CarDetailViewController"; }

    CarModel carModel;
    bool isLongRent = false;  // the monthly-rent view of the car
};

}  // namespace mulan
