#pragma once

#include <string>

#include "misc/CommonWebViewController.h"

namespace mulan {

// The web page of a verification state.
class AuthenticationTipViewController : public CommonWebViewController {
public:
    AuthenticationTipViewController() = default;
    std::string className() const override { return "AuthenticationTipViewController"; }

    // 0: the renter's page; 1: the owner's.
    int fromIdentity = 0;
    // The kind code the caller passes (0 or 1); the page does not read it.
    int typeAuth = 0;
};

}  // namespace mulan
