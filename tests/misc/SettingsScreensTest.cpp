/*
 * Exercises the settings, version and message-list screens on AccountScreenFixture, whose server,
 * app, open(), request helpers and canned answers the tests use. SettingsScreensTest starts from a
 * state where the social login app is installed and the user is unbound. Its cases then change the
 * installed apps, the binding flag, the defaults and the secret store, and check rows, requests,
 * tips and stored values. VersionScreenTest fixes the client version at 2.3.1 and answers the
 * version check with a chosen published version. MessageListScreenTest answers the message-list
 * route with records built by messageRecord.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Services/Notifications.h"
#include "account/AccountScreenFixture.h"
#include "Services/Cache/PUserDefaultsCache.h"
#include "account/LoginViewController.h"
#include "app/JXVersionUpdateMenu.h"
#include "cardetail/CarDetailViewController.h"
#include "controls/BlockButton.h"
#include "controls/CommonNoDataView.h"
#include "controls/JXCoverWindow.h"
#include "misc/MessageListViewController.h"
#include "misc/SearchSettingTableViewCell.h"
#include "misc/SettingMessageCell.h"
#include "misc/SettingVersionViewController.h"
#include "misc/SettingViewController.h"
#include "platform/base/Defaults.h"
#include "platform/outside/Analytics.h"
#include "platform/outside/SocialLogin.h"
#include "platform/outside/UrlOpener.h"
#include "platform/secrets/SecretStore.h"
#include "platform/ui/Refresh.h"
#include "support/Answers.h"
#include "support/FakePush.h"

namespace mulan::test {
namespace {

using nlohmann::json;

constexpr const char* kBind = "/jxapi/userapi/wxBindOrUnbind.do";
constexpr const char* kMessages = "/jxapi/userapi/pushMessageList.do";
constexpr const char* kVersion = "/jxapi/userapi/checkVersion.do";

// tips() holds every tip shown so far, so this finds a tip anywhere in the list, not only the
// latest one.
bool shownTip(const std::string& text) {
    auto shown = tips();
    return std::find(shown.begin(), shown.end(), text) != shown.end();
}

class SettingsScreensTest : public AccountScreenFixture {
protected:
    SettingsScreensTest() {
        ui::Application::shared().setScreenSize({375, 667});
        // With the app installed, the binding row is present even without a binding.
        social().installedApps = {platform::SocialPlatform::ChatAndPay};
        setBound(false);
    }
    static platform::SimulatedSocialLoginService& social() {
        return platform::SimulatedSocialLoginService::installed();
    }
    static void setBound(bool bound) {
        // The binding flag is stored as the string "1" or "0", not as a bool.
        JXSingleton::shareInstance().global.userModel.isBindWeiXin = bound ? "1" : "0";
    }
    std::shared_ptr<SettingViewController> openSettings() {
        auto settings = std::make_shared<SettingViewController>();
        open(settings);
        // Advancing past the transition leaves the settings screen on top and its table built.
        app.advance(ui::kTransitionDuration);
        return settings;
    }
    // Missing rows and cells of another type both return "<no row>", so a comparison fails with a
    // readable value rather than crashing.
    static std::string detailOf(const SettingViewController& settings, long section, long row) {
        auto cell = std::dynamic_pointer_cast<SearchSettingTableViewCell>(
            settings.tableView->cellForRowAtIndexPath({section, row}));
        return cell ? cell->searchDetailLabel->text() : "<no row>";
    }
    // Reads the titles from the data model, not from the cells, so even rows that have not been
    // laid out are counted.
    static std::vector<std::string> titlesOf(const SettingViewController& settings, std::size_t group) {
        std::vector<std::string> titles;
        for (const auto& row : settings.dataArray[group]) titles.push_back(row.content);
        return titles;
    }
};

TEST_F(SettingsScreensTest, TheWechatRowIsShownWithTheAppInstalledOrABindingAndDecidedOnce) {
    struct Case {
        bool installed;
        bool bound;
        std::vector<std::string> group;
        std::string detail;
    };
    const std::vector<std::string> withWechat{"修改密码", "微信", "给个好评", "意见反馈", "关于我们"};
    // Installed only gives the bind prompt, and bound only gives the unbind text. With neither,
    // the row is absent, so row 1 becomes the next entry, whose detail is empty.
    const std::vector<Case> cases{
        {true, false, withWechat, "请绑定"},
        {false, true, withWechat, "解绑"},
        {false, false, {"修改密码", "给个好评", "意见反馈", "关于我们"}, ""},
    };
    for (const auto& c : cases) {
        social().installedApps.clear();
        if (c.installed) social().installedApps.insert(platform::SocialPlatform::ChatAndPay);
        setBound(c.bound);
        auto settings = openSettings();
        EXPECT_EQ(titlesOf(*settings, 0), c.group);
        EXPECT_EQ(titlesOf(*settings, 1), (std::vector<std::string>{"当前版本", "退出当前账号"}));
        EXPECT_EQ(detailOf(*settings, 0, 1), c.detail);
        // The version row's detail shows the client version with a "V" prefix.
        EXPECT_EQ(detailOf(*settings, 1, 0), "V3.3.0");
        // Changing the flag after construction must not rebuild the rows.
        setBound(!c.bound);
        EXPECT_EQ(titlesOf(*settings, 0), c.group) << "the rows stay as they were made";
    }
}

TEST_F(SettingsScreensTest, UnbindingAsksFirstThenClearsTheBindingEverywhere) {
    social().installedApps.clear();  // the binding alone keeps the row
    setBound(true);
    // The stored flag is also set, so the test can see unbinding reset it to "0".
    platform::Defaults::standard().setString("isBindWechat", "1");
    server.route("POST", kBind, okAnswer({{"isBindWeiXin", "0"}}));
    auto settings = openSettings();

    ASSERT_TRUE(tapText("微信"));
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->title(), "确定解除微信绑定？");
    ASSERT_TRUE(pressAlertButton("再想想"));
    // Running to idle makes sure that cancelling queued no request.
    app.runLoop().runUntilIdle();
    EXPECT_TRUE(requestsTo(kBind).empty());

    ASSERT_TRUE(tapText("微信"));
    ASSERT_TRUE(pressAlertButton("确定"));
    waitForRequests(kBind);
    const auto sent = requestsTo(kBind).front();
    // Unbinding sends every profile field empty and uses actionType 2 (binding uses 1).
    for (const char* key : {"openid", "headimgurl", "sex", "nickname"}) EXPECT_EQ(field(sent, key), "") << key;
    EXPECT_EQ(field(sent, "actionType"), "2");
    EXPECT_TRUE(shownTip("成功解绑微信"));
    EXPECT_EQ(platform::Defaults::standard().string("isBindWechat"), "0");
    EXPECT_EQ(JXSingleton::shareInstance().global.userModel.isBindWeiXin, "0");
    EXPECT_EQ(detailOf(*settings, 0, 1), "请绑定");

    // Without the app, a second tap cannot bind.
    ASSERT_TRUE(tapText("微信"));
    ASSERT_TRUE(topAlert());
    // With the app absent and no binding left, a tap only shows the not-installed alert.
    EXPECT_EQ(topAlert()->message(), "您未安装微信");
}

TEST_F(SettingsScreensTest, BindingSendsTheSocialAccountAndStoresTheAnsweredProfile) {
    // A successful login with a nickname, an open id, a head-image address and an extra sex value
    // of 2.
    social().response = {platform::SocialLoginResponse::kSuccess,
                         platform::SocialAccount{"阿明", "wx-open-7", "https://img/h.png", {{"sex", 2}}}};
    server.route("POST", kBind,
                 okAnswer({{"nickname", "阿明"}, {"sex", "2"}, {"headPic", "/upload/head/h7.png"}, {"isBindWeiXin", "1"}}));
    auto settings = openSettings();

    ASSERT_TRUE(tapText("微信"));
    waitForRequests(kBind);
    const auto sent = requestsTo(kBind).front();
    EXPECT_EQ(field(sent, "openid"), "wx-open-7");
    EXPECT_EQ(field(sent, "headimgurl"), "https://img/h.png");
    EXPECT_EQ(field(sent, "sex"), "2");
    EXPECT_EQ(field(sent, "nickname"), "阿明");
    EXPECT_EQ(field(sent, "actionType"), "1");
    EXPECT_FALSE(settings->appDelegate->isWechatLogin);
    EXPECT_TRUE(shownTip("绑定成功"));
    auto& defaults = platform::Defaults::standard();
    EXPECT_EQ(defaults.string("isBindWechat"), "1");
    EXPECT_EQ(defaults.string("sex"), "2");
    // The head picture stored is the one from the server's answer, not the social account's image
    // address.
    EXPECT_EQ(defaults.string("headpic"), "/upload/head/h7.png");
    EXPECT_EQ(JXSingleton::shareInstance().global.userModel.isBindWeiXin, "1");
    EXPECT_EQ(detailOf(*settings, 0, 1), "解绑");
}

TEST_F(SettingsScreensTest, ASocialLoginThatDidNotSucceedOrARefusedBindingChangesNothing) {
    // Response code 1 with no account counts as not succeeded, so nothing is sent.
    social().response = {1, std::nullopt};  // cancelled
    auto settings = openSettings();
    ASSERT_TRUE(tapText("微信"));
    app.runLoop().runUntilIdle();
    EXPECT_TRUE(requestsTo(kBind).empty());
    EXPECT_FALSE(settings->appDelegate->isWechatLogin);

    social().response = {platform::SocialLoginResponse::kSuccess, platform::SocialAccount{"x", "wx-taken", "", {}}};
    server.route("POST", kBind, refusedAnswer("1608", "该微信已绑定其他账号"));
    ASSERT_TRUE(tapText("微信"));
    waitForRequests(kBind);
    // A refused binding leaves the row on the bind prompt, and value_or covers a stored flag that
    // was never written.
    EXPECT_EQ(detailOf(*settings, 0, 1), "请绑定");
    EXPECT_FALSE(platform::Defaults::standard().string("isBindWechat").value_or("") == "1");
}

TEST_F(SettingsScreensTest, LoggingOutClearsTheSessionInOrderAndPutsTheLoginScreenAtTheRoot) {
    auto push = std::make_shared<FakePush>();
    // The fake push service records alias calls, so the test can see when the alias was reset.
    app.services().set<platform::PushService>(push);
    auto& user = JXSingleton::shareInstance().global.userModel;
    user.userName = "王晓明";
    user.password = "mulan123";
    // Saving the user info is what leaves userName in the defaults after logout.
    PUserDefaultsCache::getUserDefaultsCacheInstance().saveUserInfo(user);
    openSettings();

    ASSERT_TRUE(tapText("退出当前账号"));
    ASSERT_TRUE(pressAlertButton("取消"));
    // Cancelling the logout leaves the stored token untouched.
    EXPECT_EQ(platform::SecretStore::standard().get("token"), "tok-2");

    struct AtPost {
        bool seen = false, tokenGone = false, aliasSet = false, loginRoot = false;
        std::string object;
    };
    auto at = std::make_shared<AtPost>();
    auto observer = std::make_shared<int>(0);
    // Records the session state at the moment LogOutRefresh is posted. Token already cleared,
    // alias not yet set and login screen not yet root together fix the order: clear, post, then
    // alias and login.
    notify::observe(observer, notify::LogOutRefresh, [at, push](int&, const std::string& object) {
        at->seen = true;
        at->object = object;
        at->tokenGone = !platform::SecretStore::standard().get("token");
        at->aliasSet = !push->calls.empty();
        at->loginRoot = topScreen() && topScreen()->className() == "LoginViewController";
    });
    ASSERT_TRUE(tapText("退出当前账号"));
    ASSERT_TRUE(pressAlertButton("确定"));
    app.advance(ui::kTransitionDuration);

    ASSERT_TRUE(at->seen);
    EXPECT_EQ(at->object, "LogOutRefresh");
    EXPECT_TRUE(at->tokenGone) << "the session is cleared before the notification";
    EXPECT_FALSE(at->aliasSet);
    EXPECT_FALSE(at->loginRoot);
    const auto events = platform::SimulatedAnalyticsService::installed().eventIds();
    // The exit event is logged on each tap of the row: once for the cancelled attempt and once for
    // the confirmed one.
    EXPECT_EQ(std::count(events.begin(), events.end(), "PersonalCenter_Exit"), 2);
    EXPECT_EQ(events.back(), "exit_success");
    // The push alias is set exactly once, to an empty string.
    EXPECT_EQ(push->aliases(), (std::vector<std::optional<std::string>>{std::string()}));
    ASSERT_TRUE(topScreen());
    EXPECT_EQ(topScreen()->className(), "LoginViewController");

    auto& secrets = platform::SecretStore::standard();
    EXPECT_FALSE(secrets.get("token"));
    EXPECT_FALSE(secrets.get("password"));
    auto& defaults = platform::Defaults::standard();
    // Phone and user name stay in the defaults for the next login, while the user id is removed.
    EXPECT_EQ(defaults.string("phone"), "13800000002");
    EXPECT_EQ(defaults.string("userName"), "王晓明");
    EXPECT_FALSE(defaults.string("userId"));
    EXPECT_FALSE(user.token);
    EXPECT_FALSE(user.phone);
    EXPECT_FALSE(user.userName) << "the signed-out user record keeps no name";
}

// The version screen of a client at 2.3.1.
class VersionScreenTest : public SettingsScreensTest {
protected:
    // The configured version is both shown as "V2.3.1" and sent as iosVersion.
    VersionScreenTest() { app.services().config().set("version", json("2.3.1")); }

    std::shared_ptr<SettingVersionViewController> openVersion(const std::string& published) {
        // Answers with the given published version, no forced update and a download address for
        // the update button.
        server.route("POST", kVersion,
                     okAnswer({{"ios", {{"iosVersion", published}, {"iosIsUpdate", "false"},
                                  {"iosDownPath", "https://d.example/app"}, {"iosVersionExplain", "1. 新功能"}}}}));
        auto screen = std::make_shared<SettingVersionViewController>();
        open(screen);
        app.advance(ui::kTransitionDuration);
        // Waits for the check request, then settles, so the answer has been applied before the
        // test reads the button.
        EXPECT_TRUE(app.waitFor([&] { return !requestsTo(kVersion).empty(); }));
        app.settle();
        return screen;
    }
};

TEST_F(VersionScreenTest, TheButtonShowsOnlyForANewerVersionComparedPartByPart) {
    const std::vector<std::pair<std::string, bool>> cases{
        {"2.4.0", true}, {"2.3.1", false}, {"2.3.0", false}, {"2.10", true}};
    for (const auto& [published, shown] : cases) {
        server.clearRequests();
        auto screen = openVersion(published);
        EXPECT_EQ(screen->versionLabel->text(), "V2.3.1");
        EXPECT_EQ(field(requestsTo(kVersion).front(), "iosVersion"), "2.3.1");
        EXPECT_EQ(!screen->checkButton->isHidden(), shown) << published;
    }
}

TEST_F(VersionScreenTest, CancelRemovesPopupAndCoverWhileUpdateOpensTheAddressAndKeepsThem) {
    auto screen = openVersion("2.4.0");
    ASSERT_TRUE(tap(screen->checkButton));
    app.advance(1);
    auto window = ui::Application::shared().keyWindow();
    // Counts popups and covers across the key window's subviews, so leftovers from earlier steps
    // would show up.
    auto menus = [&] { return ui::subviewsOfType<JXVersionUpdateMenu>(*window).size(); };
    auto covers = [&] { return ui::subviewsOfType<JXCover>(*window).size(); };
    ASSERT_EQ(menus(), 1u);
    EXPECT_EQ(covers(), 1u);
    EXPECT_EQ(JXVersionUpdateMenu::lastShown()->versionLabel->text(), "2.4.0");

    ASSERT_TRUE(tapText("立即更新"));
    app.advance(1);
    // Updating opens the download address but leaves both the popup and the cover in place.
    EXPECT_EQ(platform::UrlOpener::shared().requests().back().url, "https://d.example/app");
    EXPECT_EQ(menus(), 1u);
    EXPECT_EQ(covers(), 1u);

    ASSERT_TRUE(tapText("以后再说"));
    app.advance(1);
    EXPECT_EQ(menus(), 0u);
    EXPECT_EQ(covers(), 0u);

    // The same text as the client's own: the tip instead of the popup.
    screen->versionModel->iosVersion = "2.3.1";
    screen->onCheckVersionAction();
    EXPECT_TRUE(shownTip("当前版本已经是最新版本"));
    EXPECT_EQ(menus(), 0u);
}

json messageRecord(const std::string& createTime, const std::string& text, const std::string& actionType = "",
                   const std::string& paramId = "") {
    // Optional keys are left out when empty, so records can test the absence of an action type or
    // a param id.
    json record = {{"createTime", createTime}, {"message", text}};
    if (!actionType.empty()) record["actionType"] = actionType;
    if (!paramId.empty()) record["paramId"] = paramId;
    return record;
}

class MessageListScreenTest : public SettingsScreensTest {
protected:
    void answerMessages(json list) { server.route("POST", kMessages, okAnswer({{"pushMessageList", std::move(list)}})); }
    void openMessages() {
        messages = std::make_shared<MessageListViewController>();
        open(messages);
        app.advance(ui::kTransitionDuration);
        waitForRequests(kMessages);
    }
    std::shared_ptr<SettingMessageCell> cellAt(long section, long row) const {
        return std::dynamic_pointer_cast<SettingMessageCell>(messages->tableView->cellForRowAtIndexPath({section, row}));
    }
    std::shared_ptr<MessageListViewController> messages;
};

TEST_F(MessageListScreenTest, RowsShowDayTimeAndDetailsAndOnlyACarIdOpensTheCar) {
    // The two 2016 records land in section 0 and the 2015 record in section 1, as the index paths
    // below show.
    answerMessages(json::array({messageRecord("2016-06-18 10:00:00", "降价啦", "501", "20002"),
                                messageRecord("2016-06-17 09:30:00", "订单已确认", "200"),
                                messageRecord("2015-03-02 08:05:00", "欢迎")}));
    openMessages();
    EXPECT_EQ(messages->title(), "我的消息");
    ASSERT_EQ(messages->tableView->numberOfSections(), 2);
    EXPECT_TRUE(messages->tableView->headerViewForSection(0));
    EXPECT_FALSE(messages->lineView->isHidden());

    auto first = cellAt(0, 0);
    ASSERT_TRUE(first);
    // Day (MM-dd) and time (HH:mm) are cut from createTime.
    EXPECT_EQ(first->dayLabel->text(), "06-18");
    EXPECT_EQ(first->timeLabel->text(), "10:00");
    EXPECT_FALSE(first->detailLabel->isHidden());
    // A record without an action type hides its detail link.
    EXPECT_TRUE(cellAt(1, 0)->detailLabel->isHidden());
    // contentHeight is stored as a string in the message record. The row is the text height plus
    // 60 and the bubble is the text height plus 36.
    const double textHeight = std::stod(messages->messages.messagesOf(0)[0].at("contentHeight").get<std::string>());
    EXPECT_NEAR(messages->tableView->rectForRowAtIndexPath({0, 0}).height(), textHeight + 60, 1e-3);
    EXPECT_NEAR(first->bubbleView->frame().height(), textHeight + 36, 1e-3);

    // "<查看详情>" without a car id leads nowhere.
    ASSERT_TRUE(tap(cellAt(0, 1)));
    app.advance(ui::kTransitionDuration);
    EXPECT_EQ(topScreen(), messages);
    ASSERT_TRUE(tap(cellAt(0, 0)));
    app.advance(ui::kTransitionDuration);
    auto detail = std::dynamic_pointer_cast<CarDetailViewController>(topScreen());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->carModel->id, "20002");
}

TEST_F(MessageListScreenTest, AShortPageEndsTheListAndTheNotificationOrAnEmptyRefreshReloadsPageOne) {
    answerMessages(json::array({messageRecord("2016-06-18 10:00:00", "一条")}));
    openMessages();
    // One record is less than the page size of 10, so the list is already complete: a footer
    // refresh sends no request and shows the loaded-all tip.
    messages->refreshFooter->beginRefreshing();
    app.runLoop().runUntilIdle();
    EXPECT_EQ(requestsTo(kMessages).size(), 1u);
    EXPECT_TRUE(shownTip("已加载完毕"));

    answerMessages(json::array());
    // The notification reloads page 1. An empty answer then leaves no sections, hides the line and
    // shows a single no-data view.
    notify::post(notify::RefreshMessageList);
    waitForRequests(kMessages, 2);
    EXPECT_EQ(field(requestsTo(kMessages).back(), "page"), "1");
    EXPECT_EQ(field(requestsTo(kMessages).back(), "pageSize"), "10");
    EXPECT_EQ(messages->tableView->numberOfSections(), 0);
    EXPECT_TRUE(messages->lineView->isHidden());
    EXPECT_EQ(ui::subviewsOfType<CommonNoDataView>(*messages->tableView).size(), 1u);
    EXPECT_FALSE(viewsWithText("暂无消息记录").empty());
}

}  // namespace
}  // namespace mulan::test
