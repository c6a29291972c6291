#pragma once

#include <string>

#include "screen/AbsViewController.h"

namespace mulan {

// Binds a phone number to a social-login account that has none yet. The opener sets the platform account's fields
// and pushes it.
class BindingPhoneNumberViewController : public AbsViewController {
public:
    BindingPhoneNumberViewController() { setTitle("绑定手机号"); }
    std::string className() const override { return "BindingPhoneNumberViewController"; }

    std::string openid;      // the platform's id of the user
    std::string headimgurl;  // the platform account's head picture; empty when it has none
    std::string sex;         // the platform profile's "sex"
    std::string nickname;    // the platform account's user name
};

}  // namespace mulan
