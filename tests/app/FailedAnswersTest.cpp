// How the screens tell an answer that failed: no answer at all, an HTTP error without an envelope, a body that is
// not JSON, and an HTTP error whose envelope says why. The words are the request layer's (or the envelope's own),
// said once; a list or a count never reads as empty or zero because its answer failed.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "account/LoginViewController.h"
#include "app/AppDelegate.h"
#include "app/AppFrameHooks.h"
#include "controls/CommonNoDataView.h"
#include "orders/OrderListViewController.h"
#include "payment/CouponViewController.h"
#include "payment/MyWalletViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "search/NearByDetailController.h"
#include "search/SearchFixture.h"

namespace mulan::test {
namespace {

constexpr const char* kLogin = "/jxapi/userapi/login.do";
constexpr const char* kSendCode = "/jxapi/userapi/sendMessage.do";
constexpr const char* kOrders = "/jxapi/orderapi/listOrder.do";
constexpr const char* kMoney = "/jxapi/userapi/getUserMoney.do";
constexpr const char* kCoupons = "/jxapi/couponapi/getCoupon.do";

constexpr const char* kNoAnswer = "网络连接失败，请检查网络后重试";
constexpr const char* kBadAnswer = "服务器异常，请稍后重试";

// One way an answer fails, and the words that tell it.
struct Failure {
    const char* name;
    std::function<void(TestServer& server, AppHarness& app, const std::string& method, const std::string& path)> set;
    std::string told;
};

std::vector<Failure> failures() {
    return {
        {"no answer",
         [](TestServer&, AppHarness& app, const std::string&, const std::string&) {
             app.services().config().set("apiHost", TestServer::closedHost());
         },
         kNoAnswer},
        {"503 without an envelope",
         [](TestServer& server, AppHarness&, const std::string& method, const std::string& path) {
             server.route(method, path, Reply::text("<html>busy</html>", 503, "text/html"));
         },
         kBadAnswer},
        {"a body that is not JSON",
         [](TestServer& server, AppHarness&, const std::string& method, const std::string& path) {
             server.route(method, path, Reply::text("oops", 200));
         },
         kBadAnswer},
        {"503 with an envelope",
         [](TestServer& server, AppHarness&, const std::string& method, const std::string& path) {
             server.route(method, path, json{{"code", "503"}, {"msg", "服务器繁忙"}}, 503);
         },
         "服务器繁忙"},
    };
}

class FailedAnswersTest : public SearchFixture {
protected:
    void SetUp() override {
        installAppFrameHooks();
        JXSingleton::shareInstance().global.userModel.token = "token-1";
    }
    void settleAll() { ASSERT_TRUE(app.settle()); }
    // The empty-list view laid over `list` that tells a failure (it has "重新加载"), if any.
    static std::shared_ptr<CommonNoDataView> failureView(const ui::View& list) {
        for (const auto& child : list.subviews()) {
            auto view = std::dynamic_pointer_cast<CommonNoDataView>(child);
            if (view && view->retryButton) return view;
        }
        return nullptr;
    }
    static bool holdsText(const ui::View& view, const std::string& text) {
        if (auto label = dynamic_cast<const ui::Label*>(&view); label && label->text() == text) return true;
        for (const auto& child : view.subviews()) {
            if (holdsText(*child, text)) return true;
        }
        return false;
    }
    static std::size_t count(const std::vector<std::string>& texts, const std::string& text) {
        return static_cast<std::size_t>(std::count(texts.begin(), texts.end(), text));
    }
    std::shared_ptr<LoginViewController> openLogin() {
        JXSingleton::shareInstance().global.userModel.token.reset();
        auto login = std::make_shared<LoginViewController>();
        stack = std::make_shared<AbsNavigationController>(login);
        window = showInWindow(stack);
        AppDelegate::shared().window = window;
        app.runLoop().runUntilIdle();
        return login;
    }
};

// The login and the code request send requests that tip nothing themselves: the screen tells every failure, once.
TEST_F(FailedAnswersTest, TheLoginAndTheCodeRequestTellEveryFailureOnce) {
    for (const auto& failure : failures()) {
        SCOPED_TRACE(failure.name);
        app.services().config().set("apiHost", server.host());
        failure.set(server, app, "POST", kLogin);
        auto login = openLogin();
        ASSERT_TRUE(typeText(login->accountTextField, "13800000001"));
        ASSERT_TRUE(typeText(login->passwordTextField, "mulan123"));
        ASSERT_TRUE(tap(login->loginButton));
        settleAll();
        EXPECT_EQ(count(tips(), failure.told), 1u) << screenOutline();
        EXPECT_TRUE(login->loginButton->isEnabled());
        app.advance(3);  // the tip goes

        app.services().config().set("apiHost", server.host());
        failure.set(server, app, "GET", kSendCode);
        ASSERT_TRUE(tap(login->noPasswordLoginButton));  // the code mode starts with an empty phone
        ASSERT_TRUE(typeText(login->accountTextField, "13800000001"));
        ASSERT_TRUE(tapText("获取验证码"));
        settleAll();
        EXPECT_EQ(count(tips(), failure.told), 1u) << screenOutline();
        EXPECT_EQ(login->securitycodeLabel->text(), "获取验证码") << "no countdown for a code never sent";
        app.advance(3);
    }
}

// A list whose first answer failed tells the failure where its empty text would stand, and "重新加载" asks again;
// a count or an amount never answered reads "--".
TEST_F(FailedAnswersTest, ListsAndCountsNeverReadAsEmptyWhenTheirAnswerFailed) {
    for (const auto& failure : failures()) {
        SCOPED_TRACE(failure.name);
        app.services().config().set("apiHost", server.host());
        failure.set(server, app, "POST", kOrders);
        auto orders = std::make_shared<OrderListViewController>();
        open(orders);
        settleAll();
        EXPECT_TRUE(viewsWithText("您还没有进行中的订单").empty()) << screenOutline();
        EXPECT_TRUE(viewsWithText("去找车").empty());
        auto failed = failureView(*orders->orderTable);
        ASSERT_TRUE(failed) << screenOutline();
        EXPECT_TRUE(holdsText(*failed, failure.told));
        EXPECT_TRUE(tips().empty()) << "told once, in place of the rows";
        app.services().config().set("apiHost", server.host());
        server.route("POST", kOrders, okAnswer({{"listOrder", json::array({{{"id", "30101"}, {"orderState", "1"}}})}}));
        ASSERT_TRUE(tap(failed->retryButton));
        settleAll();
        EXPECT_EQ(orders->orderListArray.size(), 1u);
        EXPECT_FALSE(failureView(*orders->orderTable));

        failure.set(server, app, "POST", kMoney);
        auto wallet = std::make_shared<MyWalletViewController>();
        open(wallet);
        settleAll();
        EXPECT_EQ(wallet->balanceLabel->text(), "--");
        EXPECT_EQ(wallet->tableView->cellForRowAtIndexPath({0, 0})->detailTextLabel()->text(), "--");
        app.services().config().set("apiHost", server.host());
        app.advance(3);  // the wallet's tip goes

        failure.set(server, app, "POST", kCoupons);
        auto coupons = std::make_shared<CouponViewController>();
        open(coupons);
        settleAll();
        EXPECT_TRUE(viewsWithText("暂无优惠券").empty()) << screenOutline();
        ASSERT_TRUE(failureView(*coupons->tableView)) << screenOutline();
        EXPECT_TRUE(holdsText(*failureView(*coupons->tableView), failure.told));
        EXPECT_TRUE(tips().empty());
        app.services().config().set("apiHost", server.host());
    }
}

// The nearby list's request tips nothing itself: a first page that failed is told once, on the page, never as
// "no cars near this place"; "重新加载" asks again.
TEST_F(FailedAnswersTest, TheNearbyListTellsAFailedFirstPageOnceAndAsksAgain) {
    for (const auto& failure : failures()) {
        SCOPED_TRACE(failure.name);
        app.services().config().set("apiHost", server.host());
        failure.set(server, app, "POST", kSearchPath);
        auto model = std::make_shared<CustomSearchModel>(CustomSearchModel::forNearbyMap());
        model->userLatitude = "39.9968";
        model->userLongitude = "116.481";
        auto list = std::make_shared<NearByDetailController>();
        list->setSearchModel(model);
        list->setCity("北京");
        open(list);
        settleAll();
        EXPECT_TRUE(viewsWithText("该位置附近暂无车辆").empty()) << screenOutline();
        ASSERT_TRUE(list->noDataView && list->noDataView->retryButton) << screenOutline();
        EXPECT_EQ(viewsWithText(failure.told).size(), 1u) << "told once, on the page, with no tip beside it";
        EXPECT_TRUE(tips().empty());

        app.services().config().set("apiHost", server.host());
        server.route("POST", kSearchPath, okAnswer({{"sum", "1"}, {"carList", cars(1)}}));
        ASSERT_TRUE(tap(list->noDataView->retryButton));
        settleAll();
        EXPECT_EQ(list->pages.shown().size(), 1u);
        EXPECT_FALSE(list->noDataView);
        EXPECT_TRUE(list->tableViewCarList);
    }
}

}  // namespace
}  // namespace mulan::test
