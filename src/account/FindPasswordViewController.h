#pragma once

#include <string>

#include "screen/AbsViewController.h"

namespace mulan {

// The password reset by a text-message or voice code. The opener sets `forgetAccount` and pushes it.
class FindPasswordViewController : public AbsViewController {
public:
    FindPasswordViewController() { setTitle("重置密码"); }
    std::string className() const override { return "FindPasswordViewController"; }

    // The phone number the phone field starts with: a valid mobile number or the empty text.
    std::string forgetAccount;
};

}  // namespace mulan
