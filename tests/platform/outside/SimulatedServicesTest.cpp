#include <gtest/gtest.h>

#include "platform/outside/Location.h"
#include "platform/outside/Maps.h"
#include "platform/outside/Payment.h"
#include "platform/outside/Push.h"
#include "platform/outside/Reachability.h"
#include "platform/outside/Spotlight.h"
#include "support/AppHarness.h"
#include "support/FakePush.h"

namespace mulan {
namespace {

using namespace platform;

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
    EXPECT_FALSE(push.deliver({{"actionType", 1}}));  // no receiver yet
    push.setReceiver(receiver);
    push.userAllowsNotifications = false;
    PushService::shared().registerForRemoteNotificationTypes(7, std::nullopt);
    EXPECT_TRUE(receiver->settings.empty());
    harness.runLoop().runUntilIdle();
    EXPECT_EQ(receiver->settings, std::vector<unsigned>{0});  // the user said no
    EXPECT_EQ(receiver->tokens, std::vector<std::string>{push.deviceToken});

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
    watcher->startNotifier();
    harness.runLoop().runUntilIdle();
    network.setHostReachable("m.example", false);
    harness.runLoop().runUntilIdle();
    network.setNetworkAvailable(false);
    network.setHostReachable("m.example", true);  // still no network
    harness.runLoop().runUntilIdle();
    EXPECT_EQ(seen, (std::vector<bool>{true, false, false, false}));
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
    search->reGeocodeSearch({});
    SimulatedMapServices::installed().address = ReGeocode{"", {"上海市", "上海市", "", "", "", ""}};
    search->reGeocodeSearch({});  // the answer is what is set when it is asked
    harness.runLoop().runUntilIdle();
    EXPECT_EQ(delegate->failures, 1);
    EXPECT_EQ(delegate->cities, std::vector<std::string>{"上海市"});

    auto& index = SimulatedSpotlightIndex::installed();
    std::vector<std::optional<std::string>> errors;
    index.failure = "quota";
    SpotlightIndex::shared().indexSearchableItems({{"1", "d", {}}}, [&](const auto& e) { errors.push_back(e); });
    index.failure.reset();
    SpotlightIndex::shared().indexSearchableItems({{"2", "d", {}}}, [&](const auto& e) { errors.push_back(e); });
    harness.runLoop().runUntilIdle();
    EXPECT_EQ(errors, (std::vector<std::optional<std::string>>{"quota", std::nullopt}));
    EXPECT_EQ(index.items.size(), 1u);
    EXPECT_TRUE(index.items.contains("2"));
}

}  // namespace
}  // namespace mulan
