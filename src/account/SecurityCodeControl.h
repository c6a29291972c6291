#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Services/Network/BaseNetwork.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

namespace mulan {

// The verification-code mechanism shared by the screens that prove a phone number by a six-digit code (login in
// its code mode, registration, password reset, phone binding, emergency contact): the phone-number and code rules,
// the get-code label with its 30-second resend countdown, the voice-code offer once a countdown has run out, and the
// device number that login and registration requests carry.
//
// A screen makes one with its own settings, adds the label and the voice button to its view and places them with
// place(). The screen owns the control; the countdown and the requests reach it weakly and stop with it. Main
// thread only.
class SecurityCodeControl : public std::enable_shared_from_this<SecurityCodeControl> {
public:
    static constexpr int kCountdownSeconds = 30;
    static constexpr double kTickInterval = 1.0;
    static constexpr double kLabelWidth = 105;
    static constexpr double kLabelHeight = 25;
    static constexpr double kVoiceButtonWidth = 84;
    static constexpr double kVoiceButtonHeight = 20;
    static constexpr std::size_t kCodeLength = 6;

    // Sends the screen's text-message code request for the phone; `completion` gets the answer and the success flag.
    using CodeRequest = std::function<void(const std::string& phone, RequestCompletion completion)>;

    // What differs between the screens.
    struct Settings {
        // The voice request's "actionType": "1" registration, "2" password reset, "3" emergency contact, "4" phone
        // binding, "5" login.
        std::string actionType;
        CodeRequest sendCode;
        // Whether the voice button may show when a countdown ends; unset: always.
        std::function<bool()> mayShowVoiceButton;
        // The label while counting ("%ds后重新获取" unless set) and after a countdown ("重新获取" unless set).
        std::function<std::string(int seconds)> countdownText;
        std::string againText = "重新获取";
        // The last count shown: the tick after it ends the countdown (1: 30 … 1 in 30 ticks; 0: 30 … 0, ending
        // on the 31st tick).
        int lastCount = 1;
        // Instead of showing the voice button when a countdown has run out.
        std::function<void()> onCountdownEnd;
        // "我知道了" of the voice-call alert; unset: the alert only closes.
        std::function<void()> onVoiceCodeAcknowledged;
        // After a running countdown was stopped.
        std::function<void()> onStop;
        // Before the get-code label's phone rule (a screen that closes the keyboard first).
        std::function<void()> beforeCodeRequest;
        // Whether a phone failing the rule at the get-code label takes the focus (it always does elsewhere).
        bool focusPhoneOnCodeRequest = true;
        // The tip of a failed code request; unset: the answer's failure tip (for a request that tips its failures
        // itself, the same words again over the screen).
        std::function<std::optional<std::string>(const ApiAnswer& answer)> codeFailureTip;
    };

    ~SecurityCodeControl();

    // `phoneField` is the number the codes go to; tips show over `tipView`.
    static std::shared_ptr<SecurityCodeControl> make(Settings settings,
                                                     const std::shared_ptr<ui::TextField>& phoneField,
                                                     const std::shared_ptr<ui::View>& tipView);

    // The get-code label (a label with a tap recogniser) and the voice button; hidden until a countdown ends.
    std::shared_ptr<ui::Label> securitycodeLabel;
    std::shared_ptr<ui::Button> voiceSecurityCodeButton;
    platform::Timer timer;
    int oneMin = kCountdownSeconds;  // seconds left
    bool isTimerRunning = false;

    // The label at the right end of the code field, vertically centred on it; the voice button with its right edge
    // at the field's, its top at `voiceTop`.
    void place(const ui::Rect& codeFieldFrame, double voiceTop);

    // The tap on the label: phone rule, then the screen's code request; success starts the countdown.
    void getSecurityCode();
    // The tap on the voice button: phone rule, then the voice request.
    void clickVoiceSecurityCodeBtn();
    void startTimer();
    void stopTimer();
    // One tick of the countdown.
    void countDown();

    // The phone rule with its consequences: false (the phone field focused unless `focus` is false, the tip shown)
    // when the phone fails.
    bool checkPhone(bool focus = true);
    // The code rule likewise, on the given code field.
    bool checkCode(ui::TextField& codeField);

    // The rules alone: a phone that is blank or not "1" followed by ten digits fails; a code that is blank or not
    // exactly six units long fails.
    static bool phoneFails(const std::string& phone);
    static bool codeFails(const std::string& code);
    // A new device number: the MD5 of the Unix time in whole seconds followed by a random number from 0 to 9999.
    static std::string deviceNum();

private:
    SecurityCodeControl(Settings settings, const std::shared_ptr<ui::TextField>& phoneField,
                        const std::shared_ptr<ui::View>& tipView);
    void build();
    void showTip(const std::optional<std::string>& text);
    std::string phone() const;
    std::string countdownText(int seconds) const;

    Settings settings_;
    std::weak_ptr<ui::TextField> phoneField_;
    std::weak_ptr<ui::View> tipView_;
    std::shared_ptr<ui::AlertViewDelegate> voiceAlertDelegate_;
};

}  // namespace mulan
