#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Services/Singleton/JXSingleton.h"
#include "platform/net/HttpEngine.h"
#include "platform/outside/Location.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "screen/AbsNavigationController.h"
#include "screen/AbsViewController.h"
#include "support/Answers.h"
#include "support/AppHarness.h"
#include "support/TestServer.h"
#include "support/UserActions.h"

namespace mulan::test {

using nlohmann::json;

inline constexpr const char* kSearchPath = "/jxapi/carapi/searchCar.do";
inline constexpr const char* kCategoryPath = "/jxapi/dicapi/getCarCategory.do";

// `count` listed cars with ids from `first`.
inline json cars(int count, int first = 1) {
    json list = json::array();
    for (int i = 0; i < count; ++i) {
        list.push_back({{"id", std::to_string(first + i)}, {"carName", "车" + std::to_string(first + i)},
                        {"money", "100"}, {"transmission", "2"}, {"distance", "1.0km"}, {"praiseTimes", "3"}});
    }
    return list;
}

// 2016-05-19 10:07:30 in Beijing.
inline constexpr double kThursdayMorning = 1463623650.0;

// With `picturesFromServer`, server pictures come from the loopback server too.
inline AppHarness::Options searchHarnessOptions(const TestServer& server, bool picturesFromServer = false) {
    AppHarness::Options options;
    options.virtualStart = kThursdayMorning;
    options.config = server.clientConfig();
    options.config["clientCertificate"] = "";
    options.config["webHost"] = picturesFromServer ? server.host() : "m.example";
    options.config["onlineServiceChatUrl"] = "https://chat.example/chat/h5/index.html?sysNum=S1&partnerId=";
    return options;
}

// A stack in the application window against the loopback server, with Beijing selected and located.
class SearchFixture : public ::testing::Test {
protected:
    explicit SearchFixture(bool picturesFromServer = false) : app(searchHarnessOptions(server, picturesFromServer)) {
        ui::Application::shared().setScreenSize({375, 667});
        auto& global = JXSingleton::shareInstance().global;
        global = GlobalModel{};
        CityModel beijing;
        beijing.dicName = "北京";
        beijing.longitude = "116.407526";
        beijing.latitude = "39.904030";
        global.selectedCity = beijing;
        global.locationCityName = "北京";
        location().enabled = true;
        location().position.reset();
    }

    static platform::SimulatedLocationService& location() { return platform::SimulatedLocationService::installed(); }

    // Shows `root` at the bottom of a stack and pushes `screen` over it.
    void open(const std::shared_ptr<ui::ViewController>& screen) {
        root = std::make_shared<AbsViewController>();
        stack = std::make_shared<AbsNavigationController>(root);
        window = showInWindow(stack);
        stack->pushViewController(screen, false);
        app.runLoop().runUntilIdle();
    }

    std::vector<ReceivedRequest> requestsTo(const std::string& path) const {
        std::vector<ReceivedRequest> found;
        for (const auto& request : server.requests()) {
            if (request.path == path) found.push_back(request);
        }
        return found;
    }
    void waitForRequests(const std::string& path, std::size_t count) {
        ASSERT_TRUE(app.waitFor([&] { return requestsTo(path).size() >= count; })) << path;
    }
    // Lets every answer on its way arrive, and those of the requests they send in turn, however slowly a loaded
    // machine serves them; a request that goes out after a short timer gets a fifth of a second to start.
    void settle() {
        const auto quiet = [] {
            return JXSingleton::shareInstance().loadingCount == 0 && platform::HttpEngine::shared().pendingCount() == 0;
        };
        app.waitFor(quiet, 10);
        app.waitFor([] { return false; }, 0.2);
        app.runLoop().runUntilIdle();
        app.waitFor(quiet, 10);
        app.runLoop().runUntilIdle();
    }

    TestServer server;
    AppHarness app;
    std::shared_ptr<AbsViewController> root;
    std::shared_ptr<ui::NavigationController> stack;
    std::shared_ptr<ui::Window> window;
};

}  // namespace mulan::test
