#pragma once

#include <functional>
#include <string>

#include "Services/Models/CarModels.h"
#include "screen/AbsViewController.h"

namespace mulan {

// A car's monthly rent; the opener sets the car and a block that receives the new "longRentState" ("1" or "0").
class LongRentSetViewController : public AbsViewController {
public:
    LongRentSetViewController() { setTitle("长租设置"); }
    std::string className() const override { return "LongRentSetViewController"; }

    CarDetailModel carDetailModel;
    std::function<void(const std::string& longRentState)> saveCompletion;
};

}  // namespace mulan
