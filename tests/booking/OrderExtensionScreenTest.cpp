/*
 * Covers the order-commit screen in extension mode. With orderCommitEnterType 1, an order id and a
 * car id, the screen fetches the car, fixes the pick-up at the order's current return, and prices
 * renewals through the renewal quote instead of the daily one. SetUp routes the car,
 * renewal-quote, renewal and order-list answers. The car's notRentDate and notRentTimeMapping
 * spans drive the refusals the screen makes on its own. openExtension waits for the car request
 * unless a test needs to look at the screen before that answer. chooseReturn only chooses and
 * settles, because some choices send no request at all.
 */
#include <string>
#include <vector>

#include "Services/Network/ApiAnswer.h"
#include "Utils/ZRCalendarLogic.h"
#include "app/AppFrameHooks.h"
#include "booking/CalendarHomeViewController.h"
#include "booking/OrderCommitViewController.h"
#include "orders/OrderListViewController.h"
#include "platform/Services.h"
#include "platform/base/Defaults.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "search/SearchFixture.h"

namespace mulan::test {
namespace {

// The routes and request counters match on these exact strings. The daily quote path is kept only
// to show that extension mode never uses it.
constexpr const char* kCarPath = "/jxapi/carapi/carDetail.do";
constexpr const char* kRenewalQuotePath = "/jxapi/xorderapi/getPreXOrder.do";
constexpr const char* kRenewalPath = "/jxapi/xorderapi/saveXOrder.do";
constexpr const char* kDailyQuotePath = "/jxapi/orderapi/orderInfo.do";

// The extension of order 30103 (大众 朗逸, delivery offered) returning on 20 May 2016 at 18:00; the phone's clock
// reads 19 May, 10:07 Beijing time. The car's own spans hold the order's time up to its return.
class OrderExtensionScreenTest : public SearchFixture {
protected:
    void SetUp() override {
        installAppFrameHooks();  // the request layer's tips
        JXSingleton::shareInstance().global.userModel.token = "token-1";
        // The first span ends exactly at the order's current return, so it covers the order's own
        // rental. The later span and the blocked day bound how far a renewal may reach.
        json car{{"id", "20001"},       {"carName", "大众 朗逸"}, {"plateNum", "京A·3K721"}, {"isCarDoor", "1"},
                 {"notRentDate", json::array({"2016-06-01"})},
                 {"notRentTimeMapping", json::array({{{"byCarTime", "2016-05-18 10:00"}, {"backCarTime", "2016-05-20 18:00"}},
                                                     {{"byCarTime", "2016-05-26 09:00"}, {"backCarTime", "2016-05-27 18:00"}}})}};
        server.route("POST", kCarPath, okAnswer({{"car", car}}));
        server.route("POST", kRenewalQuotePath,
                     okAnswer({{"rentMoney", "316.00"}, {"insuranceMoney", "60.00"}, {"totalMoney", "376.00"},
                               {"isActivity", "0"}, {"days", "2"}}));
        server.route("POST", kRenewalPath, okAnswer({{"xParentId", "30103"}}));
        // The orders the renewal leads to.
        server.route("POST", "/jxapi/orderapi/listOrder.do", okAnswer({{"list", json::array()}}));
    }
    // A false waitForCar lets the caller inspect the screen before the car answer has been
    // settled.
    void openExtension(bool waitForCar = true) {
        order = std::make_shared<OrderCommitViewController>();
        order->orderCommitEnterType = 1;
        order->preBackCarTime = "2016-05-20 18:00";
        order->orderId = "30103";
        order->txCarId = "20001";
        open(order);
        if (!waitForCar) return;
        waitForRequests(kCarPath, 1);
        settle();
    }
    // This does not wait for a quote, since returns that are refused on the screen send none.
    void chooseReturn(const std::string& time) {
        order->chooseDate(OrderRowId::GiveBack, time);
        settle();
    }
    // Collects a section's titles so the tests can see which rows extension mode builds.
    std::vector<std::string> titles(long section) {
        std::vector<std::string> found;
        for (const auto& row : order->cellDataArray()[section]) found.push_back(row.title);
        return found;
    }

    std::shared_ptr<OrderCommitViewController> order;
};

TEST_F(OrderExtensionScreenTest, TheCurrentReturnIsTheFixedPickUpAndTheRenewalIsPricedAndSent) {
    openExtension();
    const auto car = requestsTo(kCarPath).front();
    EXPECT_EQ(car.formValue("carId"), "20001");
    EXPECT_EQ(car.formValue("isLongRent"), "0");
    // The plate in the title keeps its first two characters and its last one and masks the rest.
    EXPECT_EQ(order->row(0, 0).title, "大众 朗逸 京A*****1");
    EXPECT_EQ(order->row(0, 2).content, "2016-05-20 18:00");
    // The fixed pick-up is also stored in the order model's byCarTime.
    EXPECT_EQ(order->orderModel.byCarTime, "2016-05-20 18:00");
    // No delivery, no message, no deposit: the fee section is 费用, the total and the agreement.
    EXPECT_EQ(order->cellDataArray().size(), 5u);
    EXPECT_EQ(titles(1), (std::vector<std::string>{""}));
    EXPECT_EQ(titles(4), (std::vector<std::string>{"费用", "总费用(不包括实际油费)", "同意"}));
    // The agreement row must exist as a cell, not just as row data.
    ASSERT_TRUE(order->tableView->cellForRowAtIndexPath({4, 2}));

    // The pick-up row does nothing; the message line opens nothing either.
    const std::size_t screens = stack->viewControllers().size();
    ASSERT_TRUE(tap(order->tableView->cellForRowAtIndexPath({0, 2})));
    ASSERT_TRUE(tap(order->tableView->cellForRowAtIndexPath({1, 0})));
    app.advance(1);
    EXPECT_EQ(stack->viewControllers().size(), screens);
    // The return row opens the calendar from the current return on.
    ASSERT_TRUE(tap(order->tableView->cellForRowAtIndexPath({0, 3})));
    app.advance(1);
    auto calendar = std::dynamic_pointer_cast<CalendarHomeViewController>(topScreen());
    ASSERT_TRUE(calendar);
    // The calendar starts from the current return, the only point a renewal may extend from.
    EXPECT_EQ(calendar->getCarDateTime, ZRCalendarLogic::dateFromString("2016-05-20 18:00"));
    stack->popViewControllerAnimated(false);

    chooseReturn("2016-05-22 18:00");
    // A valid return sends exactly one renewal quote, keyed by xParentId and xEndTime.
    ASSERT_EQ(requestsTo(kRenewalQuotePath).size(), 1u);
    const auto quote = requestsTo(kRenewalQuotePath).front();
    EXPECT_EQ(quote.formValue("xParentId"), "30103");
    EXPECT_EQ(quote.formValue("xEndTime"), "2016-05-22 18:00");
    EXPECT_TRUE(requestsTo(kDailyQuotePath).empty());
    EXPECT_EQ(order->row(0, 4).content, "2天0时0分");
    EXPECT_EQ(order->row(2, 0).content, "316.00元");  // a renewal has no spacer over its rent
    EXPECT_EQ(order->row(3, 2).content, "60.00元");
    // In extension mode the total sits in section 4, row 1, not in section 5.
    EXPECT_EQ(order->row(4, 1).content, "376.00元");
    EXPECT_EQ(titles(4).size(), 3u) << "the quote adds no deposit row";
    ASSERT_TRUE(order->commitButton->isEnabled());

    // Sent although the car's spans hold the order's own time up to the current return.
    ASSERT_TRUE(tap(order->commitButton));
    // The spans that cover the order's own rental do not block submission, so the renewal request
    // does go out.
    waitForRequests(kRenewalPath, 1);
    settle();
    app.advance(1);
    const auto sent = requestsTo(kRenewalPath).front();
    EXPECT_EQ(sent.formValue("xParentId"), "30103");
    EXPECT_EQ(sent.formValue("xEndTime"), "2016-05-22 18:00");
    // The success tip confirms the submission, and the screen then gives way to the order list.
    EXPECT_EQ(tips().back(), "订单提交成功，等待车主响应");
    EXPECT_TRUE(std::dynamic_pointer_cast<OrderListViewController>(topScreen()));
    for (const auto& screen : stack->viewControllers()) EXPECT_NE(screen, order);
}

TEST_F(OrderExtensionScreenTest, ReturnsThatCannotBeSentAndAServerRefusal) {
    openExtension();
    // A return before the fixed pick-up is refused on the screen: an Error row, no quote, and
    // commit disabled.
    chooseReturn("2016-05-20 17:00");
    EXPECT_EQ(order->row(1, 0), (OrderRow{OrderRowKind::Error, OrderRowId::Error, 44, "", "还车时间必须大于取车时间", true}));
    EXPECT_TRUE(requestsTo(kRenewalQuotePath).empty());
    EXPECT_FALSE(order->commitButton->isEnabled());
    // The fee section keeps its three rows after the refusal.
    EXPECT_EQ(titles(4).size(), 3u);

    // Each of these returns gets a quote and enables commit. Committing is then refused on the
    // screen with the given tip, and no renewal is sent.
    const struct {
        const char* giveBack;
        const char* tip;
    } refused[] = {
        {"2016-06-09 18:15", "用车时间不能超过20天"},
        {"2016-06-02 10:00", "您的租用时段内包含不可租时间，无法提交订单"},  // over 1 June and the next booking
        {"2016-05-26 12:00", "您的租用时段内包含不可租时间，无法提交订单"},  // into the next booking
    };
    for (const auto& c : refused) {
        chooseReturn(c.giveBack);
        ASSERT_TRUE(order->commitButton->isEnabled()) << c.giveBack;
        ASSERT_TRUE(tap(order->commitButton));
        settle();
        EXPECT_EQ(tips().back(), c.tip) << c.giveBack;
    }
    // None of the three refusals reached the renewal endpoint.
    EXPECT_TRUE(requestsTo(kRenewalPath).empty());

    // A refusal envelope from the renewal endpoint shows the server's msg both as a tip and as an
    // alert, and the screen stays open.
    server.route("POST", kRenewalPath, json{{"code", "1003"}, {"msg", "该时段车辆已被预订"}});
    chooseReturn("2016-05-22 18:00");
    ASSERT_TRUE(tap(order->commitButton));
    waitForRequests(kRenewalPath, 1);
    settle();
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->message(), "该时段车辆已被预订");
    EXPECT_EQ(tips().back(), "该时段车辆已被预订") << "the request layer's tip first";
    EXPECT_EQ(topScreen(), order);
}

// A renewal whose answer was lost went out once and is told once, by the alert; the order lists load again.
TEST_F(OrderExtensionScreenTest, ALostRenewalIsToldOnceAndTheOrderListsLoadAgain) {
    std::vector<std::string> posted;
    // The observer is keyed by this so it can be removed at the end.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, "ReloadOrderList", [&](const platform::Notification&) { posted.push_back("ReloadOrderList"); });
    openExtension();
    chooseReturn("2016-05-22 18:00");
    // From here on, the server takes renewal requests but the screen receives no answer to them.
    server.loseAnswers("POST", kRenewalPath);
    ASSERT_TRUE(tap(order->commitButton));
    waitForRequests(kRenewalPath, 1);
    settle();
    // The renewal was sent only once despite the lost answer.
    EXPECT_EQ(requestsTo(kRenewalPath).size(), 1u);
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->message(), ApiAnswer::kLostAnswerTip);
    EXPECT_TRUE(tips().empty()) << "the alert alone tells it";
    EXPECT_EQ(posted, (std::vector<std::string>{"ReloadOrderList"}));
    EXPECT_EQ(topScreen(), order);
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

TEST_F(OrderExtensionScreenTest, StoredSearchTimesAndAnUnansweredCarLeaveNoPickUp) {
    auto& defaults = platform::Services::current().defaults();
    // Search times stored under these keys belong to a new order, so extension mode must not take
    // them as its pick-up.
    defaults.set("OrderByCarDate", "2016-05-21 10:00");
    defaults.set("OrderBackCarDate", "2016-05-23 10:00");
    // Because the car request is refused, no pick-up arrives from the car's spans either.
    server.route("POST", kCarPath, json{{"code", "1003"}, {"msg", "车辆不存在"}});
    openExtension(false);
    waitForRequests(kCarPath, 1);
    settle();
    EXPECT_EQ(order->row(0, 2).content, "请选择取车时间") << "the searched times are a new order's";
    EXPECT_EQ(order->row(0, 3).content, "请选择还车时间");
    // byCarTime tests false: no pick-up was stored, so no quote of either kind can be asked.
    EXPECT_FALSE(order->orderModel.byCarTime);
    EXPECT_TRUE(requestsTo(kRenewalQuotePath).empty());
    EXPECT_TRUE(requestsTo(kDailyQuotePath).empty());
    ASSERT_FALSE(tips().empty());
    EXPECT_EQ(tips().back(), "车辆不存在");
    // Tapping the return row without a pick-up puts 请先选择取车时间 in row 1,0.
    ASSERT_TRUE(tap(order->tableView->cellForRowAtIndexPath({0, 3})));
    EXPECT_EQ(order->row(1, 0).content, "请先选择取车时间");
    EXPECT_FALSE(order->commitButton->isEnabled());
}

}  // namespace
}  // namespace mulan::test
