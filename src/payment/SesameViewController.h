#pragma once

#include <functional>
#include <string>

#include "screen/AbsViewController.h"

namespace mulan {

// The deposit reduction screen. An opener may set authorizationAction, run after a successful authorisation.
class SesameViewController : public AbsViewController {
public:
    SesameViewController() { setTitle("押金减免"); }
    std::string className() const override { return "SesameViewController"; }

    std::function<void()> authorizationAction;
};

}  // namespace mulan
