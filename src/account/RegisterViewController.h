#pragma once

#include <memory>
#include <string>

#include "account/SecurityCodeControl.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "screen/AbsViewController.h"

namespace mulan {

// Opens an account with a phone number and a text-message or voice code, with an invite code when the user has
// one. Success stores the session and, one second later, makes a new home stack the window's root. Made with plain
// creation and pushed by the login screen.
class RegisterViewController : public AbsViewController, public ui::TextFieldDelegate {
public:
    static constexpr double kPhoneTop = 101;
    static constexpr double kToggleWidth = 80, kToggleHeight = 20;
    static constexpr double kInviteBoxHeight = 49;
    static constexpr double kRegisterBlockHeight = 66;
    static constexpr double kBoxAnimation = 0.3;
    static constexpr int kMemberAgreement = 99;

    RegisterViewController() { setTitle("注册"); }
    ~RegisterViewController() override;
    std::string className() const override { return "RegisterViewController"; }

    void viewDidLoad() override;
    // A touch outside the fields ends editing.
    void touchesBegan(const ui::Touch& touch) override;

    std::shared_ptr<ui::TextField> accountTextField;       // the phone
    std::shared_ptr<ui::TextField> securitycodeTextField;  // the code
    std::shared_ptr<SecurityCodeControl> securityCode;
    std::shared_ptr<ui::Label> securitycodeLabel;
    std::shared_ptr<ui::Button> voiceSecurityCodeButton;
    std::shared_ptr<ui::Button> hasInvitationCodeButton;  // selected while the invite box is open
    std::shared_ptr<ui::ImageView> invitationCodeBG;      // the invite box: alpha 0 closed, 1 open
    std::shared_ptr<ui::TextField> invitationCodeTextField;
    std::shared_ptr<ui::View> registerBGView;             // the register button and the agreement line
    std::shared_ptr<ui::Button> registerButton;
    std::shared_ptr<ui::Label> agreementLabel;
    std::shared_ptr<ui::Button> agreementButton;

    void getSecurityCode() { securityCode->getSecurityCode(); }
    void clickVoiceSecurityCodeBtn() { securityCode->clickVoiceSecurityCodeBtn(); }
    void startTimer() { securityCode->startTimer(); }
    void stopTimer() { securityCode->stopTimer(); }
    // Opens or closes the invite box; its text stays when it closes.
    void clickHasInvitationCodeButton();
    // After every edit of the phone or code field: the eleventh digit of the phone moves on to the code.
    void textChange(ui::Control* sender);
    void clickRegisterBtn();
    void clickTipsBtn();
    bool textFieldShouldReturn(ui::TextField& textField) override;

private:
    void buildInviteRow(double toggleTop, double width);
    void buildRegisterBlock(double top, double width);
    double toggleTop_ = 0;
};

}  // namespace mulan
