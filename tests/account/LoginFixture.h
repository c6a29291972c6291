#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Services/Singleton/JXSingleton.h"
#include "account/AccountModel.h"
#include "account/LoginViewController.h"
#include "app/AppDelegate.h"
#include "app/AppFrameHooks.h"
#include "home/HomeViewController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "screen/AbsNavigationController.h"
#include "support/Answers.h"
#include "support/AppHarness.h"
#include "support/TestServer.h"
#include "support/UserActions.h"

namespace mulan::test {

using nlohmann::json;

inline constexpr const char* kLoginPath = "/jxapi/userapi/login.do";
inline constexpr const char* kCodeLoginPath = "/jxapi/userapi/loginOrRegister.do";
inline constexpr const char* kSocialPath = "/jxapi/userapi/isWxBind.do";
inline constexpr const char* kSendCodePath = "/jxapi/userapi/sendMessage.do";
inline constexpr const char* kVoicePath = "/jxapi/userapi/outCall.do";
inline constexpr const char* kFuelListPath = "/jxapi/carapi/listCarWithoutGasolineNum.do";
inline constexpr const char* kFuelSavePath = "/jxapi/carapi/saveGasolineNum.do";
inline constexpr const char* kVersion = "3.3.0";
inline constexpr const char* kVoiceConstant = "VoiceK3y0001";

// A sign-in answer for a user record.
inline json signedIn(json user) { return okAnswer({{"user", std::move(user)}}, "登录成功"); }
inline json user(const std::string& id, const std::string& phone, const std::string& token) {
    return {{"id", id}, {"phone", phone}, {"token", token}, {"headPic", "/upload/head/head-1.png"},
            {"tenantType", "4"}, {"carownerType", "0"}};
}

// Saves an account as an earlier password login would have, one second after the previous one.
inline void saveAccountLater(AppHarness& app, const std::string& phone, const std::string& password,
                             const std::string& headPic = "") {
    app.advance(1);
    AccountModel account;
    account.phone = phone;
    account.password = password;
    if (!headPic.empty()) account.headPic = headPic;
    ASSERT_TRUE(account.save());
}

// The login screen at the root of a stack in the application window, talking to the loopback server. By default
// every sign-in answers user "77" and the fuel-grade check finds no car.
class LoginFixture : public ::testing::Test {
protected:
    LoginFixture() : app(AppHarness::against(server, {{"version", kVersion}, {"voiceCodeConstant", kVoiceConstant}, {"webHost", "m.example"}})) {
        installAppFrameHooks();
        server.route("POST", kLoginPath, signedIn(user("77", "13800000001", "tok-pw")));
        server.route("POST", kCodeLoginPath, signedIn(user("78", "13800000001", "tok-code")));
        server.route("POST", kSocialPath, signedIn(user("79", "13900000003", "tok-social")));
        server.route("GET", kSendCodePath, okAnswer());
        server.route("POST", kVoicePath, okAnswer());
        server.route("GET", kFuelListPath, okAnswer({{"list", json::array()}}));
        server.route("POST", kFuelSavePath, okAnswer());
    }

    // Shows a new login screen as the root of a stack on a screen of that size.
    void open(ui::Size screen = {375, 667}) {
        ui::Application::shared().setScreenSize(screen);
        login = std::make_shared<LoginViewController>();
        stack = std::make_shared<AbsNavigationController>(login);
        AppDelegate::shared().window = showInWindow(stack);
    }

    // Types the phone and the password (or code) into empty fields and taps the login button.
    void signIn(const std::string& phone, const std::string& secret) {
        ASSERT_TRUE(typeText(login->accountTextField, phone));
        ASSERT_TRUE(typeText(login->passwordTextField, secret));
        ASSERT_TRUE(tap(login->loginButton));
    }

    bool homeIsRoot() const { return std::dynamic_pointer_cast<HomeViewController>(topScreen()) != nullptr; }
    // Waits for the home stack after a sign-in.
    void waitForHome() {
        ASSERT_TRUE(app.waitFor([&] { return homeIsRoot(); })) << screenOutline();
        app.runLoop().runUntilIdle();
    }
    // Waits until the server has received `count` requests for the path.
    void waitForRequests(const std::string& path, std::size_t count = 1) {
        ASSERT_TRUE(app.waitFor([&] { return requestsTo(path).size() >= count; })) << path;
        app.runLoop().runUntilIdle();
    }
    // Waits until the requests that raised the loading overlay have answered.
    void waitForAnswers() {
        ASSERT_TRUE(app.waitFor([] { return JXSingleton::shareInstance().loadingCount == 0; }));
        app.runLoop().runUntilIdle();
    }
    // Waits until every request that was sent has been answered and what the answers started has run.
    void settle() { ASSERT_TRUE(app.settle()); }

    std::vector<ReceivedRequest> requestsTo(const std::string& path) const {
        std::vector<ReceivedRequest> found;
        for (const auto& request : server.requests()) {
            if (request.path == path) found.push_back(request);
        }
        return found;
    }

    void saveAccount(const std::string& phone, const std::string& password, const std::string& headPic = "") {
        saveAccountLater(app, phone, password, headPic);
    }

    TestServer server;
    AppHarness app;
    std::shared_ptr<LoginViewController> login;
    std::shared_ptr<AbsNavigationController> stack;
};

}  // namespace mulan::test
