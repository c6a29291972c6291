/*
 * Drives the car detail screen end to end against the fixture's fake server. SetUp signs in a
 * renter through the shared JXSingleton user and routes canned answers for the detail, terms and
 * comment requests. openDetail then opens a CarDetailViewController for a car id and waits for the
 * comment request. Tests read the controller's fields and views, or drive taps, drags and the app
 * clock, and re-route answers as they go. Posting notify::CarDetail makes the screen load
 * everything again, so tests wait for a higher request count before checking.
 */
#include "cardetail/CarDetailViewController.h"

#include <cmath>
#include <string>
#include <vector>

#include "Services/Notifications.h"
#include "booking/OrderCommitViewController.h"
#include "cardetail/DetailCalendarCell.h"
#include "cardetail/DetailRows.h"
#include "controls/BlockButton.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PhotoBrowser.h"
#include "platform/ui/Snapshot.h"
#include "screen/AbsNavigationBar.h"
#include "screen/AbsViewControllerToolbox.h"
#include "search/SearchFixture.h"

namespace mulan::test {
namespace {

constexpr const char* kDetailPath = "/jxapi/carapi/carDetail.do";
constexpr const char* kTermsPath = "/jxapi/carapi/getAutoConnectConfig.do";
constexpr const char* kCommentPath = "/jxapi/carapi/carComment.do";
constexpr const char* kCollectPath = "/jxapi/carapi/collectCar.do";
constexpr const char* kPraisePath = "/jxapi/carapi/carPraise.do";

// The state parameter lets a test pause the car. The owner's phone differs from the signed-in
// user's, so rent does not stop at the own-car step. notRentDate holds one readable date and one
// that must be skipped, and occupyTime gives one part-time date.
json carAnswer(const std::string& state = "0") {
    return okAnswer({{"car",
                      {{"id", "20002"}, {"carName", "丰田 卡罗拉"}, {"plateNum", "京B·8M063"}, {"money", "188"},
                       {"hourlyMoney", "30"}, {"praiseTimes", "21"}, {"collectTimes", "40"}, {"isCollect", "0"},
                       {"isPraise", "0"}, {"paltformState", "1"}, {"state", state}, {"transmission", "2"},
                       {"isAutoReceived", "1"}, {"autoReceivedDesc", "下单即确认"},
                       {"address", "北京市海淀区中关村大街27号"}, {"notRentDate", {"2016-05-22", "bad"}},
                       {"occupyTime", {{{"date", "2016-05-21"}, {"time", {"10:00-16:00"}}}}},
                       {"baseUser", {{"phone", "13800000002"}, {"userName", " 李建国 "}}}}},
                     {"shareInfo", {{"shareTitle", "t"}}},
                     {"byCarPeriod", "08:00-21:00"},
                     {"backCarPeriod", "08:00-20:00"}});
}

class CarDetailScreenTest : public SearchFixture {
protected:
    // Tenant type "4" with licence "0" and a token lets rent reach the order. The user's phone is
    // not the owner's.
    void SetUp() override {
        auto& user = JXSingleton::shareInstance().global.userModel;
        user.id = "10001";
        user.token = "token-1";
        user.phone = "13800000001";
        user.tenantType = "4";
        user.driverLicenseState = "0";
        server.route("POST", kDetailPath, carAnswer());
        // Terms of 86400 and 2592000 seconds with orderLimitTime "0" compose as 1-30天 and 不限.
        server.route("POST", kTermsPath,
                     okAnswer({{"car", {{"shortestRentalTime", "86400"}, {"longestRentalTime", "2592000"},
                                        {"orderLimitTime", "0"}}}}));
        json comments = json::array();
        for (int i = 0; i < 3; ++i) comments.push_back({{"id", std::to_string(i)}, {"content", "好车"}});
        server.route("POST", kCommentPath,
                     okAnswer({{"listComment", comments}, {"commentCount", "5"}, {"comprehensiveScoreAvg", "4.6"}}));
    }
    // The test waits for the comment request and then settles pending work, so the loaded fields
    // are filled before assertions run. Routes that a test wants applied must be set before this
    // call.
    void openDetail(const std::string& id = "20002") {
        detail = std::make_shared<CarDetailViewController>();
        CarModel car;
        car.id = id;
        detail->carModel = car;
        open(detail);
        waitForRequests(kCommentPath, 1);
        settle();
    }
    std::shared_ptr<CarDetailViewController> detail;
};

TEST_F(CarDetailScreenTest, LoadsTheCarMasksThePlateAndComposesTheAutoAcceptTextOnce) {
    openDetail();
    ASSERT_TRUE(detail->carDetail);
    EXPECT_EQ(detail->carDetail->plateNum, "京B*****3");
    // byCarPeriod and backCarPeriod are joined with a dash: "08:00-21:00" + "-" + "08:00-20:00".
    EXPECT_EQ(detail->carBackTimeStr, "08:00-21:00-08:00-20:00");
    EXPECT_EQ(detail->allDayNotRentDates.size(), 1u);  // the unreadable date is skipped
    EXPECT_EQ(detail->partTimeNotRentDates.size(), 1u);
    // commentCount comes from the answer's "5", not from the three comments listed.
    EXPECT_EQ(detail->commentCount, 5);
    EXPECT_EQ(detail->showCommentDataArray.size(), 1u);
    // The car's text, then 不限 from orderLimitTime "0", 1-30天 from the terms, and the joined
    // periods.
    const std::string composed =
        "下单即确认\n\n用车时间：不限\n最短/最长租期：1-30天\n取还车时间：08:00-21:00-08:00-20:00";
    EXPECT_EQ(detail->carDetail->autoReceivedDesc, composed);
    EXPECT_EQ(requestsTo(kDetailPath).front().formValue("isLongRent"), "0");

    // An order was submitted: everything again, the text composed afresh, not doubled.
    notify::post(notify::CarDetail);
    // A reload is detected by the second comment request; checking before it arrives would see the
    // old state.
    waitForRequests(kCommentPath, 2);
    settle();
    // Equal to the first composition, so the reload builds the text from the fresh car answer
    // rather than appending to the text already stored.
    EXPECT_EQ(detail->carDetail->autoReceivedDesc, composed);
    EXPECT_EQ(detail->allDayNotRentDates.size(), 1u);
    EXPECT_EQ(detail->rentNow->currentTitle(), "立即租用");
}

TEST_F(CarDetailScreenTest, TheMoreCommentsAndPickUpNotesRowsEndInTheLinePicture) {
    openDetail();
    // Sections 3 and 7 are the more-comments and pick-up notes rows; each is scrolled into view so
    // a cell exists.
    for (const ui::IndexPath path : {ui::IndexPath{3, 0}, ui::IndexPath{7, 0}}) {
        detail->tableView->scrollToRowAtIndexPath(path, false);
        ui::Application::shared().layoutIfNeeded();
        auto row = detail->tableView->cellForRowAtIndexPath(path);
        ASSERT_TRUE(row) << path.section;
        // The table draws no lines of its own: the row's line is its picture, across its full width at its bottom.
        bool lined = false;
        for (const auto& view : ui::subviewsOfType<ui::ImageView>(*row, true)) {
            if (!view->image() || view->image()->name != "Recommend_line") continue;
            const ui::Rect line = view->convertRectTo(view->bounds(), row.get());
            // The line must span the row's full width, be 0.5 high, and have its bottom within
            // 1e-9 of the row's bottom.
            lined = lined || (line.minX() == 0 && line.maxX() == row->bounds().width() && line.height() == 0.5 &&
                              std::abs(line.maxY() - row->bounds().height()) < 1e-9);
        }
        EXPECT_TRUE(lined) << path.section;
    }
}

TEST_F(CarDetailScreenTest, TheOwnerRowShowsTheAverageOnlyWhenTheAnswerHasOne) {
    // This answer has no comprehensiveScoreAvg, so the score label is hidden and must not show a
    // "null" text.
    server.route("POST", kCommentPath, okAnswer({{"listComment", json::array()}, {"commentCount", "5"}}));
    openDetail();
    detail->tableView->scrollToRowAtIndexPath({1, 0}, false);
    auto owner = std::dynamic_pointer_cast<DetailOwnerCell>(detail->tableView->cellForRowAtIndexPath({1, 0}));
    ASSERT_TRUE(owner);
    EXPECT_EQ(owner->commentCountLabel->text(), "租客评价(5)");
    EXPECT_TRUE(owner->scoreLabel->isHidden());
    EXPECT_EQ(owner->scoreLabel->text().find("null"), std::string::npos) << owner->scoreLabel->text();

    server.route("POST", kCommentPath, okAnswer({{"listComment", json::array()}, {"commentCount", "5"},
                                                 {"comprehensiveScoreAvg", "4.6"}}));
    // After re-routing with an average, a reload must bring the label back with the score.
    notify::post(notify::CarDetail);
    waitForRequests(kCommentPath, 2);
    settle();
    detail->tableView->scrollToRowAtIndexPath({1, 0}, false);
    owner = std::dynamic_pointer_cast<DetailOwnerCell>(detail->tableView->cellForRowAtIndexPath({1, 0}));
    ASSERT_TRUE(owner);
    EXPECT_FALSE(owner->scoreLabel->isHidden());
    EXPECT_EQ(owner->scoreLabel->text(), "综合评分:4.6");
}

TEST_F(CarDetailScreenTest, ASwipeOnTheWeekStripTurnsTheWeekWithoutOpeningTheCalendar) {
    openDetail();
    detail->tableView->scrollToRowAtIndexPath({4, 0}, false);
    auto row = std::dynamic_pointer_cast<DetailCalendarCell>(detail->tableView->cellForRowAtIndexPath({4, 0}));
    ASSERT_TRUE(row);
    auto strip = row->calendar;
    // Converting to nullptr gives window coordinates, which is what drag expects.
    const ui::Rect box = strip->dateView->convertRectTo(strip->dateView->bounds(), nullptr);
    const double y = box.midY();
    const auto screens = stack->viewControllers().size();

    // A leftward drag across the strip turns one week ahead, so changeWeek becomes 7.
    ASSERT_TRUE(drag({{box.maxX() - 20, y}, {box.maxX() - 40, y}, {box.midX(), y}, {box.minX() + 20, y}}));
    EXPECT_EQ(strip->changeWeek, 7);
    app.advance(1);
    // Two rightward drags go from 7 to 0 and then to -7; advancing the clock lets each turn finish
    // before the next drag.
    ASSERT_TRUE(drag({{box.minX() + 20, y}, {box.minX() + 40, y}, {box.midX(), y}, {box.maxX() - 20, y}}));
    app.advance(1);
    ASSERT_TRUE(drag({{box.minX() + 20, y}, {box.minX() + 40, y}, {box.midX(), y}, {box.maxX() - 20, y}}));
    app.advance(1);
    EXPECT_EQ(strip->changeWeek, -7);
    EXPECT_EQ(stack->viewControllers().size(), screens) << "a swipe opens nothing";
}

// Without a car id the screen sends no detail request and builds no rent button.
TEST_F(CarDetailScreenTest, WithoutACarIdNothingIsSent) {
    detail = std::make_shared<CarDetailViewController>();
    open(detail);
    settle();
    EXPECT_TRUE(requestsTo(kDetailPath).empty());
    EXPECT_FALSE(detail->rentNow);
}

TEST_F(CarDetailScreenTest, FavouriteAndLikeCountAndTellTheFavouritesList) {
    server.route("GET", kCollectPath, okAnswer());
    // The static counter lets only the first like succeed, and only for car 20002, so a second
    // request would fail.
    server.route("GET", kPraisePath, [](const ReceivedRequest& request) {
        static int likes = 0;
        json answer = okAnswer();
        answer["success"] = likes++ == 0 && request.queryValue("carId") == "20002" ? 1 : 0;
        return Reply::json(answer);
    });
    int collected = 0;
    // The observer is registered with owner; collected counts every kCollectionCar post for the
    // rest of the test.
    auto owner = std::make_shared<int>(0);
    platform::NotificationCenter::defaultCenter().addObserver(owner, "kCollectionCar",
                                                              [&](const platform::Notification&) { ++collected; });
    openDetail();
    detail->collectBtnActionOnCell();
    waitForRequests(kCollectPath, 1);
    settle();
    // Type "0" adds the favourite, and the count goes from the answer's 40 to 41.
    EXPECT_EQ(requestsTo(kCollectPath).front().queryValue("type"), "0");
    EXPECT_EQ(detail->collectBtn->currentTitle(), "41");
    EXPECT_TRUE(detail->collectBtn->isSelected());
    EXPECT_EQ(collected, 1);

    detail->praiseBtnActionOnCell();
    waitForRequests(kPraisePath, 1);
    settle();
    // The likes count goes from 21 to 22 after the successful request.
    EXPECT_EQ(detail->praiseBtn->currentTitle(), "22");
    detail->praiseBtnActionOnCell();  // already liked: a tip, nothing sent
    settle();
    EXPECT_EQ(requestsTo(kPraisePath).size(), 1u);
    EXPECT_EQ(tips().back(), "已经点过赞了");

    // Without a token the favourite opens the login and sends nothing.
    detail->collectBtnActionOnCell();  // removes
    waitForRequests(kCollectPath, 2);
    settle();
    EXPECT_EQ(detail->collectBtn->currentTitle(), "40");
    // With the token removed, the favourite tap opens the login, sends no third request, and
    // leaves the button enabled.
    JXSingleton::shareInstance().global.userModel.token.reset();
    detail->collectBtnActionOnCell();
    app.advance(1);
    EXPECT_EQ(topScreen()->className(), "LoginViewController");
    EXPECT_EQ(requestsTo(kCollectPath).size(), 2u);
    EXPECT_TRUE(detail->collectBtn->isUserInteractionEnabled());
    stack->popViewControllerAnimated(false);

    // A refused change keeps the state and count, says so, and lets the button be tapped again.
    JXSingleton::shareInstance().global.userModel.token = "token-1";
    // A reply with code "1003" and no success refuses the change.
    server.route("GET", kCollectPath, json{{"code", "1003"}, {"msg", "参数错误"}});
    detail->collectBtnActionOnCell();
    // The button is disabled while the request is outstanding, which stops repeated taps.
    EXPECT_FALSE(detail->collectBtn->isUserInteractionEnabled());
    waitForRequests(kCollectPath, 3);
    settle();
    EXPECT_EQ(tips().back(), "收藏失败");
    EXPECT_FALSE(detail->collectBtn->isSelected());
    EXPECT_EQ(detail->collectBtn->currentTitle(), "40");
    EXPECT_TRUE(detail->collectBtn->isUserInteractionEnabled());
    // The count stays at 2 from the earlier add and removal.
    EXPECT_EQ(collected, 2);
}

TEST_F(CarDetailScreenTest, RentLeadsToTheOrderAndAPausedCarToNothing) {
    openDetail();
    // For a car that is for rent, the button leads to the order screen, which receives the masked
    // plate and the parsed not-for-rent dates.
    ASSERT_TRUE(tap(detail->rentNow));
    app.advance(1);
    auto order = std::dynamic_pointer_cast<OrderCommitViewController>(topScreen());
    ASSERT_TRUE(order);
    EXPECT_EQ(order->carDetailModel->plateNum, "京B*****3");
    EXPECT_EQ(order->allDayNotRentDates.size(), 1u);
    stack->popViewControllerAnimated(false);

    // The state "1" answer pauses the car; the reload is awaited on the second detail request.
    server.route("POST", kDetailPath, carAnswer("1"));
    notify::post(notify::CarDetail);
    waitForRequests(kDetailPath, 2);
    settle();
    // A paused car shows 暂不出租 and the button cannot be tapped.
    EXPECT_EQ(detail->rentNow->currentTitle(), "暂不出租");
    EXPECT_FALSE(detail->rentNow->isUserInteractionEnabled());
    detail->ShowCalendarView();  // paused: the calendar does not open
    detail->rentNowBtnClicked();  // the map's use button: only the tip, no order
    app.advance(1);
    EXPECT_EQ(topScreen(), detail);
}


TEST_F(CarDetailScreenTest, PhotosTurnWrapStopForADragAndTheBrowserAndFollowTheBrowser) {
    // Three photos give three carousel items and three page dots.
    json answer = carAnswer();
    answer["data"]["car"]["mapImages"] = {{{"imgPath", "/upload/car/1.jpg"}}, {{"imgPath", "/upload/car/2.jpg"}},
                                          {{"imgPath", "/upload/car/3.jpg"}}};
    server.route("POST", kDetailPath, answer);
    openDetail();
    auto& carousel = *detail->carousel;
    ASSERT_EQ(carousel.numberOfItems(), 3);
    EXPECT_EQ(detail->pageControl->numberOfPages(), 3);

    // Every three seconds the next photo, from the third back to the first.
    std::vector<long> shown;
    // Each three-second advance turns to the next photo, wrapping from index 2 back to 0.
    for (int i = 0; i < 3; ++i) {
        app.advance(3);
        shown.push_back(detail->currentIndex);
    }
    EXPECT_EQ(shown, (std::vector<long>{1, 2, 0}));
    EXPECT_EQ(detail->pageControl->currentPage(), 0);

    // A drag holds the turning until it ends.
    detail->carouselWillBeginDragging(carousel);
    // Seven seconds of dragging turn nothing; after the drag ends, three seconds turn once more.
    app.advance(7);
    EXPECT_EQ(detail->currentIndex, 0);
    detail->carouselDidEndDragging(carousel);
    app.advance(3);
    EXPECT_EQ(detail->currentIndex, 1);

    // A tap opens the browser at the photo shown, with the photos' server addresses; it holds the turning.
    ASSERT_TRUE(tap(detail->carousel));
    auto browser = detail->photoBrowser;
    ASSERT_TRUE(browser);
    ASSERT_TRUE(browser->superview());
    EXPECT_EQ(browser->currentIndex(), 1);
    EXPECT_EQ(browser->indexLabel()->text(), "2/3");
    EXPECT_EQ(browser->addresses().front(), *AbsViewControllerToolbox::imageURLWithPath("/upload/car/1.jpg"));
    app.advance(7);
    EXPECT_EQ(detail->currentIndex, 1);

    // A swipe turns the browser, and the photos follow it.
    const ui::Point centre = ui::Application::shared().screenBounds().center();
    // A drag of 240 points left turns the browser to the third photo. Half a second later the
    // carousel follows to index 2.
    ASSERT_TRUE(drag({centre, {centre.x - 120, centre.y}, {centre.x - 240, centre.y}}));
    EXPECT_EQ(browser->indexLabel()->text(), "3/3");
    app.advance(0.5);
    EXPECT_EQ(detail->currentIndex, 2);

    // A tap closes it and the photos turn again.
    ASSERT_TRUE(tap(browser));
    EXPECT_FALSE(browser->superview());
    EXPECT_FALSE(detail->photoBrowser);
    app.advance(3);
    EXPECT_EQ(detail->currentIndex, 0);
}

TEST_F(CarDetailScreenTest, APullStretchesThePhotoAndScrollingPastThePhotosMakesTheBarOpaque) {
    openDetail();
    // The header is 375 / 1.5625 = 240 points high.
    const double width = 375, height = width / 1.5625;
    // A pull of 100 points widens the zoom view by 100 and lengthens it by 100, with x at -50 so
    // it stays centred. The page dots are hidden while it shows.
    detail->tableView->setContentOffset({0, -100});
    ASSERT_TRUE(detail->autoZoomImageView);
    EXPECT_FALSE(detail->autoZoomImageView->isHidden());
    EXPECT_EQ(detail->autoZoomImageView->frame(), (ui::Rect{-50, 0, width + 100, height + 100}));
    EXPECT_TRUE(detail->pageControl->isHidden());
    detail->tableView->setContentOffset({0, 0});
    EXPECT_TRUE(detail->autoZoomImageView->isHidden());
    EXPECT_FALSE(detail->pageControl->isHidden());

    auto bar = detail->mCustomBar();
    // Scrolled 240 - 63 = 177 points down, the function view moves into the bar, the back picture
    // changes and the bar turns white. Advancing 0.6 seconds lets that change finish.
    detail->tableView->setContentOffset({0, height - 63});
    app.advance(0.6);
    EXPECT_EQ(detail->functionView->superview(), bar.get());
    EXPECT_EQ(bar->leftButton->currentImage()->name, "common_return");
    EXPECT_EQ(bar->backgroundColor(), ui::Color::whiteColor());
    // Back near the top, the function view returns to the header, the return picture is the header
    // one, and the bar is fully transparent.
    detail->tableView->setContentOffset({0, 10});
    app.advance(0.6);
    EXPECT_EQ(detail->functionView->superview(), detail->tableTopView.get());
    EXPECT_EQ(bar->leftButton->currentImage()->name, "cardetail_return_new");
    EXPECT_EQ(bar->backgroundColor().alpha, 0);
}

TEST_F(CarDetailScreenTest, APullShowsTheHeaderAsItLooksUntilTheStretchedPhotoComes) {
    json answer = carAnswer();
    answer["data"]["car"]["mapImages"] = {{{"imgPath", "/upload/car/1.jpg"}}, {{"imgPath", "/upload/car/2.jpg"}}};
    server.route("POST", kDetailPath, answer);
    openDetail();
    ASSERT_FALSE(detail->bannerImg.empty());
    detail->tableView->setContentOffset({0, -30});
    ASSERT_TRUE(detail->autoZoomImageView);
    // The image shown at once is a snapshot of the header, not the default car picture, so the
    // pull shows the header as it already looks.
    const platform::Image shown = detail->autoZoomImageView->image();
    ASSERT_TRUE(shown);
    EXPECT_NE(shown->name, "default-carImage");
    const platform::Image header = ui::snapshotOfView(*detail->tableTopView);
    ASSERT_TRUE(header);
    EXPECT_EQ(shown->pixelWidth, header->pixelWidth);
    EXPECT_EQ(shown->pixelHeight, header->pixelHeight);
    EXPECT_TRUE(shown->pixels == header->pixels) << "a snapshot of the header stands in for the photo";
    // The stretched photo's URL is that of the banner photo currently shown.
    EXPECT_EQ(detail->autoZoomImageView->imageURL(),
              AbsViewControllerToolbox::imageURLWithPath(detail->bannerImg[detail->currentIndex].imgPath));

    // The rest of the same pull loads nothing again; a new pull takes a new snapshot.
    detail->tableView->setContentOffset({0, -60});
    EXPECT_EQ(detail->autoZoomImageView->image(), shown);
    detail->tableView->setContentOffset({0, 0});
    // Returning to offset 0 ends the pull, so the next pull takes a fresh snapshot.
    detail->tableView->setContentOffset({0, -20});
    EXPECT_NE(detail->autoZoomImageView->image(), shown);
    EXPECT_NE(detail->autoZoomImageView->image()->name, "default-carImage");
}

}  // namespace
}  // namespace mulan::test
