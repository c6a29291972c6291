/*
 * Runs the sign-up screen. viewDidLoad stacks the shared phone and code rows, then the invite
 * toggle with its hidden box, then the register block. Opening or closing the box animates the
 * register block between two positions: under the box or under the toggle. Registering validates
 * the phone and the code through SecurityCodeControl and sends one request with the phone, code,
 * device number, invite, channel and version. On success it stops the countdown and hands the
 * answer to signup::startSession. Control actions and the request completion are bound to the
 * screen through bindWeak.
 */
#include "account/RegisterViewController.h"

#include <algorithm>
#include <cmath>

#include "Services/Network/ApiAnswer.h"
#include "Services/Requests/NWUserInfo.h"
#include "Services/Singleton/GlobalModel.h"
#include "Utils/AppVersion.h"
#include "Utils/Extensions.h"
#include "Utils/TextLayout.h"
#include "Utils/Utf16.h"
#include "account/BottomButton.h"
#include "account/SignUpSession.h"
#include "controls/Style.h"
#include "misc/AgreementViewController.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"

namespace mulan {

namespace {

// Both the measuring and the drawing of the agreement line use this size, so the measured widths
// match the drawn text.
constexpr double kAgreementFont = 12;

}  // namespace

RegisterViewController::~RegisterViewController() = default;

void RegisterViewController::touchesBegan(const ui::Touch&) { view()->endEditing(true); }

void RegisterViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(style::white());
    // The width of the form between the two side margins, shared by the invite box and the
    // register block.
    const double width = view()->bounds().width() - 2 * signup::kSideMargin;

    SecurityCodeControl::Settings settings;
    settings.actionType = "1";
    // Each send builds its own request and passes the control's completion straight to it.
    settings.sendCode = [](const std::string& phone, RequestCompletion completion) {
        auto request = std::make_shared<NWUserInfo>();
        request->setCompletion(std::move(completion));
        request->validateCodeService(phone);
    };
    auto rows = signup::addCodeRows(*view(), kPhoneTop, std::move(settings),
                                    [](double codeBottom) { return codeBottom + 10; });
    accountTextField = rows.phoneField;
    securitycodeTextField = rows.codeField;
    securityCode = rows.securityCode;
    securitycodeLabel = securityCode->securitycodeLabel;
    voiceSecurityCodeButton = securityCode->voiceSecurityCodeButton;
    // One handler serves both fields. The sender tells textChange which field changed.
    const auto onChange =
        bindWeak(*this, [](RegisterViewController& screen, ui::Control& sender) { screen.textChange(&sender); });
    accountTextField->addTarget(this, "textChange:", ui::ControlEvent::EditingChanged, onChange);
    securitycodeTextField->addTarget(this, "textChange:", ui::ControlEvent::EditingChanged, onChange);

    // The toggle's top is kept so that closing the invite box can return the register block to its
    // first position.
    toggleTop_ = rows.codeBottom + 10;
    buildInviteRow(toggleTop_, width);
    // The screen starts with the box closed, so the register block sits 20 points under the
    // toggle.
    buildRegisterBlock(toggleTop_ + kToggleHeight + 20, width);
    textChange(nullptr);
}

void RegisterViewController::buildInviteRow(double toggleTop, double width) {
    hasInvitationCodeButton =
        std::make_shared<ui::Button>(ui::Rect{signup::kSideMargin, toggleTop, kToggleWidth, kToggleHeight});
    hasInvitationCodeButton->setTitle("我有邀请码");
    hasInvitationCodeButton->titleLabel()->setFont(style::smallFont());
    hasInvitationCodeButton->setTitleColor(style::light());
    hasInvitationCodeButton->setImage(ui::imageNamed("login_register_invitecode_downArrow"));
    hasInvitationCodeButton->setImage(ui::imageNamed("login_register_invitecode_upArrow"), ui::ControlState::Selected);
    // The arrow stands to the right of the title: each moves by the other's width.
    const ui::Image arrow = hasInvitationCodeButton->currentImage();
    const double arrowWidth = arrow ? arrow->width() : 0;
    // The measured title width is capped so that title and arrow together never exceed the
    // 80-point toggle.
    const double titleWidth = std::min<double>(
        calculateTextWidth("我有邀请码", 12, static_cast<std::int32_t>(kToggleHeight)), kToggleWidth - arrowWidth);
    hasInvitationCodeButton->setTitleEdgeInsets({0, -arrowWidth, 0, arrowWidth});
    hasInvitationCodeButton->setImageEdgeInsets({0, titleWidth, 0, -titleWidth});
    hasInvitationCodeButton->addTarget(this, "clickHasInvitationCodeButton", ui::ControlEvent::TouchUpInside,
                                       bindWeak(*this, &RegisterViewController::clickHasInvitationCodeButton));
    view()->addSubview(hasInvitationCodeButton);

    invitationCodeBG = std::make_shared<ui::ImageView>(
        ui::Rect{signup::kSideMargin, toggleTop + kToggleHeight, width, kInviteBoxHeight});
    invitationCodeBG->setBackgroundColor(style::white());
    invitationCodeBG->setUserInteractionEnabled(true);
    // The box is always in the view; opening and closing only change its alpha.
    invitationCodeBG->setAlpha(0);
    // The field stops half a point short so the line below gets the box's last half point.
    invitationCodeTextField = signup::formField({0, 0, width, kInviteBoxHeight - 0.5}, "输入邀请码");
    // Only the invite field uses the screen as its delegate, so textFieldShouldReturn applies only
    // to that field.
    invitationCodeTextField->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(
        std::static_pointer_cast<RegisterViewController>(shared_from_this())));
    invitationCodeBG->addSubview(invitationCodeTextField);
    invitationCodeBG->addSubview(signup::formLine({0, kInviteBoxHeight - 0.5, width, 0.5}));
    view()->addSubview(invitationCodeBG);
}

void RegisterViewController::buildRegisterBlock(double top, double width) {
    registerBGView = std::make_shared<ui::View>(ui::Rect{signup::kSideMargin, top, width, kRegisterBlockHeight});
    registerButton = makeFormButton({0, 0, width, 44}, "注册");
    registerButton->addTarget(this, "clickRegisterBtn", ui::ControlEvent::TouchUpInside,
                              bindWeak(*this, &RegisterViewController::clickRegisterBtn));
    registerBGView->addSubview(registerButton);

    // One line centred as a whole: the grey lead-in, then the link.
    const std::string lead = "点击“注册”表示同意", link = "《沐岚租车会员服务协议》";
    const double lineHeight = 14;
    // Whole points, rounded up: a width a hair short would cut the last character.
    const auto textWidth = [lineHeight](const std::string& text) {
        return std::ceil(calculateTextWidth(text, kAgreementFont, static_cast<std::int32_t>(lineHeight))) + 4;
    };
    const double leadWidth = textWidth(lead), linkWidth = textWidth(link);
    // The lead-in and the link are centred as one line. When the two together are wider than the
    // block, left becomes negative.
    const double left = (width - leadWidth - linkWidth) / 2;
    // The line sits at y 54, 10 points under the 44-point button.
    agreementLabel = std::make_shared<ui::Label>(ui::Rect{left, 54, leadWidth, lineHeight});
    agreementLabel->setFont(ui::Font::system(kAgreementFont));
    agreementLabel->setTextColor(style::grey());
    agreementLabel->setText(lead);
    registerBGView->addSubview(agreementLabel);
    agreementButton = std::make_shared<ui::Button>(ui::Rect{left + leadWidth, 54, linkWidth, lineHeight});
    agreementButton->setTitle(link);
    agreementButton->titleLabel()->setFont(ui::Font::system(kAgreementFont));
    agreementButton->setTitleColor(style::brand());
    agreementButton->addTarget(this, "clickTipsBtn", ui::ControlEvent::TouchUpInside,
                               bindWeak(*this, &RegisterViewController::clickTipsBtn));
    registerBGView->addSubview(agreementButton);
    view()->addSubview(registerBGView);
}

void RegisterViewController::clickHasInvitationCodeButton() {
    // The new state is the opposite of the current selection. Selection is updated after the
    // animation is started, so the button reflects the new state.
    const bool open = !hasInvitationCodeButton->isSelected();
    ui::animate(kBoxAnimation, [this, open] {
        invitationCodeBG->setAlpha(open ? 1 : 0);
        ui::Rect block = registerBGView->frame();
        // Open, the block moves 20 points under the box's bottom. Closed, it returns to 20 points
        // under the toggle. With the toggle at 200, closed gives 240 and open gives 289 (220 + 49
        // + 20).
        block.origin.y = (open ? invitationCodeBG->frame().maxY() : toggleTop_ + kToggleHeight) + 20;
        registerBGView->setFrame(block);
    });
    hasInvitationCodeButton->setSelected(open);
}

void RegisterViewController::textChange(ui::Control* sender) {
    // Length is counted in UTF-16 units. When the phone reaches 11 units, focus moves to the code
    // field. Edits to the code field do nothing here.
    if (sender == accountTextField.get() && utf16::length(accountTextField->text()) == 11) {
        securitycodeTextField->becomeFirstResponder();
    }
}

void RegisterViewController::clickRegisterBtn() {
    view()->endEditing(true);
    // When the phone check fails, the code check is not run. A failure in either check stops the
    // request from being sent.
    if (!securityCode->checkPhone() || !securityCode->checkCode(*securitycodeTextField)) return;
    const std::string phone = accountTextField->text();
    const std::string& typedInvite = invitationCodeTextField->text();
    // Whatever Extensions::isEmpty treats as empty is sent as an empty invite instead of the typed
    // text.
    const std::string invite = Extensions::isEmpty(typedInvite) ? std::string() : typedInvite;
    auto request = std::make_shared<NWUserInfo>();
    // The phone is captured by value so that startSession receives the number that was actually
    // sent, even if the field changes during the request.
    request->setCompletion(bindWeak(*this, [phone](RegisterViewController& screen, const ApiAnswer& answer) {
        if (!answer.ok()) {
            // The request tips nothing itself: every failure is told here.
            screen.showMessage(answer.failureTip());
            return;
        }
        // The countdown stops only after a successful registration.
        screen.stopTimer();
        signup::startSession(screen, answer, phone, "注册成功");
    }));
    request->securityCodeLoginOrRegisterWithPhone(phone, securitycodeTextField->text(), signup::kAppType,
                                                  SecurityCodeControl::deviceNum(), invite,
                                                  globalModel->channel.value_or(""), AppVersion::shortVersion());
}

void RegisterViewController::clickTipsBtn() {
    auto agreement = std::make_shared<AgreementViewController>();
    // The constant kMemberAgreement selects which agreement the pushed screen shows.
    agreement->type = kMemberAgreement;
    push(agreement);
}

bool RegisterViewController::textFieldShouldReturn(ui::TextField& textField) {
    // The return key closes the keyboard in the invite field without starting registration.
    textField.resignFirstResponder();
    return true;
}

}  // namespace mulan
