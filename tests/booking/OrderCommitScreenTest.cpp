/*
 * Drives the order-commit screen against a loopback server whose routes answer the quote,
 * delivery-fee and order requests, then checks the rows, buttons, alerts, notifications and the
 * form fields sent. SetUp stores a token and a city id in the global singleton and routes the fee
 * and order answers, while each test sets its own quote route before calling openOrder. openOrder
 * opens the screen for a car that offers delivery and waits for the fee request that this
 * triggers. chooseReturn then waits for exactly one more quote. The tests read rows by (section,
 * row): section 0 holds the times and duration, 1 the error or message line, 2 the rent, 3 the
 * insurance, 4 the delivery rows, and 5 the total and deposit.
 */
#include "booking/OrderCommitViewController.h"

#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "Services/Network/ApiAnswer.h"
#include "app/AppFrameHooks.h"
#include "booking/OrderCommitCells.h"
#include "booking/OrderLeaveMessageViewController.h"
#include "controls/PlaceholderTextView.h"
#include "orders/OrderListViewController.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"
#include "search/SearchFixture.h"
#include "search/SetLocationMapViewController.h"

namespace mulan::test {
namespace {

using OrderCommitRules::valueRow;

// The routes and the request counters match on these exact path strings, so each constant must be
// the path the screen posts to.
constexpr const char* kQuotePath = "/jxapi/orderapi/orderInfo.do";
constexpr const char* kOrderPath = "/jxapi/orderapi/addOrder.do";
constexpr const char* kFeePath = "/jxapi/carapi/getCarDoorMoneyLimitArea.do";

// Only the rent and the total vary. Insurance 60, deposit 2500 and a 500 reduction are fixed, so
// the tests can expect 60.00元 insurance and a deposit title that names 500.
json quoteData(const std::string& rent, const std::string& total) {
    return {{"rentMoney", rent},     {"insuranceMoney", "60"}, {"totalMoney", total}, {"deposit", "2500"},
            {"discountDeposit", "500"}, {"isActivity", "0"}, {"carDiscountDesc", "9折"}};
}

// The daily order screen for 大众 朗逸 (delivery offered) on 19 May 2016, 10:07 Beijing time.
class OrderCommitScreenTest : public SearchFixture {
protected:
    // The screen reads the token and city id from the global singleton, and the city id comes back
    // as cityId in the submitted order. The quote route is left to each test because the quote
    // answer is what the tests vary.
    void SetUp() override {
        auto& global = JXSingleton::shareInstance().global;
        global.userModel.token = "token-1";
        global.selectedCity->id = "110100";
        // This answer supplies the 50.00元 fee row and the limit area that is later handed to the
        // location picker.
        server.route("POST", kFeePath, okAnswer({{"carDoorMoney", "50.00"}, {"limitArea", {{"city", "北京"}}}}));
        server.route("POST", kOrderPath, okAnswer({{"orderId", "70001"}}));
    }
    // isCarDoor "1" offers delivery, so opening the screen asks for the delivery fee. Waiting for
    // that request and settling keeps its answer from landing in the middle of a test.
    // preBackCarTime becomes the pick-up row's content.
    void openOrder() {
        CarDetailModel car;
        car.id = "20001";
        car.carName = "大众 朗逸";
        car.plateNum = "京A·3K721";
        car.isCarDoor = "1";
        car.latitude = "39.996794";
        car.longitude = "116.480881";
        order = std::make_shared<OrderCommitViewController>();
        order->carDetailModel = car;
        order->preBackCarTime = "2016-05-20 10:00";
        open(order);
        waitForRequests(kFeePath, 1);
        settle();
    }
    // The count is taken before the choice, so the wait targets one more quote whatever was sent
    // earlier, including quotes from the delivery switch. A choice that sends no quote would wait
    // in vain, which is why the tests for such choices call chooseDate directly.
    void chooseReturn(const std::string& time) {
        const std::size_t before = requestsTo(kQuotePath).size();
        order->chooseDate(OrderRowId::GiveBack, time);
        waitForRequests(kQuotePath, before + 1);
        settle();
    }
    // Reads only the content column of a row. Use order->row for the title or for the whole row.
    std::string content(long section, long row) { return order->row(section, row).content; }

    std::shared_ptr<OrderCommitViewController> order;
};

TEST_F(OrderCommitScreenTest, QuoteDeliveryAndASubmissionThatLeavesForTheOrderList) {
    // The total depends on the isCarDoor form field: 376 without delivery and 426 with it. The
    // total row therefore shows which mode the latest quote was asked in.
    server.route("POST", kQuotePath, [](const ReceivedRequest& request) {
        json data = quoteData("316", request.formValue("isCarDoor") == "1" ? "426" : "376");
        data["carDiscountInfo"] = "本车限时九折";
        return Reply::json(okAnswer(data));
    });
    openOrder();
    EXPECT_EQ(content(0, 2), "2016-05-20 10:00");
    // No quote has been made yet, so the commit button starts disabled.
    EXPECT_FALSE(order->commitButton->isEnabled());
    EXPECT_TRUE(requestsTo(kQuotePath).empty()) << "no quote before a return is chosen";

    chooseReturn("2016-05-22 10:00");
    const auto quote = requestsTo(kQuotePath).back();
    EXPECT_EQ(quote.formValue("carId"), "20001");
    EXPECT_EQ(quote.formValue("byCarTime"), "2016-05-20 10:00");
    EXPECT_EQ(quote.formValue("backCarTime"), "2016-05-22 10:00");
    EXPECT_EQ(quote.formValue("orderType"), "0");
    EXPECT_EQ(quote.formValue("isCarDoor"), "0");
    // A return two days after pick-up gives 2天0时0分. Prices from the answer are shown with two
    // decimals and 元, so "316" becomes 316.00元.
    EXPECT_EQ(content(0, 4), "2天0时0分");
    EXPECT_EQ(content(2, 1), "316.00元");
    EXPECT_EQ(content(3, 2), "60.00元");
    EXPECT_EQ(content(5, 1), "376.00元");
    // The title carries the discountDeposit reduction, 500, while the content shows the full
    // deposit of 2500.
    EXPECT_EQ(order->row(5, 2).title, "租车押金       (成功减免500元)");
    EXPECT_EQ(content(5, 2), "2500.00元");
    EXPECT_TRUE(order->commitButton->isEnabled());
    // The rent cell's discount button shows carDiscountDesc from the answer, and it is visible
    // only when a discount is present.
    auto rentCell = std::dynamic_pointer_cast<OrderCommitCell>(order->tableView->cellForRowAtIndexPath({2, 1}));
    ASSERT_TRUE(rentCell);
    EXPECT_FALSE(rentCell->discountButton->isHidden());
    EXPECT_EQ(rentCell->discountButton->currentTitle(), "9折");

    // The discount notice comes once a visit after "不再提醒".
    ASSERT_TRUE(topAlert());
    // The alert text comes from carDiscountInfo, not carDiscountDesc.
    EXPECT_EQ(topAlert()->message(), "本车限时九折");
    ASSERT_TRUE(pressAlertButton("不再提醒"));
    // Choosing the same return again still sends a quote. After 不再提醒 the notice does not come back
    // during this visit.
    chooseReturn("2016-05-22 10:00");
    EXPECT_FALSE(topAlert());

    // Delivery: the address and fee rows, a total with delivery; without an address nothing is sent.
    auto switchCell = std::dynamic_pointer_cast<OrderCarDoorSelectCell>(order->tableView->cellForRowAtIndexPath({4, 1}));
    ASSERT_TRUE(switchCell);
    ASSERT_TRUE(tap(switchCell->isDoorSwitch));
    // The switch tap sends a third quote with isCarDoor 1, so the wait counts all three quotes.
    waitForRequests(kQuotePath, 3);
    settle();
    // Turning delivery on adds an address row and a fee row, taking section 4 from two rows to
    // four.
    ASSERT_EQ(order->cellDataArray()[4].size(), 4u);
    EXPECT_EQ(content(4, 2), "请选择送车地点");
    EXPECT_EQ(content(4, 3), "50.00元");
    EXPECT_EQ(requestsTo(kQuotePath).back().formValue("isCarDoor"), "1");
    EXPECT_EQ(content(5, 1), "426.00元");
    // With delivery on but no address, commit stops at a tip and no order request goes out.
    ASSERT_TRUE(tap(order->commitButton));
    settle();
    EXPECT_EQ(tips().back(), "您开启了送车上门服务,请选择指定送车地点");
    EXPECT_TRUE(requestsTo(kOrderPath).empty());

    // An address chosen, then the switch off and on: the row shows the held address again.
    order->setCarDoorAddress();
    // setCarDoorAddress pushes the location picker, and advancing the clock lets the push finish
    // before topScreen is read.
    app.advance(1);
    auto picker = std::dynamic_pointer_cast<SetLocationMapViewController>(topScreen());
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->typeFlag, 2);
    // The picker receives the limit area from the delivery-fee answer.
    ASSERT_TRUE(picker->limitAreaModel);
    SearchPlace place;
    place.name = "望京SOHO(望京街10号)";
    // The completion hands the place and its coordinates back to the order screen. The screen
    // shows the name in the address row and later sends the longitude as carDoorLongitude.
    picker->locationCompletion(place, "116.48", "39.99");
    stack->popViewControllerAnimated(false);
    EXPECT_EQ(content(4, 2), "望京SOHO(望京街10号)");
    // Switching off drops the two delivery rows. Switching on again shows the address held from
    // before, not the 请选择送车地点 prompt.
    order->carDoorSwitched(false);
    EXPECT_EQ(order->cellDataArray()[4].size(), 2u);
    order->carDoorSwitched(true);
    EXPECT_EQ(content(4, 2), "望京SOHO(望京街10号)");
    settle();

    std::vector<std::string> posted;
    // A fresh shared object serves as the observer token. Each name's handler appends that name,
    // so posted records which notifications the submission posts and in what order.
    auto observer = std::make_shared<int>(0);
    for (const char* name : {"CarDetail", "ReloadOrderList"}) {
        platform::NotificationCenter::defaultCenter().addObserver(
            observer, name, [&posted, name](const platform::Notification&) { posted.push_back(name); });
    }
    ASSERT_TRUE(tap(order->commitButton));
    waitForRequests(kOrderPath, 1);
    settle();
    // Advancing the clock lets the navigation to the order list finish before the stack is
    // inspected.
    app.advance(1);
    const auto sent = requestsTo(kOrderPath).front();
    EXPECT_EQ(sent.formValue("cityId"), "110100");
    EXPECT_EQ(sent.formValue("byCarTime"), "2016-05-20 10:00");
    EXPECT_EQ(sent.formValue("backCarTime"), "2016-05-22 10:00");
    EXPECT_EQ(sent.formValue("leaveMessage"), "");
    // No device position is known, so the latitude sent is the selected city's, not the car's.
    EXPECT_EQ(sent.formValue("latitude"), "39.904030") << "no position: the city's";
    EXPECT_EQ(sent.formValue("isCarDoor"), "1");
    EXPECT_EQ(sent.formValue("carDoorAddress"), "望京SOHO(望京街10号)");
    EXPECT_EQ(sent.formValue("carDoorLongitude"), "116.48");
    // Each notification is posted once, with CarDetail before ReloadOrderList.
    EXPECT_EQ(posted, (std::vector<std::string>{"CarDetail", "ReloadOrderList"}));
    EXPECT_TRUE(std::dynamic_pointer_cast<OrderListViewController>(topScreen()));
    for (const auto& screen : stack->viewControllers()) EXPECT_NE(screen, order) << "the order screen left the stack";
    // After submission the stack holds two screens, and the order screen is not among them.
    EXPECT_EQ(stack->viewControllers().size(), 2u);
}

TEST_F(OrderCommitScreenTest, StaleFailedAndBackwardQuotes) {
    // A shared future can be waited on from inside the server's route handler. The handler holds
    // the first answer until the test releases it, and the five-second cap keeps a missed release
    // from hanging the run.
    std::promise<void> release;
    auto released = release.get_future().share();
    server.route("POST", kQuotePath, [released](const ReceivedRequest& request) {
        if (request.formValue("backCarTime") == "2016-05-22 10:00") {
            released.wait_for(std::chrono::seconds(5));  // the first answer comes last
            return Reply::json(okAnswer(quoteData("316", "376")));
        }
        // The second return time is answered at once, so its answer arrives before the held first
        // one.
        if (request.formValue("backCarTime") == "2016-05-23 10:00") return Reply::json(okAnswer(quoteData("474", "564")));
        // The third return time gets an envelope with an error code, and its msg is what the error
        // row must show.
        if (request.formValue("backCarTime") == "2016-05-24 10:00") {
            return Reply::json({{"code", "1003"}, {"msg", "该时段车辆已被预订"}});
        }
        // Any other time gets a bare 500 with no envelope.
        return Reply::text("", 500);
    });
    openOrder();
    // This goes straight through chooseDate and only waits for the request to be sent, because its
    // answer is held back.
    order->chooseDate(OrderRowId::GiveBack, "2016-05-22 10:00");
    waitForRequests(kQuotePath, 1);
    chooseReturn("2016-05-23 10:00");
    EXPECT_EQ(content(2, 1), "474.00元");
    // Releasing the first answer after the newer quote has been shown checks that the older answer
    // is ignored when it finally lands.
    release.set_value();
    settle();
    EXPECT_EQ(content(2, 1), "474.00元") << "the older answer is dropped";
    EXPECT_EQ(content(0, 4), "3天0时0分");
    EXPECT_TRUE(order->commitButton->isEnabled());

    chooseReturn("2016-05-24 10:00");
    // The error answer turns row 1,0 into an Error row whose content is the server's msg. The
    // commit button is disabled although the old prices stay.
    EXPECT_EQ(order->row(1, 0), (OrderRow{OrderRowKind::Error, OrderRowId::Error, 44, "", "该时段车辆已被预订", true}));
    EXPECT_EQ(content(2, 1), "474.00元") << "the last prices stay";
    EXPECT_FALSE(order->commitButton->isEnabled());
    chooseReturn("2016-05-25 10:00");
    EXPECT_EQ(content(1, 0), "服务器异常，请稍后重试");  // a 500 without an envelope, in the request layer's words

    // A return before the pick-up: no quote, the prices zeroed.
    const std::size_t quotes = requestsTo(kQuotePath).size();
    // A return before the pick-up is rejected on the screen itself: no quote is sent, row 1,0
    // shows the error, and every price row is reset to 0.
    order->chooseDate(OrderRowId::GiveBack, "2016-05-20 09:45");
    settle();
    EXPECT_EQ(requestsTo(kQuotePath).size(), quotes);
    EXPECT_EQ(content(1, 0), "还车时间必须大于取车时间");
    EXPECT_EQ(content(0, 4), "0天0时0分");
    EXPECT_EQ(content(2, 1), "0");
    EXPECT_EQ(content(3, 2), "0");
    // The deposit row goes back to its unquoted title and 0元, not the 2500/500 title from the last
    // quote.
    EXPECT_EQ(order->row(5, 2), valueRow(OrderRowId::Deposit, "租车押金       (可减免押金>>)", "0元"));
    EXPECT_EQ(content(5, 1), "0");
    EXPECT_FALSE(order->commitButton->isEnabled());

    // A quote still under way when the return goes before the pick-up: its late answer is dropped.
    std::promise<void> late;
    auto lateAnswer = late.get_future().share();
    // The new route holds every answer until late is set, so the valid choice below is still
    // waiting for its answer when the invalid one is made.
    server.route("POST", kQuotePath, [lateAnswer](const ReceivedRequest&) {
        lateAnswer.wait_for(std::chrono::seconds(5));
        return Reply::json(okAnswer(quoteData("632", "752")));
    });
    // One quote is sent for the valid return. The invalid choice then comes before that quote's
    // answer, which must not repaint the zeroed prices.
    order->chooseDate(OrderRowId::GiveBack, "2016-05-26 10:00");
    order->chooseDate(OrderRowId::GiveBack, "2016-05-20 09:45");
    late.set_value();
    settle();
    ASSERT_EQ(requestsTo(kQuotePath).size(), quotes + 1);
    EXPECT_EQ(content(2, 1), "0");
    EXPECT_EQ(content(5, 1), "0");
    EXPECT_FALSE(order->commitButton->isEnabled());
}

TEST_F(OrderCommitScreenTest, TheMessageTipIsDrawnWholeAtEveryWidthOverAnEditorWithoutAPlaceholder) {
    const std::string tip = "告诉车主您的用车原因和目的地，有利于提高车主的接单率哦！";
    // Each width lays out the editor anew. The label must span the screen width less 10 on each
    // side at a fixed height of 45.
    for (const ui::Size screen : {ui::Size{375, 667}, ui::Size{320, 568}}) {
        SCOPED_TRACE(screen.width);
        ui::Application::shared().setScreenSize(screen);
        auto editor = std::make_shared<OrderLeaveMessageViewController>();
        open(editor);
        std::shared_ptr<ui::Label> label;
        for (const auto& view : viewsWithText(tip)) {
            if (auto found = std::dynamic_pointer_cast<ui::Label>(view)) label = found;
        }
        ASSERT_TRUE(label);
        EXPECT_EQ(label->frame(), (ui::Rect{10, 64, screen.width - 20, 45}));
        const auto layout = label->textLayout();
        std::string drawn;
        // Joining the laid-out lines gives back the whole tip only if no line was cut or
        // truncated. The height check keeps the lines within the 45-point frame.
        for (const auto& line : layout.lines) drawn += line.text;
        EXPECT_EQ(drawn, tip);
        EXPECT_LE(layout.size.height, 45);
        // The tip serves as the only prompt, so the editor field is a plain text view, not a
        // PlaceholderTextView.
        EXPECT_FALSE(std::dynamic_pointer_cast<PlaceholderTextView>(editor->idiographTextView));
    }
    // Restores the default size so later tests lay out at 375 wide.
    ui::Application::shared().setScreenSize({375, 667});
}

TEST_F(OrderCommitScreenTest, TheMessageRowsPromptIsDrawnWholeAtEveryWidth) {
    for (const ui::Size screen : {ui::Size{375, 667}, ui::Size{320, 568}}) {
        SCOPED_TRACE(screen.width);
        ui::Application::shared().setScreenSize(screen);
        // Each pass opens a fresh order screen, so its table lays out at the current width.
        openOrder();
        auto row = std::dynamic_pointer_cast<OrderCommitCell>(order->tableView->cellForRowAtIndexPath({1, 1}));
        ASSERT_TRUE(row);
        // Layout is forced first so the detail label has its final width before its lines are
        // read.
        row->layoutIfNeeded();
        EXPECT_EQ(row->detailLabel->text(), "写下租车原因可提高车主接单率！");
        std::string drawn;
        for (const auto& line : row->detailLabel->textLayout().lines) drawn += line.text;
        EXPECT_EQ(drawn, row->detailLabel->text());
    }
    ui::Application::shared().setScreenSize({375, 667});
}

TEST_F(OrderCommitScreenTest, TheMessageToTheOwnerIsCutAtFortyUnitsAndSentWithTheOrder) {
    server.route("POST", kQuotePath, okAnswer(quoteData("316", "376")));
    openOrder();
    chooseReturn("2016-05-22 10:00");
    // Tapping the message row pushes the editor. The lambda uses EXPECT, not ASSERT, because
    // gtest's ASSERT macros can only be used in functions that return void.
    auto openEditor = [&] {
        EXPECT_TRUE(tap(order->tableView->cellForRowAtIndexPath({1, 1})));
        app.advance(1);
        auto editor = std::dynamic_pointer_cast<OrderLeaveMessageViewController>(topScreen());
        EXPECT_TRUE(editor);
        return editor;
    };
    auto editor = openEditor();
    ASSERT_TRUE(editor);
    auto field = editor->idiographTextView;
    // 39 letters and an emoji of two units: the cut keeps 39 units rather than half the emoji.
    ASSERT_TRUE(pasteText(field, std::string(39, 'a') + "😀bbbb"));
    settle();
    EXPECT_EQ(field->text(), std::string(39, 'a'));
    // The counter counts UTF-16 units, so the cut text reads 39/40.
    EXPECT_EQ(editor->textCountLabel->text(), "39/40");
    ASSERT_TRUE(clearText(field));
    // The trailing newline ends editing. The editor pops itself, and the row shows the text
    // without the newline.
    ASSERT_TRUE(typeText(field, "周末去郊游，请多关照\n"));
    settle();
    app.advance(1);
    EXPECT_EQ(topScreen(), order);
    EXPECT_EQ(content(1, 1), "周末去郊游，请多关照");

    // Back keeps the message; an empty one replaces it and the row shows nothing.
    editor = openEditor();
    ASSERT_TRUE(editor);
    // Text typed and then left with Back is discarded, so the row keeps the message confirmed
    // before.
    ASSERT_TRUE(typeText(editor->idiographTextView, "改主意了"));
    stack->popViewControllerAnimated(false);
    EXPECT_EQ(content(1, 1), "周末去郊游，请多关照");
    ASSERT_TRUE(tap(order->commitButton));
    waitForRequests(kOrderPath, 1);
    // The confirmed message goes out as leaveMessage with the order.
    EXPECT_EQ(requestsTo(kOrderPath).front().formValue("leaveMessage"), "周末去郊游，请多关照");
}

// An order whose answer was lost went out once; the alert tells it (no tip besides), the screen stays, and the order
// lists load again so that 租车订单 shows the order if it was made.
TEST_F(OrderCommitScreenTest, ALostSubmissionIsToldOnceAndTheOrderListsLoadAgain) {
    // The frame hooks route the request layer's tips into tips(), so the later check that no tip
    // appeared is meaningful.
    installAppFrameHooks();
    std::vector<std::string> posted;
    platform::NotificationCenter::defaultCenter().addObserver(
        this, "ReloadOrderList", [&](const platform::Notification&) { posted.push_back("ReloadOrderList"); });
    json quote = quoteData("316", "376");
    // Without carDiscountDesc the quote carries no discount, so no discount notice competes with
    // the lost-answer alert.
    quote.erase("carDiscountDesc");
    server.route("POST", kQuotePath, okAnswer(quote));
    openOrder();
    chooseReturn("2016-05-22 10:00");
    // From here on, the server takes order requests but the screen receives no answer to them.
    server.loseAnswers("POST", kOrderPath);
    ASSERT_TRUE(tap(order->commitButton));
    waitForRequests(kOrderPath, 1);
    settle();
    // The order went out exactly once, with no retry after the lost answer.
    EXPECT_EQ(requestsTo(kOrderPath).size(), 1u);
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->message(), ApiAnswer::kLostAnswerTip);
    EXPECT_TRUE(tips().empty());
    EXPECT_EQ(posted, (std::vector<std::string>{"ReloadOrderList"}));
    ASSERT_TRUE(pressAlertButton("确定"));
    EXPECT_EQ(topScreen(), order);
    // The observer was registered with this, so it is removed here before the fixture is
    // destroyed.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

}  // namespace
}  // namespace mulan::test
