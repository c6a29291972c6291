/*
 * Lets the user set an emergency phone number. setupView lays out a heading row, a phone row, a
 * code row, a hidden voice-code strip and an explanation below a 64-point top. It binds a
 * SecurityCodeControl to the phone field, with callbacks that show the strip when a countdown ends
 * and write tips on it. The bottom "完成" button checks phone and code, saves the number, and on
 * success stops the countdown, reports the number through finishChange and pops the screen.
 */
#include "account/EmergencyContactViewController.h"

#include <algorithm>

#include "Services/Network/ApiAnswer.h"
#include "Services/Requests/NWUserInfo.h"
#include "account/BottomButton.h"
#include "controls/LimitLength.h"
#include "controls/Style.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace mulan {

namespace {

// Rows stack at multiples of 52 points, and each separator sits on the last point of its row.
constexpr double kRowHeight = 52;

std::shared_ptr<ui::Label> makeLabel(const ui::Rect& frame, const std::string& text, double size,
                                     const ui::Color& colour) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setText(text);
    label->setFont(ui::Font::system(size));
    label->setTextColor(colour);
    return label;
}

// A one-point line inset 10 points from both sides; at width 375 it spans x 10 to 365.
std::shared_ptr<ui::ImageView> separator(double y, double width) {
    auto line = std::make_shared<ui::ImageView>(ui::Rect{10, y, width - 20, 1});
    line->setImage(ui::imageNamed("login_line"));
    return line;
}

std::shared_ptr<ui::TextField> makeField(const ui::Rect& frame, const std::string& placeholder) {
    auto field = std::make_shared<ui::TextField>(frame);
    field->setPlaceholder(placeholder);
    field->setFont(style::bodyFont());
    field->setTextColor(style::grey());
    field->setReturnKeyType(ui::ReturnKeyType::Done);
    return field;
}

}  // namespace

void EmergencyContactViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(style::formPaper());
    mCustomBar()->addNavigationBarTitle("紧急联系方式");
    setupView();
    setupResetBtn();
}

void EmergencyContactViewController::touchesBegan(const ui::Touch&) { view()->endEditing(true); }

void EmergencyContactViewController::setupView() {
    const ui::Rect area = view()->bounds();
    const double W = area.width();
    // The top 64 points are left for the bar.
    bgView = std::make_shared<ui::View>(ui::Rect{0, 64, W, area.height() - 64});
    bgView->setBackgroundColor(style::paper());
    view()->addSubview(bgView);
    // Fields hold the screen only as a weak delegate, which needs a shared pointer;
    // shared_from_this requires a shared_ptr to own the screen before viewDidLoad.
    auto self = std::static_pointer_cast<EmergencyContactViewController>(shared_from_this());

    bgView->addSubview(makeLabel({10, 0, W - 20, kRowHeight}, "请填写你的备用号码或者紧急联系人号码", 13, style::grey()));
    bgView->addSubview(separator(kRowHeight - 1, W));

    // The phone row.
    bgView->addSubview(makeLabel({10, kRowHeight, W / 5, kRowHeight}, "手机号", 15, style::grey()));
    // With W 375, the label takes 75 points at x 10, and the field starts at 85 and is 270 wide,
    // ending 10 points from the right.
    phoneTextfiled = makeField({10 + W / 5, kRowHeight, W - W / 5 - 20, kRowHeight}, "请输入手机号码");
    phoneTextfiled->setKeyboardType(ui::KeyboardType::NumberPad);
    phoneTextfiled->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    // Shows the number already handed in, or nothing when there is none.
    phoneTextfiled->setText(EmergencyContactString.value_or(""));
    phoneTextfiled->setTag(11);
    LimitLength::addLimitLengthAction(*phoneTextfiled);
    phoneTextfiled->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(self));
    bgView->addSubview(phoneTextfiled);
    bgView->addSubview(separator(2 * kRowHeight - 1, W));

    // The code row, with the get-code control over the field's right end.
    bgView->addSubview(makeLabel({10, 2 * kRowHeight, W / 5, kRowHeight}, "验证码", 15, style::grey()));
    VerificationTextfiled = makeField({10 + W / 5, 2 * kRowHeight, W - W / 5 - 20, kRowHeight}, "请输入验证码");
    VerificationTextfiled->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(self));
    bgView->addSubview(VerificationTextfiled);
    bgView->addSubview(separator(3 * kRowHeight - 1, W));

    SecurityCodeControl::Settings settings;
    settings.actionType = "3";
    settings.sendCode = [](const std::string& phone, RequestCompletion completion) {
        auto request = std::make_shared<NWUserInfo>();
        request->setCompletion(std::move(completion));
        request->getEmergentPhoneValidateCode(phone);
    };
    // A countdown of n seconds reads as n followed by "s"; for example, 30 becomes "30s".
    settings.countdownText = [](int seconds) { return std::to_string(seconds) + "s"; };
    settings.againText = "再次获取";
    settings.lastCount = 0;
    // Once a countdown runs out, the voice strip shows, and nothing in this screen hides it again.
    settings.onCountdownEnd = bindWeak(*this, [](EmergencyContactViewController& screen) {
        screen.voiceCodeView->setHidden(false);
    });
    // After a voice code is acknowledged, the tip covers the strip on a paper background and a new
    // countdown starts.
    settings.onVoiceCodeAcknowledged = bindWeak(*this, [](EmergencyContactViewController& screen) {
        screen.voiceTips->setText("请注意接听电话语音验证码");
        screen.voiceTips->setBackgroundColor(style::paper());
        screen.securityCode->startTimer();
    });
    // Clears the tip and its background so the offer text and the button beneath show again.
    settings.onStop = bindWeak(*this, [](EmergencyContactViewController& screen) {
        screen.voiceTips->setText("");
        screen.voiceTips->setBackgroundColor(ui::Color::clear());
    });
    securityCode = SecurityCodeControl::make(std::move(settings), phoneTextfiled, view());
    getVerification = securityCode->securitycodeLabel;
    // The control's label is moved into the code row over the field's right end: x W−90, 80 wide,
    // ending 10 points from the edge. Border and corner are removed so it reads as plain blue
    // text.
    getVerification->setFrame({W - 90, 2 * kRowHeight, 80, kRowHeight});
    getVerification->setFont(style::titleFont());
    getVerification->setTextColor(style::actionBlue());
    getVerification->setBorderWidth(0);
    getVerification->setCornerRadius(0);
    bgView->addSubview(getVerification);

    // The voice strip, hidden until a countdown has run out.
    const double stripTop = 3 * kRowHeight + 5, stripWidth = W - 20;
    voiceCodeView = std::make_shared<ui::View>(ui::Rect{10, stripTop, stripWidth, 20});
    voiceCodeView->setHidden(true);
    auto& voice = *securityCode->voiceSecurityCodeButton;
    // The frame is relative to the strip: the button takes its right 95 points.
    voice.setFrame({stripWidth - 95, 0, 95, 20});
    voice.setTitle("接听语音验证码");
    voice.titleLabel()->setFont(style::captionFont());
    voice.setTitleColor(style::ink());
    voice.setHidden(false);
    voiceCodeView->addSubview(securityCode->voiceSecurityCodeButton);
    auto underline = std::make_shared<ui::ImageView>(ui::Rect{stripWidth - 95, 18, 95, 1});
    underline->setImage(ui::imageNamed("login_line"));
    voiceCodeView->addSubview(underline);
    // The offer ends 10 points left of the button, so its x is stripWidth − 235.
    auto offer = makeLabel({stripWidth - 95 - 10 - 130, 0, 130, 20}, "收不到短信验证码?", 13, style::ink());
    offer->setTextAlignment(ui::TextAlignment::Right);
    voiceCodeView->addSubview(offer);
    // voiceTips spans the whole strip and is added last, so it sits above the offer and the
    // button. With user interaction off, taps still reach the button beneath it.
    voiceTips = makeLabel({0, 0, stripWidth, 20}, "", 13, style::ink());
    voiceTips->setTextAlignment(ui::TextAlignment::Right);
    voiceTips->setBackgroundColor(ui::Color::clear());
    voiceTips->setUserInteractionEnabled(false);
    voiceCodeView->addSubview(voiceTips);
    bgView->addSubview(voiceCodeView);

    // Why.
    const double headingTop = stripTop + 20 + 15;
    bgView->addSubview(makeLabel({10, headingTop, W - 20, 18}, "为什么要设置紧急联系方式?", 13, style::grey()));
    // The explanation starts 5 points under the 18-point heading, at 219.
    const double textTop = headingTop + 18 + 5;
    // Keeps 10 points clear above the bottom button, which takes the lowest 54 points of the view.
    const double textBottom = bgView->bounds().height() - 54 - 10;
    static constexpr const char* kExplanation =
        "当我们联系不上您时,请允许我们在处理紧急事宜时(比如交还车、车辆出险)拨打您的另一联系"
        "号码。这对我们很重要,我们很需要您。\n请您放心,紧急联系方式只在特殊情况使用;也仅限沐岚平"
        "台使用,我们不会透露给任何人,保护您的隐私是我们的义务。";
    auto explanation = makeLabel({10, textTop, W - 20, 0}, kExplanation, 13, style::grey());
    explanation->setNumberOfLines(0);
    explanation->setTextAlignment(ui::TextAlignment::Left);
    explanation->setParagraphStyle({.lineSpacing = 7, .firstLineHeadIndent = 23});
    explanation->setUserInteractionEnabled(false);
    // A read-only text area shows its text from the top: the label is as high as the text, within the room left.
    const double measured = explanation->sizeThatFits({W - 20, 0}).height;
    // The height is the measured text height capped by the room left: with 300 points of room and
    // text of 180, it is 180. If no room is left, the height is 0.
    explanation->setFrame({10, textTop, W - 20, std::min(std::max(0.0, textBottom - textTop), measured)});
    bgView->addSubview(explanation);
    explanationLabel = explanation;
}

void EmergencyContactViewController::setupResetBtn() {
    // The second background picture is set for the Selected state.
    finishButton = addBottomButton(*view(), "完成", "login_button", "login_button_click", ui::ControlState::Selected);
    finishButton->addTarget(this, "saveEmergentPhoneClick:", ui::ControlEvent::TouchUpInside,
                            bindWeak(*this, &EmergencyContactViewController::saveEmergentPhoneClick));
}

void EmergencyContactViewController::saveEmergentPhoneClick() {
    // Either check failing ends the tap before the save request is sent.
    if (!securityCode->checkPhone() || !securityCode->checkCode(*VerificationTextfiled)) return;
    const std::string phone = phoneTextfiled->text();
    auto request = std::make_shared<NWUserInfo>();
    // The phone is captured at tap time, and the weak binding drops the answer if the screen is
    // gone.
    request->setCompletion(bindWeak(*this, [phone](EmergencyContactViewController& screen, const ApiAnswer& answer) {
        // The request layer's tip over the window, then the same words on the screen; the countdown goes on.
        if (!answer.ok()) return screen.showMessage(answer.failureTip());
        screen.securityCode->stopTimer();
        screen.showMessage("保存紧急联系电话成功");
        // finishChange is optional; when set, it receives the number just saved.
        if (screen.finishChange) screen.finishChange(phone);
        // Pops only when the screen is inside a navigation stack.
        if (auto* navigation = screen.navigationController()) navigation->popViewControllerAnimated(true);
    }));
    request->saveEmergentPhone(phone, VerificationTextfiled->text());
}

// Return on either field only closes the keyboard.
bool EmergencyContactViewController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

}  // namespace mulan
