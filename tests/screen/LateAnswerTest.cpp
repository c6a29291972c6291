#include <future>
#include <memory>

#include <gtest/gtest.h>

#include "Services/Models/SearchModels.h"
#include "Services/Network/BaseNetwork.h"
#include "Services/Singleton/JXSingleton.h"
#include "platform/base/WeakBind.h"
#include "screen/AbsNavigationController.h"
#include "screen/AbsViewController.h"
#include "support/AppHarness.h"
#include "support/TestServer.h"
#include "support/UserActions.h"

namespace mulan {
namespace {

using nlohmann::json;

// A screen that asks the server for a version record and, with the answer, shows it and opens a next screen: the
// effects a late answer must not have once the screen is gone.
class VersionScreen : public AbsViewController {
public:
    std::optional<AppVersionModel> shown;
    std::weak_ptr<BaseNetwork> sent;

    void ask() {
        auto request = std::make_shared<BaseNetwork>();
        request->path = "jxapi/version.do";
        request->showLoading = false;
        request->setCompletion(bindWeak(*this, [](VersionScreen& screen, const ApiAnswer& answer) {
            screen.shown = answer.record<AppVersionModel>("ios");
            if (auto* navigation = screen.navigationController()) {
                navigation->pushViewController(std::make_shared<AbsViewController>(), false);
            }
        }));
        sent = request;
        request->startPost();
    }
};

class LateAnswerTest : public ::testing::Test {
protected:
    static test::AppHarness::Options options(const test::TestServer& server) {
        test::AppHarness::Options options;
        options.config = server.clientConfig();
        options.config["clientCertificate"] = "";
        return options;
    }
    LateAnswerTest() : app(options(server)) {
        server.route("POST", "/jxapi/version.do", [released = released](const test::ReceivedRequest&) {
            released.wait();
            return test::Reply::json({{"code", "200"}, {"data", {{"ios", {{"iosVersion", "9.9.9"}}}}}});
        });
    }

    test::TestServer server;
    test::AppHarness app;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
};

TEST_F(LateAnswerTest, AnAnswerForAScreenStillShownReachesIt) {
    auto root = std::make_shared<AbsViewController>();
    auto navigation = std::make_shared<AbsNavigationController>(root);
    auto window = test::showInWindow(navigation);
    auto screen = std::make_shared<VersionScreen>();
    navigation->pushViewController(screen, false);
    screen->ask();
    release.set_value();
    ASSERT_TRUE(app.waitFor([&] { return screen->sent.expired(); }));
    ASSERT_TRUE(screen->shown);
    EXPECT_EQ(screen->shown->iosVersion, "9.9.9");
    EXPECT_EQ(navigation->viewControllers().size(), 3u);
}

// The user leaves the screen before the answer arrives: the request runs to its end without keeping the screen,
// and the answer touches nothing (no record kept, no screen pushed onto the stack the user went back to).
TEST_F(LateAnswerTest, AnAnswerAfterItsScreenWasPoppedHasNoEffect) {
    auto root = std::make_shared<AbsViewController>();
    auto navigation = std::make_shared<AbsNavigationController>(root);
    auto window = test::showInWindow(navigation);
    std::weak_ptr<VersionScreen> gone;
    std::weak_ptr<BaseNetwork> request;
    {
        auto screen = std::make_shared<VersionScreen>();
        navigation->pushViewController(screen, false);
        screen->ask();
        ASSERT_TRUE(app.waitFor([&] { return server.requestCount() == 1; }));
        navigation->popViewControllerAnimated(false);
        gone = screen;
        request = screen->sent;
    }
    EXPECT_TRUE(gone.expired());       // the request in flight does not hold its screen
    EXPECT_FALSE(request.expired());  // but it runs on until its answer
    release.set_value();
    ASSERT_TRUE(app.waitFor([&] { return request.expired(); }));
    app.runLoop().runUntilIdle();
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_EQ(navigation->topViewController(), root);
}

}  // namespace
}  // namespace mulan
