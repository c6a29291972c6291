#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "account/SecurityCodeControl.h"
#include "platform/ui/TextField.h"
#include "screen/AbsViewController.h"

namespace mulan::ui {
class Button;
class Label;
}  // namespace mulan::ui

namespace mulan {

// The emergency contact: a second phone proven by a code (text message, or a voice call once a countdown has run
// out) and saved on the server; the saved number goes back through finishChange. The caller sets
// EmergencyContactString (the current number, if any) and finishChange before pushing it.
class EmergencyContactViewController : public AbsViewController, public ui::TextFieldDelegate {
public:
    EmergencyContactViewController() { setTitle("紧急联系方式"); }
    std::string className() const override { return "EmergencyContactViewController"; }

    std::optional<std::string> EmergencyContactString;
    std::function<void(const std::string& phone)> finishChange;

    std::shared_ptr<ui::View> bgView;
    std::shared_ptr<ui::TextField> phoneTextfiled;
    std::shared_ptr<ui::TextField> VerificationTextfiled;
    // The code mechanism: its label is the get-code control ("获取验证码", "%is", "再次获取"), its voice button
    // "接听语音验证码" stands in the voice strip.
    std::shared_ptr<SecurityCodeControl> securityCode;
    std::shared_ptr<ui::Label> getVerification;
    std::shared_ptr<ui::View> voiceCodeView;
    std::shared_ptr<ui::Label> voiceTips;
    std::shared_ptr<ui::Label> explanationLabel;  // why the number is asked for
    std::shared_ptr<ui::Button> finishButton;

    void viewDidLoad() override;
    // A touch that no control takes ends all editing in the screen.
    void touchesBegan(const ui::Touch& touch) override;
    void setupView();
    void setupResetBtn();
    void saveEmergentPhoneClick();
    bool textFieldShouldReturn(ui::TextField& field) override;
};

}  // namespace mulan
