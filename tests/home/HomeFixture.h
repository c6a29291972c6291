/*
 * Shared gtest fixture for the home tests. It starts the app harness against a loopback TestServer
 * and routes every request the home sends at start to a canned answer. It also grants location
 * permission and offers helpers to open the home, wait until nothing is under way, and read back
 * requests and analytics events. A test may reroute endpoints or edit the global model, then call
 * open(), which builds a new HomeViewController as the root of an AbsNavigationController in the
 * application window and settles. State the screens share lives in singletons (JXSingleton's
 * global model and the simulated services), and the helpers read it there.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Services/Cache/PUserDefaultsCache.h"
#include "Services/Database/LocalDatabases.h"
#include "Services/Singleton/JXSingleton.h"
#include "screen/AbsNavigationController.h"
#include "app/AppDelegate.h"
#include "app/AppFrameHooks.h"
#include "home/HomeViewController.h"
#include "platform/base/Defaults.h"
#include "platform/image/ImageDownloader.h"
#include "platform/net/HttpEngine.h"
#include "platform/outside/Analytics.h"
#include "platform/outside/Location.h"
#include "platform/outside/Maps.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "support/Answers.h"
#include "support/AppHarness.h"
#include "support/TestServer.h"
#include "support/UserActions.h"

namespace mulan::test {

using nlohmann::json;

// The home screen against the loopback server: every home request has an answer modelled on the sandbox's 北京
// that a test may replace, and the phone has no position until a test gives one.
class HomeFixture : public ::testing::Test {
public:
    // The paths the home calls; tests use them both to route answers and to pick requests out of
    // the server's log.
    static constexpr const char* kCities = "/jxapi/dicapi/getCity.do";
    static constexpr const char* kBanners = "/jxapi/carapi/getAdvertInfo.do";
    static constexpr const char* kScenes = "/jxapi/appindexapi/getScene.do";
    static constexpr const char* kRecommended = "/jxapi/appindexapi/getRecommendedVehicle.do";
    static constexpr const char* kHistory = "/jxapi/appindexapi/getBrowsingHistory.do";
    static constexpr const char* kRemind = "/jxapi/orderapi/orderRemind.do";
    static constexpr const char* kHolidays = "/jxapi/carapi/getHolidays.do";
    static constexpr const char* kSpotlight = "/jxapi/carapi/coreSpotlightDatas.do";
    static constexpr const char* kUserDetail = "/jxapi/userapi/getUserDetail.do";

    // The argument order is id, name, latitude, longitude, matching the JSON keys.
    static json city(const char* id, const char* name, const char* latitude, const char* longitude) {
        return {{"id", id}, {"dicName", name}, {"latitude", latitude}, {"longitude", longitude}};
    }
    static json scene(const char* id, const char* action, const char* name) {
        return {{"id", id}, {"actionId", action}, {"sceneName", name}, {"backImg", "/upload/scene/1.png"}};
    }
    static json templ(const char* name, const char* size, json scenes) {
        return {{"templateName", name}, {"templateSize", size}, {"tIndexScenes", std::move(scenes)}};
    }
    static json car(const char* id, const char* name) {
        return {{"id", id}, {"carName", name}, {"money", "158"}};
    }
    static json cars(int n) {
        json list = json::array();
        // Ids count up from 20001, so cars(2) gives 20001 and 20002.
        for (int i = 0; i < n; ++i) list.push_back(car(std::to_string(20001 + i).c_str(), "大众 朗逸"));
        return list;
    }
    // Template A holds tiles 601, 602 and 603 with actions "5", "4" and "2". Template C holds the
    // one-key tile 610 with action "9". Two need-plan entries follow.
    static json beijingScenes() {
        return {{"isFound", "1"},
                {"scene",
                 {templ("A", "", {scene("601", "5", "附近的车"), scene("602", "4", "精准找车"), scene("603", "2", "商务用车")}),
                  templ("C", "c", json::array({scene("610", "9", "一键租车")}))}},
                {"needPlanList",
                 {{{"userName", "王晓明"}, {"content", "周末去古北水镇"}}, {{"userName", "陈思雨"}, {"content", "圣诞节出游"}}}}};
    }

protected:
    // harness is built from server in the initializer list. This works because members are
    // initialized in declaration order and server is declared before harness.
    HomeFixture() : harness(options(server)) {
        installAppFrameHooks();
        // Three cities in the order the city grid shows them, so tests refer to them by row and
        // place.
        server.route("GET", kCities,
                     okAnswer({{"city",
                          {city("110100", "北京", "39.904030", "116.407526"),
                           city("310100", "上海市", "31.230416", "121.473701"),
                           city("330100", "杭州市", "30.274084", "120.155070")}}}));
        // Banners arrive in the order 403, 401, 402, with types 3, 4 and 2.
        server.route("GET", kBanners,
                     okAnswer({{"imgUrls",
                          {{{"id", "403"}, {"responseType", "3"}, {"adimageurl", "/upload/banner/banner-3.png"}},
                           {{"id", "401"}, {"responseType", "4"}, {"adimageurl", "/upload/banner/banner-1.png"}},
                           {{"id", "402"}, {"responseType", "2"}, {"adimageurl", "/upload/banner/banner-2.png"}}}}}));
        server.route("POST", kScenes, okAnswer(beijingScenes()));
        server.route("POST", kRecommended, okAnswer({{"tCars", cars(2)}}));
        server.route("POST", kHistory, okAnswer({{"tCars", json::array()}}));
        server.route("POST", kRemind, okAnswer());
        server.route("POST", kHolidays, okAnswer({{"holiday", json::array()}}));
        server.route("POST", kSpotlight, okAnswer({{"list", json::array()}}));
        // The side menu's detail request fails, so the signed-in user a test sets stays as it is.
        server.route("POST", kUserDetail, json{{"code", "500"}, {"msg", "稍后再试"}});
        // Every test starts with when-in-use permission already granted.
        platform::SimulatedLocationService::installed().setAuthorizationStatus(
            platform::AuthorizationStatus::AuthorizedWhenInUse);
    }

    // The client talks to the loopback server, and web pages are built on the same host, which is
    // why tests expect URLs starting with server.host(). The client certificate is left empty.
    static AppHarness::Options options(const TestServer& server) {
        AppHarness::Options o;
        o.config = server.clientConfig();
        o.config["webHost"] = server.host();
        o.config["clientCertificate"] = "";
        return o;
    }

    // The signed-in user of the test: a renter ("4", "0") unless a test says otherwise.
    void signInAs(const char* tenantType, const char* carownerType) {
        auto& user = global().userModel;
        user.id = "77";
        user.token = "tok";
        user.phone = "13800000001";
        user.tenantType = tenantType;
        user.carownerType = carownerType;
    }

    // A new home screen at the root of the application window's stack, its start answered.
    void open(ui::Size screen = {375, 667}) {
        ui::Application::shared().setScreenSize(screen);
        // A renter is signed in only when the user has no token, so a user a test set before
        // open() is kept.
        if (!global().userModel.token) signInAs("4", "0");
        // Each call replaces the home, the stack and the window's root, so a test can call open()
        // again to act out a new start while the global model carries over.
        home = std::make_shared<HomeViewController>();
        stack = std::make_shared<AbsNavigationController>(home);
        AppDelegate::shared().window = showInWindow(stack);
        settle();
    }

    // Waits until no exchange or image load is under way and everything posted has run.
    bool settle() {
        // Idle means no HTTP exchange and no image download is pending.
        auto idle = [] {
            return platform::HttpEngine::shared().pendingCount() == 0 &&
                   platform::ImageDownloader::shared().pendingCount() == 0;
        };
        // A posted task may send a request whose answer posts more. Quiet is reached only when a
        // run-loop drain ran nothing and nothing new started. The method gives up with false after
        // a timed-out wait or 20 rounds.
        for (int round = 0; round < 20; ++round) {
            if (!harness.waitFor(idle)) return false;
            if (harness.runLoop().runUntilIdle() == 0 && idle()) return true;
        }
        return false;
    }

    // The paths the server received, in order, without the start-up noise of other screens.
    std::vector<std::string> paths() const {
        std::vector<std::string> found;
        for (const auto& request : server.requests()) {
            // kUserDetail is dropped because the side menu sends it at every start.
            if (request.path != kUserDetail) found.push_back(request.path);
        }
        return found;
    }
    std::vector<ReceivedRequest> requestsTo(const std::string& path) const {
        std::vector<ReceivedRequest> found;
        for (const auto& request : server.requests()) {
            if (request.path == path) found.push_back(request);
        }
        return found;
    }
    std::vector<std::string> events() const {
        std::vector<std::string> ids;
        for (const auto& e : platform::SimulatedAnalyticsService::installed().events) ids.push_back(e.id);
        return ids;
    }
    // The singleton's global model, shared by every screen and not reset by open().
    GlobalModel& global() { return JXSingleton::shareInstance().global; }
    // The stack always holds at least the home, so back() never sees an empty stack.
    std::shared_ptr<ui::ViewController> top() const { return stack->viewControllers().back(); }

    TestServer server;
    AppHarness harness;
    std::shared_ptr<HomeViewController> home;
    std::shared_ptr<AbsNavigationController> stack;
};

}  // namespace mulan::test
