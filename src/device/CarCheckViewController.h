#pragma once

#include <string>

#include "Services/Models/Mapping.h"
#include "screen/AbsViewController.h"

namespace mulan {

// The condition check of a car with an active in-car device; the opener sets the car.
class CarCheckViewController : public AbsViewController {
public:
    CarCheckViewController() { setTitle("JXBot数据"); }
    std::string className() const override { return "CarCheckViewController"; }

    mapping::Text carId;
};

}  // namespace mulan
