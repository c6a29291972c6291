#pragma once

#include <string>

#include "screen/AbsViewController.h"

namespace mulan {

// Deposit reduction by credit. Opened with nothing set.
class SesameViewController : public AbsViewController {
public:
    SesameViewController() { setTitle("押金减免"); }
    std::string className() const override { return "SesameViewController"; }
};

}  // namespace mulan
