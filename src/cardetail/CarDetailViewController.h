#pragma once

#include <optional>
#include <string>

#include "Services/Models/CarModels.h"
#include "screen/AbsViewController.h"

namespace mulan {

// The renter's car detail. The caller sets carModel, whose id is the car shown, before pushing it.
class CarDetailViewController : public AbsViewController {
public:
    CarDetailViewController() { setTitle("车辆详情"); }
    std::string className() const override { return "CarDetailViewController"; }

    std::optional<CarModel> carModel;
    bool isLongRent = false;  // the monthly-rent view of the car
};

}  // namespace mulan
