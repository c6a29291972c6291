/*
 * Tests the third-party login button on the login screen against a simulated social login service
 * and the fake server. answerWith sets the account that the simulated service returns. Each test
 * then taps the button and checks what follows: a bound account reaches home, a refusal with code
 * "300" opens the binding screen with the account's details, other refusals show the server's
 * message, a cancelled response sends nothing, and an app removed after the screen opened brings
 * up an alert.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "Services/Cache/PUserDefaultsCache.h"
#include "Services/Singleton/JXSingleton.h"
#include "account/BindingPhoneNumberViewController.h"
#include "account/LoginFixture.h"
#include "platform/outside/Analytics.h"
#include "platform/outside/SocialLogin.h"

namespace mulan {
namespace {

using test::json;

class SocialLoginTest : public test::LoginFixture {
protected:
    // installed() returns the service the harness uses, so changes to response and installedApps
    // apply to the next tap.
    platform::SimulatedSocialLoginService& social() { return platform::SimulatedSocialLoginService::installed(); }
    // sex goes into the account's extra map under "sex"; the unbound test expects the binding
    // screen's sex to match it.
    void answerWith(const std::string& usid, const std::string& iconURL, const char* sex, const std::string& name) {
        social().response = {platform::SocialLoginResponse::kSuccess,
                             platform::SocialAccount{name, usid, iconURL, {{"sex", sex}}}};
    }
};

TEST_F(SocialLoginTest, ABoundAccountLogsInWithTheServersPhoneAndNoSavedAccount) {
    answerWith("oMLdemo-wx-1", "https://wx.example/head.png", "2", "小陈");
    open();
    ASSERT_TRUE(test::tap(login->wechatButton));
    // The flag is set between the tap and the platform's answer and cleared once home is reached.
    EXPECT_TRUE(AppDelegate::shared().isWechatLogin);  // until the platform has answered
    waitForHome();
    EXPECT_FALSE(AppDelegate::shared().isWechatLogin);
    // Exactly one login call was made, on the ChatAndPay platform.
    EXPECT_EQ(social().logins, std::vector<platform::SocialPlatform>{platform::SocialPlatform::ChatAndPay});

    auto sent = requestsTo(test::kSocialPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].formValue("openid"), "oMLdemo-wx-1");
    EXPECT_EQ(sent[0].formValue("appType"), "IOS");
    EXPECT_EQ(sent[0].formValue("deviceNum").value_or("").size(), 32u);
    const UserModel& user = JXSingleton::shareInstance().global.userModel;
    EXPECT_EQ(user.phone, "13900000003");
    EXPECT_EQ(user.token, "tok-social");
    // A social login saves no account and logs no login_success analytics event.
    EXPECT_TRUE(AccountModel::getAccount().empty());
    const auto events = platform::SimulatedAnalyticsService::installed().eventIds();
    EXPECT_EQ(std::count(events.begin(), events.end(), "login_success"), 0);
}

TEST_F(SocialLoginTest, AnUnboundAccountOpensTheBindingScreen) {
    // A refusal with code "300" sends the app to binding, and its message is not shown as a tip,
    // as checked below.
    server.route("POST", test::kSocialPath, test::refusedAnswer("300", "该微信账号尚未绑定手机号，请先绑定"));
    answerWith("oMLdemo-wx-new", "", "1", "微信用户");
    open();
    ASSERT_TRUE(test::tap(login->wechatButton));
    auto binding = [] { return std::dynamic_pointer_cast<BindingPhoneNumberViewController>(test::topScreen()); };
    // After the screen appears, one transition's duration is advanced so the push finishes before
    // its fields are read.
    ASSERT_TRUE(app.waitFor([&] { return binding() != nullptr; }));
    app.advance(ui::kTransitionDuration);
    ASSERT_TRUE(binding());
    EXPECT_EQ(binding()->openid, "oMLdemo-wx-new");
    EXPECT_EQ(binding()->headimgurl, "");
    EXPECT_EQ(binding()->sex, "1");
    EXPECT_EQ(binding()->nickname, "微信用户");
    // Binding sits directly on the login screen (two controllers), and no token has been cached.
    EXPECT_EQ(stack->viewControllers().size(), 2u);
    EXPECT_TRUE(test::tips().empty());
    EXPECT_FALSE(PUserDefaultsCache::getUserDefaultsCacheInstance().token());
}

TEST_F(SocialLoginTest, OtherFailuresShowTheServersMessage) {
    server.route("POST", test::kSocialPath, test::refusedAnswer("500", "服务器繁忙"));
    open();
    ASSERT_TRUE(test::tap(login->wechatButton));
    ASSERT_TRUE(app.waitFor([] { return !test::tips().empty(); }));
    EXPECT_EQ(test::tips(), std::vector<std::string>{"服务器繁忙"});
    EXPECT_EQ(test::topScreen(), login);
}

TEST_F(SocialLoginTest, ACancelledLoginShowsNothingAndSendsNothing) {
    // A response code of -1 with no account stands for the user cancelling.
    social().response = {-1, std::nullopt};
    open();
    ASSERT_TRUE(test::tap(login->wechatButton));
    settle();
    EXPECT_FALSE(AppDelegate::shared().isWechatLogin);
    EXPECT_TRUE(test::tips().empty());
    // The server saw no request of any kind.
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_EQ(test::topScreen(), login);
}

TEST_F(SocialLoginTest, AnAppRemovedSinceTheScreenOpenedIsReportedMissing) {
    open();
    // The apps are cleared after open, so the check happens at tap time rather than when the
    // screen opened.
    social().installedApps.clear();
    ASSERT_TRUE(test::tap(login->wechatButton));
    auto alert = test::topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "");
    EXPECT_EQ(alert->message(), "您未安装微信");
    ASSERT_TRUE(test::pressAlertButton("确定"));
    // No login call was made, and the flag was never left set.
    EXPECT_TRUE(social().logins.empty());
    EXPECT_FALSE(AppDelegate::shared().isWechatLogin);
}

}  // namespace
}  // namespace mulan
