#pragma once

#include <memory>
#include <optional>
#include <string>

#include "screen/CommonWebViewController.h"

namespace mulan::ui {
class Button;
}

namespace mulan {

// The web page of an authentication state with the next step as a button across the bottom: for a renter
// "去赚优惠券" (inviting friends), for an owner "完善车辆资料" (the management of the current car, hidden when there
// is none). The opener sets fromIdentity, typeAuth and urlStr (and an owner screen carId) before pushing it.
class AuthenticationTipViewController : public CommonWebViewController {
public:
    AuthenticationTipViewController() = default;
    std::string className() const override { return "AuthenticationTipViewController"; }

    // 0: the renter's page; 1: the owner's.
    int fromIdentity = 0;
    // The kind code the opener passes; the page does not read it.
    int typeAuth = 0;
    // The owner's car as the owner's documents know it; the page takes the global current car.
    std::optional<std::string> carId;

    std::shared_ptr<ui::Button> jumpButton;

    void viewDidLoad() override;
    void jumpToVC();
};

}  // namespace mulan
