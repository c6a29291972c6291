#pragma once

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "Services/Cache/PUserDefaultsCache.h"
#include "Services/Singleton/JXSingleton.h"
#include "app/AppDelegate.h"
#include "app/ApplicationMain.h"
#include "platform/outside/Location.h"
#include "platform/ui/Window.h"
#include "support/Answers.h"
#include "support/AppHarness.h"
#include "support/TestServer.h"

namespace mulan::test {

// A client started as the phone starts it, against the loopback test server (API and web host), with the virtual
// clock. Every start-up request has a harmless default answer that a test may replace.
class StartupFixture : public ::testing::Test {
public:
    static constexpr const char* kCarLabels = "/jxapi/carapi/getCarLabel.do";
    static constexpr const char* kCheckVersion = "/jxapi/userapi/checkVersion.do";
    static constexpr const char* kBootPages = "/jxapi/otherapi/listBootPage.do";
    static constexpr const char* kSaveIFA = "/jxapi/otherapi/saveIFA.do";
    static constexpr const char* kScenes = "/jxapi/appindexapi/getScene.do";

protected:
    explicit StartupFixture(nlohmann::json config = nlohmann::json::object())
        : harness(AppHarness::against(server, webHostAndThen(std::move(config)))) {
        server.route("POST", kCarLabels, okAnswer({{"list", nlohmann::json::array()}}));
        server.route("POST", kCheckVersion, okAnswer({{"ios", {{"iosVersion", "3.3.0"}}}}));
        server.route("POST", kBootPages, okAnswer({{"bootPageList", nlohmann::json::array()}}));
        server.route("POST", kSaveIFA, okAnswer(nlohmann::json::object()));
        server.route("POST", kScenes, okAnswer({{"scene", nlohmann::json::array()}}));
        // Location is allowed and the device has no fix unless a test says otherwise: no pre-prompt.
        platform::SimulatedLocationService::installed().setAuthorizationStatus(
            platform::AuthorizationStatus::AuthorizedWhenInUse);
    }

    // The loopback server is the web host too, unless `config` says otherwise.
    nlohmann::json webHostAndThen(nlohmann::json config) const {
        nlohmann::json all = {{"webHost", server.host()}};
        all.merge_patch(config);
        return all;
    }

    // A stored session with a token (empty text: a token key holding nothing).
    void storeSession(const std::string& token) {
        UserModel user;
        user.id = "1024";
        user.token = token;
        user.phone = "13800000000";
        PUserDefaultsCache::getUserDefaultsCacheInstance().saveUserInfo(user);
    }
    // The version for which the guide was last left, as this client records it.
    void storeSeenVersion(const std::string& dotted) {
        harness.defaults().setString(AppDelegate::kShortVersionKey, dotted);
        harness.defaults().setInteger("AppVersion", 330);
    }

    bool launch(const nlohmann::json& launchOptions = nlohmann::json::object()) {
        return applicationMain(launchOptions);
    }
    AppDelegate& app() { return AppDelegate::shared(); }
    std::shared_ptr<ui::ViewController> root() { return app().window ? app().window->rootViewController() : nullptr; }
    GlobalModel& global() { return JXSingleton::shareInstance().global; }

    bool settle() { return harness.settle(); }
    std::size_t served(const std::string& path) const {
        std::size_t n = 0;
        for (const auto& request : server.requests()) n += request.path == path;
        return n;
    }

    TestServer server;
    AppHarness harness;
};

}  // namespace mulan::test
