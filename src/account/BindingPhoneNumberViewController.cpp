/*
 * Lets a user who signed in through a social platform bind a phone number. Shared sign-up rows
 * supply the phone and code fields, backed by a SecurityCodeControl whose sender makes the
 * bind-specific code request. The confirm tap checks phone and code through that control, then
 * sends the bind request with the platform profile fields. On success it stops the countdown and
 * hands the answer to signup::startSession. The hotline button reads the hotline from the platform
 * config.
 */
#include "account/BindingPhoneNumberViewController.h"

#include "Services/Network/ApiAnswer.h"
#include "Services/Requests/NWUserInfo.h"
#include "Services/Singleton/GlobalModel.h"
#include "Utils/Utf16.h"
#include "account/BottomButton.h"
#include "account/SignUpSession.h"
#include "controls/BlockAlert.h"
#include "controls/Style.h"
#include "platform/Services.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"

namespace mulan {

namespace {

// Read from the platform configuration on each call, so the button title and the call alert each
// show the value the config holds at that moment.
std::string bindingHotline() { return platform::Services::current().config().string("hotline"); }

}  // namespace

BindingPhoneNumberViewController::~BindingPhoneNumberViewController() = default;

void BindingPhoneNumberViewController::touchesBegan(const ui::Touch&) { view()->endEditing(true); }

void BindingPhoneNumberViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(style::white());
    const ui::Rect bounds = view()->bounds();
    const double width = bounds.width() - 2 * signup::kSideMargin;

    SecurityCodeControl::Settings settings;
    settings.actionType = "4";
    // Each send builds a fresh request and gives it the control's completion, so every tap of
    // get-code or resend owns its own request.
    settings.sendCode = [](const std::string& phone, RequestCompletion completion) {
        auto request = std::make_shared<NWUserInfo>();
        request->setCompletion(std::move(completion));
        request->getSecurityCodeForBindWechat(phone);
    };
    auto rows = signup::addCodeRows(*view(), kPhoneTop, std::move(settings),
                                    [](double codeBottom) { return codeBottom + 0.5 + 5; });
    accountTextField = rows.phoneField;
    securityCodeTextField = rows.codeField;
    securityCode = rows.securityCode;
    securitycodeLabel = securityCode->securitycodeLabel;
    voiceSecurityCodeButton = securityCode->voiceSecurityCodeButton;
    // One weakly bound handler serves both fields; textChange tells them apart by the sender
    // pointer.
    const auto onChange = bindWeak(
        *this, [](BindingPhoneNumberViewController& screen, ui::Control& sender) { screen.textChange(&sender); });
    accountTextField->addTarget(this, "textChange:", ui::ControlEvent::EditingChanged, onChange);
    securityCodeTextField->addTarget(this, "textChange:", ui::ControlEvent::EditingChanged, onChange);

    // The confirm button sits 60 points below the code rows and is as wide as the view less both
    // side margins.
    nextBtn = makeFormButton({signup::kSideMargin, rows.codeBottom + 60, width, 44}, "确认");
    nextBtn->addTarget(this, "clickNextBtn", ui::ControlEvent::TouchUpInside,
                       bindWeak(*this, &BindingPhoneNumberViewController::clickNextBtn));
    view()->addSubview(nextBtn);

    serviceNumBtn = std::make_shared<ui::Button>(
        ui::Rect{(bounds.width() - kHotlineWidth) / 2, bounds.height() - kHotlineBottomGap - kHotlineHeight,
                 kHotlineWidth, kHotlineHeight});
    serviceNumBtn->setTitle("客服热线：" + bindingHotline());
    serviceNumBtn->titleLabel()->setFont(style::detailFont());
    serviceNumBtn->setTitleColor(style::grey());
    serviceNumBtn->addTarget(this, "clickServiceNumBtn", ui::ControlEvent::TouchUpInside,
                             bindWeak(*this, &BindingPhoneNumberViewController::clickServiceNumBtn));
    view()->addSubview(serviceNumBtn);
    // A null sender matches neither field, so this first call moves no focus.
    textChange(nullptr);
}

void BindingPhoneNumberViewController::textChange(ui::Control* sender) {
    // Length is counted in UTF-16 units. Typing the 11th digit moves focus to the code field; a
    // pasted 12-character text does not.
    if (sender == accountTextField.get() && utf16::length(accountTextField->text()) == 11) {
        securityCodeTextField->becomeFirstResponder();
    }
}

void BindingPhoneNumberViewController::clickNextBtn() {
    view()->endEditing(true);
    // Either check failing ends the tap before any request is sent.
    if (!securityCode->checkPhone() || !securityCode->checkCode(*securityCodeTextField)) return;
    const std::string phone = accountTextField->text();
    auto request = std::make_shared<NWUserInfo>();
    // The phone is captured at tap time, so the session gets the number that was bound even if the
    // field changes meanwhile. The weak binding drops the answer if the screen is gone.
    request->setCompletion(bindWeak(*this, [phone](BindingPhoneNumberViewController& screen, const ApiAnswer& answer) {
        // The request layer's own tip, then the same words on the screen in its place.
        if (!answer.ok()) return screen.showMessage(answer.failureTip());
        // The countdown stops only on success; a failed bind leaves it running.
        screen.stopTimer();
        signup::startSession(screen, answer, phone, "绑定成功");
    }));
    // A profile without sex or name sends them as empty texts: the request needs all nine values.
    request->bindPhoneNumberForWechatWithPhone(phone, securityCodeTextField->text(), signup::kAppType,
                                               SecurityCodeControl::deviceNum(), openid,
                                               globalModel->channel.value_or(""), headimgurl, sex, nickname);
}

void BindingPhoneNumberViewController::clickServiceNumBtn() {
    const std::string hotline = bindingHotline();
    auto alert = AlertView::make("提示", "拨打客服热线：" + hotline, "取消", {"拨打"});
    // Index 0 is "取消" and index 1 is "拨打"; only index 1 dials.
    AlertView::showWithCompletionHandler(alert, [](long index) {
        if (index == 1) makingACall();
    });
}

}  // namespace mulan
