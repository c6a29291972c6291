/*
 * Shared fixture for the owner screen tests. It starts the app harness against a loopback test
 * server that is also the web host, and signs in with a fixed token. It fixes a 375×667 screen and
 * puts a navigation stack with a plain root into a window. Subclasses route answers on server,
 * open screens with push and wait with settle, then read the requests the app made with sent.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Services/Singleton/JXSingleton.h"
#include "app/AppFrameHooks.h"
#include "platform/ui/Application.h"
#include "screen/AbsNavigationController.h"
#include "support/Answers.h"
#include "support/AppHarness.h"
#include "support/TestServer.h"
#include "support/UserActions.h"

namespace mulan::test {

// An owner's screens over the loopback server (also the web host), signed in, on a stack with a plain root.
class OwnerScreensTest : public ::testing::Test {
protected:
    // app is built from options(), which reads server; this only works because server is declared
    // before app and is therefore constructed first.
    OwnerScreensTest() : app(options()) {
        installAppFrameHooks();
        JXSingleton::shareInstance().global.userModel.token = "tok-owner";
        ui::Application::shared().setScreenSize({375, 667});
        root = std::make_shared<AbsViewController>();
        navigation = std::make_shared<AbsNavigationController>(root);
        window = showInWindow(navigation);
    }
    AppHarness::Options options() {
        auto o = AppHarness::against(server);
        o.config["webHost"] = server.host();
        return o;
    }
    // Waits for the answers, the transitions and the layout.
    void settle() {
        ASSERT_TRUE(app.settle());
        app.advance(ui::kTransitionDuration);
        ui::Application::shared().layoutIfNeeded();
    }
    void push(const std::shared_ptr<ui::ViewController>& screen) {
        navigation->pushViewController(screen, true);
        app.advance(ui::kTransitionDuration);
        settle();
    }
    // The pop is not animated, so settle only has to wait for the answers and the layout.
    void back() {
        navigation->popViewControllerAnimated(false);
        settle();
    }
    // Filters the server's received requests by exact path, keeping the server's order, so back()
    // is the latest one.
    std::vector<ReceivedRequest> sent(const std::string& path) {
        std::vector<ReceivedRequest> found;
        for (const auto& request : server.requests()) {
            if (request.path == path) found.push_back(request);
        }
        return found;
    }

    // Must stay declared before app, whose options are taken from it.
    TestServer server;
    AppHarness app;
    std::shared_ptr<AbsViewController> root;
    std::shared_ptr<AbsNavigationController> navigation;
    std::shared_ptr<ui::Window> window;
};

}  // namespace mulan::test
