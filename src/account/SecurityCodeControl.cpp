/*
 * Drives a verification-code control: a tappable label that asks for a text code and a hidden
 * voice-code button. Settings supply the sender, texts and hooks; the phone comes from a weakly
 * held field and tips show over a weakly held view. A successful send starts a per-tick countdown
 * on the label, which refuses taps until the count reaches settings_.lastCount; then the timer
 * stops and either onCountdownEnd runs or the voice button appears. A failed send stops the timer
 * and restores the label; make runs build after ownership so the weak bindings work.
 */
#include "account/SecurityCodeControl.h"

#include <cmath>
#include <cstdint>
#include <random>

#include "Services/Requests/NWUserInfo.h"
#include "Utils/Cipher.h"
#include "Utils/Extensions.h"
#include "Utils/TextRules.h"
#include "Utils/Utf16.h"
#include "controls/JXProgressHUD.h"
#include "controls/Style.h"
#include "platform/Services.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/GestureRecognizer.h"

namespace mulan {

namespace {

// For example, 60 gives "60s后重新获取".
std::string defaultCountdownText(int seconds) { return std::to_string(seconds) + "s后重新获取"; }

// Tells the voice alert's "我知道了" to the screen.
class VoiceAlertDelegate : public ui::AlertViewDelegate {
public:
    explicit VoiceAlertDelegate(std::function<void()> acknowledged) : acknowledged_(std::move(acknowledged)) {}
    void alertView(ui::AlertView&, long) override {
        if (acknowledged_) acknowledged_();
    }

private:
    std::function<void()> acknowledged_;
};

}  // namespace

std::shared_ptr<SecurityCodeControl> SecurityCodeControl::make(Settings settings,
                                                               const std::shared_ptr<ui::TextField>& phoneField,
                                                               const std::shared_ptr<ui::View>& tipView) {
    std::shared_ptr<SecurityCodeControl> control(new SecurityCodeControl(std::move(settings), phoneField, tipView));
    control->build();
    return control;
}

SecurityCodeControl::SecurityCodeControl(Settings settings, const std::shared_ptr<ui::TextField>& phoneField,
                                         const std::shared_ptr<ui::View>& tipView)
    : settings_(std::move(settings)), phoneField_(phoneField), tipView_(tipView) {}

// Stops the repeating timer so no tick is scheduled past the control's life.
SecurityCodeControl::~SecurityCodeControl() { timer.cancel(); }

void SecurityCodeControl::build() {
    securitycodeLabel = std::make_shared<ui::Label>(ui::Rect(0, 0, kLabelWidth, kLabelHeight));
    securitycodeLabel->setFont(style::detailFont());
    securitycodeLabel->setTextColor(style::grey());
    securitycodeLabel->setTextAlignment(ui::TextAlignment::Center);
    securitycodeLabel->setCornerRadius(kLabelHeight / 2);
    securitycodeLabel->setBorderWidth(0.5);
    securitycodeLabel->setBorderColor(style::grey());
    securitycodeLabel->setText("获取验证码");
    securitycodeLabel->setUserInteractionEnabled(true);
    securitycodeLabel->addGestureRecognizer(
        std::make_shared<ui::TapGestureRecognizer>(bindWeak(*this, &SecurityCodeControl::getSecurityCode)));

    voiceSecurityCodeButton = std::make_shared<ui::Button>(ui::Rect(0, 0, kVoiceButtonWidth, kVoiceButtonHeight));
    voiceSecurityCodeButton->setTitle("试试语音验证码");
    voiceSecurityCodeButton->titleLabel()->setFont(style::smallFont());
    voiceSecurityCodeButton->setTitleColor(style::light());
    voiceSecurityCodeButton->setHidden(true);
    voiceSecurityCodeButton->addTarget(this, "clickVoiceSecurityCodeBtn:", ui::ControlEvent::TouchUpInside,
                                       bindWeak(*this, &SecurityCodeControl::clickVoiceSecurityCodeBtn));
}

// The label is right-aligned to the code field and centred on it vertically; the voice button is
// right-aligned at voiceTop. Call this after make, since build creates both views.
void SecurityCodeControl::place(const ui::Rect& codeFieldFrame, double voiceTop) {
    securitycodeLabel->setFrame({codeFieldFrame.maxX() - kLabelWidth,
                                 codeFieldFrame.midY() - kLabelHeight / 2, kLabelWidth, kLabelHeight});
    voiceSecurityCodeButton->setFrame(
        {codeFieldFrame.maxX() - kVoiceButtonWidth, voiceTop, kVoiceButtonWidth, kVoiceButtonHeight});
}

std::string SecurityCodeControl::countdownText(int seconds) const {
    return settings_.countdownText ? settings_.countdownText(seconds) : defaultCountdownText(seconds);
}

std::string SecurityCodeControl::phone() const {
    auto field = phoneField_.lock();
    return field ? field->text() : std::string();
}

void SecurityCodeControl::showTip(const std::optional<std::string>& text) {
    if (auto view = tipView_.lock()) JXProgressHUD::getProgressHUDInstance()->showMessageTip(text, view);
}

bool SecurityCodeControl::phoneFails(const std::string& phone) {
    return Extensions::isEmpty(phone) || !textRules::validateMobile(phone);
}

bool SecurityCodeControl::codeFails(const std::string& code) {
    // The length is counted in UTF-16 units and must equal kCodeLength exactly.
    return Extensions::isEmpty(code) || utf16::length(code) != kCodeLength;
}

bool SecurityCodeControl::checkPhone(bool focus) {
    if (!phoneFails(phone())) return true;
    // The field gets focus only when the caller asks for it and the field still exists.
    if (auto field = phoneField_.lock(); field && focus) field->becomeFirstResponder();
    showTip("请输入11位正确的手机号");
    return false;
}

bool SecurityCodeControl::checkCode(ui::TextField& codeField) {
    if (!codeFails(codeField.text())) return true;
    codeField.becomeFirstResponder();
    showTip("请输入正确的验证码");
    return false;
}

std::string SecurityCodeControl::deviceNum() {
    // The current time in whole seconds and a random number below 10000 are joined as decimal text
    // and hashed: seconds 12345 and random 42 hash the text "1234542".
    const auto seconds =
        static_cast<std::int64_t>(std::trunc(platform::Services::current().clock().now()));
    const std::uint32_t random = static_cast<std::uint32_t>(std::random_device{}()) % 10000;
    return cipher::md5(std::to_string(seconds) + std::to_string(random));
}

void SecurityCodeControl::getSecurityCode() {
    // This hook runs before the phone check, even when the check then fails.
    if (settings_.beforeCodeRequest) settings_.beforeCodeRequest();
    // Without a sender the request stops after the check.
    if (!checkPhone(settings_.focusPhoneOnCodeRequest) || !settings_.sendCode) return;
    settings_.sendCode(phone(), bindWeak(*this, [](SecurityCodeControl& control, const ApiAnswer& answer) {
        if (answer.ok()) {
            control.showTip("验证码已发送，请您注意查收");
            control.startTimer();
        } else {
            // The settings may reword the failure; otherwise the answer's own tip is shown.
            control.showTip(control.settings_.codeFailureTip ? control.settings_.codeFailureTip(answer)
                                                             : answer.failureTip());
            // Stops a running countdown, so a failed resend frees the label at once.
            control.stopTimer();
        }
    }));
}

void SecurityCodeControl::clickVoiceSecurityCodeBtn() {
    if (!checkPhone()) return;
    auto request = std::make_shared<NWUserInfo>();
    request->setCompletion(bindWeak(*this, [](SecurityCodeControl& control, const ApiAnswer& answer) {
        if (answer.ok()) {
            // The alert keeps its delegate while it is up; the delegate reaches the screen only through its
            // (weakly bound) callback.
            control.voiceAlertDelegate_ = std::make_shared<VoiceAlertDelegate>(control.settings_.onVoiceCodeAcknowledged);
            auto alert = std::make_shared<ui::AlertView>(
                "获取验证码", "我们将拨打您手机号告知您验证码，请在良好通话环境下接听",
                std::weak_ptr<ui::AlertViewDelegate>(control.voiceAlertDelegate_), std::nullopt,
                std::vector<std::string>{"我知道了"});
            alert->show();
        } else {
            control.showTip(answer.failureTip());  // the request layer's words, again over the screen
            control.stopTimer();
        }
    }));
    // The voice request never starts the countdown.
    request->getVoiceCodeServiceWithPhone(phone(), settings_.actionType);
}

void SecurityCodeControl::startTimer() {
    // Guards against a second timer; a tap while counting is already refused by the label.
    if (isTimerRunning) return;
    oneMin = kCountdownSeconds;
    // Bound weakly: the control owns the timer, so the timer must not own the control.
    timer = platform::RunLoop::main().every(kTickInterval, bindWeak(*this, &SecurityCodeControl::countDown));
    isTimerRunning = true;
    // The label refuses taps until stopTimer restores them.
    securitycodeLabel->setUserInteractionEnabled(false);
    securitycodeLabel->setText(countdownText(oneMin));
}

void SecurityCodeControl::countDown() {
    // With a start of 3 and lastCount 0, the label shows 3, the next ticks show 2, 1 and 0, and
    // the fourth tick stops the countdown.
    if (oneMin <= settings_.lastCount) {
        stopTimer();
        if (settings_.onCountdownEnd) {
            settings_.onCountdownEnd();
        } else if (!settings_.mayShowVoiceButton || settings_.mayShowVoiceButton()) {
            voiceSecurityCodeButton->setHidden(false);
        }
        return;
    }
    --oneMin;
    securitycodeLabel->setText(countdownText(oneMin));
}

void SecurityCodeControl::stopTimer() {
    if (!isTimerRunning) return;
    isTimerRunning = false;
    // The count, the label's taps and text, and onStop are reset only when a live timer was
    // cancelled.
    if (timer.isValid()) {
        timer.cancel();
        timer = {};
        oneMin = kCountdownSeconds;
        securitycodeLabel->setUserInteractionEnabled(true);
        securitycodeLabel->setText(settings_.againText);
        if (settings_.onStop) settings_.onStop();
    }
}

}  // namespace mulan
