/*
 * Drives each simulated outside service through its public platform facade and checks what the app
 * would see: delegate callbacks, completion blocks and the phone activity log. Each test gets a
 * fresh AppHarness. Many answers are held back until the harness's run loop runs until idle, so
 * tests check both that nothing arrives inside the call and what arrives after. Persisted phone
 * state is checked with both good files and damaged ones, which are set aside with one warning
 * each. Timed analytics events are checked against the harness clock.
 */
#include <gtest/gtest.h>

#include "platform/outside/Analytics.h"
#include "platform/outside/Location.h"
#include "platform/outside/Maps.h"
#include "platform/outside/Payment.h"
#include "platform/outside/PhoneActivity.h"
#include "platform/outside/PhoneState.h"
#include "platform/outside/Push.h"
#include "platform/outside/Reachability.h"
#include "platform/outside/Share.h"
#include "platform/outside/SocialLogin.h"
#include "platform/outside/Spotlight.h"
#include "platform/outside/UrlOpener.h"
#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "platform/ui/Pasteboard.h"
#include "support/AppHarness.h"
#include "support/FakePush.h"

namespace mulan {
namespace {

using namespace platform;

// Keeps fixes, error codes and authorization changes in arrival order.
struct LocationRecorder : LocationManagerDelegate {
    std::vector<Location> fixes;
    std::vector<int> failures;
    std::vector<AuthorizationStatus> statuses;
    void didUpdateToLocation(LocationManager&, const Location& l, const std::optional<Location>&) override {
        fixes.push_back(l);
    }
    void didFailWithError(LocationManager&, const LocationError& e) override { failures.push_back(e.code); }
    void didChangeAuthorizationStatus(LocationManager&, AuthorizationStatus s) override { statuses.push_back(s); }
};

class SimulatedServicesTest : public ::testing::Test {
protected:
    test::AppHarness harness;
};

TEST_F(SimulatedServicesTest, LocationWaitsForTheUsersAnswerThenReportsTheDevicesPosition) {
    auto& device = SimulatedLocationService::installed();
    device.position = Coordinate{31.23, 121.47};
    device.promptAnswer = AuthorizationStatus::AuthorizedWhenInUse;
    auto recorder = std::make_shared<LocationRecorder>();
    auto manager = std::make_shared<LocationManager>();
    manager->setDelegate(recorder);
    // Both the prompt's answer and the first fix wait for the run loop; until then the status
    // stays NotDetermined.
    manager->requestWhenInUseAuthorization();
    manager->startUpdatingLocation();
    EXPECT_EQ(LocationManager::authorizationStatus(), AuthorizationStatus::NotDetermined);
    EXPECT_TRUE(recorder->fixes.empty());  // nothing inside the calls

    harness.runLoop().runUntilIdle();
    EXPECT_EQ(recorder->statuses, std::vector{AuthorizationStatus::AuthorizedWhenInUse});
    ASSERT_EQ(recorder->fixes.size(), 1u);
    EXPECT_DOUBLE_EQ(recorder->fixes[0].coordinate.longitude, 121.47);

    manager->stopUpdatingLocation();
    device.deliver({{30.0, 120.0}});
    EXPECT_EQ(recorder->fixes.size(), 1u);  // a stopped manager hears nothing
}

TEST_F(SimulatedServicesTest, LocationFailsForADeniedClientOrDisabledServices) {
    auto& device = SimulatedLocationService::installed();
    // Both passes expect the same Denied code. The first has services on and a denied client; the
    // second has services off and an always-authorized client.
    for (bool enabled : {true, false}) {
        device.enabled = enabled;
        device.setAuthorizationStatus(enabled ? AuthorizationStatus::Denied : AuthorizationStatus::AuthorizedAlways);
        auto recorder = std::make_shared<LocationRecorder>();
        auto manager = std::make_shared<LocationManager>();
        manager->setDelegate(recorder);
        manager->startUpdatingLocation();
        harness.runLoop().runUntilIdle();
        EXPECT_EQ(recorder->failures, std::vector<int>{LocationError::Denied});
        EXPECT_EQ(LocationManager::locationServicesEnabled(), enabled);
    }
}

TEST_F(SimulatedServicesTest, PushRegistrationAnswersLaterAndPayloadsReachTheReceiver) {
    auto& push = SimulatedPushService::installed();
    auto receiver = std::make_shared<test::RecordingPushReceiver>();
    // Delivery is refused until a receiver is set.
    EXPECT_FALSE(push.deliver({{"actionType", 1}}));  // no receiver yet
    push.setReceiver(receiver);
    push.userAllowsNotifications = false;
    // With the user refusing, registration still reports settings 0 and the device token, both
    // only after the run loop.
    PushService::shared().registerForRemoteNotificationTypes(7, std::nullopt);
    EXPECT_TRUE(receiver->settings.empty());
    harness.runLoop().runUntilIdle();
    EXPECT_EQ(receiver->settings, std::vector<unsigned>{0});  // the user said no
    EXPECT_EQ(receiver->tokens, std::vector<std::string>{push.deviceToken});

    // A delivered payload reaches the receiver at once, and its fetch result is recorded as
    // NewData.
    EXPECT_TRUE(push.deliver({{"actionType", 100}}));
    ASSERT_EQ(receiver->payloads.size(), 1u);
    EXPECT_EQ(push.fetchResults, std::vector{FetchResult::NewData});

    PushService::shared().setTags(std::set<std::string>{"owner"}, std::nullopt);
    PushService::shared().setTags(std::nullopt, "1024");
    EXPECT_EQ(push.tags, std::set<std::string>{"owner"});  // an absent value leaves the other as it was
    EXPECT_EQ(push.alias, "1024");
}

TEST_F(SimulatedServicesTest, ReachabilityReportsTheStateWhenStartedAndEachChange) {
    auto& network = SimulatedReachabilityService::installed();
    auto watcher = Reachability::reachabilityWithHostName("m.example");
    std::vector<bool> seen;
    watcher->reachableBlock = [&](Reachability&) { seen.push_back(true); };
    watcher->unreachableBlock = [&](Reachability&) { seen.push_back(false); };
    // Starting reports the current state once. Each later change reports again, even when the
    // result stays unreachable.
    watcher->startNotifier();
    harness.runLoop().runUntilIdle();
    network.setHostReachable("m.example", false);
    harness.runLoop().runUntilIdle();
    network.setNetworkAvailable(false);
    network.setHostReachable("m.example", true);  // still no network
    harness.runLoop().runUntilIdle();
    // In order: reachable at start, then host lost, then network lost, then host back with the
    // network down, which still reads unreachable.
    EXPECT_EQ(seen, (std::vector<bool>{true, false, false, false}));
    // After stopping, a change reports nothing and the host is no longer watched.
    watcher->stopNotifier();
    network.setNetworkAvailable(true);
    harness.runLoop().runUntilIdle();
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_TRUE(network.watchedHosts().empty());
}

struct PayRecorder : ChatPayResponder {
    std::vector<int> codes;
    void onResp(const ChatPayResponse& r) override { codes.push_back(r.errCode); }
};

TEST_F(SimulatedServicesTest, ReturnURLsAnswerLaterThroughTheirCallbacks) {
    nlohmann::json result;
    SimulatedPaymentAppService::installed().result = {{"resultStatus", "6001"}};
    // Both return URLs are accepted at once, but their callbacks wait for the run loop. The
    // payment app answers with its configured result, and the chat-pay platform answers with its
    // configured response code.
    PaymentAppService::shared().processOrderWithPaymentResult("app://safepay/?x", [&](const nlohmann::json& r) {
        result = r;
    });
    auto& chat = SimulatedChatPayPlatform::installed();
    chat.responseInUrls = ChatPayResponse{ChatPayResponse::Kind::Payment, -2, ""};
    auto responder = std::make_shared<PayRecorder>();
    EXPECT_TRUE(ChatPayPlatform::shared().handleOpenURL("wx://pay", responder));
    EXPECT_TRUE(result.is_null());
    EXPECT_TRUE(responder->codes.empty());
    harness.runLoop().runUntilIdle();
    EXPECT_EQ(result["resultStatus"], "6001");
    EXPECT_EQ(responder->codes, std::vector<int>{-2});

    // A URL with its own status reports that one.
    PaymentAppService::shared().processOrderWithPaymentResult("app://safepay/?a=1&resultStatus=9000",
                                                              [&](const nlohmann::json& r) { result = r; });
    // A resultStatus in the URL's query replaces the configured result, and the answer holds only
    // that key.
    harness.runLoop().runUntilIdle();
    EXPECT_EQ(result, (nlohmann::json{{"resultStatus", "9000"}}));
}

TEST_F(SimulatedServicesTest, TheSocialPlatformsGuestHasAnIdNobodyCanGuess) {
    // Two separate instances must draw different ids. Each id is 27 characters: the prefix oML,
    // then 24 lowercase hex digits.
    SimulatedSocialLoginService one, other;
    ASSERT_TRUE(one.response.account.has_value());
    ASSERT_TRUE(other.response.account.has_value());
    const std::string id = one.response.account->usid;
    EXPECT_NE(id, other.response.account->usid) << "drawn anew for each run";
    ASSERT_EQ(id.size(), 27u) << id;
    EXPECT_EQ(id.rfind("oML", 0), 0u) << id;
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef", 3), std::string::npos) << id;
}

TEST_F(SimulatedServicesTest, TheShareServiceTakesOnlyItsPlatformsReturnSchemes) {
    auto& share = SimulatedShareService::installed();
    share.setPlatformKeys(SocialPlatform::ChatAndPay, {"wxAB12", "", ""});
    share.setPlatformKeys(SocialPlatform::InstantMessaging, {"1209518347", "", ""});
    share.setPlatformKeys(SocialPlatform::Microblog, {"60817325", "", ""});
    const struct {
        const char* url;
        bool taken;
    } cases[] = {
        {"wxab12://oauth?code=1", true},           {"tencent1209518347://qzapp", true},
        {"WB60817325://response?id=1", true},       {"wb60817325x://response", false},
        {"weibo://response?id=1", false},           {"tencent://qzapp", false},
        {"https://wb60817325/response", false},     {"wb60817325", false},
        {"://wb60817325", false},
    };
    // A URL is taken only when its whole scheme equals the chat key itself, tencent plus the
    // messaging key, or wb plus the microblog key, compared without regard to case. An extra
    // character, a bare prefix, another scheme, a missing separator or an empty scheme are
    // refused.
    for (const auto& c : cases) EXPECT_EQ(ShareService::shared().handleOpenURL(c.url), c.taken) << c.url;
}

TEST_F(SimulatedServicesTest, ReverseGeocodingAndIndexingFailWhenToldTo) {
    struct Geo : PlaceSearchDelegate {
        std::vector<std::string> cities;
        int failures = 0;
        void onReGeocodeSearchDone(PlaceSearch&, const ReGeocodeRequest&, const ReGeocode& r) override {
            cities.push_back(r.addressComponent.city);
        }
        void didFailWithError(PlaceSearch&, const SearchError&) override { ++failures; }
    };
    auto delegate = std::make_shared<Geo>();
    auto search = std::make_shared<PlaceSearch>();
    search->setDelegate(delegate);
    // Made before any address is set, the first request fails.
    search->reGeocodeSearch({});
    SimulatedMapServices::installed().address = ReGeocode{"", {"上海市", "上海市", "", "", "", ""}};
    search->reGeocodeSearch({});  // the answer is what is set when it is asked
    harness.runLoop().runUntilIdle();
    EXPECT_EQ(delegate->failures, 1);
    EXPECT_EQ(delegate->cities, std::vector<std::string>{"上海市"});

    auto& index = SimulatedSpotlightIndex::installed();
    std::vector<std::optional<std::string>> errors;
    index.failure = "quota";
    // The failure is read when each request is made. Resetting it between the calls lets only item
    // 2 be indexed, while both completions wait for the run loop.
    SpotlightIndex::shared().indexSearchableItems({{"1", "d", {}}}, [&](const auto& e) { errors.push_back(e); });
    index.failure.reset();
    SpotlightIndex::shared().indexSearchableItems({{"2", "d", {}}}, [&](const auto& e) { errors.push_back(e); });
    harness.runLoop().runUntilIdle();
    EXPECT_EQ(errors, (std::vector<std::optional<std::string>>{"quota", std::nullopt}));
    EXPECT_EQ(index.items.size(), 1u);
    EXPECT_TRUE(index.items.contains("2"));
}

TEST_F(SimulatedServicesTest, WhatThePhoneIsAskedIsToldInOrderAndEachPromptOnce) {
    auto& location = SimulatedLocationService::installed();
    location.promptAnswer = AuthorizationStatus::AuthorizedWhenInUse;
    auto manager = std::make_shared<LocationManager>();
    manager->requestWhenInUseAuthorization();
    harness.runLoop().runUntilIdle();
    // Neither a second prompt nor a second registration adds an entry, so the log holds one line
    // per distinct action, in call order.
    manager->requestWhenInUseAuthorization();  // answered: the phone does not ask again
    manager->startUpdatingLocation();
    PushService::shared().registerForRemoteNotificationTypes(7, std::nullopt);
    PushService::shared().registerForRemoteNotificationTypes(7, std::nullopt);
    // The true argument is what makes the log say the call asks first.
    UrlOpener::shared().openURL("tel://4008001234", true);
    UrlOpener::shared().openURL("itms-apps://itunes.apple.com/app/id1");
    UrlOpener::shared().openURL("https://m.example/help");
    UrlOpener::shared().openURL("prefs:root=LOCATION_SERVICES");
    ChatPayPlatform::shared().sendReq({.prepayId = "wx201"});
    SocialLoginService::shared().login(SocialPlatform::ChatAndPay, {});

    std::vector<std::string> lines;
    for (const auto& entry : PhoneActivity::shared().entries()) lines.push_back(entry.line);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "asked for location permission: allowed while in use",
                         "location requested: the phone has no position yet",
                         "asked to show notifications: allowed",
                         "opened tel://4008001234 (a phone call, asking first)",
                         "opened itms-apps://itunes.apple.com/app/id1 (the App Store)",
                         "opened https://m.example/help (the browser)",
                         "opened prefs:root=LOCATION_SERVICES (the phone's settings)",
                         "opened the chat-and-pay app to pay (prepay id wx201)",
                         "opened the chat-and-pay app to log in",
                     }));
    const auto all = PhoneActivity::shared().entries();
    // since() returns the entries after the given serial. With nine entries, everything after
    // index 6 is the last two lines, the two chat-and-pay app launches.
    EXPECT_EQ(PhoneActivity::shared().since(all[6].serial).size(), 2u);
}

TEST_F(SimulatedServicesTest, ACopiedTextStaysOnThePasteboardAndCopiesAndSharesShowOnThePhone) {
    // A new harness starts with an empty pasteboard. Each copy and the share are logged, while the
    // pasteboard keeps only the last text.
    EXPECT_FALSE(ui::Pasteboard::general().string());
    ui::Pasteboard::general().setString("MLWXM001");
    ui::Pasteboard::general().setString("https://m.example/app/d.html?inviteCode=MLWXM001");
    EXPECT_EQ(ui::Pasteboard::general().string(), "https://m.example/app/d.html?inviteCode=MLWXM001");
    ShareService::shared().postShare({{"sms"}, "注册链接", "", "", std::nullopt, nullptr}, nullptr);

    std::vector<std::string> lines;
    for (const auto& entry : PhoneActivity::shared().entries()) lines.push_back(entry.line);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "copied to the pasteboard: MLWXM001",
                         "copied to the pasteboard: https://m.example/app/d.html?inviteCode=MLWXM001",
                         "shared to sms: 注册链接",
                     }));
}

TEST_F(SimulatedServicesTest, ThePhonesStateSurvivesAFileAndADamagedOneIsSetAside) {
    const auto file = PhoneState::fileIn(harness.home());
    // A missing file reads as the default state.
    EXPECT_EQ(PhoneState::read(file), PhoneState{}) << "a phone never asked";

    auto& location = SimulatedLocationService::installed();
    location.setAuthorizationStatus(AuthorizationStatus::Denied);
    location.position = Coordinate{30.27, 120.15};
    SimulatedPushService::installed().notificationsAnswer = false;
    auto& social = SimulatedSocialLoginService::installed();
    const std::string account = social.response.account->usid;
    // The capture gathers the denied location answer, the position, the refused notifications and
    // the social account id.
    const PhoneState state = PhoneState::capture();
    ASSERT_TRUE(state.write(file));
    EXPECT_EQ(PhoneState::read(file), state);

    // Applied to a fresh phone: the answers and the position come back, so the prompts do not.
    location.setAuthorizationStatus(AuthorizationStatus::NotDetermined);
    location.position.reset();
    SimulatedPushService::installed().notificationsAnswer.reset();
    social.response.account->usid = newPlatformUserId();
    // Applying the read state restores all four after they were reset to those of a never-asked
    // phone.
    PhoneState::read(file).apply();
    EXPECT_EQ(social.response.account->usid, account) << "the social app keeps its account";
    EXPECT_EQ(location.authorizationStatus(), AuthorizationStatus::Denied);
    EXPECT_EQ(location.position, (Coordinate{30.27, 120.15}));
    EXPECT_EQ(SimulatedPushService::installed().notificationsAnswer, false);

    // Every loss is told once in a warning and the file set aside: values of the wrong kind (what reads is kept),
    // a file that is not JSON or no object, one that cannot be read at all.
    std::vector<std::string> warnings;
    // The sink is swapped to collect warnings and restored once all cases finish.
    auto previous = log::setSink([&](log::Level, std::string_view m) { warnings.emplace_back(m); });
    PhoneState kept;
    kept.notificationsAllowed = true;
    const struct {
        const char* name;
        std::string contents;  // empty: a folder where the file should be
        // This is the state expected back. For wrong kinds only the notifications flag survives:
        // "sometimes" is no known location answer, and latitude 91 lies outside −90 to 90. Every
        // other case reads as the default.
        PhoneState read;
    } cases[] = {
        {"wrong kinds", R"({"location": "sometimes", "notifications": true, "position": {"latitude": 91, "longitude": 0}})",
         kept},
        {"a list", R"({"location": ["denied"]})", {}},
        {"not JSON", "{\"location\": ", {}},
        {"no object", "[]", {}},
        {"unreadable", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        // Both the file and any earlier .damaged copy are removed, so each case starts from
        // nothing and the rename can be checked.
        std::filesystem::remove_all(file.string() + ".damaged", ec);
        std::filesystem::remove_all(file, ec);
        if (c.contents.empty()) {
            std::filesystem::create_directories(file, ec);
        } else {
            ASSERT_TRUE(files::writeAtomically(file, c.contents));
        }
        warnings.clear();
        EXPECT_EQ(PhoneState::read(file), c.read);
        // Each damaged file gives exactly one warning and is moved to the .damaged path.
        EXPECT_EQ(warnings.size(), 1u);
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_TRUE(std::filesystem::exists(file.string() + ".damaged"));
    }
    log::setSink(previous);
}

TEST_F(SimulatedServicesTest, ATimedEventIsRecordedAtItsEndWithHowLongItRan) {
    auto& analytics = SimulatedAnalyticsService::installed();
    const double start = harness.now();
    // Ending an event that was never begun records nothing.
    analytics.endEvent("Page_Stay");  // never begun: nothing
    analytics.beginEvent("Page_Stay");
    harness.advance(3);
    // Beginning again restarts the clock, so Page_Stay began at start + 3 and ran 12.5 s.
    // Other_Stay began at that same moment and ended 1 s later, after 13.5 s.
    analytics.beginEvent("Page_Stay");  // begun again: counted from here
    analytics.beginEvent("Other_Stay");
    harness.advance(12.5);
    analytics.endEvent("Page_Stay");
    // While one event is recorded, the other stays in running until its own end.
    EXPECT_TRUE(analytics.timedEvents.size() == 1 && analytics.running.contains("Other_Stay"));
    harness.advance(1);
    analytics.endEvent("Other_Stay");
    analytics.endEvent("Other_Stay");  // ended already: nothing
    ASSERT_EQ(analytics.timedEvents.size(), 2u);
    EXPECT_EQ(analytics.timedEvents[0].id, "Page_Stay");
    EXPECT_DOUBLE_EQ(analytics.timedEvents[0].began, start + 3);
    EXPECT_DOUBLE_EQ(analytics.timedEvents[0].duration, 12.5);
    EXPECT_EQ(analytics.timedEvents[1].id, "Other_Stay");
    EXPECT_DOUBLE_EQ(analytics.timedEvents[1].duration, 13.5);
    EXPECT_TRUE(analytics.running.empty());
    EXPECT_TRUE(analytics.events.empty()) << "timed events are not one-off events";
}

}  // namespace
}  // namespace mulan
