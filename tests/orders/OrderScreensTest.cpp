/*
 * Drives the order list and the renter's order detail screens against a stubbed server. It covers
 * list paging and per-tab answers, row layouts, the payment countdown and each row button. On the
 * detail side it covers the bottom bar, the failed-load view, cancellation, the return and the web
 * row's links. orderRow builds one answer row whose defaults extra overrides key by key, and rows
 * numbers rows consecutively in state 3. OrderListScreenTest opens the list, waits for its first
 * list request and settles before any check. OrderDetailScreenTest extends it and routes one
 * detail answer before opening the detail for order 30101.
 */
#include <string>
#include "Services/Network/ApiAnswer.h"
#include "app/AppFrameHooks.h"
#include <vector>

#include "booking/OrderCommitViewController.h"
#include "controls/CommonNoDataView.h"
#include "controls/Style.h"
#include "device/PeccancyListViewController.h"
#include "orders/NewCommentViewController.h"
#include "orders/OrderListCell.h"
#include "orders/OrderListViewController.h"
#include "orders/OwnerOrderDetailViewController.h"
#include "orders/RentOrderDetailViewController.h"
#include "payment/PayDepositViewController.h"
#include "payment/PayViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/ImageLoading.h"
#include "platform/ui/ScreenPicture.h"
#include "screen/AbsNavigationBar.h"
#include "search/SearchFixture.h"
#include "support/PictureCheck.h"
#include "support/PictureMarks.h"
#include "Services/Notifications.h"

namespace mulan::test {
namespace {

constexpr const char* kListPath = "/jxapi/orderapi/listOrder.do";
constexpr const char* kDetailPath = "/jxapi/orderapi/orderDetailApp.do";
constexpr const char* kTakePath = "/jxapi/orderapi/confirmByCar.do";
constexpr const char* kBackPath = "/jxapi/orderapi/confirmBackCar.do";
constexpr const char* kHandlePath = "/jxapi/orderapi/userHandleOrder.do";

// An order row; the clock stands at 2016-05-19 10:07:30 Beijing time.
json orderRow(const std::string& id, const std::string& state, json extra = json::object()) {
    // Defaults: order type 1, pick-up and return times, zero expiration, no renter comment and a
    // 2500.00 deposit. The car has two images, whose first and last the list and detail show
    // respectively.
    json row{{"id", id},
             {"orderState", state},
             {"orderType", "1"},
             {"byCarTime", "2016-05-25 10:00:00"},
             {"backCarTime", "2016-05-27 18:00:00"},
             {"expirationTime", "0"},
             {"rentCommentType", "0"},
             {"depositeMoney", "2500.00"},
             {"car",
              {{"id", "20001"},
               {"carName", "大众 朗逸"},
               {"plateNum", "京A·3K721"},
               {"userName", "李建国"},
               {"userPhone", "138-0000-0002"},
               {"tCarImages", {{{"imagePic", "/upload/car/first.png"}}, {{"imagePic", "/upload/car/last.png"}}}}}}};
    // update replaces top-level keys only, so an extra "car" would replace the whole car object
    // rather than merge into it.
    row.update(extra);
    return row;
}

// Ids run from first to first+count-1, so rows(10, 11) gives ids 11 to 20, all in state 3.
json rows(int count, int first) {
    json list = json::array();
    for (int i = 0; i < count; ++i) list.push_back(orderRow(std::to_string(first + i), "3"));
    return list;
}

// Each test sets the token, routes the list answer and opens the list. The helpers then act on one
// row at a time, scrolling it into view first.
class OrderListScreenTest : public SearchFixture {
protected:
    void SetUp() override { JXSingleton::shareInstance().global.userModel.token = "token-1"; }
    void openList() {
        list = std::make_shared<OrderListViewController>();
        open(list);
        waitForRequests(kListPath, 1);
        settle();
    }
    // The route answers every later list request with the same rows until it is routed again.
    void answerRows(json list) { server.route("POST", kListPath, okAnswer({{"listOrder", std::move(list)}})); }
    std::shared_ptr<OrderListCell> cell(long row) {
        return std::dynamic_pointer_cast<OrderListCell>(list->orderTable->cellForRowAtIndexPath({0, row}));
    }
    // Calls the controller's height method directly, so rows without a visible cell can be
    // measured too.
    double height(long row) { return list->tableViewHeightForRowAtIndexPath(*list->orderTable, {0, row}); }
    // Scrolls the row into view and runs the loop until idle, so rows below the screen get a cell
    // before the lookup.
    void press(long row, const std::string& title) {
        list->orderTable->scrollToRowAtIndexPath({0, row}, false);
        app.runLoop().runUntilIdle();
        auto shown = cell(row);
        ASSERT_TRUE(shown);
        // Takes cellButton when its title matches, otherwise cellButton1, and asserts the chosen
        // one carries the title. A row showing neither title fails here.
        auto button = shown->cellButton->currentTitle() == title ? shown->cellButton : shown->cellButton1;
        ASSERT_EQ(button->currentTitle(), title);
        ASSERT_TRUE(tap(button));
        // One second lets the tap's results, such as an alert or a pushed screen, appear before
        // the caller checks.
        app.advance(1);
    }
    template <class Screen>
    std::shared_ptr<Screen> top() {
        // Null when the top screen is not of the requested type.
        return std::dynamic_pointer_cast<Screen>(topScreen());
    }

    std::shared_ptr<OrderListViewController> list;
};

TEST_F(OrderListScreenTest, PagesByTenFromTheFirstPageAndSaysWhenThereIsNoMore) {
    // Pages 1 and 2 hold ten rows each and any later page is empty. That matches the pageSize of
    // 10 the first request sends.
    server.route("POST", kListPath, [](const ReceivedRequest& request) {
        const std::string page = request.formValue("page").value_or("");
        if (page == "1") return Reply::json(okAnswer({{"listOrder", rows(10, 1)}}));
        if (page == "2") return Reply::json(okAnswer({{"listOrder", rows(10, 11)}}));
        return Reply::json(okAnswer({{"listOrder", json::array()}}));
    });
    openList();
    const auto first = requestsTo(kListPath).front();
    EXPECT_EQ(first.formValue("orderState"), "0");
    EXPECT_EQ(first.formValue("plateNum"), "");
    EXPECT_EQ(first.formValue("pageSize"), "10");
    EXPECT_EQ(first.formValue("loginType"), "0");
    ASSERT_EQ(list->orderListArray.size(), 10u);
    // Each footer refresh asks for the next page: page 2 is the second request and page 3 the
    // third.
    for (const char* page : {"2", "3"}) {
        list->footerRereshing();
        waitForRequests(kListPath, page[0] == '2' ? 2 : 3);
        settle();
        EXPECT_EQ(requestsTo(kListPath).back().formValue("page"), page);
    }
    EXPECT_EQ(list->orderListArray.size(), 20u);  // the empty third page adds nothing
    // After an empty page, a further footer refresh sends no request and only shows the last-page
    // tip.
    list->footerRereshing();
    settle();
    EXPECT_EQ(requestsTo(kListPath).size(), 3u);
    EXPECT_EQ(tips().back(), "已经是最后一页了");
    EXPECT_EQ(list->refreshFooter->stateLabel()->text(), "已经全部加载完毕") << "the footer says it too";

    // A pull-down starts again from page 1; seven rows are all there is, and the footer says so at once.
    answerRows(rows(7, 1));
    list->headerRereshing();
    waitForRequests(kListPath, 4);
    settle();
    EXPECT_EQ(requestsTo(kListPath).back().formValue("page"), "1");
    EXPECT_EQ(list->refreshFooter->stateLabel()->text(), "已经全部加载完毕");
    EXPECT_EQ(list->orderListArray.size(), 7u);
    // Seven rows is fewer than a page, so the footer is already done and sends no fifth request.
    list->footerRereshing();
    settle();
    EXPECT_EQ(requestsTo(kListPath).size(), 4u);
}

TEST_F(OrderListScreenTest, AnAnswerForAnotherTabIsDroppedAndReloadsAskOnce) {
    server.route("POST", kListPath, [](const ReceivedRequest& request) {
        const std::string tab = request.formValue("orderState").value_or("");
        if (tab == "1") return Reply::json(okAnswer({{"listOrder", json::array({orderRow("9", "6")})}}));
        if (tab == "2") return Reply::json(okAnswer({{"listOrder", json::array()}}));
        return Reply::json(okAnswer({{"listOrder", rows(3, 1)}}));
    });
    // Opened without openList because the tab switch has to happen before the first answer is
    // handled.
    list = std::make_shared<OrderListViewController>();
    open(list);
    list->refreshClickMethod(1);  // before tab 0's answer
    waitForRequests(kListPath, 2);
    settle();
    // Tab 0's three rows are dropped because the list now shows tab 1, so only order 9 remains.
    ASSERT_EQ(list->orderListArray.size(), 1u);
    EXPECT_EQ(list->orderListArray[0].id, "9");

    // Tab 2 answers empty, which shows the no-data view with its message and its button.
    list->refreshClickMethod(2);
    settle();
    EXPECT_TRUE(list->orderListArray.empty());
    EXPECT_FALSE(viewsWithText("您还没有已取消的订单").empty());
    EXPECT_FALSE(viewsWithText("去找车").empty());
    const std::size_t before = requestsTo(kListPath).size();
    // The reload notification sends exactly one request, for the tab now shown and starting again
    // at page 1.
    notify::post(notify::ReloadOrderList);
    settle();
    ASSERT_EQ(requestsTo(kListPath).size(), before + 1);
    EXPECT_EQ(requestsTo(kListPath).back().formValue("orderState"), "2");
    EXPECT_EQ(requestsTo(kListPath).back().formValue("page"), "1");
}

TEST_F(OrderListScreenTest, RowsShowTheirStateButtonsAndHeights) {
    // Row 0 is awaiting payment with 601 seconds left. Row 1 is the same state without a deadline.
    // Row 2 is state 0, and later rows cover states 8, 4, 10 and -2.
    answerRows(json::array({orderRow("1", "1", {{"expirationTime", "601"}}), orderRow("2", "1"),
                            orderRow("3", "0"), orderRow("4", "8"), orderRow("5", "4"),
                            orderRow("6", "10"), orderRow("7", "-2")}));
    openList();
    // The countdown adds 18 points: 212 against 194, matching the background's move from y 10 to y
    // 28. The 184-point background plus its 10-point top gives 194.
    EXPECT_EQ(height(0), 212);
    EXPECT_EQ(height(1), 194);
    // 130 is the height of a row whose state offers no buttons.
    EXPECT_EQ(height(2), 130);
    EXPECT_EQ(height(5), 130) << "an unknown state offers nothing";
    EXPECT_FALSE(cell(0)->timeView->isHidden());
    EXPECT_EQ(cell(0)->timeTitleLabel->text(), "待支付：");
    EXPECT_EQ(cell(0)->bgImageView->frame().y(), 28);
    EXPECT_TRUE(cell(1)->timeView->isHidden());
    EXPECT_EQ(cell(1)->bgImageView->frame().y(), 10);
    EXPECT_EQ(cell(1)->bgImageView->frame().height(), 184);
    // Rows below the screen: their state text, descriptors and the actions of their buttons.
    auto buttons = [&](std::size_t row) {
        std::string titles;
        const auto entry = list->rowEntry(list->orderListArray[row]);
        for (const auto& descriptor : list->orderListArray[row].bottomButtonArray.value_or(mapping::List{})) {
            titles += descriptor.value("title", "") + ";";
        }
        return std::pair{titles, entry ? entry->buttons : std::vector<orderstate::Action>{}};
    };
    using enum orderstate::Action;
    EXPECT_EQ(buttons(3), std::pair(std::string("再次租用;重新选车;"), std::vector{AgainRentCar, AgainChooseCar}));
    EXPECT_EQ(buttons(4), std::pair(std::string("确认还车;续租;"), std::vector{ConfirmBackCar, ReletCar}));
    EXPECT_EQ(list->getOrderStateMethod(list->orderListArray[6]), " 续·待车主响应");
    // A descriptor given to a row of unknown state stays untouched, and its state text is empty.
    list->orderListArray[5].bottomButtonArray = mapping::List{{{"title", "x"}}};
    EXPECT_EQ(list->getOrderStateMethod(list->orderListArray[5]), "");
    EXPECT_EQ(list->orderListArray[5].bottomButtonArray->size(), 1u) << "an unknown state leaves the row as it was";
    // The list shows the pick-up time cut to the minute.
    EXPECT_EQ(cell(1)->byCarTimeLabel->text(), "2016-05-25 10:00");
    EXPECT_EQ(cell(0)->imageHeader->imageURL().find("/upload/car/first.png") != std::string::npos, true);
    // formatTime writes minutes:seconds with two digits each and does not cap the minutes: 125
    // gives 02:05 and 6000 gives 100:00.
    for (auto [seconds, text] : {std::pair{125LL, "02:05"}, {601LL, "10:01"}, {6000LL, "100:00"}}) {
        EXPECT_EQ(OrderListCell::formatTime(seconds), text);
    }
}

TEST_F(OrderListScreenTest, TheCountdownReloadsOncePerDeadlineAtItsLastSecondAndStops) {
    // The route counts earlier requests, so each reload gets the next answer in turn.
    server.route("POST", kListPath, [this](const ReceivedRequest&) {
        // The first answer counts 3 seconds, the next one 1 again; then a renewal waits for its payment.
        const auto asked = requestsTo(kListPath).size();
        const json row = asked <= 1   ? orderRow("1", "1", {{"expirationTime", "3"}})
                         : asked == 2 ? orderRow("1", "1", {{"expirationTime", "1"}})
                                      : orderRow("1", "-1", {{"expirationTime", asked == 3 ? "3" : "0"}});
        return Reply::json(okAnswer({{"listOrder", json::array({row, orderRow("2", "3")})}}));
    });
    openList();
    app.advance(0.01);  // the timer starts on the next turn and fires at once
    // The 3-second deadline shows 00:02 after the first, immediate fire.
    EXPECT_EQ(cell(0)->timeLabel->text(), "00:02");
    app.advance(1);
    EXPECT_EQ(cell(0)->timeLabel->text(), "00:01");
    app.advance(1);  // the last second: one reload
    waitForRequests(kListPath, 2);
    settle();
    // A short step lets the timer restart for the reloaded rows.
    app.advance(0.01);
    // The server answers 1 again: that deadline asked once already, so it drops to 0 and the timer stops.
    app.advance(10);
    settle();
    EXPECT_EQ(requestsTo(kListPath).size(), 2u);
    // Ten seconds later only two requests exist and the timer is no longer valid.
    EXPECT_FALSE(list->gcdTimer.isValid());
    // With no countdown the row loses its time view and drops from 212 to 194.
    EXPECT_EQ(height(0), 194);

    // Renewed later, the order counts to a new deadline, whose last second reloads again.
    app.advance(600);
    notify::post(notify::ReloadOrderList);
    waitForRequests(kListPath, 3);
    settle();
    app.advance(0.01);
    // The renewed 3-second deadline reaches its last second after two more seconds and reloads
    // once more, the fourth request.
    app.advance(2);
    waitForRequests(kListPath, 4);
    settle();
    EXPECT_EQ(requestsTo(kListPath).size(), 4u);
}

// A pick-up or return confirmation whose answer was lost went out once and is told once; the list loads again and
// shows the order's state now (the return opens no comment).
TEST_F(OrderListScreenTest, ALostConfirmationIsToldOnceAndTheListLoadsAgain) {
    installAppFrameHooks();
    const struct {
        const char* button;
        const char* path;
        const char* stateAfter;
    } cases[] = {{"确认取车", kTakePath, "4"}, {"确认还车", kBackPath, "5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        server.clearRequests();
        app.advance(3);  // an earlier tip goes
        answerRows(json::array({orderRow("31", c.path == kTakePath ? "3" : "4")}));
        openList();
        answerRows(json::array({orderRow("31", c.stateAfter)}));
        // The confirmation request is recorded but its answer never arrives.
        server.loseAnswers("POST", c.path);
        press(0, c.button);
        ASSERT_TRUE(pressAlertButton("确定"));
        waitForRequests(kListPath, 2);
        settle();
        EXPECT_EQ(requestsTo(c.path).size(), 1u);
        // The tips hold exactly one entry, the lost-answer tip, so the failure is told once.
        EXPECT_EQ(tips(), (std::vector<std::string>{ApiAnswer::kLostAnswerTip}));
        ASSERT_EQ(list->orderListArray.size(), 1u);
        EXPECT_EQ(list->orderListArray[0].orderState, c.stateAfter);
        // After the lost return the list stays on top, which shows no comment screen was opened.
        EXPECT_EQ(topScreen(), list);
    }
}

TEST_F(OrderListScreenTest, EachButtonSendsItsRequestOrOpensItsScreen) {
    // The states are 3 (pick-up), 4 (return or renew), 1 (rent payment) and 2 twice (deposit, 30
    // hours and 24 hours before pick-up), then 9 (violations) and -1 (renewal payment).
    answerRows(json::array({orderRow("31", "3"), orderRow("32", "4"), orderRow("33", "1"),
                            orderRow("34", "2", {{"byCarTime", "2016-05-20 16:07:30"}}),
                            orderRow("35", "2", {{"byCarTime", "2016-05-20 10:07:30"}}), orderRow("36", "9"),
                            orderRow("37", "-1")}));
    server.route("POST", kTakePath, okAnswer());
    server.route("POST", kBackPath, okAnswer());
    openList();

    press(0, "确认取车");
    ASSERT_TRUE(pressAlertButton("确定"));
    waitForRequests(kTakePath, 1);
    // A confirmed pick-up reloads the list, the second list request.
    waitForRequests(kListPath, 2);  // the list reloads
    settle();
    EXPECT_EQ(requestsTo(kTakePath).front().formValue("orderId"), "31");

    press(1, "确认还车");
    ASSERT_TRUE(pressAlertButton("确定"));
    waitForRequests(kBackPath, 1);
    settle();
    app.advance(1);
    EXPECT_EQ(requestsTo(kBackPath).front().formValue("loginType"), "0");
    // A confirmed return opens the comment screen for order 32 with type 0.
    auto comment = top<NewCommentViewController>();
    ASSERT_TRUE(comment);
    EXPECT_EQ(comment->orderId, "32");
    EXPECT_EQ(comment->type, 0);
    stack->popToViewController(*list, false);

    press(1, "续租");
    auto extension = top<OrderCommitViewController>();
    ASSERT_TRUE(extension);
    // The renewal starts at the order's return time, cut to the minute, and passes the car's id.
    EXPECT_EQ(extension->preBackCarTime, "2016-05-27 18:00");
    EXPECT_EQ(extension->txCarId, "20001");
    EXPECT_EQ(extension->orderCommitEnterType, 1);
    stack->popToViewController(*list, false);

    press(2, "支付租金");
    auto pay = top<PayViewController>();
    ASSERT_TRUE(pay);
    EXPECT_EQ(pay->orderId, "33");
    EXPECT_EQ(pay->payType, 0);
    EXPECT_EQ(pay->titleStr, "支付租金");
    stack->popToViewController(*list, false);

    press(3, "支付押金");  // 30 hours before pick-up
    EXPECT_EQ(tips().back(), "请在取车前24小时内支付押金");
    EXPECT_EQ(topScreen(), list);
    press(4, "支付押金");  // exactly a day before
    auto deposit = top<PayDepositViewController>();
    ASSERT_TRUE(deposit);
    EXPECT_EQ(deposit->depositMoneyStr, "2500.00");
    stack->popToViewController(*list, false);

    press(5, "查询违章记录");
    auto violations = top<PeccancyListViewController>();
    ASSERT_TRUE(violations);
    EXPECT_EQ(violations->titleName, "违章信息");
    EXPECT_TRUE(violations->carOrderFlag);
    stack->popToViewController(*list, false);

    // A renewal's payment uses payType 2 and carries the order's payment info.
    press(6, "支付续租租金");
    pay = top<PayViewController>();
    ASSERT_TRUE(pay);
    EXPECT_EQ(pay->payType, 2);
    EXPECT_TRUE(pay->orderPayInfoModel.has_value());
}

class OrderDetailScreenTest : public OrderListScreenTest {
protected:
    // Each call re-routes the detail answer, so later calls in a test can open a new detail with a
    // new order.
    void openDetail(json order) {
        server.route("POST", kDetailPath, okAnswer(std::move(order)));
        detail = std::make_shared<RentOrderDetailViewController>();
        detail->orderId = "30101";
        open(detail);
        waitForRequests(kDetailPath, 1);
        settle();
    }
    // The header sits in section 0 and the web row in section 1.
    std::shared_ptr<RentOrderHeaderCell> header() {
        return std::dynamic_pointer_cast<RentOrderHeaderCell>(detail->tableView->cellForRowAtIndexPath({0, 0}));
    }
    std::shared_ptr<OrderDetailH5Cell> page() {
        return std::dynamic_pointer_cast<OrderDetailH5Cell>(detail->tableView->cellForRowAtIndexPath({1, 0}));
    }
    std::vector<std::string> barTitles() {
        std::vector<std::string> titles;
        for (const auto& button : detail->barButtons) titles.push_back(button->currentTitle());
        return titles;
    }

    std::shared_ptr<RentOrderDetailViewController> detail;
};

TEST_F(OrderDetailScreenTest, HeaderBarAndWebRowFollowTheOrder) {
    json order = orderRow("30101", "2", {{"backCarTime", "2016-05-19 12:07:31"}});
    openDetail(order);
    // Before the car is in use the plate shows masked, keeping only its first two characters and
    // its last.
    EXPECT_EQ(header()->carNamePlateLabel->text(), "大众 朗逸 · 京A*****1");
    EXPECT_EQ(header()->byCarTimeLabel->text(), "取车时间:2016-05-25 10:00");
    // The detail shows the car's last image, where the list shows its first.
    EXPECT_NE(header()->carImageView->imageURL().find("/upload/car/last.png"), std::string::npos);
    EXPECT_EQ(barTitles(), std::vector<std::string>{"支付押金"});
    const double withBar = detail->tableViewHeightForRowAtIndexPath(*detail->tableView, {1, 0});
    // The web row fills the 667-point screen minus 64, the header, a 13-point gap and the 44-point
    // bar.
    EXPECT_EQ(withBar, 667 - 64 - detail->headCellHeigh - 13 - 44);
    EXPECT_EQ(detail->mCustomBar()->rightButton->currentTitle(), "取消订单");
    const std::string address = page()->H5Url.value_or("");
    // The web row's address carries the token, the order id and type 0 on the web host.
    EXPECT_EQ(address, "https://m.example/wap/app/order/index.html?token=token-1&orderId=30101&type=0");

    // In use with the return two hours away: return and renewal share the bar; the plate shows whole.
    order["orderState"] = "4";
    server.route("POST", kDetailPath, okAnswer(order));
    detail->getOrderDetail();
    settle();
    EXPECT_EQ(barTitles(), (std::vector<std::string>{"确认还车", "续租"}));
    // The two bar buttons split the 375-point width, so the second starts one point past the
    // middle.
    EXPECT_EQ(detail->barButtons[1]->frame().x(), 375.0 / 2 + 1);
    EXPECT_EQ(header()->carNamePlateLabel->text(), "大众 朗逸 · 京A·3K721");
    // While the car is in use the navigation bar offers no cancel button.
    EXPECT_TRUE(detail->mCustomBar()->rightButton->currentTitle().empty());
    // Its renewal starts at the current return, cut to the minute.
    ASSERT_TRUE(tap(detail->barButtons[1]));
    app.advance(1);
    auto extension = top<OrderCommitViewController>();
    ASSERT_TRUE(extension);
    EXPECT_EQ(extension->preBackCarTime, "2016-05-19 12:07");
    EXPECT_EQ(extension->orderId, "30101");
    EXPECT_EQ(extension->orderCommitEnterType, 1);
    stack->popToViewController(*detail, false);

    // Returned and commented: no bar, a taller web row.
    order["orderState"] = "5";
    order["rentCommentType"] = "1";
    server.route("POST", kDetailPath, okAnswer(order));
    detail->getOrderDetail();
    settle();
    EXPECT_TRUE(detail->bottomView->isHidden());
    // With the bar hidden, the web row gains the bar's 44 points.
    EXPECT_EQ(detail->tableViewHeightForRowAtIndexPath(*detail->tableView, {1, 0}), withBar + 44);
}

// A detail whose order never loaded has no rows to show: its failure stands alone under the bar, its words and
// 重新加载 clear of the bar and of any other text, as drawn on both phones and for both sides; a good answer then
// brings the rows.
TEST_F(OrderDetailScreenTest, AFailedLoadStandsAloneUnderTheBar) {
    ui::installImageLoaders();
    const std::string told = "服务器异常，请稍后重试";
    std::size_t asked = 0;
    // Both screen sizes and both sides are checked, and each pass opens a new screen.
    for (const ui::Size size : {ui::Size{320, 568}, ui::Size{375, 667}}) {
        for (const bool owner : {false, true}) {
            SCOPED_TRACE(std::to_string(size.width) + (owner ? ", owner" : ", renter"));
            ui::Application::shared().setScreenSize(size);
            // A 503 HTML reply is not a valid answer, so the detail has no order to show.
            server.route("POST", kDetailPath, Reply::text("<html>busy</html>", 503, "text/html"));
            std::shared_ptr<OrderDetailScreen> screen;
            if (owner) {
                screen = std::make_shared<OwnerOrderDetailViewController>();
            } else {
                screen = std::make_shared<RentOrderDetailViewController>();
            }
            screen->orderId = "30101";
            open(screen);
            // Each open and each retry adds one detail request across all passes, which asked
            // tracks.
            waitForRequests(kDetailPath, ++asked);
            settle();
            EXPECT_TRUE(screen->tableView->visibleCells().empty()) << screenOutline();
            std::shared_ptr<CommonNoDataView> failed;
            for (const auto& child : screen->tableView->subviews()) {
                // The failure view is found among the table's subviews by its retry button.
                if (auto view = std::dynamic_pointer_cast<CommonNoDataView>(child); view && view->retryButton) failed = view;
            }
            ASSERT_TRUE(failed) << screenOutline();
            // Converted to window coordinates, the view must lie below the bar and within the
            // screen's height.
            const ui::Rect shown = failed->convertRectTo(failed->bounds(), nullptr);
            EXPECT_GE(shown.minY(), style::kBarHeight);
            EXPECT_LE(shown.maxY(), size.height);
            const ui::Rect retry = failed->retryButton->convertRectTo(failed->retryButton->bounds(), nullptr);
            EXPECT_LE(retry.maxY(), size.height);

            ui::Application::shared().layoutIfNeeded();
            const std::string svg = ui::svgPictureOfScreen();
            EXPECT_TRUE(picture::separators(svg).empty()) << "no lines of empty rows run through it";
            std::string error;
            const auto flags = pictures::check(svg, error);
            ASSERT_EQ(error, "");
            for (const auto& flag : flags) {
                // Only flags for the failure text, the retry title and the screen title are
                // checked.
                if (flag.text != told && flag.text != "重新加载" && flag.text != "订单详情") continue;
                EXPECT_NE(flag.kind, pictures::FlagKind::OverText) << flag.text << ": " << flag.details;
                EXPECT_NE(flag.kind, pictures::FlagKind::OverPicture) << flag.text << ": " << flag.details;
                EXPECT_NE(flag.kind, pictures::FlagKind::UnderPicture) << flag.text << ": " << flag.details;
                EXPECT_NE(flag.kind, pictures::FlagKind::Cut) << flag.text << ": " << flag.details;
            }

            server.route("POST", kDetailPath, okAnswer(orderRow("30101", "2")));
            ASSERT_TRUE(tap(failed->retryButton));
            waitForRequests(kDetailPath, ++asked);
            settle();
            EXPECT_FALSE(screen->tableView->visibleCells().empty());
            // A successful retry removes the failure view from the table.
            EXPECT_FALSE(failed->superview());
        }
    }
    // Restores the default screen size so later tests see 375×667.
    ui::Application::shared().setScreenSize({375, 667});
}

TEST_F(OrderDetailScreenTest, CancellingAnOrderOrItsRenewal) {
    server.route("POST", kHandlePath, okAnswer());
    // An unstarted order (state 3) warns of a 50% penalty and cancels with orderType 0. A pending
    // renewal (-1) asks a short question and sends orderType 1.
    for (auto [state, target, message] : {std::tuple{"3", "0", "取消订单将收取车辆当前日租金的50%作为违约金，且保险费用无法退还。确定取消订单吗？"},
                                          std::tuple{"-1", "1", "确定取消续租吗？"}}) {
        SCOPED_TRACE(state);
        openDetail(orderRow("30101", state, {{"byCarTime", "2016-05-19 20:07:30"}}));
        // Requests accumulate across cases, so each case waits for one more than it found.
        const std::size_t sent = requestsTo(kHandlePath).size();
        ASSERT_TRUE(tap(detail->mCustomBar()->rightButton));
        ASSERT_TRUE(topAlert());
        EXPECT_EQ(topAlert()->message(), message);
        ASSERT_TRUE(pressAlertButton("确定取消"));
        waitForRequests(kHandlePath, sent + 1);
        settle();
        const auto request = requestsTo(kHandlePath).back();
        EXPECT_EQ(request.formValue("orderState"), "1");
        EXPECT_EQ(request.formValue("loginType"), "0");
        EXPECT_EQ(request.formValue("orderType"), target);
        EXPECT_EQ(tips().back(), "取消订单成功");
        EXPECT_GE(requestsTo(kDetailPath).size(), 2u) << "the order reloads";
    }
}

TEST_F(OrderDetailScreenTest, ReturnConfirmedOpensTheCommentAndTheShareBadgeIsRebuilt) {
    server.route("POST", kBackPath, okAnswer());
    json order = orderRow("30101", "4", {{"shareInfo", {{"wapUrl", "https://m.example/s"}, {"shareButtonTitle", "分享得红包"}}}});
    openDetail(order);
    // The share info yields a badge with two subviews, and a reload rebuilds it rather than adding
    // more.
    EXPECT_EQ(detail->redEnvelopeView->subviews().size(), 2u);
    detail->getOrderDetail();
    settle();
    EXPECT_EQ(detail->redEnvelopeView->subviews().size(), 2u) << "rebuilt, not stacked";

    // The first bar button in state 4 is the return confirmation.
    ASSERT_TRUE(tap(detail->barButtons.front()));
    ASSERT_TRUE(pressAlertButton("确定"));
    waitForRequests(kBackPath, 1);
    settle();
    app.advance(1);
    auto comment = top<NewCommentViewController>();
    ASSERT_TRUE(comment);
    EXPECT_EQ(comment->orderId, "30101");
    // Opening, the manual reload and the return each load the detail: at least three requests.
    EXPECT_GE(requestsTo(kDetailPath).size(), 3u);
}

TEST_F(OrderDetailScreenTest, PageLinksActOnThisOrderOnly) {
    openDetail(orderRow("30101", "6"));
    auto row = page();
    ASSERT_TRUE(row);
    // Loading the page under the web host's order address makes its links come from an accepted
    // page.
    row->webView->loadHTMLString("<p>订单</p>", "https://m.example/wap/app/order/index.html");
    settle();
    row->webView->followLink("ios://searchHitchWithOrderId?orderId=77");
    app.advance(1);
    auto violations = top<PeccancyListViewController>();
    ASSERT_TRUE(violations);
    // The comment screen opens for this order's id, 30101, not the 77 in the link.
    EXPECT_EQ(violations->orderId, "30101") << "the link's id is not this screen's to follow";
    stack->popToViewController(*detail, false);

    // The owner-only carCheck link and a link off the web host do nothing: the detail stays on top
    // and the page keeps its address.
    row->webView->followLink("ios://carCheckViewWithCarId?carId=5");
    row->webView->followLink("https://elsewhere.example/x.html");
    app.advance(1);
    EXPECT_EQ(topScreen(), detail);
    EXPECT_EQ(row->webView->documentURL(), "https://m.example/wap/app/order/index.html");
}

}  // namespace
}  // namespace mulan::test
