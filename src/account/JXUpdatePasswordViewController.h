#pragma once

#include <memory>
#include <string>

#include "platform/ui/TextField.h"
#include "screen/AbsViewController.h"

namespace mulan::ui {
class Button;
class Control;
}  // namespace mulan::ui

namespace mulan {

// The password change of the signed-in user: the current password, the new one twice, and "确认修改". A success
// stores the new password and closes the screen a second later. The settings open it with nothing set.
class JXUpdatePasswordViewController : public AbsViewController, public ui::TextFieldDelegate {
public:
    JXUpdatePasswordViewController() { setTitle("修改密码"); }
    std::string className() const override { return "JXUpdatePasswordViewController"; }

    static constexpr double kFieldHeight = 49;
    static constexpr double kPopDelay = 1.0;

    std::shared_ptr<ui::TextField> currentPasswordTextField;
    std::shared_ptr<ui::TextField> resetPasswordTextField;
    std::shared_ptr<ui::TextField> confirmPasswordTextField;
    std::shared_ptr<ui::Button> updatePasswordButton;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void setupPasswordInfo();
    void textChange(ui::Control* sender);
    void clickUpdatePassword();
    bool textFieldShouldReturn(ui::TextField& field) override;

private:
    void buildFields();
    bool focused_ = false;
};

}  // namespace mulan
