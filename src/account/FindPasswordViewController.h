#pragma once

#include <memory>
#include <string>

#include "platform/ui/TextField.h"
#include "screen/AbsViewController.h"

namespace mulan::ui {
class Button;
class Control;
class Label;
}  // namespace mulan::ui

namespace mulan {

class SecurityCodeControl;

// The password reset by a text-message or voice code: phone, code, the new password (shown or hidden) and "确认".
// A success returns to the root of the stack 1.2 seconds later; nobody is signed in and nothing is stored. The
// opener sets `forgetAccount` and pushes it.
class FindPasswordViewController : public AbsViewController, public ui::TextFieldDelegate {
public:
    FindPasswordViewController() { setTitle("重置密码"); }
    ~FindPasswordViewController() override;
    std::string className() const override { return "FindPasswordViewController"; }

    static constexpr double kSideMargin = 36;
    static constexpr double kFieldHeight = 49;
    static constexpr double kPhoneTop = 104;
    static constexpr double kRowSlide = 0.3;
    static constexpr double kReturnDelay = 1.2;

    // The phone number the phone field starts with: a valid mobile number or the empty text.
    std::string forgetAccount;

    std::shared_ptr<ui::TextField> accountTextField;
    std::shared_ptr<ui::TextField> securityCodeTextField;
    std::shared_ptr<SecurityCodeControl> securityCode;
    std::shared_ptr<ui::Label> securitycodeLabel;
    std::shared_ptr<ui::Button> voiceSecurityCodeButton;
    std::shared_ptr<ui::TextField> passwordTextField;
    std::shared_ptr<ui::View> passwordLine;
    std::shared_ptr<ui::Button> showPasswordBtn;
    std::shared_ptr<ui::Button> nextBtn;
    // Whether the password row has moved below the voice button (once, at the first countdown's end).
    bool passwordRowLowered = false;

    void viewDidLoad() override;
    // A touch outside the fields ends editing.
    void touchesBegan(const ui::Touch& touch) override;
    void textChange(ui::Control* sender);
    void clickShowPasswordBtn();
    void clickNextBtn();
    bool textFieldShouldReturn(ui::TextField& field) override;

private:
    void buildFields();
    void countdownEnded();
};

}  // namespace mulan
