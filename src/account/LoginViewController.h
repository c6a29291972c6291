#pragma once

#include <string>

#include "app/AbsViewController.h"

namespace mulan {

// The login screen (password, verification code, social login). Made with plain creation as the root of a new
// stack when there is no session.
class LoginViewController : public AbsViewController {
public:
    LoginViewController() { setTitle("登录"); }
    std::string className() const override { return "LoginViewController"; }
};

}  // namespace mulan
