/*
 * Builds the password-reset screen as one column: phone, code (with a SecurityCodeControl's
 * get-code label and voice button), new password with an eye toggle, and "确认". Edits to the phone
 * or code field go to textChange, which moves to the code field once the phone has 11 UTF-16
 * units, and enables "确认". A code countdown's end shows the voice button and, the first time,
 * slides the password row below it. "确认" checks the input with passwordrules::checkReset, focusing
 * the refused field, or else sends the reset and returns to the root after a success.
 */
#include "account/FindPasswordViewController.h"

#include "Services/Network/ApiAnswer.h"
#include "Services/Requests/NWUserInfo.h"
#include "Utils/Utf16.h"
#include "account/BottomButton.h"
#include "account/PasswordRules.h"
#include "account/SecurityCodeControl.h"
#include "controls/LimitLength.h"
#include "controls/Style.h"
#include "platform/base/RunLoop.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace mulan {

namespace {

std::shared_ptr<ui::TextField> resetField(const ui::Rect& frame, const char* placeholder, int tag) {
    auto field = std::make_shared<ui::TextField>(frame);
    field->setFont(style::bodyFont());
    field->setTextColor(style::ink());
    field->setPlaceholder(placeholder);
    field->setPlaceholderColor(style::grey());
    field->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    field->setTag(tag);
    LimitLength::addLimitLengthAction(*field);
    return field;
}

std::shared_ptr<ui::View> resetLine(const ui::Rect& frame) {
    auto line = std::make_shared<ui::View>(frame);
    line->setBackgroundColor(style::light());
    return line;
}

}  // namespace

FindPasswordViewController::~FindPasswordViewController() = default;

void FindPasswordViewController::touchesBegan(const ui::Touch&) { view()->endEditing(true); }

// buildFields must run first because the next lines use its fields. Since the sender is null,
// textChange never moves focus here, even for a prefilled 11-character number; it only enables
// "确认".
void FindPasswordViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(style::white());
    mCustomBar()->addNavigationBarTitle("重置密码");
    buildFields();
    accountTextField->setText(forgetAccount);
    textChange(nullptr);
}

// Rows are laid out top-down from kPhoneTop. With a 375-wide view, width is 375 − 72 = 303. The
// code row starts at 104 + 49 + 0.5 + 10 = 163.5 and its line ends at 213. The password row starts
// at 223 and "确认" at 302.
void FindPasswordViewController::buildFields() {
    const double width = view()->bounds().width() - 2 * kSideMargin;
    // shared_from_this needs the screen to be owned by a shared_ptr already; the pointer only
    // serves to give the password field a weak delegate.
    auto self = std::static_pointer_cast<FindPasswordViewController>(shared_from_this());
    const auto onChange =
        bindWeak(*this, [](FindPasswordViewController& screen, ui::Control& sender) { screen.textChange(&sender); });

    accountTextField = resetField({kSideMargin, kPhoneTop, width, kFieldHeight}, "手机号", 11);
    accountTextField->setKeyboardType(ui::KeyboardType::NumberPad);
    accountTextField->addTarget(this, "textChange:", ui::ControlEvent::EditingChanged, onChange);
    view()->addSubview(accountTextField);
    view()->addSubview(resetLine({kSideMargin, kPhoneTop + kFieldHeight, width, 0.5}));

    const double codeTop = kPhoneTop + kFieldHeight + 0.5 + 10;
    // The field is shortened by SecurityCodeControl::kLabelWidth so the get-code label fits at the
    // right of the same row.
    securityCodeTextField =
        resetField({kSideMargin, codeTop, width - SecurityCodeControl::kLabelWidth, kFieldHeight}, "验证码", 6);
    securityCodeTextField->setKeyboardType(ui::KeyboardType::NumberPad);
    securityCodeTextField->addTarget(this, "textChange:", ui::ControlEvent::EditingChanged, onChange);
    view()->addSubview(securityCodeTextField);
    const double codeLineBottom = codeTop + kFieldHeight + 0.5;
    view()->addSubview(resetLine({kSideMargin, codeTop + kFieldHeight, width, 0.5}));

    SecurityCodeControl::Settings settings;
    settings.actionType = "2";
    settings.sendCode = [](const std::string& phone, RequestCompletion completion) {
        auto request = std::make_shared<NWUserInfo>();
        request->setCompletion(std::move(completion));
        request->validateCodeForgetPasswordService(phone);
    };
    settings.beforeCodeRequest = bindWeak(*this, [](FindPasswordViewController& screen) {
        screen.view()->endEditing(true);
    });
    settings.focusPhoneOnCodeRequest = false;
    settings.codeFailureTip = [](const ApiAnswer& answer) -> std::optional<std::string> {
        return passwordrules::resetCodeFailureTip(answer.message);
    };
    settings.onCountdownEnd = bindWeak(*this, &FindPasswordViewController::countdownEnded);
    securityCode = SecurityCodeControl::make(std::move(settings), accountTextField, view());
    securitycodeLabel = securityCode->securitycodeLabel;
    voiceSecurityCodeButton = securityCode->voiceSecurityCodeButton;
    // The second value, codeLineBottom + 10, is the same y as the password row. That is why
    // countdownEnded moves the row down to the voice button's bottom once the button shows.
    securityCode->place({kSideMargin, codeTop, width, kFieldHeight}, codeLineBottom + 10);
    view()->addSubview(securitycodeLabel);
    view()->addSubview(voiceSecurityCodeButton);

    const double passwordTop = codeLineBottom + 10;
    passwordTextField = resetField({kSideMargin, passwordTop, width - 40, kFieldHeight}, "输入新密码", 16);
    passwordTextField->setSecureTextEntry(true);
    // Only the password field gets a delegate, so textFieldShouldReturn acts for it alone.
    passwordTextField->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(self));
    view()->addSubview(passwordTextField);
    passwordLine = resetLine({kSideMargin, passwordTop + kFieldHeight, width, 0.5});
    view()->addSubview(passwordLine);
    showPasswordBtn = std::make_shared<ui::Button>(
        ui::Rect{kSideMargin + width - 40, passwordTop + (kFieldHeight - 40) / 2, 40, 40});
    // Selected means the password is shown (see clickShowPasswordBtn), so the "showPassword" image
    // belongs to the selected state.
    showPasswordBtn->setImage(ui::imageNamed("login_findpassword_closePassword"));
    showPasswordBtn->setImage(ui::imageNamed("login_findpassword_showPassword"), ui::ControlState::Selected);
    showPasswordBtn->addTarget(this, "clickShowPasswordBtn:", ui::ControlEvent::TouchUpInside,
                               bindWeak(*this, &FindPasswordViewController::clickShowPasswordBtn));
    view()->addSubview(showPasswordBtn);

    nextBtn = makeFormButton({kSideMargin, passwordTop + kFieldHeight + 30, width, 44}, "确认");
    nextBtn->addTarget(this, "clickNextBtn", ui::ControlEvent::TouchUpInside,
                       bindWeak(*this, &FindPasswordViewController::clickNextBtn));
    view()->addSubview(nextBtn);
}

// The jump happens only when an edit leaves exactly 11 UTF-16 units. "确认" is enabled on every edit
// whatever the contents, because all checks wait for clickNextBtn.
void FindPasswordViewController::textChange(ui::Control* sender) {
    if (sender == accountTextField.get() && utf16::length(accountTextField->text()) == 11) {
        securityCodeTextField->becomeFirstResponder();
    }
    nextBtn->setEnabled(true);
}

// Every countdown end unhides the voice button. The flag limits the row move to the first time, so
// later countdowns do not animate the rows again.
void FindPasswordViewController::countdownEnded() {
    voiceSecurityCodeButton->setHidden(false);
    if (passwordRowLowered) return;
    passwordRowLowered = true;
    const ui::Rect voice = voiceSecurityCodeButton->frame();
    ui::animate(kRowSlide, [this, voice] {  // runs at once, inside this call
        // The field sits at the voice button's bottom and its line under the field. The eye sits 5
        // below the voice button's bottom, close to buildFields' 4.5 centring, and "确认" stays 30
        // below the field as before.
        ui::Rect field = passwordTextField->frame();
        field.origin.y = voice.maxY();
        passwordTextField->setFrame(field);
        ui::Rect line = passwordLine->frame();
        line.origin.y = field.maxY();
        passwordLine->setFrame(line);
        ui::Rect eye = showPasswordBtn->frame();
        eye.origin.y = voice.maxY() + 5;
        showPasswordBtn->setFrame(eye);
        ui::Rect confirm = nextBtn->frame();
        confirm.origin.y = field.maxY() + 30;
        nextBtn->setFrame(confirm);
    });
}

void FindPasswordViewController::clickShowPasswordBtn() {
    showPasswordBtn->setSelected(!showPasswordBtn->isSelected());
    passwordTextField->setSecureTextEntry(!showPasswordBtn->isSelected());
}

void FindPasswordViewController::clickNextBtn() {
    view()->endEditing(true);
    const std::string phone = accountTextField->text(), code = securityCodeTextField->text();
    const std::string password = passwordTextField->text();
    // A refusal names one field, which takes the focus, and its tip is shown; nothing is sent
    // then.
    if (auto refusal = passwordrules::checkReset(phone, code, password)) {
        using passwordrules::Field;
        if (refusal->field == Field::Phone) accountTextField->becomeFirstResponder();
        if (refusal->field == Field::Code) securityCodeTextField->becomeFirstResponder();
        if (refusal->field == Field::Password) passwordTextField->becomeFirstResponder();
        return showMessage(refusal->tip);
    }
    auto request = std::make_shared<NWUserInfo>();
    request->setCompletion(bindWeak(*this, [](FindPasswordViewController& screen, const ApiAnswer& answer) {
        // The request layer's own tip, then the same words on the screen in its place.
        if (!answer.ok()) return screen.showMessage(answer.failureTip());
        screen.showMessage("重置密码成功");
        // Held strongly: the return to the root runs even when the user has already gone back.
        auto self = std::static_pointer_cast<FindPasswordViewController>(screen.shared_from_this());
        // After kReturnDelay (1.2 s) the stack pops to its root. When the screen is no longer in a
        // navigation controller, nothing happens.
        platform::RunLoop::main().after(kReturnDelay, [self] {
            if (auto* navigation = self->navigationController()) navigation->popToRootViewControllerAnimated(true);
        });
    }));
    // The order here is phone, password, code, unlike checkReset's phone, code, password.
    request->resetPasswordService(phone, password, code);
}

bool FindPasswordViewController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

}  // namespace mulan
