#pragma once

#include <functional>
#include <string>

#include "Services/Models/CarModels.h"
#include "screen/AbsViewController.h"

namespace mulan {

// The owner's price screen of one car. The opener gives the car and a completion run after a successful save;
// its ruler and prices come with its own work.
class CarPriceViewController : public AbsViewController {
public:
    CarPriceViewController() { setTitle("出租价格"); }
    std::string className() const override { return "CarPriceViewController"; }

    CarDetailModel carDetailModel;
    std::function<void()> finishCompletion;
};

}  // namespace mulan
