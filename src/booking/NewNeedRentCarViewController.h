#pragma once

#include <string>

#include "screen/AbsViewController.h"

namespace mulan {

// The renter's car-need form.
class NewNeedRentCarViewController : public AbsViewController {
public:
    NewNeedRentCarViewController() { setTitle("发布需求"); }
    std::string className() const override { return "NewNeedRentCarViewController"; }
};

}  // namespace mulan
