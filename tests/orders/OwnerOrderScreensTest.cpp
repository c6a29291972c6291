#include <array>
#include <functional>
#include <string>
#include <vector>

#include "Services/Notifications.h"
#include "orders/NewCommentViewController.h"
#include "orders/OrderOwnerDetailRefuseView.h"
#include "orders/OrderOwnerListCell.h"
#include "orders/OrderOwnerListViewController.h"
#include "orders/OwnerOrderDetailViewController.h"
#include "orders/RenterInfoPageWebViewController.h"
#include "platform/Services.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenPicture.h"
#include "screen/AbsNavigationBar.h"
#include "app/AppFrameHooks.h"
#include "search/SearchFixture.h"
#include "support/PictureMarks.h"

namespace mulan::test {
namespace {

constexpr const char* kOwnerListPath = "/jxapi/orderapi/listOrder.do";
constexpr const char* kPlatePath = "/jxapi/orderapi/getCheckedPlateNum.do";
constexpr const char* kOwnerDetailPath = "/jxapi/orderapi/orderDetailApp.do";
constexpr const char* kOwnerHandlePath = "/jxapi/orderapi/userHandleOrder.do";
constexpr const char* kOwnerBackPath = "/jxapi/orderapi/confirmBackCar.do";

// An owner's order; the clock stands at 2016-05-19 10:07:30 Beijing time.
json ownerRow(const std::string& id, const std::string& state, json extra = json::object()) {
    json row{{"id", id},
             {"orderState", state},
             {"byCarTime", "2016-05-25 10:00:00"},
             {"backCarTime", "2016-05-27 18:00:00"},
             {"expirationTime", "0"},
             {"rent", "300"},
             {"carCommentType", "0"},
             {"car", {{"id", "20001"}, {"carName", "大众 朗逸"}, {"plateNum", "京A·3K721"},
                      {"tCarImages", {{{"imagePic", "/upload/car/first.png"}}, {{"imagePic", "/upload/car/last.png"}}}}}},
             {"rentInfo", {{"id", "u 7"}, {"userName", "王晓明"}, {"phone", "13800000001"}, {"rentalCount", "6"}}}};
    row.update(extra);
    return row;
}

json ownerRows(int count, int first) {
    json list = json::array();
    for (int i = 0; i < count; ++i) list.push_back(ownerRow(std::to_string(first + i), "3"));
    return list;
}

class OwnerOrderScreensTest : public SearchFixture {
protected:
    void SetUp() override {
        JXSingleton::shareInstance().global.userModel.token = "token-1";
        server.route("POST", kPlatePath, okAnswer({{"plateNumList", {"京A·3K721", "京B·8M063", "沪C·5R8T2"}}}));
        server.route("POST", kOwnerHandlePath, okAnswer());
        server.route("POST", kOwnerBackPath, okAnswer());
        platform::Services::current().notifications().addObserver(
            this, "ReloadOrderOwnerList", [this](const platform::Notification&) { ++listReloads; });
    }
    void TearDown() override { platform::Services::current().notifications().removeObserver(this); }

    void answerRows(json rows) { server.route("POST", kOwnerListPath, okAnswer({{"listOrder", std::move(rows)}})); }
    void openList() {
        list = std::make_shared<OrderOwnerListViewController>();
        open(list);
        waitForRequests(kOwnerListPath, 1);
        settle();
    }
    std::shared_ptr<OrderOwnerListCell> cell(long row) {
        list->orderTable->scrollToRowAtIndexPath({0, row}, false);
        app.runLoop().runUntilIdle();
        return std::dynamic_pointer_cast<OrderOwnerListCell>(list->orderTable->cellForRowAtIndexPath({0, row}));
    }
    double height(long row) { return list->tableViewHeightForRowAtIndexPath(*list->orderTable, {0, row}); }
    void press(long row, const std::string& title) {
        auto shown = cell(row);
        ASSERT_TRUE(shown);
        auto button = shown->cellButton->currentTitle() == title ? shown->cellButton : shown->cellButton1;
        ASSERT_EQ(button->currentTitle(), title);
        ASSERT_TRUE(tap(button));
    }
    std::size_t events(const std::string& id) {
        std::size_t count = 0;
        for (const auto& e : platform::SimulatedAnalyticsService::installed().events) count += e.id == id;
        return count;
    }
    ReceivedRequest lastHandle() { return requestsTo(kOwnerHandlePath).back(); }

    std::shared_ptr<OrderOwnerListViewController> list;
    int listReloads = 0;
};

TEST_F(OwnerOrderScreensTest, WithoutATokenNothingIsAskedAndWithoutPlatesTheTitleSaysSo) {
    JXSingleton::shareInstance().global.userModel.token.reset();
    list = std::make_shared<OrderOwnerListViewController>();
    open(list);
    settle();
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_EQ(list->filterTitle->text(), "全    部");
    EXPECT_FALSE(list->filterTitle->isUserInteractionEnabled());
    EXPECT_TRUE(list->filterArrow->isHidden());
    EXPECT_FALSE(viewsWithText("您还没有进行中的订单").empty());

    JXSingleton::shareInstance().global.userModel.token = "token-1";
    server.route("POST", kPlatePath, okAnswer({{"plateNumList", json::array()}}));
    answerRows(json::array());
    openList();
    EXPECT_EQ(list->filterTitle->text(), "出租订单");
    tap(list->filterTitle);
    EXPECT_TRUE(list->filterOverlay->isHidden());
}

// When the plates or the list fail, the title stays "出租订单" and each failure's words are told once: on the page
// when the list has none to show, else as one tip; never the page's words again as a tip.
TEST_F(OwnerOrderScreensTest, AFailedLoadKeepsTheTitleAndTellsItsWordsOnce) {
    struct Case {
        const char* name;
        std::function<void()> set;
        const char* onPage;                // the page's failure, if any
        std::vector<std::string> tipped;  // the tips
    };
    const std::vector<Case> cases{
        {"no answer to either", [&] { app.services().config().set("apiHost", TestServer::closedHost()); },
         "网络连接失败，请检查网络后重试", {}},
        {"both 503 without an envelope",
         [&] {
             server.route("POST", kPlatePath, Reply::text("<html>busy</html>", 503, "text/html"));
             server.route("POST", kOwnerListPath, Reply::text("<html>busy</html>", 503, "text/html"));
         },
         "服务器异常，请稍后重试", {}},
        {"both refused in the same words",
         [&] {
             server.route("POST", kPlatePath, refusedAnswer("500", "服务繁忙"));
             server.route("POST", kOwnerListPath, refusedAnswer("500", "服务繁忙"));
         },
         "服务繁忙", {}},
        {"each refused in its own words",
         [&] {
             server.route("POST", kPlatePath, refusedAnswer("500", "车牌读取失败"));
             server.route("POST", kOwnerListPath, refusedAnswer("500", "服务繁忙"));
         },
         "服务繁忙", {"车牌读取失败"}},
        {"only the plates fail",
         [&] {
             server.route("POST", kPlatePath, Reply::text("<html>busy</html>", 503, "text/html"));
             answerRows(ownerRows(2, 1));
         },
         nullptr, {"服务器异常，请稍后重试"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app.services().config().set("apiHost", server.host());
        c.set();
        list = std::make_shared<OrderOwnerListViewController>();
        open(list);
        settle();
        EXPECT_EQ(list->filterTitle->text(), "出租订单");
        EXPECT_FALSE(list->filterTitle->isUserInteractionEnabled());
        EXPECT_TRUE(list->filterArrow->isHidden());
        EXPECT_EQ(tips(), c.tipped) << screenOutline();
        if (c.onPage) {
            EXPECT_EQ(viewsWithText(c.onPage).size(), 1u) << screenOutline();
            EXPECT_FALSE(viewsWithText("重新加载").empty());
        } else {
            EXPECT_EQ(list->orderListArray.size(), 2u);
        }
        app.advance(3);  // the tips go
    }
    app.services().config().set("apiHost", server.host());
}

TEST_F(OwnerOrderScreensTest, ThePlateFilterNarrowsTheListAndAllSendsAnEmptyPlate) {
    answerRows(ownerRows(2, 1));
    openList();
    EXPECT_EQ(list->filterTitle->text(), "全    部");
    EXPECT_EQ(requestsTo(kOwnerListPath).front().formValue("loginType"), "1");
    EXPECT_EQ(requestsTo(kOwnerListPath).front().formValue("plateNum"), "");
    ASSERT_TRUE(tap(list->filterTitle));
    EXPECT_FALSE(list->filterOverlay->isHidden());
    EXPECT_EQ(list->plateTable->frame().height(), 176);  // four entries of 44
    // The plates stand on their own ground: the orders under them do not read through.
    double shown = 1;
    for (const ui::View* view = list->plateTable.get(); view; view = view->superview()) shown *= view->alpha();
    EXPECT_EQ(shown, 1.0);
    EXPECT_EQ(list->plateTable->backgroundColor().alpha, 1.0);
    ASSERT_TRUE(tapText("沪C·5R8T2"));
    waitForRequests(kOwnerListPath, 2);
    settle();
    EXPECT_EQ(requestsTo(kOwnerListPath).back().formValue("plateNum"), "沪C·5R8T2");
    EXPECT_EQ(list->filterTitle->text(), "沪C·5R8T2");
    EXPECT_TRUE(list->filterOverlay->isHidden());
    EXPECT_EQ(list->colorArray, (std::vector<bool>{false, false, false, true}));

    ASSERT_TRUE(tap(list->filterTitle));
    ASSERT_TRUE(tapText("全    部"));
    waitForRequests(kOwnerListPath, 3);
    EXPECT_EQ(requestsTo(kOwnerListPath).back().formValue("plateNum"), "");

    for (auto [entries, height] : {std::pair{3u, 132.0}, {5u, 220.0}, {9u, 220.0}}) {
        EXPECT_EQ(orderlist::plateTableHeight(entries), height) << entries;
    }
}

TEST_F(OwnerOrderScreensTest, PagingAsksForTheSamePageAgainAfterAnEmptyOne) {
    server.route("POST", kOwnerListPath, [](const ReceivedRequest& request) {
        const bool first = request.formValue("page") == "1";
        return Reply::json(okAnswer({{"listOrder", first ? ownerRows(10, 1) : json::array()}}));
    });
    openList();
    for (std::size_t asked = 2; asked <= 3; ++asked) {
        list->footerRereshing();
        waitForRequests(kOwnerListPath, asked);
        settle();
        EXPECT_EQ(requestsTo(kOwnerListPath).back().formValue("page"), "2");
    }
    answerRows(ownerRows(7, 1));
    list->headerRereshing();
    waitForRequests(kOwnerListPath, 4);
    settle();
    list->footerRereshing();
    EXPECT_EQ(tips().back(), "已经是最后一页了");
}

TEST_F(OwnerOrderScreensTest, RowsShowIncomeSpanMessageAndTheirHeights) {
    answerRows(json::array({ownerRow("1", "0", {{"expirationTime", "300"}, {"leaveMessage", "周末去郊游"}}),
                            ownerRow("2", "0", {{"expirationTime", "300"}}), ownerRow("3", "3"),
                            ownerRow("4", "4", {{"carDoorMoney", "50"}, {"byCarTime", "明天上午"}}),
                            ownerRow("5", "-2", {{"expirationTime", "60"}, {"leaveMessage", ""}}),
                            ownerRow("6", "5", {{"carDoorMoney", "0"}, {"carDiscountDesc", "周租9折"}})}));
    openList();
    EXPECT_EQ(height(0), 233 + 64);
    EXPECT_EQ(height(1), 163 + 64);
    EXPECT_EQ(height(2), 145);
    EXPECT_EQ(height(3), 145);
    EXPECT_EQ(height(4), 163 + 64);
    EXPECT_EQ(height(5), 145 + 64);
    EXPECT_EQ(cell(0)->leaveMessageLabel->text(), "\"周末去郊游\"");
    EXPECT_EQ(cell(0)->rentNameLabel->text(), "王晓明(租车6次)");
    EXPECT_EQ(cell(0)->timeTitleLabel->text(), "待响应：");
    EXPECT_EQ(cell(0)->carName->text(), "大众 朗逸·京A·3K721");
    EXPECT_EQ(cell(2)->rentNameLabel->text(), "王晓明");
    EXPECT_EQ(cell(2)->orderLabel2->text(), "05-25 10:00 至 05-27 18:00");
    EXPECT_EQ(cell(3)->orderLabel1->text(), "300元        送车收入:50元");
    EXPECT_EQ(cell(3)->orderLabel2->text(), "明天上午 至 05-27 18:00");
    EXPECT_EQ(cell(5)->orderLabel1->text(), "300元");
    EXPECT_FALSE(cell(5)->discountButton->isHidden());
    EXPECT_TRUE(cell(2)->discountButton->isHidden());
    EXPECT_FALSE(cell(2)->checkRentInfoTitle->isHidden());  // the first tab shows the renter's page
}

// The renter's name with the count of his rentals keeps clear of "租客资料" on both phones, as drawn.
TEST_F(OwnerOrderScreensTest, TheRentersNameKeepsClearOfHisPageLink) {
    for (const ui::Size size : {ui::Size{320, 568}, ui::Size{375, 667}}) {
        SCOPED_TRACE(size.width);
        ui::Application::shared().setScreenSize(size);
        answerRows(json::array({ownerRow("1", "0", {{"expirationTime", "300"},
                                                    {"rentInfo", {{"id", "u 8"}, {"userName", "陈思雨"}, {"rentalCount", "1"}}}})}));
        openList();
        const auto texts = test::picture::texts(ui::svgPictureOfScreen());
        const auto* link = test::picture::textHolding(texts, "租客资料");
        const auto* name = test::picture::textHolding(texts, "(租车");
        ASSERT_TRUE(link && name);
        EXPECT_EQ(name->text, cell(0)->rentNameLabel->text()) << "whole, not cut";
        EXPECT_LE(name->box.right + 4, link->box.left);
    }
}

TEST_F(OwnerOrderScreensTest, TheAnswerCountdownReloadsAtItsLastSecondAndStops) {
    answerRows(json::array({ownerRow("1", "0", {{"expirationTime", "3"}})}));
    openList();
    app.advance(0.01);
    EXPECT_EQ(cell(0)->timeLabel->text(), "00:02");
    app.advance(1);
    EXPECT_EQ(cell(0)->timeLabel->text(), "00:01");
    answerRows(json::array({ownerRow("1", "7")}));
    app.advance(1);
    EXPECT_EQ(listReloads, 1);
    EXPECT_EQ(cell(0)->timeLabel->text(), "00:01");  // still shown until the answer replaces the row
    waitForRequests(kOwnerListPath, 2);
    settle();
    EXPECT_FALSE(list->gcdTimer.isValid());
    EXPECT_EQ(height(0), 145);
}

TEST_F(OwnerOrderScreensTest, ActionsReachTheServerAsTheOwnersAndRefusalNeedsAReason) {
    answerRows(json::array({ownerRow("41", "0", {{"expirationTime", "600"}}), ownerRow("42", "-2"),
                            ownerRow("43", "5"), ownerRow("44", "5")}));
    openList();

    press(0, "接受");
    waitForRequests(kOwnerHandlePath, 1);
    settle();
    auto sent = lastHandle();
    EXPECT_EQ(sent.formValue("orderId"), "41");
    EXPECT_EQ(sent.formValue("orderState"), "0");
    EXPECT_EQ(sent.formValue("loginType"), "1");
    EXPECT_EQ(sent.formValue("orderType"), "0");
    EXPECT_EQ(tips().back(), "接受订单成功");
    EXPECT_EQ(listReloads, 1);

    press(0, "拒绝");
    ASSERT_TRUE(list->refuseView);
    ASSERT_TRUE(tap(list->refuseView->refuseClick));
    EXPECT_EQ(tips().back(), "请选择拒绝理由");
    EXPECT_TRUE(list->refuseView->superview());
    ASSERT_TRUE(tapText("车辆使用中"));
    ASSERT_TRUE(typeText(list->refuseView->otherReason, "下周可以"));
    ASSERT_TRUE(tap(list->refuseView->refuseClick));
    EXPECT_FALSE(list->refuseView);  // gone at once
    waitForRequests(kOwnerHandlePath, 2);
    settle();
    sent = lastHandle();
    EXPECT_EQ(sent.formValue("orderState"), "2");
    EXPECT_EQ(sent.formValue("choiceComment"), "车辆使用中");
    EXPECT_EQ(sent.formValue("orderComment"), "车辆使用中，下周可以");
    EXPECT_EQ(events("Refuse"), 1u);

    press(1, "接受");
    waitForRequests(kOwnerHandlePath, 3);
    settle();
    EXPECT_EQ(lastHandle().formValue("orderType"), "1");
    EXPECT_EQ(tips().back(), "接受续租订单成功");
    press(1, "拒绝");
    ASSERT_TRUE(pressAlertButton("确定"));
    waitForRequests(kOwnerHandlePath, 4);
    settle();
    EXPECT_EQ(lastHandle().formValue("orderState"), "2");
    EXPECT_EQ(lastHandle().formValue("orderType"), "1");

    // The return: confirmed only in state 5; then the comment screen opens.
    list->orderListArray[3].orderState = "4";
    auto guard = std::make_shared<ui::Button>(ui::Rect{});
    guard->setTag(3);
    list->confirmBackCarClicked(*guard);
    ASSERT_TRUE(pressAlertButton("确定"));
    EXPECT_EQ(tips().back(), "租客还未确认还车，请等待");
    EXPECT_TRUE(requestsTo(kOwnerBackPath).empty());
    press(2, "确认还车");
    ASSERT_TRUE(pressAlertButton("确定"));
    waitForRequests(kOwnerBackPath, 1);
    settle();
    app.advance(1);
    EXPECT_EQ(requestsTo(kOwnerBackPath).front().formValue("loginType"), "1");
    auto comment = std::dynamic_pointer_cast<NewCommentViewController>(topScreen());
    ASSERT_TRUE(comment);
    EXPECT_EQ(comment->orderId, "43");
    EXPECT_EQ(comment->type, 1);
    EXPECT_EQ(events("RentOrderList_Evaluation"), 1u);
}

// An action whose answer is lost may have been taken: it reached the server once, its loss is the one tip, no
// success is told and no comment screen opens, and the list loads again to show the order's state.
TEST_F(OwnerOrderScreensTest, AnActionWhoseAnswerIsLostIsToldOnceAndTheListLoadsAgain) {
    installAppFrameHooks();  // the request layer's tips, shown as the app shows them
    answerRows(json::array({ownerRow("41", "0", {{"expirationTime", "600"}}), ownerRow("43", "5")}));
    openList();
    struct Case {
        const char* what;
        const char* path;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"accept", kOwnerHandlePath, [&] { press(0, "接受"); }},
        {"confirm the return", kOwnerBackPath,
         [&] {
             press(1, "确认还车");
             ASSERT_TRUE(pressAlertButton("确定"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        app.advance(3);  // the tips before it have gone
        const int reloads = listReloads;
        const std::size_t sent = requestsTo(c.path).size();
        server.loseAnswers("POST", c.path);
        c.act();
        waitForRequests(c.path, sent + 1);
        settle();
        EXPECT_EQ(tips(), std::vector<std::string>{ApiAnswer::kLostAnswerTip});
        app.advance(1);  // a comment screen would be on its way
        EXPECT_EQ(requestsTo(c.path).size(), sent + 1);
        EXPECT_EQ(listReloads, reloads + 1);
        EXPECT_EQ(topScreen(), list);
    }
}

TEST_F(OwnerOrderScreensTest, CommentReportsItsEventTwiceAndTheRenterPageIsTheRentersOwn) {
    answerRows(json::array({ownerRow("51", "6")}));
    openList();
    press(0, "去评价");
    app.advance(1);
    EXPECT_EQ(events("RentOrderList_Evaluation"), 2u);
    stack->popToViewController(*list, false);

    ASSERT_TRUE(tap(cell(0)->goUserInfoPageCtr));
    app.advance(1);
    auto page = std::dynamic_pointer_cast<RenterInfoPageWebViewController>(topScreen());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->urlStr,
              "https://m.example/activities/tenantInfo/index.html?userId=u%207&orderId=51&token=token-1");
}

TEST(RefuseSheet, OneReasonAtMostJoinedWithTheFreeText) {
    AppHarness harness;
    auto sheet = OrderOwnerDetailRefuseView::create({0, 0, 375, 667});
    auto window = showInWindow(std::make_shared<ui::ViewController>());
    window->addSubview(sheet);
    EXPECT_FALSE(sheet->refuseReason());
    ASSERT_TRUE(typeText(sheet->otherReason, "  "));
    EXPECT_FALSE(sheet->refuseReason()) << "a text alone is no reason";
    ASSERT_TRUE(tapText("车辆维修中"));
    ASSERT_TRUE(tap(sheet->carInUsing));
    EXPECT_FALSE(sheet->carInRepairing->isSelected());
    auto reason = sheet->refuseReason();
    ASSERT_TRUE(reason);
    EXPECT_EQ(reason->choice, "车辆使用中");
    EXPECT_EQ(reason->other, "车辆使用中，  ");  // spaces count as a text
    ASSERT_TRUE(tap(sheet->carInUsing));
    EXPECT_FALSE(sheet->refuseReason());

    ASSERT_TRUE(clearText(sheet->otherReason));
    ASSERT_TRUE(tap(sheet->carReservationed));
    EXPECT_EQ(sheet->refuseReason()->other, "车辆已被预约");
    ASSERT_TRUE(typeText(sheet->otherReason, "a\n"));
    EXPECT_EQ(sheet->otherReason->text(), "a");
    EXPECT_FALSE(sheet->otherReason->isFirstResponder());
    ASSERT_TRUE(pasteText(sheet->otherReason, std::string(298, 'b')));
    ASSERT_TRUE(typeText(sheet->otherReason, "cd"));
    EXPECT_EQ(sheet->otherReason->text(), "a" + std::string(298, 'b') + "c");
}

// Every reason is whole at either width, inside the panel and clear of the button beside it.
TEST(RefuseSheet, EveryReasonIsWholeAtEitherWidth) {
    AppHarness harness;
    for (const ui::Size size : {ui::Size{375, 667}, ui::Size{320, 568}}) {
        SCOPED_TRACE(size.width);
        auto sheet = OrderOwnerDetailRefuseView::create({0, 0, size.width, size.height});
        const double panel = sheet->resuseReasonView->bounds().width();
        const auto buttons = std::array{sheet->carInRepairing, sheet->carInUsing, sheet->carReservationed,
                                        sheet->byCarTimeImproper};
        const auto labels = std::array{sheet->carInRepairingLabel, sheet->carInUsingLabel, sheet->carReservationedLabel,
                                       sheet->byCarTimeImproperLabel};
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const auto& label = labels[i];
            SCOPED_TRACE(label->text());
            EXPECT_GE(label->frame().size.width, label->sizeThatFits({}).width);
            EXPECT_LE(label->frame().maxX(), panel);
            if (i % 2 == 0) {
                EXPECT_LE(label->frame().maxX(), buttons[i + 1]->frame().minX());
            }
        }
    }
}

class OwnerDetailTest : public OwnerOrderScreensTest {
protected:
    void answerDetail(json order) { server.route("POST", kOwnerDetailPath, okAnswer(std::move(order))); }
    void openDetail(json order) {
        answerDetail(std::move(order));
        detail = std::make_shared<OwnerOrderDetailViewController>();
        detail->orderId = "61";
        detail->userId = "u7";
        open(detail);
        waitForRequests(kOwnerDetailPath, 1);
        settle();
    }
    std::vector<std::string> bar() {
        std::vector<std::string> titles;
        if (!detail->bottomView->isHidden()) {
            for (const auto& button : detail->barButtons) titles.push_back(button->currentTitle());
        }
        return titles;
    }
    std::string cancelTitle() { return detail->mCustomBar()->rightButton->currentTitle(); }

    std::shared_ptr<OwnerOrderDetailViewController> detail;
};

TEST_F(OwnerDetailTest, TheBarAndCancelFollowTheStateAndAReloadBringsNewButtons) {
    const struct {
        const char* state;
        const char* commented;
        std::vector<std::string> bar;
        const char* cancel;
    } cases[] = {{"0", "0", {"接受", "拒绝"}, ""},  {"-2", "0", {"接受", "拒绝"}, ""}, {"-1", "0", {}, "取消续租"},
                 {"2", "0", {}, "取消订单"},         {"4", "0", {}, ""},             {"5", "0", {"确认还车"}, ""},
                 {"6", "0", {"去评价"}, ""},         {"6", "1", {}, ""},             {"9", "0", {"去评价"}, ""}};
    // The bar reports the showing of its accept and refuse buttons, and of the return confirmation.
    const auto shownFor = [](const std::string& state) -> std::vector<std::string> {
        if (state == "0" || state == "-2") {
            return {"OrderDetail_Owner_AgreementButtonShow_V3.1.0", "OrderDetail_Owner_RefuseButtonShow_V3.1.0"};
        }
        if (state == "5") return {"OrderDetail_Owner_PickupConfirmButtonShow_V3.1.0"};
        return {};
    };
    const auto& reported = platform::SimulatedAnalyticsService::installed().events;
    openDetail(ownerRow("61", "4"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        const auto before = reported.size();
        answerDetail(ownerRow("61", c.state, {{"carCommentType", c.commented}}));
        notify::post(notify::ReloadOrder);
        settle();
        EXPECT_EQ(bar(), c.bar);
        EXPECT_EQ(cancelTitle(), c.cancel);
        std::vector<std::string> shown;
        for (auto i = before; i < reported.size(); ++i) {
            if (reported[i].id.find("ButtonShow") != std::string::npos) shown.push_back(reported[i].id);
        }
        EXPECT_EQ(shown, shownFor(c.state));
    }
    // Without a bar the web row reaches the bottom.
    answerDetail(ownerRow("61", "6", {{"carCommentType", "1"}}));
    notify::post(notify::ReloadOrder);
    settle();
    EXPECT_EQ(detail->tableViewHeightForRowAtIndexPath(*detail->tableView, {1, 0}),
              667 - 64 - detail->headCellHeigh - 13);

    // The owner's comment reloads the detail.
    const auto before = requestsTo(kOwnerDetailPath).size();
    notify::post(notify::ReloadOrderOwnerDetail);
    settle();
    EXPECT_EQ(requestsTo(kOwnerDetailPath).size(), before + 1);
}

TEST_F(OwnerDetailTest, CancellingWeighsThePenaltyWindowAndARenewalIsCancelledAsOne) {
    const struct {
        const char* byCarTime;
        bool penalty;
    } cases[] = {{"2016-05-20 06:07:30", true}, {"2016-05-20 16:07:30", false}, {"2016-05-18 10:00:00", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.byCarTime);
        openDetail(ownerRow("61", "2", {{"byCarTime", c.byCarTime}, {"insuranceMoney", "60"}}));
        ASSERT_TRUE(tap(detail->mCustomBar()->rightButton));
        auto alert = topAlert();
        ASSERT_TRUE(alert);
        const std::string penalty = "取消订单将收取车辆当前日租金的50%作为违约金，且赔偿租客已支付的保险费用60元。确定取消订单吗？";
        EXPECT_EQ(alert->message() == penalty, c.penalty) << alert->message();
        ASSERT_TRUE(pressAlertButton("我再想想"));
    }
    openDetail(ownerRow("61", "-1"));
    ASSERT_TRUE(tap(detail->mCustomBar()->rightButton));
    ASSERT_TRUE(pressAlertButton("确定取消"));
    waitForRequests(kOwnerHandlePath, 1);
    settle();
    EXPECT_EQ(lastHandle().formValue("orderState"), "1");
    EXPECT_EQ(lastHandle().formValue("orderType"), "1");
    EXPECT_EQ(tips().back(), "取消订单成功");
}

TEST_F(OwnerDetailTest, RenewalsOnlyFromTheirStateAndOneRefusalReloadsOnce) {
    openDetail(ownerRow("61", "-2"));
    ASSERT_TRUE(tapText("拒绝"));
    auto alert = topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), "您确定拒绝王晓明的续租邀请吗？");
    const auto loads = requestsTo(kOwnerDetailPath).size();
    ASSERT_TRUE(pressAlertButton("确定"));
    waitForRequests(kOwnerHandlePath, 1);
    settle();
    EXPECT_EQ(requestsTo(kOwnerDetailPath).size(), loads + 1);
    EXPECT_EQ(listReloads, 1);
    EXPECT_EQ(tips().back(), "拒绝续租订单成功");

    detail->orderDetail->orderState = "4";  // moved on meanwhile
    detail->acceptReletOrderClicked();
    settle();
    EXPECT_EQ(requestsTo(kOwnerHandlePath).size(), 1u);
    detail->confirmBackCarClicked();
    EXPECT_EQ(tips().back(), "租客还未确认还车，请等待");
    EXPECT_FALSE(topAlert());
}

TEST_F(OwnerDetailTest, TheHeaderCutsTimesThePhoneFollowsTheStateAndTheOfferIsRebuilt) {
    json share{{"shareButtonImg", "/upload/share.png"}, {"shareButtonTitle", "分享得红包"}, {"wapUrl", "https://m.example/x"}};
    openDetail(ownerRow("61", "1", {{"byCarTime", "2016-05-01 10:00:00"}, {"shareInfo", share}}));
    auto header = std::dynamic_pointer_cast<OwnerOrderHeaderCell>(detail->tableView->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->byCarTimeLabel->text(), "取车时间: 2016-05-01 10:00");
    EXPECT_EQ(header->rentLabel->text(), "租客: 王晓明");
    EXPECT_EQ(header->totalMoneyLabel->text(), "出租总收入: 300元");
    EXPECT_EQ(detail->headCellHeigh, header->cellHeigh());

    const auto& reported = platform::SimulatedAnalyticsService::installed().events;
    const auto before = reported.size();
    ASSERT_TRUE(tap(header->contactRentButton));
    // The press is reported first, then the phone rule's own event.
    ASSERT_GE(reported.size(), before + 2);
    EXPECT_EQ(reported[before].id, "OrderDetail_Owner_ContactOwnerClick_V3.1.0");
    EXPECT_NE(reported[before + 1].id, "OrderDetail_Owner_ContactOwnerClick_V3.1.0");
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->message(), "您暂时不能联系租客!");
    EXPECT_EQ(topAlert()->numberOfButtons(), 1);  // 知道了 alone, no empty second button
    ASSERT_TRUE(pressAlertButton("知道了"));

    notify::post(notify::ReloadOrder);
    settle();
    EXPECT_EQ(detail->redEnvelopeView->subviews().size(), 2u);  // one picture, one title
    EXPECT_EQ(detail->redEnvelopeView->gestureRecognizers().size(), 1u);

    ASSERT_TRUE(tap(header->goRentInfoPageCtr));
    app.advance(1);
    auto page = std::dynamic_pointer_cast<RenterInfoPageWebViewController>(topScreen());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->urlStr, "https://m.example/activities/tenantInfo/index.html?userId=u7&orderId=61&token=token-1");
}

}  // namespace
}  // namespace mulan::test
