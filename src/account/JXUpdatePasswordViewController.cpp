/*
 * Builds the password-change screen: three secure fields stacked under the custom bar, each with a
 * thin underline, and a confirm button that is enabled only while all three hold text. viewDidLoad
 * builds the fields first, then wires their edit events and length limiter, then runs textChange
 * once so the button starts in the right state. The return key moves focus from the current
 * password to the new one to the confirmation, and the last return submits like the button.
 * clickUpdatePassword lets passwordrules::checkChange refuse the input and focus the named field.
 * Otherwise it sends the phone from the global model with the current and confirmation texts,
 * stores the confirmation on success and pops the screen after kPopDelay.
 */
#include "account/JXUpdatePasswordViewController.h"

#include "Services/Cache/PUserDefaultsCache.h"
#include "Services/Network/ApiAnswer.h"
#include "Services/Requests/NWUserInfo.h"
#include "Services/Singleton/GlobalModel.h"
#include "account/BottomButton.h"
#include "account/PasswordRules.h"
#include "controls/LimitLength.h"
#include "controls/Style.h"
#include "platform/base/RunLoop.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"

namespace mulan {

namespace {

// All three fields receive this tag in setupPasswordInfo.
constexpr int kUpdatePasswordTag = 16;

// Shared look for all three fields: hidden input plus a clear button while editing. The return
// key, the delegate and the frame come from the caller.
std::shared_ptr<ui::TextField> updatePasswordField(const ui::Rect& frame, const char* placeholder) {
    auto field = std::make_shared<ui::TextField>(frame);
    field->setPlaceholder(placeholder);
    field->setPlaceholderColor(style::grey());
    field->setFont(style::bodyFont());
    field->setTextColor(style::ink());
    field->setSecureTextEntry(true);
    field->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    return field;
}

}  // namespace

// buildFields must run before setupPasswordInfo and textChange, because both dereference the
// fields and the button it creates.
void JXUpdatePasswordViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(style::white());
    mCustomBar()->addNavigationBarTitle("修改密码");
    // A one-point line at y 63 ends at 64, the same base from which buildFields lays out the
    // fields (64 + 10).
    auto line = std::make_shared<ui::ImageView>(ui::Rect{0, 63, view()->bounds().width(), 1});
    line->setImage(ui::imageNamed("login_line"));
    mCustomBar()->addSubview(line);
    buildFields();
    setupPasswordInfo();
    textChange(nullptr);
}

void JXUpdatePasswordViewController::buildFields() {
    const double width = view()->bounds().width() - 2 * style::kMargin;
    auto self = std::static_pointer_cast<JXUpdatePasswordViewController>(shared_from_this());
    // With kFieldHeight 49, the fields land at y 74, 123.5 and 173, and the button at 222.5 + 30 =
    // 252.5.
    double top = 64 + 10;
    // Captures top by reference, so each call places its field below the previous one and advances
    // top by the field plus its 0.5 underline.
    auto addField = [&](const char* placeholder, ui::ReturnKeyType returnKey) {
        auto field = updatePasswordField({style::kMargin, top, width, kFieldHeight}, placeholder);
        field->setReturnKeyType(returnKey);
        // The delegate is handed over as a weak_ptr, so the fields do not own the screen.
        field->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(self));
        view()->addSubview(field);
        auto underline = std::make_shared<ui::View>(ui::Rect{style::kMargin, top + kFieldHeight, width, 0.5});
        underline->setBackgroundColor(style::light());
        view()->addSubview(underline);
        top += kFieldHeight + 0.5;
        return field;
    };
    currentPasswordTextField = addField("请输入当前密码", ui::ReturnKeyType::Next);
    resetPasswordTextField = addField("请输入新密码", ui::ReturnKeyType::Next);
    confirmPasswordTextField = addField("请再次输入新密码", ui::ReturnKeyType::Done);

    updatePasswordButton = makeFormButton({style::kMargin, top + 30, width, 44}, "确认修改");
    updatePasswordButton->addTarget(this, "clickUpdatePassword:", ui::ControlEvent::TouchUpInside,
                                    bindWeak(*this, &JXUpdatePasswordViewController::clickUpdatePassword));
    view()->addSubview(updatePasswordButton);
}

// focused_ limits this focus call to the first appearance, so coming back from another screen does
// not pop the keyboard up again.
void JXUpdatePasswordViewController::viewDidAppear(bool animated) {
    AbsViewController::viewDidAppear(animated);
    // The field takes the keyboard once it is on screen.
    if (!focused_) currentPasswordTextField->becomeFirstResponder();
    focused_ = true;
}

void JXUpdatePasswordViewController::setupPasswordInfo() {
    // This request happens during viewDidLoad, before the view is on screen. viewDidAppear repeats
    // it once the view is shown.
    currentPasswordTextField->becomeFirstResponder();
    const auto onChange = bindWeak(
        *this, [](JXUpdatePasswordViewController& screen, ui::Control& sender) { screen.textChange(&sender); });
    for (const auto& field : {currentPasswordTextField, resetPasswordTextField, confirmPasswordTextField}) {
        field->addTarget(this, "textChange:", ui::ControlEvent::EditingChanged, onChange);
        field->setTag(kUpdatePasswordTag);
        LimitLength::addLimitLengthAction(*field);
    }
}

// The sender is ignored and all three texts are re-read each time, so the nullptr call from
// viewDidLoad gives the same result as an edit event.
void JXUpdatePasswordViewController::textChange(ui::Control*) {
    updatePasswordButton->setEnabled(!currentPasswordTextField->text().empty() &&
                                     !resetPasswordTextField->text().empty() &&
                                     !confirmPasswordTextField->text().empty());
}

// checkChange returns an optional refusal. When present, focus moves to the field it names and its
// tip is shown. Once it passes, the confirmation text is what gets sent and later stored as the
// new password.
void JXUpdatePasswordViewController::clickUpdatePassword() {
    const std::string current = currentPasswordTextField->text();
    const std::string confirmation = confirmPasswordTextField->text();
    if (auto refusal = passwordrules::checkChange(current, resetPasswordTextField->text(), confirmation)) {
        using passwordrules::Field;
        if (refusal->field == Field::Current) currentPasswordTextField->becomeFirstResponder();
        if (refusal->field == Field::New) resetPasswordTextField->becomeFirstResponder();
        if (refusal->field == Field::Confirmation) confirmPasswordTextField->becomeFirstResponder();
        return showMessage(refusal->tip);
    }
    auto request = std::make_shared<NWUserInfo>();
    request->setCompletion(
        bindWeak(*this, [confirmation](JXUpdatePasswordViewController& screen, const ApiAnswer& answer) {
            // On failure only a tip is shown; nothing is stored and the screen stays open.
            if (!answer.ok()) return screen.showMessage(answer.failureTip());  // the fields keep their text
            screen.userDefaults->updatePassword(confirmation);
            screen.showMessage("修改密码成功");
            // Held strongly: the screen closes itself after the tip even if the user has already gone back.
            auto self = std::static_pointer_cast<JXUpdatePasswordViewController>(screen.shared_from_this());
            // Waits kPopDelay (1.0) so the success tip can be seen, then pops only if the screen
            // still has a navigation controller.
            platform::RunLoop::main().after(kPopDelay, [self] {
                if (auto* navigation = self->navigationController()) navigation->popViewControllerAnimated(true);
            });
        }));
    request->updatePasswordRequest(globalModel->userModel.phone, current, confirmation);
}

// Returns true for every field. A field that is not one of the three does nothing.
bool JXUpdatePasswordViewController::textFieldShouldReturn(ui::TextField& field) {
    if (&field == currentPasswordTextField.get()) {
        resetPasswordTextField->becomeFirstResponder();
    } else if (&field == resetPasswordTextField.get()) {
        confirmPasswordTextField->becomeFirstResponder();
    } else if (&field == confirmPasswordTextField.get()) {
        clickUpdatePassword();
    }
    return true;
}

}  // namespace mulan
