#pragma once

#include <string>

#include "screen/AbsViewController.h"

namespace mulan {

// The registration by phone, code and password. Made with plain creation and pushed.
class RegisterViewController : public AbsViewController {
public:
    RegisterViewController() { setTitle("注册"); }
    std::string className() const override { return "RegisterViewController"; }
};

}  // namespace mulan
