/*
 * Runs the login screen in two modes that share the same two text fields. In password mode the
 * phone field is narrowed to leave room for an arrow that opens a list of saved accounts, and the
 * second field hides its input. In code mode the second field takes a verification code, with
 * SecurityCodeControl's label beside it. viewDidLoad builds the layout in a fixed order and then
 * prefills the first saved account. Password, code and ChatAndPay logins each send an NWUserInfo
 * request whose completion is bound through bindWeak, and each success goes through
 * loginSucceeded. That method stores the user, sets the push alias with retries, saves password
 * accounts and checks for cars without gasoline before afterLogin replaces the window's root with
 * the home stack.
 */
#include "account/LoginViewController.h"

#include <algorithm>
#include <functional>

#include "Services/Cache/PUserDefaultsCache.h"
#include "Services/DataLossNotice.h"
#include "Services/Models/AnswerParts.h"
#include "Services/Notifications.h"
#include "Services/Requests/NWUserInfo.h"
#include "Services/Singleton/GlobalModel.h"
#include "Utils/AppVersion.h"
#include "Utils/Utf16.h"
#include "account/BindingPhoneNumberViewController.h"
#include "account/FindPasswordViewController.h"
#include "account/GasView.h"
#include "account/PasswordRules.h"
#include "account/PhoneNumCell.h"
#include "account/RegisterViewController.h"
#include "controls/LimitLength.h"
#include "controls/Style.h"
#include "home/HomeViewController.h"
#include "platform/Services.h"
#include "platform/base/WeakBind.h"
#include "platform/outside/Analytics.h"
#include "platform/outside/Push.h"
#include "platform/outside/SocialLogin.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "screen/AbsNavigationController.h"
#include "screen/AppDelegateInterface.h"

namespace mulan {

using nlohmann::json;

namespace {

// The slogan image is centred horizontally, 78 from the top; the phone row starts 30 below its
// bottom (78 + 71 + 30 = 179).
constexpr double kSloganTop = 78;
constexpr double kSloganWidth = 163;
constexpr double kSloganHeight = 71;
constexpr double kListGap = 5;
// Phone length is counted in UTF-16 units by utf16::length. Reaching 11 moves focus to the second
// field.
constexpr std::size_t kPhoneLength = 11;
// The account list grows up to three rows tall; fitAccountList caps its height here.
constexpr std::size_t kListVisibleRows = 3;
constexpr double kSocialButtonSize = 53;
constexpr double kSocialGap = 25;
constexpr double kSocialLabelHeight = 15;

// Thin separator under a field; callers give it a height of 0.5.
std::shared_ptr<ui::View> line(const ui::Rect& frame) {
    auto view = std::make_shared<ui::View>(frame);
    view->setBackgroundColor(style::light());
    return view;
}

std::shared_ptr<ui::Button> smallGreyButton(const char* title, const ui::Rect& frame) {
    auto button = std::make_shared<ui::Button>(frame);
    button->setTitle(title);
    button->titleLabel()->setFont(style::smallFont());
    button->setTitleColor(style::light());
    return button;
}

// Sets the tag before LimitLength::addLimitLengthAction is attached, in the same order for both
// login fields.
std::shared_ptr<ui::TextField> loginField(const ui::Rect& frame, const char* placeholder, int tag) {
    auto field = std::make_shared<ui::TextField>(frame);
    field->setFont(style::bodyFont());
    field->setTextColor(style::ink());
    field->setPlaceholder(placeholder);
    field->setPlaceholderColor(style::grey());
    field->setTag(tag);
    LimitLength::addLimitLengthAction(*field);
    return field;
}

void reportEvent(const char* eventId) { platform::AnalyticsService::shared().event(eventId); }

}  // namespace

LoginViewController::LoginViewController() { setTitle("登录"); }

LoginViewController::~LoginViewController() = default;

// Relies on shared_from_this, so it only works once the screen is owned by a std::shared_ptr;
// otherwise the standard library throws std::bad_weak_ptr.
std::shared_ptr<LoginViewController> LoginViewController::self() {
    return std::static_pointer_cast<LoginViewController>(shared_from_this());
}

// The builders depend on each other's results, so their order matters. buildFields needs the
// slogan frame and the widths set here. buildButtons needs passwordLine and
// voiceSecurityCodeButton from buildFields. buildAccountList needs accountLine and is added last,
// after the fields it overlaps.
void LoginViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    mCustomBar()->setHidden(true);
    view()->setBackgroundColor(ui::Color::whiteColor());

    const double width = view()->bounds().width();
    const double height = view()->bounds().height();
    fieldWidth_ = width - 2 * kSideMargin;
    phoneWidthWithArrow_ = fieldWidth_ - kArrowSize;

    sloganImageView = std::make_shared<ui::ImageView>(
        ui::Rect((width - kSloganWidth) / 2, kSloganTop, kSloganWidth, kSloganHeight));
    sloganImageView->setImage(ui::imageNamed("login_slogan"));
    view()->addSubview(sloganImageView);

    buildFields(width);
    buildButtons(width);
    buildSocialLogin(width, height);
    buildAccountList(width);

    setupAccounts();
    // A null sender only updates the login button from the prefilled texts, without starting an
    // account search.
    textChange(nullptr);
    // Starts the alias-retry count that tagsAliasCallback1 compares against kMaxAliasRetries.
    tryCount = 0;
    // The keychain, the settings or the saved accounts could not be read back at launch: the user should know why
    // he is asked to sign in again, or finds his accounts gone.
    if (auto notice = takeDataLossNotice()) showTips(*notice);
}

void LoginViewController::buildFields(double /*width*/) {
    const auto onChange =
        bindWeak(*this, [](LoginViewController& screen, ui::Control& sender) { screen.textChange(&sender); });

    // The phone field is narrowed by kArrowSize so the arrow button fits at the right end of the
    // same row.
    const double phoneTop = sloganImageView->frame().maxY() + 30;
    accountTextField = loginField({kSideMargin, phoneTop, phoneWidthWithArrow_, kFieldHeight}, "手机号", kPhoneTag);
    accountTextField->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    accountTextField->setKeyboardType(ui::KeyboardType::NumberPad);
    accountTextField->addTarget(this, "textChange:", ui::ControlEvent::EditingChanged, onChange);
    view()->addSubview(accountTextField);

    // The arrow is a kArrowSize square at the row's right edge, centred vertically at phoneTop +
    // (kFieldHeight - kArrowSize) / 2.
    arrowButton = std::make_shared<ui::Button>(ui::Rect(kSideMargin + fieldWidth_ - kArrowSize,
                                                        phoneTop + (kFieldHeight - kArrowSize) / 2, kArrowSize,
                                                        kArrowSize));
    arrowButton->setImage(ui::imageNamed("login_register_downArrow"));
    arrowButton->setImage(ui::imageNamed("login_register_upArrow"), ui::ControlState::Selected);
    arrowButton->setImageEdgeInsets({10, 11, 10, 11});
    arrowButton->addTarget(this, "clickDownArrowBtn:", ui::ControlEvent::TouchUpInside,
                           bindWeak(*this, &LoginViewController::clickDownArrowBtn));
    view()->addSubview(arrowButton);

    accountLine = line({kSideMargin, accountTextField->frame().maxY(), fieldWidth_, 0.5});
    view()->addSubview(accountLine);

    passwordTextField = loginField({kSideMargin, accountLine->frame().maxY() + 10, fieldWidth_, kFieldHeight}, "密码",
                                   kPasswordTag);
    passwordTextField->setSecureTextEntry(true);
    // Only the password field has this screen as delegate, so only its return key runs
    // textFieldShouldReturn.
    passwordTextField->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(self()));
    passwordTextField->addTarget(this, "textChange:", ui::ControlEvent::EditingChanged, onChange);
    view()->addSubview(passwordTextField);

    passwordLine = line({kSideMargin, passwordTextField->frame().maxY(), fieldWidth_, 0.5});
    view()->addSubview(passwordLine);

    SecurityCodeControl::Settings settings;
    settings.actionType = kVoiceActionType;
    // Each send creates a fresh request and passes the control's completion through unchanged.
    settings.sendCode = [](const std::string& phone, RequestCompletion completion) {
        auto request = std::make_shared<NWUserInfo>();
        request->setCompletion(std::move(completion));
        request->validateCodeService(phone);
    };
    settings.mayShowVoiceButton = [weak = weakOf(*this)] {  // a question, answered "no" once the screen is gone
        auto screen = weak.lock();
        return screen && screen->isCodeMode();
    };
    // The control reads the phone from accountTextField and adds its views into this screen's
    // view.
    securityCode = SecurityCodeControl::make(std::move(settings), accountTextField, view());
    securitycodeLabel = securityCode->securitycodeLabel;
    voiceSecurityCodeButton = securityCode->voiceSecurityCodeButton;
    // Positions the code label beside the second field and the voice button below passwordLine.
    securityCode->place(passwordTextField->frame(), passwordLine->frame().maxY() + 10);
    // Hidden until setCodeMode shows it.
    securitycodeLabel->setHidden(true);
    view()->addSubview(securitycodeLabel);
}

void LoginViewController::buildButtons(double width) {
    // Wraps a member function with bindWeak so each button target follows the same rule.
    const auto action = [this](void (LoginViewController::*method)()) { return bindWeak(*this, method); };

    // The small buttons sit 10 below the password line. The login button is placed 40 lower (a
    // 20-high row plus a 20 gap), and the register button 10 under that.
    const double rowTop = passwordLine->frame().maxY() + 10;
    noPasswordLoginButton = smallGreyButton("无密码登录", {kSideMargin, rowTop, 60, 20});
    noPasswordLoginButton->addTarget(this, "clickNoPasswordBtn", ui::ControlEvent::TouchUpInside,
                                     action(&LoginViewController::clickNoPasswordBtn));
    view()->addSubview(noPasswordLoginButton);

    forgotButton = smallGreyButton("忘记密码", {width - kSideMargin - 48, rowTop, 48, 20});
    forgotButton->addTarget(this, "clickForgetPasswordBtn", ui::ControlEvent::TouchUpInside,
                            action(&LoginViewController::clickForgetPasswordBtn));
    view()->addSubview(forgotButton);
    // Created by securityCode in buildFields and only added to the view here.
    view()->addSubview(voiceSecurityCodeButton);

    loginButton = std::make_shared<ui::Button>(ui::Rect(kSideMargin, rowTop + 20 + 20, fieldWidth_, 44));
    loginButton->setBackgroundColor(style::brand());
    loginButton->setTitle("进入沐岚租车");
    loginButton->setTitleColor(ui::Color::whiteColor());
    loginButton->setCornerRadius(5);
    loginButton->addTarget(this, "clickLoginBtn:", ui::ControlEvent::TouchUpInside,
                           action(&LoginViewController::clickLoginBtn));
    view()->addSubview(loginButton);

    registerButton =
        std::make_shared<ui::Button>(ui::Rect(kSideMargin, loginButton->frame().maxY() + 10, fieldWidth_, 44));
    registerButton->setBackgroundColor(ui::Color::whiteColor());
    registerButton->setTitle("注册送20元首租劵");
    registerButton->setTitleColor(style::brand());
    registerButton->setBorderColor(style::brand());
    registerButton->setBorderWidth(0.5);
    registerButton->setCornerRadius(5);
    registerButton->addTarget(this, "clickRegisterBtn:", ui::ControlEvent::TouchUpInside,
                              action(&LoginViewController::clickRegisterBtn));
    view()->addSubview(registerButton);
}

void LoginViewController::buildSocialLogin(double width, double height) {
    // If the app is not installed, wechatButton and otherLoginLabel are never created and stay
    // null.
    if (!platform::SocialLoginService::shared().isAppInstalled(platform::SocialPlatform::ChatAndPay)) return;
    // The button sits kSocialGap above the bottom edge, and the label sits kSocialGap above the
    // button.
    const double buttonTop = height - kSocialGap - kSocialButtonSize;
    wechatButton = std::make_shared<ui::Button>(
        ui::Rect((width - kSocialButtonSize) / 2, buttonTop, kSocialButtonSize, kSocialButtonSize));
    wechatButton->setImage(ui::imageNamed("login_wechat_normal"));
    wechatButton->setImage(ui::imageNamed("login_wechat_selected"), ui::ControlState::Highlighted);
    wechatButton->addTarget(this, "clickWechatLoginButton", ui::ControlEvent::TouchUpInside,
                            bindWeak(*this, &LoginViewController::clickWechatLoginButton));
    view()->addSubview(wechatButton);

    otherLoginLabel = std::make_shared<ui::Label>(
        ui::Rect(0, buttonTop - kSocialGap - kSocialLabelHeight, width, kSocialLabelHeight));
    otherLoginLabel->setText("其他登录方式");
    otherLoginLabel->setFont(style::smallFont());
    otherLoginLabel->setTextColor(style::light());
    otherLoginLabel->setTextAlignment(ui::TextAlignment::Center);
    view()->addSubview(otherLoginLabel);
}

void LoginViewController::buildAccountList(double /*width*/) {
    // Starts kListGap below the top of accountLine with zero height. fitAccountList sets its
    // height whenever it is filled.
    accountListView = std::make_shared<ui::TableView>(
        ui::Rect(kSideMargin, accountLine->frame().minY() + kListGap, fieldWidth_, 0));
    accountListView->setBackgroundColor(ui::Color::whiteColor());
    accountListView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    accountListView->setCornerRadius(4);
    accountListView->setBorderWidth(0.5);
    accountListView->setBorderColor(style::light());
    accountListView->setClipsToBounds(true);
    accountListView->setHidden(true);
    accountListView->registerCellFactory(PhoneNumCell::kReuseIdentifier, [](const std::string& identifier) {
        return std::make_shared<PhoneNumCell>(identifier);
    });
    // The screen serves as both data source and table delegate through weakOf.
    accountListView->setDataSource(weakOf(*this));
    accountListView->setTableDelegate(weakOf(*this));
    view()->addSubview(accountListView);
}

// ---- Saved accounts ----

const std::vector<AccountModel>& LoginViewController::accounts() {
    // Loaded once and then cached. alertView removes deleted phones from this cache so the prefill
    // does not bring them back.
    if (!accounts_) accounts_ = AccountModel::getAccount();
    return *accounts_;
}

void LoginViewController::setupAccounts() {
    if (accounts().empty()) return;
    // Uses the first stored account. Empty optional fields become empty text.
    const AccountModel& newest = accounts().front();
    accountTextField->setText(newest.phone.value_or(""));
    passwordTextField->setText(newest.password.value_or(""));
    loginButton->setEnabled(true);
}

void LoginViewController::fitAccountList() {
    // For example, five matches give three rows and a height of 3 * kListRowHeight; no matches
    // give height 0.
    const std::size_t rows = std::min(accountListArray.size(), kListVisibleRows);
    ui::Rect frame = accountListView->frame();
    frame.size.height = static_cast<double>(rows) * kListRowHeight;
    accountListView->setFrame(frame);
}

void LoginViewController::hideAccountList() {
    accountListView->setHidden(true);
    arrowButton->setSelected(false);
}

// Reloads the saved accounts every time. The arrow's selection and the list's visibility are each
// flipped, so they stay matched only because hideAccountList always clears both together.
void LoginViewController::clickDownArrowBtn() {
    arrowButton->setSelected(!arrowButton->isSelected());
    accountListArray = AccountModel::getAccount();
    fitAccountList();
    accountListView->reloadData();
    accountListView->setHidden(!accountListView->isHidden());
}

// Runs on phone edits in password mode. The password is cleared so a previously filled password
// never stays with a different phone; the list opens only when there are matches.
void LoginViewController::searchAccounts() {
    hideAccountList();
    passwordTextField->setText("");
    accountListArray = AccountModel::searchAccountWithPhone(accountTextField->text());
    if (accountListArray.empty()) return;
    fitAccountList();
    accountListView->reloadData();
    accountListView->setHidden(false);
    arrowButton->setSelected(true);
}

long LoginViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(accountListArray.size());
}

std::shared_ptr<ui::TableViewCell> LoginViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    // Cells come from the PhoneNumCell factory registered in buildAccountList. The delete block
    // captures the row index at configure time, and showDeleteAlert checks it against the list
    // again.
    auto cell = std::dynamic_pointer_cast<PhoneNumCell>(
        tableView.dequeueReusableCellWithIdentifierForIndexPath(PhoneNumCell::kReuseIdentifier, indexPath));
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row < accountListArray.size()) cell->setAccountModel(accountListArray[row]);
    cell->phoneDeleteBlock = bindWeak(*this, [row](LoginViewController& screen) { screen.showDeleteAlert(row); });
    return cell;
}

// A row outside the list is ignored.
void LoginViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, false);
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= accountListArray.size()) return;
    // The chosen account is copied before the fields are refilled. The following
    // textChange(nullptr) updates the button without starting a search from the new phone text.
    const AccountModel chosen = accountListArray[row];
    view()->endEditing(true);
    hideAccountList();
    accountTextField->setText(chosen.phone.value_or(""));
    passwordTextField->setText(chosen.password.value_or(""));
    textChange(nullptr);
}

// The row goes into deletePhoneNum for alertView. The phone is shown as the alert message, which
// alertView later reads back to delete from storage.
void LoginViewController::showDeleteAlert(std::size_t row) {
    if (row >= accountListArray.size()) return;
    deletePhoneNum = static_cast<std::int64_t>(row);
    auto alert = std::make_shared<ui::AlertView>("确定删除此账号?", accountListArray[row].phone.value_or(""),
                                                 std::static_pointer_cast<ui::AlertViewDelegate>(self()), "取消",
                                                 std::vector<std::string>{"删除"});
    alert->show();
}

// Only button index 1 deletes; any other index, including cancel, leaves everything as it is.
void LoginViewController::alertView(ui::AlertView& alert, long buttonIndex) {
    if (buttonIndex != 1) return;
    if (deletePhoneNum >= 0 && static_cast<std::size_t>(deletePhoneNum) < accountListArray.size()) {
        accountListArray.erase(accountListArray.begin() + deletePhoneNum);
    }
    // Removing the last listed account also clears both fields and disables the login button.
    if (accountListArray.empty()) {
        hideAccountList();
        accountTextField->setText("");
        passwordTextField->setText("");
        textChange(nullptr);
    }
    fitAccountList();
    accountListView->reloadData();
    // Storage is deleted by the phone shown in the alert, not by the row, so stored entries with
    // that phone go.
    const std::string phone = alert.message();
    AccountModel::deleteAccountWithPhone(phone);
    // The prefill never brings a deleted account (or its password) back.
    if (accounts_) std::erase_if(*accounts_, [&](const AccountModel& account) { return account.phone == phone; });
}

// ---- Editing ----

void LoginViewController::textChange(ui::Control* sender) {
    const bool phoneChanged = sender != nullptr && sender == accountTextField.get();
    const std::size_t phoneLength = utf16::length(accountTextField->text());
    if (isCodeMode()) {
        if (phoneChanged && phoneLength == kPhoneLength) passwordTextField->becomeFirstResponder();
    } else if (phoneChanged) {
        searchAccounts();
        if (phoneLength == 0 || phoneLength == kPhoneLength) hideAccountList();
        if (phoneLength == kPhoneLength) passwordTextField->becomeFirstResponder();
    }
    loginButton->setEnabled(!accountTextField->text().empty() && !passwordTextField->text().empty());
}

// A touch on the background closes the keyboard and the account list.
void LoginViewController::touchesBegan(const ui::Touch&) {
    view()->endEditing(true);
    hideAccountList();
}

bool LoginViewController::textFieldShouldReturn(ui::TextField& textField) {
    textField.resignFirstResponder();
    return true;
}

void LoginViewController::showTips(const std::optional<std::string>& text) { showMessage(text); }

// ---- Modes ----

void LoginViewController::clickNoPasswordBtn() {
    voiceSecurityCodeButton->setHidden(true);
    view()->endEditing(true);
    if (isCodeMode()) {
        setPasswordMode();
    } else {
        setCodeMode();
    }
    noPasswordLoginButton->setSelected(!noPasswordLoginButton->isSelected());
}

// Both fields are cleared. The phone field takes the full width because the arrow is hidden, and
// the code field is narrowed by kLabelWidth to leave room for the label. The final textChange then
// disables the login button, since both fields are empty.
void LoginViewController::setCodeMode() {
    forgotButton->setHidden(true);
    arrowButton->setHidden(true);
    hideAccountList();
    accountTextField->setText("");
    passwordTextField->setText("");
    ui::Rect phoneFrame = accountTextField->frame();
    phoneFrame.size.width = fieldWidth_;
    accountTextField->setFrame(phoneFrame);
    noPasswordLoginButton->setTitle("密码登录");
    passwordTextField->setPlaceholder("验证码");
    passwordTextField->setSecureTextEntry(false);
    passwordTextField->setKeyboardType(ui::KeyboardType::NumberPad);
    passwordTextField->setTag(kCodeTag);
    ui::Rect codeFrame = passwordTextField->frame();
    codeFrame.size.width = fieldWidth_ - SecurityCodeControl::kLabelWidth;
    passwordTextField->setFrame(codeFrame);
    securitycodeLabel->setHidden(false);
    textChange(nullptr);
}

// Restores the password layout. setupAccounts refills the first saved account and enables the
// login button if one exists.
void LoginViewController::setPasswordMode() {
    forgotButton->setHidden(false);
    arrowButton->setHidden(false);
    ui::Rect phoneFrame = accountTextField->frame();
    phoneFrame.size.width = phoneWidthWithArrow_;
    accountTextField->setFrame(phoneFrame);
    setupAccounts();
    noPasswordLoginButton->setTitle("无密码登录");
    passwordTextField->setPlaceholder("密码");
    passwordTextField->setSecureTextEntry(true);
    passwordTextField->setKeyboardType(ui::KeyboardType::Default);
    ui::Rect passwordFrame = passwordTextField->frame();
    passwordFrame.size.width = fieldWidth_;
    passwordTextField->setFrame(passwordFrame);
    passwordTextField->setTag(kPasswordTag);
    securitycodeLabel->setHidden(true);
}

// ---- Login ----

void LoginViewController::clickLoginBtn() {
    // Disabled during validation and the request. It is re-enabled on any failed check here and on
    // either outcome in the request's completion.
    loginButton->setEnabled(false);
    view()->endEditing(true);
    // The phone is checked first. A bad phone skips both the password check and the code check.
    bool valid = securityCode->checkPhone();
    if (valid && !isCodeMode()) {
        if (!passwordrules::isAcceptablePassword(passwordTextField->text())) {
            passwordTextField->becomeFirstResponder();
            showTips("请输入6-16位密码");
            valid = false;
        }
    } else if (valid) {
        valid = securityCode->checkCode(*passwordTextField);
    }
    if (!valid) {
        loginButton->setEnabled(true);
        return;
    }
    sendLoginRequest();
}

void LoginViewController::sendLoginRequest() {
    // The mode is captured when the request is sent, so switching modes while it is pending does
    // not change how the answer is handled.
    const LoginKind kind = isCodeMode() ? LoginKind::Code : LoginKind::Password;
    auto request = std::make_shared<NWUserInfo>();
    request->setCompletion(bindWeak(*this, [kind](LoginViewController& screen, const ApiAnswer& answer) {
        if (answer.ok()) {
            screen.loginSucceeded(answer, kind);
        } else {
            screen.showTips(answer.failureTip());  // the request tips nothing itself
        }
        screen.loginButton->setEnabled(true);
    }));
    const std::string phone = accountTextField->text();
    const std::string secret = passwordTextField->text();
    // Password login sends the device number and version. Code login goes to a login-or-register
    // call with two empty string arguments.
    if (kind == LoginKind::Password) {
        request->loginService(phone, secret, SecurityCodeControl::deviceNum(), kAppType, true,
                              AppVersion::shortVersion());
    } else {
        request->securityCodeLoginOrRegisterWithPhone(phone, secret, kAppType, SecurityCodeControl::deviceNum(),
                                                      std::string(), std::string(), AppVersion::shortVersion());
    }
}

void LoginViewController::clickWechatLoginButton() {
    auto& social = platform::SocialLoginService::shared();
    if (!social.isAppInstalled(platform::SocialPlatform::ChatAndPay)) {
        alertViewDefault("您未安装微信");
        return;
    }
    // The flag is raised before the login call and cleared in its callback. The callback captures
    // appDelegate rather than the screen.
    appDelegate->isWechatLogin = true;
    auto answered = bindWeak(*this, &LoginViewController::socialLoginAnswered);
    social.login(platform::SocialPlatform::ChatAndPay,
                 [delegate = appDelegate, answered](const platform::SocialLoginResponse& response) {
                     delegate->isWechatLogin = false;  // whether or not the screen is still there
                     answered(response);
                 });
}

void LoginViewController::socialLoginAnswered(const platform::SocialLoginResponse& response) {
    // Anything other than kSuccess with an account is ignored without a tip.
    if (response.responseCode != platform::SocialLoginResponse::kSuccess || !response.account) return;
    auto request = std::make_shared<NWUserInfo>();
    request->setCompletion(bindWeak(*this, [account = *response.account](LoginViewController& screen,
                                                                         const ApiAnswer& answer) {
        if (answer.ok()) {
            screen.loginSucceeded(answer, LoginKind::Social);
            return;
        }
        // Code "300" opens the binding screen with the social profile's id, picture, sex and name.
        // Sex is read only when the profile is a JSON object; otherwise it becomes empty text.
        if (answer.code == "300") {
            auto binding = std::make_shared<BindingPhoneNumberViewController>();
            binding->openid = account.usid;
            binding->headimgurl = account.iconURL;
            const json& sex = account.profile.is_object() ? account.profile.value("sex", json()) : json();
            binding->sex = mapping::text(sex).value_or("");
            binding->nickname = account.userName;
            screen.push(binding);
            return;
        }
        screen.showTips(answer.failureTip());
    }));
    request->loginForWechatWithOpenid(response.account->usid, kAppType, SecurityCodeControl::deviceNum());
}

void LoginViewController::clickForgetPasswordBtn() {
    reportEvent("Sign_Forget");
    auto reset = std::make_shared<FindPasswordViewController>();
    const std::string& phone = accountTextField->text();
    // The phone is passed on only if validateMobile accepts it; otherwise the reset screen starts
    // empty.
    reset->forgetAccount = validateMobile(phone) ? phone : std::string();
    push(reset);
}

void LoginViewController::clickRegisterBtn() {
    reportEvent("Sign_Register");
    push(std::make_shared<RegisterViewController>());
}

// ---- Login completion ----

void LoginViewController::loginSucceeded(const ApiAnswer& answer, LoginKind kind) {
    // A social login keeps the phone from the returned record. Password and code logins overwrite
    // it with the typed phone.
    auto user = answer.record<UserModel>("user");
    if (!user) {
        // A success without the user's record holds no session: nothing is stored, and its "登录成功" is no news.
        showTips(ApiAnswer::kBadAnswerTip);
        return;
    }
    if (kind != LoginKind::Social) user->phone = accountTextField->text();

    // The user is stored globally and in the defaults before the alias, the tip and the gasoline
    // check. Only password logins save the account for the list, and the button is re-enabled here
    // only for non-social logins.
    globalModel->userModel = *user;
    globalModel->isShowLoginAlert = false;
    userDefaults->saveUserInfo(*user);
    userDefaults->setUpUserInfos();
    setAlias(user->id);
    if (kind != LoginKind::Social) {
        reportEvent("login_success");
        view()->endEditing(true);
    }
    showTips("登录成功");
    listCarWithoutGasolineNum();
    if (kind == LoginKind::Password) saveAccount();
    notify::post(notify::LoginInRefresh, "LoginRefresh");
    if (kind != LoginKind::Social) loginButton->setEnabled(true);
}

// Stores the typed phone and password with the user's picture. An existing entry for that phone is
// updated instead of duplicated.
void LoginViewController::saveAccount() {
    const std::string phone = accountTextField->text();
    AccountModel account;
    account.phone = phone;
    account.password = passwordTextField->text();
    account.headPic = globalModel->userModel.headPic;
    if (!AccountModel::searchAccountWithPhone(phone).empty()) {
        AccountModel::updateAccount(account, phone);
    } else {
        account.save();
    }
}

void LoginViewController::setAlias(const std::optional<std::string>& alias) {
    // Strong: the retries go on after the home stack has replaced this screen.
    auto screen = self();
    // The callback holds the screen strongly and always passes no tags, only the alias.
    platform::PushService::shared().setTags(std::nullopt, alias, [screen, alias](int resultCode) {
        screen->tagsAliasCallback1(resultCode, std::nullopt, alias);
    });
}

// Result 0 ends the retries. Otherwise tryCount is read and then incremented, so a retry happens
// while the value before the increment is under kMaxAliasRetries. Starting from 0, that allows at
// most kMaxAliasRetries retries after the first failure.
void LoginViewController::tagsAliasCallback1(int resultCode, const std::optional<std::set<std::string>>&,
                                             const std::optional<std::string>& alias) {
    if (resultCode == 0) return;
    const int before = tryCount++;
    if (before < kMaxAliasRetries) setAlias(alias);
}

void LoginViewController::listCarWithoutGasolineNum() {
    auto request = std::make_shared<NWUserInfo>();
    // A failed check and an empty list both go straight to afterLogin. Otherwise a GasView
    // covering the screen lists the cars and calls afterLogin through its login block.
    request->setCompletion(bindWeak(*this, [](LoginViewController& screen, const ApiAnswer& answer) {
        const json list = answer.record<CarsWithoutGasoline>().value_or(CarsWithoutGasoline{}).list.value_or(
            mapping::List{});
        if (!answer.ok() || list.empty()) {
            // Without cars to ask about, and also when the check failed, the login goes on to the home screen.
            screen.afterLogin();
            return;
        }
        screen.gasView = GasView::initWithFrame(screen.view()->bounds(), list);
        screen.gasView->setData(list);
        screen.gasView->setLoginBlock(bindWeak(screen, &LoginViewController::afterLogin));
        screen.view()->addSubview(screen.gasView);
    }));
    request->listCarWithoutGasolineNum();
}

// Uses appDelegate's window, or the key window if that is null. With neither, no root is set but
// the view is still removed.
void LoginViewController::afterLogin() {
    auto stack = std::make_shared<AbsNavigationController>(std::make_shared<HomeViewController>());
    std::shared_ptr<ui::Window> window = appDelegate->window;
    if (!window) window = ui::Application::shared().keyWindow();
    if (window) window->setRootViewController(stack);
    view()->removeFromSuperview();
}

}  // namespace mulan
