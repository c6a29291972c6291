#pragma once

#include <string>

#include "screen/AbsViewController.h"

namespace mulan {

// The one-key rent request form. Opened with nothing set.
class AKeyRentViewController : public AbsViewController {
public:
    AKeyRentViewController() { setTitle("一键租车"); }
    std::string className() const override { return "AKeyRentViewController"; }
};

}  // namespace mulan
