/*
 * Drives the monthly rent order screen against a test server whose quotes come from monthlyAnswer.
 * The flow is a pick-up time, then a month count on a picker, then a quote request. The answer
 * adds the return-time and rent-length rows, fills the prices and enables commit. Submitting posts
 * the order, and the order list then replaces the screen. The picker row last chosen is stored in
 * defaults and preselected on later visits. A delivery car first fetches a door fee and gets an
 * extra section, which moves the price rows down by one.
 */
#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "booking/LongRentOrderCommitViewController.h"
#include "booking/OrderCommitCells.h"
#include "controls/CommonPickerViewActionSheet.h"
#include "orders/OrderListViewController.h"
#include "platform/Services.h"
#include "platform/base/Defaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Switch.h"
#include "search/SearchFixture.h"

namespace mulan::test {
namespace {

using OrderCommitRules::valueRow;

constexpr const char* kMonthlyQuotePath = "/jxapi/orderapi/longRentOrderInfo.do";
constexpr const char* kMonthlyOrderPath = "/jxapi/orderapi/addLongRentOrder.do";
constexpr const char* kDoorFeePath = "/jxapi/carapi/getCarDoorMoneyLimitArea.do";

// A quote as the server answers it: months of 30 days from the pick-up, 3800 a month, 20 a day of insurance.
json monthlyAnswer(const ReceivedRequest& request) {
    // A missing month count prices as zero months.
    const int months = std::stoi(request.formValue("longRentPeriod").value_or("0"));
    const int days = 30 * months;
    const bool door = request.formValue("isCarDoor") == "1";
    // The return date depends only on the pick-up day, except that three months always returns 19
    // August. For three months the totals are rent 11400 plus insurance 20×90=1800, giving 13200,
    // with 50 more for delivery.
    const std::string back = request.formValue("byCarTime") == "2016-05-21 10:00" ? "2016-06-20 10:00" : "2016-06-21 10:00";
    return okAnswer({{"backCarTime", months == 3 ? "2016-08-19 10:00" : back},
                     {"days", std::to_string(days)},
                     {"rentMoney", std::to_string(3800 * months)},
                     {"insuranceMoney", std::to_string(20 * days)},
                     {"totalMoney", std::to_string(3800 * months + 20 * days + (door ? 50 : 0))},
                     {"deposit", "2500"},
                     {"discountDeposit", "500"},
                     {"isActivity", "0"}});
}

// The monthly order screen for 大众 朗逸 on 19 May 2016, 10:07 Beijing time; the car is not for rent on 10 July.
class LongRentOrderScreenTest : public SearchFixture {
protected:
    void SetUp() override {
        auto& global = JXSingleton::shareInstance().global;
        global.userModel.token = "token-1";
        global.selectedCity->id = "110100";
        server.route("POST", kMonthlyQuotePath, [](const ReceivedRequest& request) { return Reply::json(monthlyAnswer(request)); });
        server.route("POST", kMonthlyOrderPath, okAnswer({{"orderId", "70001"}}));
        // The door fee is fetched only for a delivery car.
        server.route("POST", kDoorFeePath, okAnswer({{"carDoorMoney", "50.00"}, {"limitArea", {{"city", "北京"}}}}));
    }
    void openMonthly(const std::string& delivery, const std::string& preset = "") {
        CarDetailModel car;
        car.id = "20001";
        car.carName = "大众 朗逸";
        car.plateNum = "京A·3K721";
        car.isCarDoor = delivery;
        car.notRentDate = mapping::List{json("2016-07-10")};
        order = std::make_shared<LongRentOrderCommitViewController>();
        order->carDetailModel = car;
        // A preset appears as the chosen pick-up time when the screen opens.
        if (!preset.empty()) order->preBackCarTime = preset;
        open(order);
        settle();
    }
    // Chooses a number of months on the sheet and waits for the quote it asks.
    void chooseMonths(long row) {
        const std::size_t before = requestsTo(kMonthlyQuotePath).size();
        order->tableView->scrollToRowAtIndexPath({0, 3}, false);
        ASSERT_TRUE(tap(order->tableView->cellForRowAtIndexPath({0, 3})));
        ASSERT_TRUE(order->monthPicker);
        order->monthPicker->pickerView->selectRow(row, 0, false);
        order->monthPicker->done(nullptr);
        waitForRequests(kMonthlyQuotePath, before + 1);
        settle();
    }
    void choosePickUp(const std::string& time) {
        const std::size_t before = requestsTo(kMonthlyQuotePath).size();
        // Without months no quote is asked, so waiting then would hang until timeout.
        order->chooseDate(OrderRowId::PickUp, time);
        if (order->rentMonth) waitForRequests(kMonthlyQuotePath, before + 1);
        settle();
    }
    std::string content(long section, long row) { return order->row(section, row).content; }

    std::shared_ptr<LongRentOrderCommitViewController> order;
};

TEST_F(LongRentOrderScreenTest, MonthsArePricedByTheServerWhichFixesTheReturn) {
    openMonthly("0");
    EXPECT_EQ(content(0, 2), "请选择取车时间");
    EXPECT_EQ(content(0, 3), "请选择月数");
    EXPECT_EQ(content(0, 4), "0天0时0分");
    EXPECT_FALSE(order->commitButton->isEnabled());
    // With no pick-up the tap puts a prompt in row (1,0) and opens no picker.
    ASSERT_TRUE(tap(order->tableView->cellForRowAtIndexPath({0, 3})));
    EXPECT_EQ(content(1, 0), "请先选择取车时间");
    EXPECT_FALSE(order->monthPicker) << "no months before a pick-up";
    // The insurance bracket is orange before any quote.
    auto insurance = std::dynamic_pointer_cast<OrderCommitCell>(order->tableView->cellForRowAtIndexPath({3, 2}));
    ASSERT_TRUE(insurance);
    // The insurance title has two styled runs, and the bracketed offer is the orange second one.
    ASSERT_EQ(insurance->titleLabel->attributedText().size(), 2u);
    EXPECT_EQ(insurance->titleLabel->attributedText()[1].text, "(享受月享保优惠)");
    EXPECT_EQ(insurance->titleLabel->attributedText()[1].color, ui::Color::rgb(240, 132, 0));

    choosePickUp("2016-05-21 10:00");
    // A pick-up alone asks for nothing.
    EXPECT_TRUE(requestsTo(kMonthlyQuotePath).empty()) << "the months are still missing";
    chooseMonths(2);
    // Defaults keep the picker row, 2, not the month count 3.
    EXPECT_EQ(platform::Services::current().defaults().integer("RentMonth"), 2);
    EXPECT_EQ(content(0, 3), "3个月");
    const auto quote = requestsTo(kMonthlyQuotePath).back();
    EXPECT_EQ(quote.formValue("carId"), "20001");
    EXPECT_EQ(quote.formValue("byCarTime"), "2016-05-21 10:00");
    EXPECT_EQ(quote.formValue("longRentPeriod"), "3");
    EXPECT_EQ(quote.formValue("isCarDoor"), "0");
    // The quote adds exactly two rows to section 0.
    ASSERT_EQ(order->cellDataArray()[0].size(), 6u);
    EXPECT_EQ(order->row(0, 4), valueRow(OrderRowId::GiveBack, "还车时间", "2016-08-19 10:00"));
    EXPECT_EQ(order->row(0, 5), valueRow(OrderRowId::RentLength, "租车时间", "90天0时0分"));
    EXPECT_EQ(content(2, 1), "11400.00元");
    EXPECT_EQ(order->row(3, 2), valueRow(OrderRowId::Insurance, "保险费用(享受月享保优惠)", "1800.00元"));
    EXPECT_EQ(content(4, 1), "13200.00元");
    // With no delivery section the deposit sits at (4,2); for a delivery car it is at (5,2).
    EXPECT_EQ(order->row(4, 2), valueRow(OrderRowId::Deposit, "租车押金       (成功减免500元)", "2500.00元")) << "no delivery: row (4,2)";
    EXPECT_TRUE(order->commitButton->isEnabled());
    ASSERT_TRUE(tap(order->tableView->cellForRowAtIndexPath({0, 3})));
    EXPECT_EQ(order->monthPicker->pickerView->selectedRowInComponent(0), 2) << "the months stored last";
    order->monthPicker->cancel(nullptr);
    settle();

    // A second quote replaces the two rows and adds none.
    chooseMonths(0);
    ASSERT_EQ(order->cellDataArray()[0].size(), 6u);
    EXPECT_EQ(order->row(0, 4), valueRow(OrderRowId::GiveBack, "还车时间", "2016-06-20 10:00"));
    EXPECT_EQ(order->row(0, 5), valueRow(OrderRowId::RentLength, "租车时间", "30天0时0分"));
    // Changing the pick-up alone re-quotes with the stored months; the 22nd returns 21 June.
    choosePickUp("2016-05-22 10:00");
    EXPECT_EQ(requestsTo(kMonthlyQuotePath).back().formValue("byCarTime"), "2016-05-22 10:00");
    EXPECT_EQ(order->row(0, 4).content, "2016-06-21 10:00");

    // Submitted with the city's position, then the order list takes the screen's place.
    ASSERT_TRUE(tap(order->commitButton));
    waitForRequests(kMonthlyOrderPath, 1);
    settle();
    app.advance(1);
    const auto sent = requestsTo(kMonthlyOrderPath).front();
    EXPECT_EQ(sent.formValue("carId"), "20001");
    EXPECT_EQ(sent.formValue("cityId"), "110100");
    EXPECT_EQ(sent.formValue("byCarTime"), "2016-05-22 10:00");
    EXPECT_EQ(sent.formValue("longRentPeriod"), "1");
    EXPECT_EQ(sent.formValue("leaveMessage"), "");
    EXPECT_EQ(sent.formValue("latitude"), "39.904030");
    EXPECT_EQ(sent.formValue("longitude"), "116.407526");
    EXPECT_EQ(sent.formValue("isCarDoor"), "0");
    EXPECT_EQ(sent.formValue("carDoorAddress"), "");
    EXPECT_TRUE(std::dynamic_pointer_cast<OrderListViewController>(topScreen()));
    // The order screen must be gone from the stack, not just covered.
    for (const auto& screen : stack->viewControllers()) EXPECT_NE(screen, order);

    // A later visit preselects the stored months too.
    openMonthly("0", "2016-05-21 10:00");
    EXPECT_EQ(content(0, 2), "2016-05-21 10:00");
    ASSERT_TRUE(tap(order->tableView->cellForRowAtIndexPath({0, 3})));
    // The last stored row was 0, from the one-month quote.
    EXPECT_EQ(order->monthPicker->pickerView->selectedRowInComponent(0), 0);
}

TEST_F(LongRentOrderScreenTest, SubmissionChecksThePickUpAndTheCarsDaysUpToTheQuotedReturn) {
    // The preset 09:00 lies before now, so the check refuses locally on submit.
    openMonthly("0", "2016-05-19 09:00");
    chooseMonths(0);
    ASSERT_TRUE(order->commitButton->isEnabled());
    ASSERT_TRUE(tap(order->commitButton));
    settle();
    EXPECT_EQ(tips().back(), "取车时间必须晚于当前时间");
    choosePickUp("2016-05-21 10:00");
    // The return of 19 August spans the car's 10 July, so the order is refused before any request.
    chooseMonths(2);  // up to 19 August, over 10 July
    ASSERT_TRUE(tap(order->commitButton));
    settle();
    EXPECT_EQ(tips().back(), "您的租用时段内包含不可租时间，无法提交订单");
    EXPECT_TRUE(requestsTo(kMonthlyOrderPath).empty());

    // A server refusal shows its message in an alert and leaves the order screen on top.
    server.route("POST", kMonthlyOrderPath, json{{"code", "1003"}, {"msg", "该时段车辆已被预订"}});
    chooseMonths(0);
    ASSERT_TRUE(tap(order->commitButton));
    waitForRequests(kMonthlyOrderPath, 1);
    settle();
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->message(), "该时段车辆已被预订");
    EXPECT_EQ(topScreen(), order);
}

// The two-month answer is held for up to five seconds until release. The four-month answer is
// marked as an activity, and five months is refused.
TEST_F(LongRentOrderScreenTest, DeliveryActivityAndAStaleQuote) {
    std::promise<void> release;
    auto released = release.get_future().share();
    server.route("POST", kMonthlyQuotePath, [released](const ReceivedRequest& request) {
        if (request.formValue("longRentPeriod") == "2") {
            released.wait_for(std::chrono::seconds(5));  // the first answer comes last
            return Reply::json(monthlyAnswer(request));
        }
        if (request.formValue("longRentPeriod") == "4") {
            json answer = monthlyAnswer(request);
            answer["data"]["isActivity"] = "1";
            return Reply::json(answer);
        }
        if (request.formValue("longRentPeriod") == "5") return Reply::json({{"code", "1003"}, {"msg", "租用月数有误"}});
        return Reply::json(monthlyAnswer(request));
    });
    openMonthly("1", "2016-05-21 10:00");
    waitForRequests(kDoorFeePath, 1);
    ASSERT_EQ(order->cellDataArray().size(), 6u);
    // Before any quote a delivery car's deposit row offers the reduction link.
    EXPECT_EQ(order->row(5, 2).title, "租车押金       (可减免押金>>)");

    ASSERT_TRUE(tap(order->tableView->cellForRowAtIndexPath({0, 3})));
    // Asks for two months without waiting for the answer, so the one-month quote sent next is
    // answered first.
    order->monthPicker->pickerView->selectRow(1, 0, false);
    order->monthPicker->done(nullptr);
    waitForRequests(kMonthlyQuotePath, 1);
    chooseMonths(0);
    EXPECT_EQ(content(0, 5), "30天0时0分");
    release.set_value();
    settle();
    // The late two-month answer must not overwrite the newer one-month result.
    EXPECT_EQ(content(0, 5), "30天0时0分") << "the older answer is dropped";
    EXPECT_EQ(order->row(5, 2), valueRow(OrderRowId::Deposit, "租车押金       (成功减免500元)", "2500.00元"));

    // Delivery re-prices the total only.
    order->tableView->scrollToRowAtIndexPath({4, 1}, false);
    auto switchCell = std::dynamic_pointer_cast<OrderCarDoorSelectCell>(order->tableView->cellForRowAtIndexPath({4, 1}));
    ASSERT_TRUE(switchCell);
    const std::size_t quotes = requestsTo(kMonthlyQuotePath).size();
    // The switch re-quotes with delivery on and the same one month: 3800 + 20×30 + 50 = 4450.
    ASSERT_TRUE(tap(switchCell->isDoorSwitch));
    waitForRequests(kMonthlyQuotePath, quotes + 1);
    settle();
    EXPECT_EQ(requestsTo(kMonthlyQuotePath).back().formValue("isCarDoor"), "1");
    EXPECT_EQ(requestsTo(kMonthlyQuotePath).back().formValue("longRentPeriod"), "1");
    EXPECT_EQ(content(5, 1), "4450.00元");
    EXPECT_EQ(content(4, 3), "50.00元");
    // Delivery changes prices only; section 0 keeps its six rows.
    EXPECT_EQ(order->cellDataArray()[0].size(), 6u);
    ASSERT_TRUE(tap(order->commitButton));
    settle();
    // With delivery on and no address, submit shows a tip and posts nothing.
    EXPECT_EQ(tips().back(), "您开启了送车上门服务,请选择指定送车地点");
    EXPECT_TRUE(requestsTo(kMonthlyOrderPath).empty());

    // An activity quote: the notice, and the insurance waived without its bracket.
    chooseMonths(3);
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->title(), "温馨提示");
    ASSERT_TRUE(pressAlertButton("确定"));
    EXPECT_EQ(order->row(3, 2), valueRow(OrderRowId::Insurance, "保险费用", "租车减免"));
    // A refused quote keeps the prices and closes submission.
    chooseMonths(4);
    EXPECT_EQ(content(1, 0), "租用月数有误");
    EXPECT_EQ(content(0, 5), "120天0时0分");
    EXPECT_FALSE(order->commitButton->isEnabled());
}

}  // namespace
}  // namespace mulan::test
