#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Services/Singleton/JXSingleton.h"
#include "app/AppDelegate.h"
#include "app/AppFrameHooks.h"
#include "platform/image/ImageCodec.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "screen/AbsNavigationController.h"
#include "screen/AbsViewController.h"
#include "support/Answers.h"
#include "support/AppHarness.h"
#include "support/TestServer.h"
#include "support/UserActions.h"

namespace mulan::test {

// A signed-in user's screen of the account folder, pushed over a plain screen in the application window, talking to
// the loopback server.
class AccountScreenFixture : public ::testing::Test {
protected:
    static AppHarness::Options harnessOptions(const TestServer& server) {
        AppHarness::Options options;
        options.config = server.clientConfig();
        options.config["webHost"] = server.host();
        options.config["hotline"] = "400-000-0000";
        return options;
    }

    AccountScreenFixture() : app(harnessOptions(server)) {
        installAppFrameHooks();
        auto& user = JXSingleton::shareInstance().global.userModel;
        user.id = "10002";
        user.phone = "13800000002";
        user.token = "tok-2";
        user.tenantType = "0";
    }

    // Pushes `screen` over a plain root screen.
    void open(const std::shared_ptr<ui::ViewController>& screen) {
        root = std::make_shared<AbsViewController>();
        stack = std::make_shared<AbsNavigationController>(root);
        AppDelegate::shared().window = showInWindow(stack);
        stack->pushViewController(screen, false);
    }
    // Waits until the server has received `count` requests for the path, then lets their answers arrive.
    void waitForRequests(const std::string& path, std::size_t count = 1) {
        ASSERT_TRUE(app.waitFor([&] { return requestsTo(path).size() >= count; })) << path;
        waitForAnswers();
    }
    void waitForAnswers() {
        ASSERT_TRUE(app.waitFor([] { return JXSingleton::shareInstance().loadingCount == 0; }));
        app.runLoop().runUntilIdle();
        app.advance(ui::kTransitionDuration);
    }
    std::vector<ReceivedRequest> requestsTo(const std::string& path) const {
        std::vector<ReceivedRequest> found;
        for (auto& request : server.requests()) {
            if (request.path == path) found.push_back(request);
        }
        return found;
    }
    // The pixel size of the picture a request uploaded as "file".
    static std::pair<int, int> uploadedSize(const ReceivedRequest& request) {
        const auto* part = request.part("file");
        auto bitmap = part ? platform::decodeImage(part->data) : nullptr;
        return bitmap ? std::pair{bitmap->pixelWidth, bitmap->pixelHeight} : std::pair{0, 0};
    }
    static std::string field(const ReceivedRequest& request, const std::string& name) {
        if (const auto* part = request.part(name)) return part->data;
        return request.formValue(name).value_or("");
    }

    TestServer server;
    AppHarness app;
    std::shared_ptr<AbsViewController> root;
    std::shared_ptr<AbsNavigationController> stack;
};

}  // namespace mulan::test
