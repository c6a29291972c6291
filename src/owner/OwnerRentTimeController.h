#pragma once

#include <memory>
#include <string>

#include "Services/Models/CarModels.h"
#include "screen/AbsViewController.h"

namespace mulan {

// The hours in which renters may pick up and return a car; the opener hands over the shared car record.
class OwnerRentTimeController : public AbsViewController {
public:
    OwnerRentTimeController() { setTitle("取还车时间"); }
    std::string className() const override { return "OwnerRentTimeController"; }

    std::shared_ptr<CarDetailModel> carDetailModel = std::make_shared<CarDetailModel>();
};

}  // namespace mulan
