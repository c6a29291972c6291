/*
 * Exercises how the home screen handles push messages. Each action type either opens its screen,
 * or posts a refresh notification when that kind of screen is already on the navigation stack. The
 * tests also cover the parameters handed to opened screens, the alerts raised by delivered
 * messages, and a message viewed before any home screen exists. The fixture records, in posting
 * order, every name posted among six refresh notifications. deliver hands a push payload to the
 * app delegate, while pushAction on the home controller takes the same keys directly and raises no
 * alert.
 */
#include "home/HomeFixture.h"

#include <functional>
#include <map>

#include "account/RenterMaterialAuthViewController.h"
#include "booking/AllNeedRentCarViewController.h"
#include "home/QuickReceiveButton.h"
#include "booking/MyNeedRentCarViewController.h"
#include "booking/OwnerResponseListViewController.h"
#include "cardetail/CarDetailViewController.h"
#include "misc/MessageListViewController.h"
#include "misc/WebViewController.h"
#include "orders/HomeCommentAlertViewController.h"
#include "orders/OrderListViewController.h"
#include "orders/OrderOwnerListViewController.h"
#include "owner/CarManageDetailViewController.h"
#include "owner/OwnerCarImagesViewController.h"
#include "owner/OwnerMaterialAuthViewController.h"
#include "owner/OwnerViewController.h"
#include "payment/CouponViewController.h"
#include "payment/MyWalletViewController.h"
#include "payment/SesameViewController.h"
#include "support/Answers.h"

namespace mulan::test {
namespace {

class HomePushTest : public HomeFixture {
protected:
    HomePushTest() {
        // The lambda captures this, so the destructor removes the observer before the fixture is
        // destroyed.
        for (const char* name : {"RefreshAkeyOwnerList", "ReloadOrderOwnerList", "ReloadOrderList", "RefreshCoupon",
                                 "RefreshCarInfo", "RefreshMessageList"}) {
            platform::Services::current().notifications().addObserver(
                this, name, [this, name](const platform::Notification&) { posted.push_back(name); });
        }
    }
    ~HomePushTest() override { platform::Services::current().notifications().removeObserver(this); }

    // A push message as the platform delivers it.
    void deliver(long type, const char* param = "20001", json extra = json::object()) {
        // actionType and paramId travel as strings, and update then lets extra add keys or replace
        // these.
        json payload{{"aps", {{"alert", "消息" + std::to_string(type)}}},
                     {"actionType", std::to_string(type)},
                     {"paramId", param}};
        payload.update(extra);
        AppDelegate::shared().didReceiveRemoteNotification(payload, {});
    }
    std::vector<std::string> posted;
};

struct Route {
    long type;
    std::string opens;                                     // the class pushed when none is on the stack
    std::function<std::shared_ptr<ui::ViewController>()> existing;  // a screen of the kind looked for
    std::string refresh;                                   // posted when it is there ("" nothing)
};

template <class T>
std::function<std::shared_ptr<ui::ViewController>()> make() {
    // Builds a fresh default-constructed screen of type T each time a route's existing-screen case
    // runs.
    return [] { return std::make_shared<T>(); };
}

TEST_F(HomePushTest, EveryTypeOpensItsScreenOrRefreshesTheOneOnTheStack) {
    const std::vector<Route> routes{
        {1, "OwnerResponseListViewController", make<OwnerResponseListViewController>(), "RefreshAkeyOwnerList"},
        {100, "OrderOwnerListViewController", make<OrderOwnerListViewController>(), "ReloadOrderOwnerList"},
        {200, "OrderListViewController", make<OrderListViewController>(), "ReloadOrderList"},
        {300, "MyWalletViewController", make<MyWalletViewController>(), "RefreshCoupon"},
        {301, "CouponViewController", make<CouponViewController>(), "RefreshCoupon"},
        {500, "OwnerViewController", make<OwnerViewController>(), "RefreshCarInfo"},
        {501, "CarDetailViewController", make<CarDetailViewController>(), ""},
        {502, "CarManageDetailViewController", make<CarManageDetailViewController>(), ""},
        {503, "OwnerMaterialAuthViewController", make<OwnerMaterialAuthViewController>(), ""},
        {504, "OwnerCarImagesViewController", make<OwnerCarImagesViewController>(), ""},
        {600, "MessageListViewController", make<MessageListViewController>(), "RefreshMessageList"},
        {700, "WebViewController", make<WebViewController>(), ""},
        {800, "RenterMaterialAuthViewController", make<RenterMaterialAuthViewController>(), "RefreshCoupon"},
        {801, "SesameViewController", make<SesameViewController>(), "RefreshCoupon"},
        {802, "OwnerMaterialAuthViewController", make<OwnerMaterialAuthViewController>(), ""},
        {900, "MyNeedRentCarViewController", make<MyNeedRentCarViewController>(), ""},
        {901, "AllNeedRentCarViewController", make<MyNeedRentCarViewController>(), ""},
    };
    open();
    for (const auto& route : routes) {
        // Each route starts from the home screen alone, so the newly opened class is on top, and
        // nothing may be posted when a screen is newly opened.
        stack->popToRootViewControllerAnimated(false);
        posted.clear();
        home->pushAction({{"actionType", std::to_string(route.type)}, {"paramId", "20001"}});
        EXPECT_EQ(top()->className(), route.opens) << route.type;
        EXPECT_TRUE(posted.empty()) << route.type;

        // The kind is on the stack, below another screen: nothing opens, its refresh is posted.
        stack->popToRootViewControllerAnimated(false);
        stack->pushViewController(route.existing(), false);
        // A different screen goes on top, so the route has to find its kind below the top rather
        // than only at it.
        stack->pushViewController(std::make_shared<SesameViewController>(), false);
        const auto depth = stack->viewControllers().size();
        home->pushAction({{"actionType", std::to_string(route.type)}, {"paramId", "20001"}});
        if (route.type == 801) continue;  // the screen on top is the kind itself
        EXPECT_EQ(stack->viewControllers().size(), depth) << route.type;
        // An equal depth shows nothing was pushed. An empty refresh means the existing screen is
        // left as it is and none of the six notifications is posted.
        EXPECT_EQ(posted, route.refresh.empty() ? std::vector<std::string>{} : std::vector<std::string>{route.refresh})
            << route.type;
    }
}

TEST_F(HomePushTest, ScreensReceiveTheMessagesParameterAndTheStatistics) {
    open();
    // 503 and 502 hand paramId to the opened screen as the car id; 502 sets it on both of the
    // screen's models.
    home->pushAction({{"actionType", "503"}, {"paramId", "20006"}});
    auto documents = std::dynamic_pointer_cast<OwnerMaterialAuthViewController>(top());
    ASSERT_TRUE(documents);
    // Opened as a car's documents; the screen then picks its panel by the owner's state.
    EXPECT_EQ(documents->title(), "证件资料");
    EXPECT_EQ(documents->carId, "20006");
    home->pushAction({{"actionType", "502"}, {"paramId", "20007"}});
    auto manage = std::dynamic_pointer_cast<CarManageDetailViewController>(top());
    ASSERT_TRUE(manage);
    EXPECT_EQ(manage->carManageModel.carId, "20007");
    EXPECT_EQ(manage->carDetailModel->id, "20007");
    // 700 takes its page address and share title from the nested banner object. The share title
    // and click type 2 end up on the global model for the statistics.
    home->pushAction({{"actionType", "700"},
                      {"banner", {{"externalUrl", "https://m.example/a.html"}, {"shareTitle", "春节活动"}}}});
    auto page = std::dynamic_pointer_cast<WebViewController>(top());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->urlStr, "https://m.example/a.html");
    EXPECT_EQ(global().sceneStr, "春节活动");
    EXPECT_EQ(global().clickType, 2);
    // 400 and unknown types open nothing.
    const auto depth = stack->viewControllers().size();
    home->pushAction({{"actionType", "400"}});
    home->pushAction({{"actionType", "12345"}});
    EXPECT_EQ(stack->viewControllers().size(), depth);
}

TEST_F(HomePushTest, EachAlertRoutesItsOwnMessage) {
    open();
    // Two messages raise two alerts. Pressing 查看 twice handles the later one first, and each alert
    // opens its own action type rather than the last one delivered.
    deliver(200);
    deliver(600);
    ASSERT_TRUE(pressAlertButton("查看"));  // the later alert is on top: messages
    EXPECT_EQ(top()->className(), "MessageListViewController");
    ASSERT_TRUE(pressAlertButton("查看"));
    EXPECT_EQ(top()->className(), "OrderListViewController");
}

TEST_F(HomePushTest, TypeOneSlidesTheQuickReceiveControlOpenAtOnce) {
    // Signed in as "0", "4", the home shows the quick-receive control, and delivering type 1 opens
    // it before any alert button is pressed.
    signInAs("0", "4");
    open();
    ASSERT_TRUE(home->reviceButton);
    deliver(1);
    EXPECT_TRUE(home->reviceButton->isOpen);
    ASSERT_TRUE(pressAlertButton("查看"));
    EXPECT_EQ(top()->className(), "OwnerResponseListViewController");
}

TEST_F(HomePushTest, AMessageViewedWhileTheLoginScreenIsUpOpensOnceTheHomeLoads) {
    ui::Application::shared().setScreenSize({375, 667});
    auto login = std::make_shared<AbsNavigationController>(std::make_shared<ui::ViewController>());
    AppDelegate::shared().window = showInWindow(login);
    // With only the login stack on screen, the pressed alert pushes nothing and the message waits
    // in pendingPush.
    deliver(600);
    ASSERT_TRUE(pressAlertButton("查看"));
    EXPECT_EQ(login->viewControllers().size(), 1u);
    ASSERT_TRUE(AppDelegate::shared().pendingPush);

    signInAs("4", "0");
    home = std::make_shared<HomeViewController>();
    stack = std::make_shared<AbsNavigationController>(home);
    AppDelegate::shared().window->setRootViewController(stack);
    // Settling lets the new home load and open the pending message, which clears pendingPush.
    settle();
    EXPECT_EQ(top()->className(), "MessageListViewController");
    EXPECT_FALSE(AppDelegate::shared().pendingPush);
    // Once only: a second home screen opens nothing.
    stack->popToRootViewControllerAnimated(false);
    // Setting the reminder up again must not replay the message, because pendingPush was consumed.
    home->setUpHomeOrderRemindView();
    settle();
    EXPECT_EQ(stack->viewControllers().size(), 1u);
}

TEST_F(HomePushTest, TheReminderIsHandedToTheCardOrTheCommentPrompt) {
    // The remind answer marks order 30003 for a comment, so opening the home presents the comment
    // prompt.
    server.route("POST", kRemind, okAnswer({{"isComment", "1"}, {"orderId", "30003"}, {"loginType", "1"}}));
    open();
    // The prompt may be presented from the navigation controller or from the home itself; either
    // is accepted.
    auto presented = stack->presentedViewController() ? stack->presentedViewController() : home->presentedViewController();
    auto prompt = std::dynamic_pointer_cast<HomeCommentAlertViewController>(presented);
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->type, 1);
    EXPECT_EQ(prompt->orderId, "30003");
}

}  // namespace
}  // namespace mulan::test
