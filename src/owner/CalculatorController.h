#pragma once

#include <string>

#include "screen/AbsViewController.h"

namespace mulan {

// The car-cost calculator page.
class CalculatorController : public AbsViewController {
public:
    CalculatorController() { setTitle("养车计算器"); }
    std::string className() const override { return "CalculatorController"; }
};

}  // namespace mulan
