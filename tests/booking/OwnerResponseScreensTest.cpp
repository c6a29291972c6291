/*
 * Drives the owner's side of rental requests: a paged list of requests, a detail screen that
 * counts down the time left to respond, and an explanation web page served by the same loopback
 * server. The fixture sets the owner's user id and serves the explanation page. pages installs a
 * list route that answers according to the page form field. openList and openDetail open their
 * screen and wait for its first request, and pullUp triggers the list's footer refresh.
 * RecordingHooks collects the request layer's tips so the respond and give-up checks can read
 * them.
 */
#include <string>
#include <vector>

#include "Services/Notifications.h"
#include "booking/AKeyProgressView.h"
#include "booking/OwnerResponseDetailViewController.h"
#include "booking/OwnerResponseListViewController.h"
#include "controls/JXProgressHUD.h"
#include "controls/WebFailurePage.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Refresh.h"
#include "search/SearchFixture.h"
#include "support/RecordingHooks.h"
#include "support/ScopedTimeZone.h"

namespace mulan::test {
namespace {

constexpr const char* kListPath = "/jxapi/smartCarApi/carRentalRequestList.do";
constexpr const char* kRequestPath = "/jxapi/smartCarApi/carRentalRequest.do";
constexpr const char* kRespondPath = "/jxapi/smartCarApi/responseRentCar.do";
constexpr const char* kGiveUpPath = "/jxapi/smartCarApi/giveUpResponse.do";
constexpr const char* kExplainPage = "/agreement/new/orderReceiveExplain.html";

// `count` requests with transit ids from `first`.
json requestRows(int count, int first = 1) {
    // Ids run from T<first> upward, so pages built with different starting numbers hold distinct
    // rows. Times are epoch-millisecond strings, and state 1 is a state whose image is shown.
    json rows = json::array();
    for (int i = first; i < first + count; ++i) {
        rows.push_back({{"transitId", "T" + std::to_string(i)}, {"carName", "大众 朗逸"}, {"plateNum", "京A·3K721"},
                        {"byCarTime", "1463710500000"}, {"backCarTime", "1463796900000"}, {"useLongTime", "1天"},
                        {"renterName", "王晓明"}, {"renterDesc", "已租车6次，驾龄5年"}, {"state", "1"}});
    }
    return rows;
}

// The owner's screens against the loopback server, which also serves the web pages.
class OwnerResponseTest : public SearchFixture {
protected:
    OwnerResponseTest() : SearchFixture(true) {
        JXSingleton::shareInstance().global.userModel.id = "10002";
        server.route("GET", kExplainPage,
                     Reply::text("<html><body>接单规则说明</body></html>", 200, "text/html; charset=utf-8"));
    }
    // Pages by number; a page not given is empty.
    void pages(std::vector<json> byNumber) {
        server.route("POST", kListPath, [byNumber](const ReceivedRequest& request) {
            // A request without a page field counts as page 1. Pages past those given answer an
            // empty list; with two pages given, page 3 gets no rows.
            const auto page = static_cast<std::size_t>(std::stoi(request.formValue("page").value_or("1")));
            json rows = page <= byNumber.size() ? byNumber[page - 1] : json::array();
            return Reply::json(okAnswer({{"listCar", rows}}));
        });
    }
    void openList() {
        list = std::make_shared<OwnerResponseListViewController>();
        open(list);
        waitForRequests(kListPath, 1);
        settle();
    }
    std::vector<std::string> pagesAsked() const {
        std::vector<std::string> asked;
        for (const auto& request : requestsTo(kListPath)) asked.push_back(request.formValue("page").value_or(""));
        return asked;
    }
    // Running the loop until idle lets beginRefreshing start its load. An expected count of 0
    // means no request should go out, so the helper only settles.
    void pullUp(std::size_t expected) {
        list->refreshFooter->beginRefreshing();
        app.runLoop().runUntilIdle();
        if (expected) waitForRequests(kListPath, expected);
        settle();
    }
    // The request is served under listCar. The transit id T9 is what the respond and give-up
    // requests must carry.
    void openDetail(json request) {
        server.route("POST", kRequestPath, okAnswer({{"listCar", std::move(request)}}));
        detail = std::make_shared<OwnerResponseDetailViewController>();
        detail->transitId = "T9";
        open(detail);
        waitForRequests(kRequestPath, 1);
        settle();
    }

    // Records the request layer's tips for the respond and give-up checks.
    RecordingHooks hooks;  // the request layer's tips
    std::shared_ptr<OwnerResponseListViewController> list;
    std::shared_ptr<OwnerResponseDetailViewController> detail;
};

TEST_F(OwnerResponseTest, PagesLoadByTensUntilAPageComesShort) {
    pages({requestRows(10), requestRows(5, 11)});
    openList();
    EXPECT_EQ(requestsTo(kListPath)[0].formValue("userId"), "10002");
    EXPECT_EQ(requestsTo(kListPath)[0].formValue("pageSize"), "10");
    EXPECT_EQ(list->mCustomBar()->titleLabel->text(), "老板接张单吧");
    EXPECT_FALSE(list->mCustomBar()->rightButton->isHidden());
    // The first page is full with 10 rows, so pulling up asks for page 2. That page has 5 rows,
    // fewer than 10.
    pullUp(2);
    EXPECT_EQ(list->dataArray.size(), 15u);
    // After a short page the pull sends nothing and shows a tip instead, so only pages 1 and 2
    // were asked.
    pullUp(0);
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(tips().back(), "已经是最后一页了");

    // The owner's list is told to reload: the first page only.
    notify::post(notify::RefreshAkeyOwnerList);
    // The reload notification asks for page 1 again and replaces the rows, leaving 10 instead of
    // 15.
    waitForRequests(kListPath, 3);
    settle();
    EXPECT_EQ(pagesAsked().back(), "1");
    EXPECT_EQ(list->dataArray.size(), 10u);

    // A row opens its request.
    list->aKeyTableView->layoutIfNeeded();
    // The table is laid out first so the row's label exists and can be tapped by its text. The
    // first row carries T1.
    ASSERT_TRUE(tapText("租客: 王晓明"));
    app.advance(1);
    auto opened = std::dynamic_pointer_cast<OwnerResponseDetailViewController>(stack->topViewController());
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->transitId, "T1");
}

TEST_F(OwnerResponseTest, WholePagesKeepAskingForTheNextOne) {
    pages({requestRows(10), requestRows(10, 11)});
    openList();
    pullUp(2);
    pullUp(3);
    pullUp(4);
    // Two full pages are followed by an empty page 3. Because an empty page is not treated as the
    // end, the next pull asks for page 3 again and haveMoreData stays true.
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2", "3", "3"}));
    EXPECT_EQ(list->dataArray.size(), 20u);
    EXPECT_TRUE(list->haveMoreData);
}

TEST_F(OwnerResponseTest, WithoutRequestsTheExplanationTakesTheListsPlaceUntilRequestsCome) {
    pages({json::array()});
    openList();
    // An empty first page swaps the list for the explanation view, changes the title and hides the
    // right button.
    EXPECT_EQ(list->mCustomBar()->titleLabel->text(), "接单说明");
    ASSERT_TRUE(list->progressView);
    EXPECT_TRUE(list->progressView->superview());
    EXPECT_TRUE(list->mCustomBar()->rightButton->isHidden());
    EXPECT_EQ(list->progressView->webView->request->url, "https://" + server.host() + kExplainPage);
    // The page text must arrive from the server, which confirms the web view really loaded it.
    ASSERT_TRUE(app.waitFor([&] { return list->progressView->webView->pageContent().find("接单规则说明") != std::string::npos; }));

    // Once a reload brings a request, the title comes back and the explanation view leaves the
    // hierarchy.
    pages({requestRows(1)});
    notify::post(notify::RefreshAkeyOwnerList);
    waitForRequests(kListPath, 2);
    settle();
    EXPECT_EQ(list->mCustomBar()->titleLabel->text(), "老板接张单吧");
    EXPECT_FALSE(list->progressView->superview());
}

TEST_F(OwnerResponseTest, RowsShowTheRequestInBeijingTimeAndOnlyKnownStates) {
    // With the process in a zone far from Beijing, the expected Beijing times show that the
    // formatting does not follow the process zone.
    ScopedTimeZone farFromBeijing{"PST8PDT,M3.2.0,M11.1.0"};
    json rows = requestRows(2);
    // The second row lacks a renter name and has state 7. Its name label falls back to the bare
    // prefix, and its state image is hidden.
    rows[1].erase("renterName");
    rows[1]["state"] = "7";
    pages({rows});
    openList();
    list->aKeyTableView->layoutIfNeeded();
    auto cell = [&](long row) {
        return std::dynamic_pointer_cast<OwnerResponseListCell>(list->aKeyTableView->cellForRowAtIndexPath({0, row}));
    };
    ASSERT_TRUE(cell(0) && cell(1));
    EXPECT_EQ(cell(0)->byCarTimeLabel->text(), "取车时间: 2016-05-20 10:15");
    EXPECT_EQ(cell(0)->backCarTimeLabel->text(), "还车时间: 2016-05-21 10:15");
    EXPECT_EQ(cell(0)->useLongTimeLabel->text(), "合计租用: 1天");
    EXPECT_FALSE(cell(0)->stateImageView->isHidden());
    EXPECT_EQ(cell(1)->renterNameLabel->text(), "租客: ");
    EXPECT_TRUE(cell(1)->stateImageView->isHidden());
}

TEST_F(OwnerResponseTest, AnOpenRequestCountsDownOnTheRespondButtonAndHidesItsBarAtZero) {
    ScopedTimeZone farFromBeijing{"PST8PDT,M3.2.0,M11.1.0"};
    // 3 December 2015, 06:00 UTC.
    openDetail({{"byCarTime", "1449122400000"}, {"backCarTime", "1449208800000"}, {"carName", "大众 朗逸"},
                {"plateNum", "京A·3K721"}, {"renterName", "王晓明"}, {"renterPhone", "138****0001"},
                {"money", "158.00"}, {"state", "1"}, {"surplusTime", "3500"}});
    EXPECT_EQ(requestsTo(kRequestPath)[0].formValue("transitId"), "T9");
    // 06:00 UTC is shown as 14:00, Beijing being eight hours ahead, together with its date and
    // weekday on separate lines.
    EXPECT_EQ(detail->byCarTimeLabel->text(), "12月03日\n星期四\n14:00");
    EXPECT_EQ(detail->moneyLabel->text(), "158.00元");
    EXPECT_EQ(detail->renterPhoneLabel->text(), "138****0001");
    EXPECT_FALSE(detail->bottomView->isHidden());
    EXPECT_EQ(detail->responseButton->currentTitle(), "立即响应");
    // surplusTime is counted in milliseconds and drops by 1000 each second: 3500 gives 2500
    // (00:02), 1500 (00:01) and 500 (00:00). The next tick brings it to -500, which hides the bar.
    for (const char* shown : {"00:02  立即响应", "00:01  立即响应", "00:00  立即响应"}) {
        app.advance(1);
        EXPECT_EQ(detail->responseButton->currentTitle(), shown);
        EXPECT_FALSE(detail->bottomView->isHidden());
    }
    app.advance(1);
    EXPECT_TRUE(detail->bottomView->isHidden());
    EXPECT_EQ(detail->returnModel->surplusTime, "-500");

    // A screen over it leaves the countdown running; leaving stops it.
    stack->pushViewController(std::make_shared<AbsViewController>(), false);
    app.advance(1);
    EXPECT_TRUE(detail->tableTimer.isValid());
    stack->popViewControllerAnimated(false);
    stack->popViewControllerAnimated(false);
    app.advance(1);
    EXPECT_FALSE(detail->tableTimer.isValid());
}

TEST_F(OwnerResponseTest, ARequestNoLongerAwaitingTheOwnerShowsNoActions) {
    // State 2 hides the actions and starts no timer, even though plenty of time remains.
    openDetail({{"carName", "大众 朗逸"}, {"money", "158.00"}, {"state", "2"}, {"surplusTime", "600000"}});
    EXPECT_EQ(detail->carNameLabel->text(), "大众 朗逸");
    app.advance(2);
    EXPECT_TRUE(detail->bottomView->isHidden());
    EXPECT_FALSE(detail->tableTimer.isValid());
}

TEST_F(OwnerResponseTest, RespondingLeavesOnlyOnSuccessGivingUpAlwaysLeaves) {
    int reloads = 0;
    auto observer = std::make_shared<int>(0);
    // Counts RefreshAkeyOwnerList posts. The shared int only serves as the observer token.
    notify::observe(observer, notify::RefreshAkeyOwnerList, [&reloads](int&) { ++reloads; });
    const json open = {{"carName", "大众 朗逸"}, {"state", "1"}, {"surplusTime", "600000"}};

    openDetail(open);
    // A refused response shows its tip once, keeps the detail screen open and posts no reload.
    server.route("POST", kRespondPath, json{{"code", "1003"}, {"msg", "该请求已失效"}});
    ASSERT_TRUE(tap(detail->responseButton));
    waitForRequests(kRespondPath, 1);
    settle();
    EXPECT_EQ(hooks.tips, std::vector<std::string>{"该请求已失效"});
    EXPECT_EQ(stack->topViewController(), detail);
    EXPECT_EQ(reloads, 0);
    server.route("POST", kRespondPath, okAnswer());
    ASSERT_TRUE(tap(detail->responseButton));
    waitForRequests(kRespondPath, 2);
    settle();
    app.advance(1);
    // A successful response pops back to root and posts one reload.
    EXPECT_EQ(stack->topViewController(), root);
    EXPECT_EQ(reloads, 1);

    // Requests are cleared so the give-up waits count from zero.
    server.clearRequests();
    openDetail(open);
    ASSERT_TRUE(tap(detail->giveUpButton));
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->message(), "确定放弃响应吗");
    // Cancelling the confirmation sends nothing.
    ASSERT_TRUE(pressAlertButton("取消"));
    settle();
    EXPECT_TRUE(requestsTo(kGiveUpPath).empty());
    // Even a refused give-up leaves the screen and posts a reload, unlike a refused response.
    server.route("POST", kGiveUpPath, json{{"code", "1003"}, {"msg", "该请求已失效"}});
    ASSERT_TRUE(tap(detail->giveUpButton));
    ASSERT_TRUE(pressAlertButton("确定"));
    waitForRequests(kGiveUpPath, 1);
    settle();
    app.advance(1);
    EXPECT_EQ(requestsTo(kGiveUpPath)[0].formValue("transitId"), "T9");
    EXPECT_EQ(stack->topViewController(), root);
    EXPECT_EQ(reloads, 2);
}

TEST_F(OwnerResponseTest, TheExplanationPageIsCheckedByItsAnswerAndAgainOnReload) {
    // With a 404 the page is judged by its answer, so the failure view shows instead of any page
    // text.
    server.route("GET", kExplainPage, Reply::text("", 404));
    auto page = std::make_shared<AkeyProgressViewCtonroller>();
    open(page);
    settle();
    settle();
    EXPECT_FALSE(viewsWithText("暂无结果").empty());
    EXPECT_EQ(page->progressView->webView->pageContent().find("接单"), std::string::npos);

    // No network: the load fails and shows the failure page; the reload tries again and fails the same way.
    platform::Services::current().config().set("webHost", "127.0.0.1:9");  // nothing listens there
    // A new screen picks up the changed web host, so its load fails and reveals the reload button.
    auto offline = std::make_shared<AkeyProgressViewCtonroller>();
    stack->pushViewController(offline, false);
    auto& web = *offline->progressView->webView;
    ASSERT_TRUE(app.waitFor([&] { return !web.reloadButton->isHidden(); }));
    EXPECT_EQ(web.customRequest->url, "https://127.0.0.1:9/agreement/new/orderReceiveExplain.html");
    web.clickReloadBtn();  // the button's own action (its picture is not in the bundle, so it has no size)
    // The click hides the button while it tries again. Waiting for the button to show again
    // confirms that the second attempt also failed.
    EXPECT_TRUE(web.reloadButton->isHidden());
    ASSERT_TRUE(app.waitFor([&] { return !web.reloadButton->isHidden(); }));
}

}  // namespace
}  // namespace mulan::test
