/*
 * Tests the client's launch on StartupFixture, whose loopback server answers every start-up
 * request and whose harness drives the virtual clock. A launch first shows the launch screen.
 * After four simulated seconds that screen hands over to the guide or to a navigation stack over
 * home or login, chosen from the stored versions and session token as the RootChoiceTest rows
 * spell out. The tests check what launch sets in the simulated outside services and defaults,
 * which requests go out and with which form values, and how damaged settings on disk bring the
 * guide back. They also check the order of the notification and location prompts, and what the
 * life-cycle events do.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "Services/AppHooks.h"
#include "Services/Notifications.h"
#include "StartupFixture.h"
#include "account/LoginViewController.h"
#include "app/GuideViewController.h"
#include "app/LaunchImageViewController.h"
#include "controls/JXActiveMenu.h"
#include "home/HomeViewController.h"
#include "platform/outside/Analytics.h"
#include "platform/outside/CreditScore.h"
#include "platform/outside/Device.h"
#include "platform/outside/Feedback.h"
#include "platform/outside/Maps.h"
#include "platform/outside/Payment.h"
#include "platform/outside/Push.h"
#include "platform/outside/Share.h"
#include "platform/ui/KeyboardManager.h"
#include "platform/ui/WebView.h"
#include "screen/AbsNavigationController.h"
#include "support/UserActions.h"

namespace mulan {
namespace {

using namespace platform;

// Adds nothing to the fixture, so these tests run with its default configuration and the loopback
// server as web host.
class StartupTest : public test::StartupFixture {};

TEST_F(StartupTest, LaunchSetsTheClientUpAndShowsTheLaunchScreen) {
    // The stored session and city are read into the global model at launch; both the token and the
    // selected city name are checked below.
    storeSession("tok-1");
    harness.defaults().setString("cityName", "上海");
    EXPECT_TRUE(launch());

    // Launch logs exactly one analytics event.
    EXPECT_EQ(SimulatedAnalyticsService::installed().eventIds(), std::vector<std::string>{"APP_Start"});
    EXPECT_EQ(SimulatedCreditScoreService::installed().registrations, 1);
    auto agent = harness.defaults().string("UserAgent");
    ASSERT_TRUE(agent);
    // The user agent is the web view's platform agent with the client marker and running version
    // appended. The same value must also come back under the "User-Agent" key.
    EXPECT_EQ(*agent, std::string(ui::WebView::kPlatformUserAgent) + "/JXiOS3.3.0");
    EXPECT_EQ(harness.defaults().string("User-Agent"), agent);
    // The agent is readable through the defaults but absent from stored(), so it lives only as a
    // registered default and is not written to the settings file.
    EXPECT_FALSE(harness.defaults().stored().contains("UserAgent"));  // registered, not stored
    EXPECT_EQ(global().userModel.token, "tok-1");
    EXPECT_EQ(global().selectedCity->dicName, "上海");
    // 330 is the running version 3.3.0 with its digits joined.
    EXPECT_EQ(app().currentAppVersionNum, 330);
    EXPECT_TRUE(std::dynamic_pointer_cast<LaunchImageViewController>(root()));
    // The root must be the same launch screen object the delegate keeps.
    EXPECT_EQ(root(), app().launchImageViewController);
    EXPECT_TRUE(app().window->isKeyWindow());

    // The outside services got their keys from the configuration.
    const auto& config = harness.services().config();
    EXPECT_EQ(SimulatedMapServices::installed().mapApiKey, config.string("mapApiKey"));
    // The search key is compared with mapApiKey too, because both map services take the same
    // configured key.
    EXPECT_EQ(SimulatedMapServices::installed().searchApiKey, config.string("mapApiKey"));
    auto& share = SimulatedShareService::installed();
    EXPECT_EQ(share.appKey, config.string("serviceAppKey"));
    EXPECT_EQ(share.platforms[SocialPlatform::ChatAndPay].appSecret, config.string("chatPayAppSecret"));
    // Compared with the loopback server's host over https, since StartupFixture makes that server
    // the web host.
    EXPECT_EQ(share.platforms[SocialPlatform::ChatAndPay].url, "https://" + server.host());
    EXPECT_EQ(share.platforms[SocialPlatform::Microblog].url, config.string("microblogRedirectUrl"));
    auto& analytics = SimulatedAnalyticsService::installed();
    EXPECT_TRUE(analytics.crashReportEnabled);
    EXPECT_EQ(analytics.appVersion, "3.3.0");
    EXPECT_EQ(analytics.channelId, "App Store");
    EXPECT_EQ(analytics.reportPolicy, 0);
    EXPECT_EQ(analytics.onlineConfigRequests, 1);
    EXPECT_EQ(global().channel, "9101");
    EXPECT_FALSE(SimulatedFeedbackService::installed().audioEnabled());
    EXPECT_EQ(SimulatedFeedbackService::installed().appKey(), config.string("serviceAppKey"));
    EXPECT_EQ(SimulatedChatPayPlatform::installed().registeredAppIds, std::vector{config.string("chatPayAppId")});
    EXPECT_FALSE(ui::KeyboardManager::shared().enableAutoToolbar);

    // The request layer reaches the screens through the hooks installed at launch.
    EXPECT_EQ(AppHooks::window(), app().window);
    // A tip raised through the hook must show up in test::tips().
    AppHooks::tip("操作失败");
    EXPECT_EQ(test::tips(), std::vector<std::string>{"操作失败"});

    // The car labels are asked for without the session.
    ASSERT_TRUE(settle());
    // settle runs the pending start-up requests, and the car labels must be asked for exactly
    // once.
    ASSERT_EQ(served(kCarLabels), 1u);
    for (const auto& r : server.requests()) {
        if (r.path == kCarLabels) {
            // No token form value is sent, although a session with a token is stored.
            EXPECT_FALSE(r.formValue("token"));
        }
    }
    // Push registration waits for the launch screen to hand over, so none has happened even after
    // settling.
    EXPECT_TRUE(SimulatedPushService::installed().registrations.empty());  // not before the launch screen is done
}

// A launch whose options carry a shortcut item returns false. The client still starts as in a
// plain launch: the launch screen is the root and the keyboard toolbar is off.
TEST_F(StartupTest, AShortcutThatStartsTheClientOnlyStartsIt) {
    EXPECT_FALSE(launch({{AppDelegate::kLaunchShortcutItemKey, {{"type", "three"}}}}));
    EXPECT_TRUE(std::dynamic_pointer_cast<LaunchImageViewController>(root()));
    EXPECT_FALSE(ui::KeyboardManager::shared().enableAutoToolbar);
}

// One start-up state and the class of the root screen it must lead to. An unset optional leaves
// the matching default unwritten, so a fresh install is nullopt for both versions.
struct RootCase {
    std::string name;
    std::string running;                 // the client's short version
    std::optional<std::string> dotted;   // the dotted version stored when the guide was left
    std::optional<long long> number;     // "AppVersion"
    std::optional<std::string> token;
    std::string expected;                // class of the root screen
};

class RootChoiceTest : public test::StartupFixture, public ::testing::WithParamInterface<RootCase> {
protected:
    // The running version comes from the configuration given to the fixture, so each row can start
    // a different client version.
    RootChoiceTest() : StartupFixture({{"version", GetParam().running}}) {}
};

TEST_P(RootChoiceTest, TheLaunchScreenHandsOverToTheGuideOrAStackOverHomeOrLogin) {
    const RootCase& c = GetParam();
    // Each stored value is written only when the row sets it. An empty token still stores a
    // session, one whose token is empty.
    if (c.dotted) harness.defaults().setString(AppDelegate::kShortVersionKey, *c.dotted);
    if (c.number) harness.defaults().setInteger("AppVersion", *c.number);
    if (c.token) storeSession(*c.token);
    launch();
    // At 3.999 simulated seconds the launch screen is still up; one more millisecond reaches four
    // and lets it hand over.
    harness.advance(3.999);
    EXPECT_TRUE(std::dynamic_pointer_cast<LaunchImageViewController>(root()));
    harness.advance(0.001);  // the built-in picture's four seconds are over
    ASSERT_TRUE(settle());

    // Rows are told apart by the expected class name. The guide is the root itself, and every
    // other root is a stack holding exactly that one screen.
    const bool guide = c.expected == "GuideViewController";
    if (guide) {
        EXPECT_TRUE(std::dynamic_pointer_cast<GuideViewController>(root()));
        // On the guide path the advertising identifier is saved once, with the device identifier
        // in the query and no token in the form. Every guide row here stores a session, so the
        // token is left out on purpose.
        ASSERT_EQ(served(kSaveIFA), 1u);
        for (const auto& r : server.requests()) {
            if (r.path == kSaveIFA) {
                EXPECT_EQ(r.queryValue("idfa"), SimulatedDeviceInfo::installed().identifier);
                EXPECT_FALSE(r.formValue("token"));
            }
        }
        // The guide path neither registers for push nor checks the version. The stack path does
        // both, once each, and skips the identifier save.
        EXPECT_TRUE(SimulatedPushService::installed().registrations.empty());
        EXPECT_EQ(served(kCheckVersion), 0u);
    } else {
        auto stack = std::dynamic_pointer_cast<AbsNavigationController>(root());
        ASSERT_TRUE(stack);
        ASSERT_EQ(stack->viewControllers().size(), 1u);
        EXPECT_EQ(stack->viewControllers()[0]->className(), c.expected);
        EXPECT_EQ(SimulatedPushService::installed().registrations, std::vector<unsigned>{7});
        ASSERT_EQ(SimulatedPushService::installed().setups.size(), 1u);
        // Push is set up once, with the configured key and for production.
        EXPECT_EQ(SimulatedPushService::installed().setups[0].appKey, harness.services().config().string("pushAppKey"));
        EXPECT_TRUE(SimulatedPushService::installed().setups[0].apsForProduction);
        EXPECT_EQ(served(kCheckVersion), 1u);
        EXPECT_EQ(served(kSaveIFA), 0u);
    }
}

// Each row is named by its first field. With only the number stored, it is compared with the
// running version's joined digits: 320 < 330 leads to the guide, 330 == 330 does not. The last row
// expects home when neither the stored values nor the running version "beta" give any digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, RootChoiceTest,
    ::testing::Values(
        RootCase{"FreshInstall", "3.3.0", std::nullopt, std::nullopt, "t", "GuideViewController"},
        RootCase{"OlderNumberOnly", "3.3.0", std::nullopt, 320, "t", "GuideViewController"},
        RootCase{"SameNumberOnly", "3.3.0", std::nullopt, 330, "t", "HomeViewController"},
        RootCase{"SameVersionWithToken", "3.3.0", "3.3.0", 330, "t", "HomeViewController"},
        RootCase{"NoToken", "3.3.0", "3.3.0", 330, std::nullopt, "LoginViewController"},
        RootCase{"EmptyToken", "3.3.0", "3.3.0", 330, "", "LoginViewController"},
        RootCase{"OlderDotted", "3.3.0", "3.2.9", 329, "t", "GuideViewController"},
        // Versions compare part by part: 3.9.1 is older than 3.10, though 391 is more than 310.
        RootCase{"DottedComparesByParts", "3.10", "3.9.1", 391, "t", "GuideViewController"},
        // An install that kept only the number keeps comparing numbers.
        RootCase{"NumberOnlyComparesNumbers", "3.10", std::nullopt, 391, "t", "HomeViewController"},
        RootCase{"VersionWithoutDigits", "beta", std::nullopt, std::nullopt, "t", "HomeViewController"}),
    [](const ::testing::TestParamInfo<RootCase>& param) { return param.param.name; });

TEST_F(StartupTest, TheGuidesStartButtonRecordsTheVersionAndOpensTheRootWithoutPushOrVersionCheck) {
    launch();
    harness.advance(4);
    auto guide = std::dynamic_pointer_cast<GuideViewController>(root());
    ASSERT_TRUE(guide);
    EXPECT_FALSE(test::tap(guide->startButton));  // it lies on the fourth page
    // Three page widths of 375 points scroll to the fourth page, where the tap then lands.
    guide->guideView->scrollView->setContentOffset({3 * 375, 0});
    ASSERT_TRUE(test::tap(guide->startButton));
    ASSERT_TRUE(settle());

    // Leaving the guide stores both the joined number and the dotted version, plus a firstLaunch
    // flag set to false.
    EXPECT_EQ(harness.defaults().integer("AppVersion"), 330);
    EXPECT_EQ(harness.defaults().string(AppDelegate::kShortVersionKey), "3.3.0");
    EXPECT_TRUE(harness.defaults().contains("firstLaunch"));
    EXPECT_FALSE(harness.defaults().boolean("firstLaunch"));
    auto stack = std::dynamic_pointer_cast<AbsNavigationController>(root());
    ASSERT_TRUE(stack);
    // No session is stored in this test, so the stack opens on login.
    EXPECT_TRUE(std::dynamic_pointer_cast<LoginViewController>(stack->viewControllers().front()));
    EXPECT_TRUE(SimulatedPushService::installed().registrations.empty());
    EXPECT_EQ(served(kCheckVersion), 0u);

    // The next start goes straight to the stack.
    harness.restart();
    // The location permission is granted again after the restart, as the fixture's constructor
    // does, so no pre-prompt comes up.
    SimulatedLocationService::installed().setAuthorizationStatus(AuthorizationStatus::AuthorizedWhenInUse);
    launch();
    harness.advance(4);
    // With the version now recorded, the second launch's root is the stack instead of the guide.
    EXPECT_TRUE(std::dynamic_pointer_cast<AbsNavigationController>(root()));
}

// Settings damaged on disk bring the guide back: it says so, once, and the screen after it says nothing more.
TEST_F(StartupTest, TheGuideThatDamagedSettingsBringBackSaysSoOnce) {
    // The seen version is written to disk. The file is then cut off in the middle of a string
    // between two restarts, so the second start reads a file that is not valid JSON.
    storeSeenVersion("3.3.0");
    harness.defaults().synchronize();
    const auto settings = harness.defaults().file();
    harness.restart();
    std::ofstream(settings, std::ios::trunc) << "{\"cityName\": \"北";
    harness.restart();
    SimulatedLocationService::installed().setAuthorizationStatus(AuthorizationStatus::AuthorizedWhenInUse);
    launch();
    harness.advance(4);
    auto guide = std::dynamic_pointer_cast<GuideViewController>(root());
    ASSERT_TRUE(guide);
    EXPECT_EQ(test::tips(), std::vector<std::string>{"应用设置已损坏，已恢复默认设置"});
    // The damaged file is kept beside the settings under a .damaged suffix.
    EXPECT_TRUE(std::filesystem::exists(settings.string() + ".damaged"));

    harness.advance(2);
    guide->guideView->scrollView->setContentOffset({3 * 375, 0});
    ASSERT_TRUE(test::tap(guide->startButton));
    ASSERT_TRUE(settle());
    EXPECT_TRUE(std::dynamic_pointer_cast<AbsNavigationController>(root()));
    // The notice was checked once above; leaving the guide must raise no further tip.
    EXPECT_TRUE(test::tips().empty());
}

// With location undecided, a pre-prompt sits over the guide. No location request is made until it
// is dismissed, and dismissing it registers for push first.
TEST_F(StartupTest, UndeterminedLocationAsksFirstForNotificationsThenForLocation) {
    auto& location = SimulatedLocationService::installed();
    location.setAuthorizationStatus(AuthorizationStatus::NotDetermined);
    launch();
    harness.advance(4);
    EXPECT_TRUE(std::dynamic_pointer_cast<GuideViewController>(root()));  // the guide is under the pre-prompt
    ASSERT_EQ(test::viewsWithText("需要您的授权").size(), 1u);
    EXPECT_EQ(location.authorizationRequests, 0);
    ASSERT_TRUE(test::tapText("我知道了"));
    EXPECT_EQ(SimulatedPushService::installed().registrations, std::vector<unsigned>{7});
    EXPECT_TRUE(test::viewsWithText("需要您的授权").empty());

    // The location permission is asked for once, updates start, and the device token the push
    // service holds is recorded.
    harness.runLoop().runUntilIdle();  // the user answers the notification prompt; locating starts
    EXPECT_EQ(location.authorizationRequests, 1);
    EXPECT_EQ(location.updatingCount(), 1u);
    EXPECT_EQ(SimulatedPushService::installed().deviceTokens, std::vector{SimulatedPushService::installed().deviceToken});
}

// Both city keys are stored so the city sent can be told apart. With location allowed, the first
// activation names the location city, 上海. Once location is denied it names the selected city, 杭州.
// With the selected city's name reset it sends an empty string.
TEST_F(StartupTest, LifeCycleEventsSetTheBadgeAndTellTheLaunchScreenTheCity) {
    harness.defaults().setString("cityName", "杭州");
    harness.defaults().setString("locationCityName", "上海");
    launch();
    std::vector<std::string> cities;
    int refreshes = 0;
    // The observers are tied to this owner object, which lives until the test ends.
    auto owner = std::make_shared<int>();
    notify::observe(owner, notify::LaunchImageNotification,
                    [&](int&, const std::string& city) { cities.push_back(city); });
    notify::observe(owner, notify::RefreshValidate, [&](int&) { ++refreshes; });

    auto& push = SimulatedPushService::installed();
    // Entering the background and entering the foreground each clear the badge, and only the
    // foreground posts RefreshValidate.
    push.badge = 5;
    app().applicationDidEnterBackground();
    EXPECT_EQ(push.badge, 0);
    push.badge = 5;
    app().applicationWillEnterForeground();
    EXPECT_EQ(push.badge, 0);
    EXPECT_EQ(refreshes, 1);

    app().applicationDidBecomeActive();
    SimulatedLocationService::installed().setAuthorizationStatus(AuthorizationStatus::Denied);
    app().applicationDidBecomeActive();
    global().selectedCity->dicName.reset();
    app().applicationDidBecomeActive();
    EXPECT_EQ(cities, (std::vector<std::string>{"上海", "杭州", ""}));
    // Every activation is passed on to the share service.
    EXPECT_EQ(SimulatedShareService::installed().becameActive, 3);

    // The launch screen refreshes the boot page for each city (the requests run side by side: any order).
    ASSERT_TRUE(settle());
    std::multiset<std::string> asked;
    for (const auto& r : server.requests()) {
        // Collects the city form value of each boot page request, using "?" for a missing one so
        // that a request without the field fails the comparison.
        if (r.path == kBootPages) asked.insert(r.formValue("city").value_or("?"));
    }
    EXPECT_EQ(asked, (std::multiset<std::string>{"上海", "杭州", ""}));
}

}  // namespace
}  // namespace mulan
