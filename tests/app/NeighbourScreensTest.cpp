/*
 * Opens each neighbour screen on one navigation stack that starts with only a home screen, the way
 * the frame, the side menu, push messages and shortcuts do. For each case, the `web` helper first
 * gives web screens their page and title, then the screen is pushed with animation. The harness
 * clock is advanced past the transition, and the test checks the screen is on top with the
 * expected bar title. Tapping the bar's left button must bring the stack back to home alone. The
 * cases share the stack, so each one relies on the previous one having gone back.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "account/AuthenticationTipViewController.h"
#include "account/MyCollectionViewController.h"
#include "account/PersonCenterController.h"
#include "account/RenterMaterialAuthViewController.h"
#include "device/DriverScoreViewController.h"
#include "home/HomeViewController.h"
#include "home/InviteFriendViewController.h"
#include "misc/HelpViewController.h"
#include "misc/MessageListViewController.h"
#include "misc/SettingViewController.h"
#include "orders/OrderListViewController.h"
#include "owner/AddCarViewController.h"
#include "owner/BecomeCarOwnerViewController.h"
#include "owner/OwnerViewController.h"
#include "payment/MyWalletViewController.h"
#include "payment/YiPayViewController.h"
#include "screen/AbsNavigationController.h"
#include "screen/CommonWebViewController.h"
#include "search/SearchCarListViewController.h"
#include "support/AppHarness.h"
#include "support/TestServer.h"
#include "support/UserActions.h"

namespace mulan {
namespace {

// The screens that the frame, the side menu, push messages and shortcuts open: each is pushed onto a stack over
// the home screen the way its callers do it, shows its title in its own bar and goes back.
TEST(NeighbourScreensTest, EachOpensWithItsTitleAndGoesBack) {
    // The home's service answers its city list (empty), so no failed list puts its alert over the screens.
    test::TestServer server;
    // The harness is built against the local server, so the home screen's requests are answered by
    // it.
    test::AppHarness harness(test::AppHarness::against(server));
    // Home is the stack's only member, which is why a finished case expects a size of 1.
    auto navigation = std::make_shared<AbsNavigationController>(std::make_shared<HomeViewController>());
    auto window = test::showInWindow(navigation);

    // Sets a web screen's page and title and hands the same pointer back, so it can be used inline
    // in the case list; `auto` keeps each concrete type's fields reachable.
    auto web = [](auto screen, std::string title) {
        screen->urlStr = "https://m.mulanzuche.example/page.html";
        screen->titleStr = std::move(title);
        return screen;
    };
    // The title is the one the bar must show, which need not match the `titleStr` given to `web`.
    struct Case {
        std::shared_ptr<AbsViewController> screen;
        std::string title;
    };
    const std::vector<Case> cases{
        {std::make_shared<PersonCenterController>(), "个人中心"},
        {std::make_shared<MyCollectionViewController>(), "我的收藏"},
        {std::make_shared<RenterMaterialAuthViewController>(), "租客认证"},
        {web(std::make_shared<AuthenticationTipViewController>(), "租客认证状态"), "租客认证"},  // the renter page names itself
        {std::make_shared<InviteFriendViewController>(), "邀请好友"},
        {std::make_shared<SearchCarListViewController>(), "搜索结果"},
        {std::make_shared<OrderListViewController>(), "租车订单"},
        {std::make_shared<YiPayViewController>(), "翼支付"},
        {std::make_shared<MyWalletViewController>(), "我的钱包"},
        {std::make_shared<OwnerViewController>(), "车辆管理"},
        {std::make_shared<AddCarViewController>(), "上传车辆"},
        {web(std::make_shared<BecomeCarOwnerViewController>(), "成为车主"), "成为车主"},
        {std::make_shared<DriverScoreViewController>(), "驾驶评分"},
        {web(std::make_shared<CommonWebViewController>(), "活动详情"), "活动详情"},
        {std::make_shared<MessageListViewController>(), "我的消息"},
        {std::make_shared<HelpViewController>(), "帮助中心"},
        {std::make_shared<SettingViewController>(), "设置"},
    };
    // A case whose back step fails leaves the stack deeper, and every later size check fails with
    // it.
    for (const auto& c : cases) {
        // Failures are labelled with the screen's class name.
        SCOPED_TRACE(c.screen->className());
        navigation->pushViewController(c.screen, true);
        // Without advancing by the transition, `topScreen` could be read before the animated push
        // completes.
        harness.advance(ui::kTransitionDuration);
        EXPECT_EQ(test::topScreen(), c.screen);
        EXPECT_EQ(c.screen->mCustomBar()->titleLabel->text(), c.title);
        // ASSERT, because without a working back button the rest of the loop would run on a stack
        // that is too deep.
        ASSERT_TRUE(test::tap(c.screen->mCustomBar()->leftButton));
        harness.advance(ui::kTransitionDuration);
        EXPECT_EQ(navigation->viewControllers().size(), 1u);
    }
}

}  // namespace
}  // namespace mulan
