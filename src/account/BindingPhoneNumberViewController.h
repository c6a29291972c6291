#pragma once

#include <memory>
#include <string>

#include "account/SecurityCodeControl.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "screen/AbsViewController.h"

namespace mulan {

// Binds a phone number, proven by a text-message or voice code, to a social-login account that has none yet; ends
// as registration does, with the session stored and a new home stack one second later. The opener sets the platform
// account's fields and pushes it.
class BindingPhoneNumberViewController : public AbsViewController {
public:
    static constexpr double kPhoneTop = 104;
    static constexpr double kHotlineWidth = 200, kHotlineHeight = 20, kHotlineBottomGap = 40;

    BindingPhoneNumberViewController() { setTitle("绑定手机号"); }
    ~BindingPhoneNumberViewController() override;
    std::string className() const override { return "BindingPhoneNumberViewController"; }

    std::string openid;      // the platform's id of the user
    std::string headimgurl;  // the platform account's head picture; empty when it has none
    std::string sex;         // the platform profile's "sex"
    std::string nickname;    // the platform account's user name

    void viewDidLoad() override;
    // A touch outside the fields ends editing.
    void touchesBegan(const ui::Touch& touch) override;

    std::shared_ptr<ui::TextField> accountTextField;       // the phone
    std::shared_ptr<ui::TextField> securityCodeTextField;  // the code
    std::shared_ptr<SecurityCodeControl> securityCode;
    std::shared_ptr<ui::Label> securitycodeLabel;
    std::shared_ptr<ui::Button> voiceSecurityCodeButton;
    std::shared_ptr<ui::Button> nextBtn;        // "确认", always enabled
    std::shared_ptr<ui::Button> serviceNumBtn;  // the hotline

    void getSecurityCode() { securityCode->getSecurityCode(); }
    void clickVoiceSecurityCodeBtn() { securityCode->clickVoiceSecurityCodeBtn(); }
    void startTimer() { securityCode->startTimer(); }
    void stopTimer() { securityCode->stopTimer(); }
    void textChange(ui::Control* sender);
    void clickNextBtn();
    // Asks whether to call the hotline, and calls it on "拨打".
    void clickServiceNumBtn();
};

}  // namespace mulan
