#pragma once

#include <string>

#include "screen/AbsViewController.h"

namespace mulan {

// The deposit reduction screen.
class SesameViewController : public AbsViewController {
public:
    SesameViewController() { setTitle("押金减免"); }
    std::string className() const override { return "SesameViewController"; }
};

}  // namespace mulan
