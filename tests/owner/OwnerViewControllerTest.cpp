/*
 * Drives the owner's car list screen against a loopback server whose list route pages a test-owned
 * vector of cars ten at a time. The tests cover when paging stops and resumes, a reload after a
 * notification and the empty view. They also cover row buttons, badges and overlays by car state,
 * which screen each tap opens with which car, and the one-time coach mark. open builds the screen
 * in a window and waits for the first page; settle(count) waits until count page requests in all
 * have been answered and shown.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Services/Notifications.h"
#include "Services/Singleton/JXSingleton.h"
#include "app/AppFrameHooks.h"
#include "app/GuideViewController.h"
#include "controls/JXRefreshHeader.h"
#include "device/CarCheckViewController.h"
#include "device/JXBotBindViewController.h"
#include "owner/AddCarViewController.h"
#include "owner/CarBaseInfoViewController.h"
#include "owner/CarManageDetailViewController.h"
#include "owner/OwnerCarTableViewCell.h"
#include "owner/OwnerRentConditionController.h"
#include "owner/OwnerViewController.h"
#include "platform/Services.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageLoading.h"
#include "platform/ui/Label.h"
#include "platform/ui/Refresh.h"
#include "screen/AbsNavigationController.h"
#include "screen/CommonWebViewController.h"
#include "support/Answers.h"
#include "support/AppHarness.h"
#include "support/TestServer.h"
#include "support/UserActions.h"

namespace mulan {
namespace {

using nlohmann::json;

constexpr const char* kListPath = "/jxapi/carapi/listUserCar.do";

// The id is 30000 + n and the plate ends in n's last digit, so car(3) has id "30003"; the car
// state defaults to "3" and the obd state to "0".
json car(int n, const std::string& state = "3", const std::string& obd = "0") {
    return {{"carId", std::to_string(30000 + n)}, {"carName", "车" + std::to_string(n)}, {"plateNum", "京A0000" + std::to_string(n % 10)},
            {"money", "158"}, {"carState", state}, {"obdState", obd}, {"paltformState", "1"}, {"state", "0"},
            {"notRentDate", "2026-12-20,2026-12-21"}, {"jxbotLocation", "望京"}, {"hasInsurance", "0"}};
}

// Answers page requests from a list of cars, pages of the size asked for.
class OwnerViewControllerTest : public ::testing::Test {
protected:
    OwnerViewControllerTest() : app(options()) {
        installAppFrameHooks();
        JXSingleton::shareInstance().global.userModel.token = "tok-owner";
        // The route records each asked page, answers page failPage with code "500", and otherwise
        // returns the cars at indexes (page − 1) × 10 up to page × 10; with 25 cars, page 3 holds
        // indexes 20 to 24.
        server.route("POST", kListPath, [this](const test::ReceivedRequest& request) {
            // A request without a page field counts as page 1.
            const int page = std::stoi(request.formValue("page").value_or("1"));
            pages.push_back(page);
            if (failPage == page) return test::Reply::json({{"code", "500"}, {"msg", "服务繁忙"}});
            json rows = json::array();
            for (int i = (page - 1) * 10; i < static_cast<int>(cars.size()) && i < page * 10; ++i) rows.push_back(cars[i]);
            return test::Reply::json(test::okAnswer({{"listcar", rows}}, "ok"));
        });
    }
    test::AppHarness::Options options() {
        test::AppHarness::Options o;
        o.config = server.clientConfig();
        o.config["clientCertificate"] = "";
        o.config["mobileWebHost"] = "m.example:443";
        return o;
    }

    void open() {
        ui::Application::shared().setScreenSize({375, 667});
        list = std::make_shared<OwnerViewController>();
        navigation = std::make_shared<AbsNavigationController>(list);
        window = test::showInWindow(navigation);
        ui::Application::shared().layoutIfNeeded();
        settle(1);
    }
    // Waits for `count` page requests in all to be answered and shown.
    void settle(std::size_t count) {
        // Both conditions are needed: the request count can be reached before its answer has been
        // applied and the refresh header has stopped.
        ASSERT_TRUE(app.waitFor([&] { return pages.size() >= count && !list->refreshHeader->isRefreshing(); }));
        ASSERT_TRUE(app.settle());
        ui::Application::shared().layoutIfNeeded();
    }
    // Scrolls first because the table only creates cells for rows in view; the cast gives null if
    // the row holds some other cell type.
    std::shared_ptr<OwnerCarTableViewCell> row(long n) {
        list->tableView->scrollToRowAtIndexPath({0, n}, false);
        ui::Application::shared().layoutIfNeeded();
        return std::dynamic_pointer_cast<OwnerCarTableViewCell>(list->tableView->cellForRowAtIndexPath({0, n}));
    }
    std::vector<std::string> ids() const {
        std::vector<std::string> all;
        // An absent car id is listed as an empty string, so it still takes a place in the order.
        for (const auto& c : list->carListArray) all.push_back(c.carId.value_or(""));
        return all;
    }
    // The screen of type Screen once it is on top, or null when it never comes.
    template <class Screen>
    std::shared_ptr<Screen> top() {
        // The wait's result is ignored, so a screen that never comes yields null for the caller to
        // assert on.
        app.waitFor([&] { return std::dynamic_pointer_cast<Screen>(navigation->topViewController()) != nullptr; });
        return std::dynamic_pointer_cast<Screen>(navigation->topViewController());
    }

    test::TestServer server;
    test::AppHarness app;
    std::vector<json> cars;
    std::vector<int> pages;
    // Zero fails no page, since pages start at 1.
    int failPage = 0;
    std::shared_ptr<OwnerViewController> list;
    std::shared_ptr<AbsNavigationController> navigation;
    std::shared_ptr<ui::Window> window;
};

TEST_F(OwnerViewControllerTest, PagesOnOnlyAfterAFullPage) {
    // 25 cars come as pages of 10, 10 and 5; the short third page ends paging.
    for (int i = 0; i < 25; ++i) cars.push_back(car(i));
    open();
    EXPECT_EQ(list->carListArray.size(), 10u);
    list->loadMoreAction();
    settle(2);
    list->loadMoreAction();
    settle(3);
    EXPECT_EQ(list->carListArray.size(), 25u);
    list->loadMoreAction();
    // The fourth loadMoreAction sends no request and only shows the last-page tip.
    EXPECT_EQ(pages, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(test::tips().back(), "已经是最后一页了");
    EXPECT_EQ(list->refreshFooter->stateLabel()->text(), "已经全部加载完毕") << "the footer says it too";

    // A reload while page 3 is shown starts again from the first page, without doubles.
    notify::post(notify::RefreshCarInfo);
    // The fourth request is the reload's page 1, which replaces the three pages instead of adding
    // to them.
    settle(4);
    EXPECT_EQ(pages.back(), 1);
    EXPECT_EQ(ids().size(), 10u);
    EXPECT_EQ(ids().front(), "30000");
    EXPECT_EQ(list->refreshFooter->stateLabel()->text(), "点击或上拉加载更多");
}

TEST_F(OwnerViewControllerTest, TenCarsThenAnEmptyPageStopAndAFailedPageIsAskedAgain) {
    // Exactly ten cars make a full first page, so page 2 is still asked; it comes back empty,
    // which ends paging without changing the list.
    for (int i = 0; i < 10; ++i) cars.push_back(car(i));
    open();
    list->loadMoreAction();
    settle(2);
    EXPECT_EQ(list->carListArray.size(), 10u);
    EXPECT_EQ(list->paging.total, 0);
    list->loadMoreAction();
    EXPECT_EQ(pages.size(), 2u);
    // The empty-list background stays hidden because the first page brought cars.
    EXPECT_TRUE(list->bgImageView->isHidden());

    for (int i = 10; i < 15; ++i) cars.push_back(car(i));
    // A pull-down reloads page 1, the third request, and lets loadMoreAction ask page 2 again.
    list->pullDownAction();
    settle(3);
    failPage = 2;
    // The failed page 2 is asked again by the next loadMoreAction instead of moving on to page 3.
    list->loadMoreAction();
    settle(4);
    EXPECT_EQ(list->carListArray.size(), 10u) << "a failed page changes nothing";
    failPage = 0;
    list->loadMoreAction();
    settle(5);
    EXPECT_EQ(pages.back(), 2);
    EXPECT_EQ(list->carListArray.size(), 15u);
}

TEST_F(OwnerViewControllerTest, AnOwnerWithoutCarsSeesTheEmptyViewWhoseButtonAddsACar) {
    // No cars are routed, so the first page is empty and the background view shows.
    open();
    EXPECT_FALSE(list->bgImageView->isHidden());
    ASSERT_TRUE(test::tapText("+立即上传车辆"));
    EXPECT_TRUE(top<AddCarViewController>());
    // Adding a car from the empty view also records the "addcar" analytics event last.
    auto events = platform::SimulatedAnalyticsService::installed().eventIds();
    EXPECT_EQ(events.back(), "addcar");
}

TEST_F(OwnerViewControllerTest, RowsShowButtonsBadgesAndOverlaysByState) {
    // Car 0 is listed with obd "2" and an insurance order; car 1 has car state "2" and a platform
    // state of "0"; car 2 has obd "1" and its own state "1".
    cars = {car(0, "3", "2"), car(1, "2"), car(2, "3", "1")};
    cars[0]["hasInsurance"] = "1";
    cars[0]["insuranceOrderId"] = "QTA 1";
    cars[1]["paltformState"] = "0";
    cars[2]["state"] = "1";
    open();
    auto listed = row(0);
    ASSERT_TRUE(listed);
    // A listed car with obd "2" gets the rent-period and data buttons, no badge, no overlay and a
    // visible insurance button.
    EXPECT_EQ(listed->leftButton->currentTitle(), "租期设置");
    EXPECT_EQ(listed->rightButton->currentTitle(), "JXBot数据");
    EXPECT_TRUE(listed->badgeImageView->isHidden());
    EXPECT_TRUE(listed->overlayView->isHidden());
    EXPECT_FALSE(listed->insuranceButton->isHidden());
    // Car state "2" gets the car-info and address buttons, a badge and the platform-off overlay
    // text.
    auto review = row(1);
    EXPECT_EQ(review->leftButton->currentTitle(), "车辆信息");
    EXPECT_EQ(review->rightButton->currentTitle(), "JXBot地址");
    EXPECT_FALSE(review->badgeImageView->isHidden());
    EXPECT_EQ(review->overlayLabel->text(), "平台下线");
    EXPECT_TRUE(review->insuranceButton->isHidden()) << "a reused cell hides the insurance button again";
    // Car 2's own state "1" shows the not-for-rent overlay over an otherwise listed row.
    EXPECT_EQ(row(2)->overlayLabel->text(), "暂不出租");
    EXPECT_FALSE(row(2)->overlayView->isHidden());
}

TEST_F(OwnerViewControllerTest, RowTapsAndButtonsOpenTheirScreensWithTheCar) {
    // Row taps depend on car state: "4" opens the add-car wizard, "5" the management detail; the
    // buttons then depend on state and obd state.
    cars = {car(0, "4"), car(1, "5"), car(2, "3", "2"), car(3, "3", "1")};
    cars[2]["hasInsurance"] = "1";
    cars[2]["insuranceOrderId"] = "QTA 1";
    open();
    // The wizard receives the selected car's id.
    list->tableViewDidSelectRowAtIndexPath(*list->tableView, {0, 0});
    auto wizard = top<AddCarViewController>();
    ASSERT_TRUE(wizard);
    EXPECT_EQ(wizard->carDetailModel.id, "30000");
    navigation->popViewControllerAnimated(false);

    // The management screen receives the car both as its detail model and as its manage model.
    list->tableViewDidSelectRowAtIndexPath(*list->tableView, {0, 1});
    auto management = top<CarManageDetailViewController>();
    ASSERT_TRUE(management);
    EXPECT_EQ(management->carDetailModel->id, "30001");
    EXPECT_EQ(management->carManageModel.carId, "30001");
    navigation->popViewControllerAnimated(false);

    ASSERT_TRUE(test::tap(row(0)->leftButton));
    auto info = top<CarBaseInfoViewController>();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->carDetailModel.carState, "4");
    navigation->popViewControllerAnimated(false);

    ASSERT_TRUE(test::tap(row(2)->leftButton));
    auto periods = top<OwnerRentConditionController>();
    ASSERT_TRUE(periods);
    // The comma-separated notRentDate text arrives as a list of two dates.
    EXPECT_EQ(periods->carDetailModel->notRentDate, (mapping::List{"2026-12-20", "2026-12-21"}));
    navigation->popViewControllerAnimated(false);

    // A car with obd "2" opens the condition check with its id and records the check event.
    ASSERT_TRUE(test::tap(row(2)->rightButton));
    auto check = top<CarCheckViewController>();
    ASSERT_TRUE(check);
    EXPECT_EQ(check->carId, "30002");
    EXPECT_EQ(platform::SimulatedAnalyticsService::installed().eventIds().back(), "OBD_CarConditionCheck");
    navigation->popViewControllerAnimated(false);

    // A car with obd "1" opens the bind screen with the car's location and obd state.
    ASSERT_TRUE(test::tap(row(3)->rightButton));
    auto bind = top<JXBotBindViewController>();
    ASSERT_TRUE(bind);
    EXPECT_EQ(bind->jxbotLocation, "望京");
    EXPECT_EQ(bind->obdState, "1");
    navigation->popViewControllerAnimated(false);

    ASSERT_TRUE(test::tap(row(2)->insuranceButton));
    auto policy = top<CommonWebViewController>();
    ASSERT_TRUE(policy);
    EXPECT_EQ(policy->titleStr, "启途安保单");
    // The order id's space is encoded as %20 and the signed-in token is appended, on the mobile
    // web host from options().
    EXPECT_EQ(policy->urlStr, "https://m.example:443/insurance/el-order.html?orderId=QTA%201&token=tok-owner");
    ASSERT_TRUE(app.waitFor([&] { return test::screenOutline().find("el-order.html") != std::string::npos; }));
    // The outline shows the page address with the token masked as "***", so the raw token never
    // appears on screen.
    EXPECT_NE(test::screenOutline().find("orderId=QTA%201&token=***"), std::string::npos) << test::screenOutline();
    EXPECT_EQ(test::screenOutline().find("tok-owner"), std::string::npos) << "the page's token never shows";
}

TEST_F(OwnerViewControllerTest, TheCoachMarkShowsOnTheFirstOpeningOnly) {
    ui::installImageLoaders();
    auto& defaults = platform::Services::current().defaults();
    // The list built before any window stands: no coach mark is seen, and none is counted as shown.
    open();
    EXPECT_FALSE(JXPushGuideView::current() && JXPushGuideView::current()->window());
    EXPECT_FALSE(defaults.boolean(OwnerViewController::kCoachMarkKey));

    // Pushed over a screen on the window, as the side menu and push messages open it: shown once, over the window.
    std::size_t before = pages.size();
    // A fresh list pushed over the first one, which is already in the window, sends its own first
    // page request.
    list = std::make_shared<OwnerViewController>();
    navigation->pushViewController(list, false);
    // Waits for that new request only.
    settle(before + 1);
    auto overlay = JXPushGuideView::current();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->window(), window.get());
    EXPECT_EQ(overlay->pushBGImageView->image()->name, "pushGuide_calculator");
    EXPECT_TRUE(defaults.boolean(OwnerViewController::kCoachMarkKey));
    EXPECT_FALSE(test::tap(list->emptyAddButton)) << "the coach mark takes every touch";

    // Left without tapping through it: the next opening shows none.
    navigation->popViewControllerAnimated(false);
    before = pages.size();
    list = std::make_shared<OwnerViewController>();
    navigation->pushViewController(list, false);
    settle(before + 1);
    // The second opening adds no overlay: the first one, never tapped through, is still current
    // and stays until its next button removes it from its superview.
    EXPECT_EQ(JXPushGuideView::current(), overlay);
    ASSERT_TRUE(test::tap(overlay->nextButton));
    EXPECT_FALSE(overlay->superview());
}

}  // namespace
}  // namespace mulan
