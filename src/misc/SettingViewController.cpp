/*
 * Builds and runs the settings table. The constructor fixes the rows in dataArray as two groups of
 * title and selector pairs, viewDidLoad creates the table with this screen as its data source and
 * delegate, and each cell and tap is resolved from dataArray by section and row. A tap's selector
 * string is looked up in a table of member functions and run. The WeChat row either confirms and
 * sends an unbind request, or runs the social login and sends a bind request with the returned
 * account. Both requests refresh stored user data and reload the table on success. Logging out
 * clears the user info, resets push tags and replaces the window's root with the login screen.
 */
#include "misc/SettingViewController.h"

#include <cctype>

#include "Services/Cache/PUserDefaultsCache.h"
#include "Services/Models/AnswerParts.h"
#include "Services/Models/Mapping.h"
#include "Services/Models/UserModels.h"
#include "Services/Network/ApiAnswer.h"
#include "Services/Notifications.h"
#include "Services/Requests/NWUserInfo.h"
#include "Services/Singleton/JXSingleton.h"
#include "Utils/AppVersion.h"
#include "account/JXUpdatePasswordViewController.h"
#include "account/LoginViewController.h"
#include "controls/BlockAlert.h"
#include "controls/Style.h"
#include "controls/WebPageSupport.h"
#include "misc/QFFeedbackViewController.h"
#include "misc/SearchSettingTableViewCell.h"
#include "misc/SettingVersionViewController.h"
#include "platform/Services.h"
#include "platform/base/Defaults.h"
#include "platform/base/WeakBind.h"
#include "platform/outside/Analytics.h"
#include "platform/outside/Push.h"
#include "platform/outside/SocialLogin.h"
#include "platform/outside/UrlOpener.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "screen/AbsNavigationController.h"
#include "screen/AppDelegateInterface.h"
#include "screen/CommonWebViewController.h"

namespace mulan {

namespace {

constexpr double kSettingsGroupGap = 15;
constexpr const char* kWechatRow = "微信";

// Asks the social login service whether the app behind ChatAndPay is installed; it is used only to
// decide whether the WeChat row exists.
bool chatAppInstalled() {
    return platform::SocialLoginService::shared().isAppInstalled(platform::SocialPlatform::ChatAndPay);
}

void reportSettingsEvent(const char* event) { platform::AnalyticsService::shared().event(event); }

}  // namespace

// Only the first non-blank character counts, so " True" gives 't' and true, "0", "no" and an empty
// or all-blank value give false. Only spaces, tabs and newlines are skipped as blanks.
bool SettingViewController::isBoundToWechat() {
    // Read as a truth value: "1"…"9", "true" or "yes" at the start (after blanks) count as true.
    const std::string text = JXSingleton::shareInstance().global.userModel.isBindWeiXin.value_or("");
    const auto first = text.find_first_not_of(" \t\n");
    if (first == std::string::npos) return false;
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[first])));
    return (c >= '1' && c <= '9') || c == 't' || c == 'y';
}

SettingViewController::SettingViewController() {
    setTitle("设置");
    std::vector<Row> account{{"修改密码", "updateAction"}};
    // A user who is already bound keeps the row without the app, because the unbind branch of
    // wechatAction never needs the app. The row must sit at index 1 of the first group, since the
    // cell code looks for it there.
    if (chatAppInstalled() || isBoundToWechat()) account.push_back({kWechatRow, "wechatAction"});
    account.push_back({"给个好评", "appraiseAction"});
    account.push_back({"意见反馈", "adviseAction"});
    account.push_back({"关于我们", "aboutUsAction"});
    // The cell code treats the second-to-last row of the last group as the version row, so adding
    // rows after "退出当前账号" would move the version text.
    dataArray = {std::move(account), {{"当前版本", "currentVersionAction"}, {"退出当前账号", "logoutAction"}}};
}

void SettingViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(style::paper());
    const ui::Rect screen = ui::Application::shared().screenBounds();
    tableView = std::make_shared<ui::TableView>(
        ui::Rect{0, style::kBarHeight, screen.width(), screen.height() - style::kBarHeight});
    tableView->setBackgroundColor(ui::Color::clear());
    tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView->setShowsVerticalScrollIndicator(false);
    // The cast in tableViewCellForRowAtIndexPath depends on this factory producing a
    // SearchSettingTableViewCell for kReuseIdentifier.
    tableView->registerCellFactory(SearchSettingTableViewCell::kReuseIdentifier, [](const std::string& id) {
        return std::make_shared<SearchSettingTableViewCell>(id);
    });
    tableView->setDataSource(weakOf(*this));
    tableView->setTableDelegate(weakOf(*this));
    view()->addSubview(tableView);
}

long SettingViewController::numberOfSectionsInTableView(ui::TableView&) { return static_cast<long>(dataArray.size()); }

long SettingViewController::tableViewNumberOfRowsInSection(ui::TableView&, long section) {
    // The section index is used unchecked, so it relies on the table asking only for sections
    // below numberOfSectionsInTableView.
    return static_cast<long>(dataArray[static_cast<std::size_t>(section)].size());
}

std::shared_ptr<ui::TableViewCell> SettingViewController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                         const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<SearchSettingTableViewCell>(
        table.dequeueReusableCellWithIdentifierForIndexPath(SearchSettingTableViewCell::kReuseIdentifier, path));
    const auto& group = dataArray[static_cast<std::size_t>(path.section)];
    const Row& row = group[static_cast<std::size_t>(path.row)];
    cell->settingLabel->setText(row.content);
    std::optional<std::string> detail;
    const bool lastGroup = static_cast<std::size_t>(path.section) + 1 == dataArray.size();
    // With two groups and two rows in the last one, section 1, row 0 passes (0 + 2 == 2) and shows
    // "V" plus the short version. The logout row at row 1 gets no detail.
    if (lastGroup && static_cast<std::size_t>(path.row) + 2 == group.size()) {
        detail = "V" + AppVersion::shortVersion();
    } else if (path.section == 0 && path.row == 1 && row.content == kWechatRow) {
        detail = isBoundToWechat() ? "解绑" : "请绑定";
    }
    // Rows that match neither case pass an empty optional.
    cell->updateContentViewWithDesc(detail);
    return cell;
}

double SettingViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return SearchSettingTableViewCell::kRowHeight;
}

double SettingViewController::tableViewHeightForHeaderInSection(ui::TableView&, long) { return kSettingsGroupGap; }

// Each section gets a blank view of the same 15-point gap as its header, with no content.
std::shared_ptr<ui::View> SettingViewController::tableViewViewForHeaderInSection(ui::TableView& table, long) {
    return std::make_shared<ui::View>(ui::Rect{0, 0, table.bounds().width(), kSettingsGroupGap});
}

void SettingViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    // The row is deselected at once, without animation, before the action runs.
    table.deselectRowAtIndexPath(path, false);
    using Action = void (SettingViewController::*)();
    // The table is built once and shared by every screen. A selector missing from it makes the tap
    // do nothing.
    static const std::pair<const char*, Action> kActions[] = {
        {"updateAction", &SettingViewController::updateAction},
        {"wechatAction", &SettingViewController::wechatAction},
        {"appraiseAction", &SettingViewController::appraiseAction},
        {"adviseAction", &SettingViewController::adviseAction},
        {"aboutUsAction", &SettingViewController::aboutUsAction},
        {"currentVersionAction", &SettingViewController::currentVersionAction},
        {"logoutAction", &SettingViewController::logoutAction},
    };
    const std::string& selector =
        dataArray[static_cast<std::size_t>(path.section)][static_cast<std::size_t>(path.row)].selector;
    for (const auto& [name, action] : kActions) {
        // The first matching name wins, and the void call is returned so the loop stops there.
        if (selector == name) return (this->*action)();
    }
}

void SettingViewController::updateAction() {
    // The analytics event is sent before the password screen is pushed.
    reportSettingsEvent("PersonalCenter_ChangePassword");
    push(std::make_shared<JXUpdatePasswordViewController>());
}

void SettingViewController::appraiseAction() {
    // The review address comes from the configuration key "storeReviewUrl".
    platform::UrlOpener::shared().openURL(platform::Services::current().config().string("storeReviewUrl"));
}

void SettingViewController::adviseAction() {
    push(std::make_shared<QFFeedbackViewController>());
}

void SettingViewController::aboutUsAction() {
    auto page = std::make_shared<CommonWebViewController>();
    page->titleStr = "关于我们";
    page->urlStr = webSiteAddress() + "/agreement/new/" + "aboutUs.html";
    push(page);
}

void SettingViewController::currentVersionAction() {
    push(std::make_shared<SettingVersionViewController>());
}

void SettingViewController::logoutAction() {
    reportSettingsEvent("PersonalCenter_Exit");
    // The cancel text is passed apart from "确定", and the handler logs out only for index 1.
    auto alert = AlertView::make("", "确定要退出当前账号吗?", std::optional<std::string>("取消"), {"确定"});
    AlertView::showWithCompletionHandler(alert, bindWeak(*this, [](SettingViewController& screen, long index) {
                                             if (index == 1) screen.logOut();
                                         }));
}

// The user info is cleared before LogOutRefresh is posted, so listeners already see the logged-out
// state. The login screen is wrapped in a navigation controller and becomes the root of the
// delegate's window, else of the key window. With neither window it is not shown.
void SettingViewController::logOut() {
    reportSettingsEvent("exit_success");
    userDefaults->clearUserInfo();
    notify::post(notify::LogOutRefresh, "LogOutRefresh");
    platform::PushService::shared().setTags(std::nullopt, std::string());
    auto login = std::make_shared<AbsNavigationController>(std::make_shared<LoginViewController>());
    if (appDelegate->window) {
        appDelegate->window->setRootViewController(login);
    } else if (auto key = ui::Application::shared().keyWindow()) {
        key->setRootViewController(login);
    }
}

void SettingViewController::wechatAction() {
    if (isBoundToWechat()) {
        // There is no cancel button here, so "确定" is index 0 and only that index unbinds. "再想想"
        // does nothing.
        auto alert = AlertView::make("确定解除微信绑定？", "解除微信账号绑定后，登录APP需要使用手机号和密码",
                                     std::nullopt, {"确定", "再想想"});
        AlertView::showWithCompletionHandler(alert, bindWeak(*this, [](SettingViewController& screen, long index) {
                                                 if (index == 0) screen.unbindWechat();
                                             }));
        return;
    }
    auto& social = platform::SocialLoginService::shared();
    // When the user is not bound and the app is missing, an alert is shown and no login starts.
    if (!social.isAppInstalled(platform::SocialPlatform::ChatAndPay)) {
        alertViewDefault("您未安装微信");
        return;
    }
    // The flag stays set for the whole social login. The callback clears it through the captured
    // delegate, not through this screen.
    appDelegate->isWechatLogin = true;
    auto answered = bindWeak(*this, &SettingViewController::socialLoginAnswered);
    social.login(platform::SocialPlatform::ChatAndPay,
                 [delegate = appDelegate, answered](const platform::SocialLoginResponse& response) {
                     delegate->isWechatLogin = false;  // whether or not the screen is still there
                     answered(response);
                 });
}

// The unbind request sends empty account fields with the flag "2". On a failed answer nothing
// changes.
void SettingViewController::unbindWechat() {
    auto request = std::make_shared<NWUserInfo>();
    request->setCompletion(bindWeak(*this, [](SettingViewController& screen, const ApiAnswer& answer) {
        if (!answer.ok()) return;
        screen.showMessage("成功解绑微信");
        // The stored flag and the in-memory user model are both set to "0" before the reload, so
        // the reloaded WeChat row can read "请绑定".
        platform::Defaults::standard().setString("isBindWechat", "0");
        screen.globalModel->userModel.isBindWeiXin = "0";
        screen.tableView->reloadData();
    }));
    request->bindOrUnbindWechatWithOpenid("", "", "", "", "2");
}

void SettingViewController::socialLoginAnswered(const platform::SocialLoginResponse& response) {
    // A failed login, or a success without account data, ends here silently.
    if (response.responseCode != platform::SocialLoginResponse::kSuccess || !response.account) return;
    const auto& account = *response.account;
    const auto& profile = account.profile;
    // The sex is taken only when the profile is a JSON object, through mapping::text. Otherwise it
    // is an empty string.
    const std::string sex =
        profile.is_object() ? mapping::text(profile.value("sex", nlohmann::json())).value_or("") : std::string();
    auto request = std::make_shared<NWUserInfo>();
    request->setCompletion(bindWeak(*this, [](SettingViewController& screen, const ApiAnswer& answer) {
        if (!answer.ok()) return;
        screen.showMessage("绑定成功");
        // Missing records in the answer fall back to default models, so the stored sex and head
        // picture become empty strings.
        const auto info = answer.record<UserSearchInfoModel>().value_or(UserSearchInfoModel{});
        auto& defaults = platform::Defaults::standard();
        defaults.setString("sex", info.sex.value_or(""));
        defaults.setString("headpic", answer.record<HeadPicture>().value_or(HeadPicture{}).headPic.value_or(""));
        defaults.setString("isBindWechat", "1");
        // The defaults are synchronized before the person info is saved and reloaded from them,
        // and the table is redrawn last so the WeChat row reads "解绑".
        defaults.synchronize();
        screen.userDefaults->savePersonInfoWithModel(info);
        screen.userDefaults->setUpUserInfos();
        screen.tableView->reloadData();
    }));
    // The same request binds with flag "1", carrying the social account's usid, icon address, sex
    // and user name.
    request->bindOrUnbindWechatWithOpenid(account.usid, account.iconURL, sex, account.userName, "1");
}

}  // namespace mulan
