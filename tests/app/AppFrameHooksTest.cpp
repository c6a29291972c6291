/*
 * Checks that installAppFrameHooks connects the service layer's AppHooks calls (tips, alerts, the
 * window and the login root) to the application's real window and screens. Before each test, the
 * fixture installs the hooks and shows a navigation stack over the home screen, with a server and
 * harness to answer its requests. The last test uses no fixture: it starts without a window, to
 * check that the login root creates and keys one.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Services/AppHooks.h"
#include "account/LoginViewController.h"
#include "app/AppDelegate.h"
#include "app/AppFrameHooks.h"
#include "home/HomeViewController.h"
#include "platform/ui/Application.h"
#include "screen/AbsNavigationController.h"
#include "support/AppHarness.h"
#include "support/TestServer.h"
#include "support/UserActions.h"

namespace mulan {
namespace {

class AppFrameHooksTest : public ::testing::Test {
protected:
    void SetUp() override {
        installAppFrameHooks();
        AppDelegate::shared().window = test::showInWindow(
            std::make_shared<AbsNavigationController>(std::make_shared<HomeViewController>()));
    }
    // The home's service answers its city list (empty), so no failed list puts its alert over the screen.
    test::TestServer server;
    // Built from server, so it must stay declared after it: members are initialised in declaration
    // order.
    test::AppHarness harness{test::AppHarness::against(server)};
};

TEST_F(AppFrameHooksTest, TipsAndAlertsOfTheServiceLayerShowOnScreen) {
    AppHooks::tip("操作失败");
    EXPECT_EQ(test::tips(), std::vector<std::string>{"操作失败"});

    std::vector<int> pressed;
    // The alert's parts are title, message, cancel title and further buttons; the block receives
    // the pressed button's index.
    AppHooks::alert({"提示", "账号在其他设备登录", "取消", {"重新登录"}}, [&](int index) { pressed.push_back(index); });
    ASSERT_TRUE(test::topAlert());
    EXPECT_EQ(test::topAlert()->title(), "提示");
    EXPECT_EQ(test::topAlert()->message(), "账号在其他设备登录");
    ASSERT_TRUE(test::pressAlertButton("重新登录"));

    AppHooks::alert({"", "订单已取消", "", {"确定"}}, [&](int index) { pressed.push_back(index); });
    ASSERT_TRUE(test::pressAlertButton("确定"));
    AppHooks::alert({"", "无人接收", "", {"好"}});  // without a block
    ASSERT_TRUE(test::pressAlertButton("好"));
    // Traced: with cancel "取消", pressing "重新登录" gives 1. With an empty cancel title, "确定" gives 0.
    // The third alert has no block and adds nothing, which leaves {1, 0}.
    EXPECT_EQ(pressed, (std::vector<int>{1, 0}));
}

TEST_F(AppFrameHooksTest, TheLoginRootReplacesTheStackOfTheApplicationWindow) {
    const auto window = AppDelegate::shared().window;
    EXPECT_EQ(AppHooks::window(), window);
    // The login root keeps the same window and replaces its root with a one-screen stack whose top
    // is the login screen, as the checks below require.
    AppHooks::loginRoot();
    EXPECT_EQ(AppDelegate::shared().window, window);
    auto stack = std::dynamic_pointer_cast<AbsNavigationController>(window->rootViewController());
    ASSERT_TRUE(stack);
    ASSERT_EQ(stack->viewControllers().size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<LoginViewController>(test::topScreen()));
    // Looks for the login screen's own text, so it must be laid out in the window and not merely
    // stacked.
    EXPECT_FALSE(test::viewsWithText("进入沐岚租车").empty());
}

TEST(AppFrameHooksWithoutWindow, TheLoginRootMakesTheApplicationWindow) {
    // A harness without a server and without the fixture, so no window exists when the hooks are
    // installed.
    test::AppHarness harness;
    installAppFrameHooks();
    // A tip with no window must simply not fail; nothing checks where it went.
    AppHooks::tip("无窗口");  // nothing to show it on
    AppHooks::loginRoot();
    ASSERT_TRUE(AppDelegate::shared().window);
    // The window loginRoot creates must also be made key.
    EXPECT_TRUE(AppDelegate::shared().window->isKeyWindow());
    EXPECT_TRUE(std::dynamic_pointer_cast<LoginViewController>(test::topScreen()));
}

}  // namespace
}  // namespace mulan
