/*
 * Drives the whole home screen against a simulated server. It checks the order and content of the
 * start-up requests, with the city and position they carry. It checks how the scene answer sets
 * the bar button, template rows, ticker and floating entries by role. It also covers the bar's
 * fade, pull to refresh, the footer of recommended and recent cars, the banner and ticker timers,
 * the quick-receive control and rent-plan entry, the side menu and the dwell-time statistic. Each
 * test opens the home with open() and lets the harness clock run through settle() or advance().
 */
#include "home/HomeFixture.h"

#include <algorithm>

#include "controls/JXRefreshHeader.h"
#include "home/HomeFooterViewController.h"
#include "home/HomeRules.h"
#include "home/QuickReceiveButton.h"
#include "home/RentPlanSpeedyEntryView.h"
#include "platform/outside/Shortcuts.h"
#include "platform/ui/Label.h"
#include "platform/ui/Transform.h"
#include "support/Answers.h"

namespace mulan::test {
namespace {

class HomeScreenTest : public HomeFixture {};

TEST_F(HomeScreenTest, StartSendsItsRequestsInOrderWithTheCityAndThePositionTheServerSees) {
    open();
    const std::vector<std::string> expected{kCities, kHolidays, kSpotlight, kRemind,  kBanners,
                                            kScenes, kRecommended, kHistory};
    auto sent = paths();
    ASSERT_GE(sent.size(), expected.size());
    // The first four leave together at the start (each on its own connection, so the server may see them in any
    // order, and on a busy machine after the city's content); the city's content when the city list has answered.
    const auto at = [&sent](const std::string& path) { return std::find(sent.begin(), sent.end(), path); };
    // The first four only need to be present. Each later one must appear after the city list in
    // the order the requests were recorded.
    for (auto path = expected.begin(); path != expected.begin() + 4; ++path) EXPECT_NE(at(*path), sent.end()) << *path;
    for (auto path = expected.begin() + 4; path != expected.end(); ++path) EXPECT_GT(at(*path), at(kCities)) << *path;
    // Only requests after the city list are searched; among them the history request follows the
    // recommended cars.
    std::vector<std::string> content(at(kCities) + 1, sent.end());
    EXPECT_LT(std::find(content.begin(), content.end(), kRecommended),
              std::find(content.begin(), content.end(), kHistory));

    // No city was ever chosen: the first city of the list, saved, titles the bar.
    EXPECT_EQ(global().selectedCity->dicName, "北京");
    // The chosen city's id 110100 is saved in defaults and also sent as areaCode with the banner
    // request.
    EXPECT_EQ(harness.defaults().string("cityId"), "110100");
    EXPECT_EQ(home->titleLabel->text(), "北京");
    EXPECT_EQ(requestsTo(kBanners).at(0).queryValue("areaCode"), "110100");
    const auto scenes = requestsTo(kScenes).at(0);
    EXPECT_EQ(scenes.formValue("city"), "北京");
    // Not located in the city: its centre; a renter asks as "0".
    EXPECT_EQ(scenes.formValue("latitude"), "39.904030");
    EXPECT_EQ(scenes.formValue("longitude"), "116.407526");
    EXPECT_EQ(scenes.formValue("loginType"), "0");
    EXPECT_EQ(requestsTo(kHistory).at(0).formValue("latitude"), "39.904030");

    // The cities are kept without a trailing 市, in the answer's order.
    std::vector<std::string> stored;
    for (const auto& c : CityModel::getCity()) stored.push_back(c.dicName.value_or(""));
    EXPECT_EQ(stored, (std::vector<std::string>{"北京", "上海", "杭州"}));
    // Three shortcut items are installed, as many as the cities stored here.
    EXPECT_EQ(platform::SimulatedShortcutService::installed().shortcutItems().size(), 3u);
}

TEST_F(HomeScreenTest, WithoutACityListOrAnyCityTheRequestsSendOneAndTheBarSaysGuangzhou) {
    server.route("GET", kCities, json{{"code", "500"}, {"msg", "服务器错误"}});
    open();
    EXPECT_FALSE(global().selectedCity);
    EXPECT_EQ(home->titleLabel->text(), "广州");
    EXPECT_TRUE(home->cityArray.empty());
    const auto scenes = requestsTo(kScenes).at(0);
    EXPECT_EQ(scenes.formValue("city"), "");
    // With no city, the scene request still sends "1" for both latitude and longitude, and an
    // empty city.
    EXPECT_EQ(scenes.formValue("latitude"), "1");
    EXPECT_EQ(scenes.formValue("longitude"), "1");
}

TEST_F(HomeScreenTest, SceneAnswerSetsTheRightButtonRowsTickerAndFloatingEntriesByRole) {
    signInAs("0", "4");  // an authenticated owner
    open();
    EXPECT_TRUE(home->isShowFoundPage);
    EXPECT_EQ(home->mCustomBar()->rightButton->imageForState(ui::ControlState::Normal)->name, "common_add_white");
    ASSERT_EQ(home->tableArray.size(), 2u);
    EXPECT_EQ(requestsTo(kScenes).at(0).formValue("loginType"), "1");
    // The ticker of car needs for an owner, and the header grown by it.
    ASSERT_TRUE(home->headerTableView->jxReportView);
    // The ticker adds 55 points to the 375 / 1.82 header.
    EXPECT_NEAR(home->headerTableView->frame().height(), 375 / 1.82 + 55, 1e-9);
    ASSERT_TRUE(home->reviceButton);
    // The control is 113 points wide, with 70 of them past the right edge, and its top sits 166
    // points above the bottom of the 667-point screen. Opening it slides it 70 points left.
    EXPECT_EQ(home->reviceButton->frame(), (ui::Rect{375 - 113 + 70, 667 - 166, 113, 51}));
    EXPECT_TRUE(global().isAkeyRentByCity);
    ASSERT_TRUE(home->rentPlanSpeedyEntryView);
    EXPECT_EQ(home->rentPlanSpeedyEntryView->imageView->image()->name, "Home_RentCarPlanningEntry");

    // The same city for a renter below 4: no ticker, no quick-receive, no rent-plan entry, and "0" keeps the scanner.
    auto scenes = beijingScenes();
    scenes["isFound"] = "0";
    server.route("POST", kScenes, okAnswer(scenes));
    signInAs("3", "0");
    // A refresh with the renter signed in and isFound "0" rebuilds the bar button, header and
    // floating entries.
    home->headerRereshing();
    settle();
    EXPECT_FALSE(home->isShowFoundPage);
    EXPECT_EQ(home->mCustomBar()->rightButton->imageForState(ui::ControlState::Normal)->name, "home_scanning");
    EXPECT_FALSE(home->headerTableView->jxReportView);
    EXPECT_NEAR(home->headerTableView->frame().height(), 375 / 1.82, 1e-9);
    EXPECT_FALSE(home->reviceButton);
    // The one-key flag follows the city's scenes, so it stays set for the renter.
    EXPECT_TRUE(global().isAkeyRentByCity);
    EXPECT_FALSE(home->rentPlanSpeedyEntryView);

    // A missing flag keeps the button as it is.
    scenes.erase("isFound");
    server.route("POST", kScenes, okAnswer(scenes));
    home->headerRereshing();
    settle();
    EXPECT_EQ(home->mCustomBar()->rightButton->imageForState(ui::ControlState::Normal)->name, "home_scanning");
}

TEST_F(HomeScreenTest, AnEmptySceneAnswerIsAskedOnceMorePerRefresh) {
    server.route("POST", kScenes, okAnswer({{"scene", json::array()}}));
    open();
    // An empty answer makes one open send the scene request twice; the refresh does the same,
    // giving four in all.
    EXPECT_EQ(requestsTo(kScenes).size(), 2u);
    EXPECT_TRUE(home->tableArray.empty());
    EXPECT_EQ(home->homeTableView->numberOfRowsInSection(0), 0);
    home->headerRereshing();
    settle();
    EXPECT_EQ(requestsTo(kScenes).size(), 4u);
}

TEST_F(HomeScreenTest, RowsAndTilesAreLaidOutByTemplateAtTheScreenWidth) {
    auto scenes = beijingScenes();
    scenes["scene"].push_back(templ("B", "", {scene("604", "6", "我的收藏"), scene("605", "7", "租客订单")}));
    server.route("POST", kScenes, okAnswer(scenes));
    open();
    // Rows follow the answer's templates: A first, then C, then the B row appended above.
    const ui::IndexPath a{0, 0}, c{0, 1}, b{0, 2};
    EXPECT_NEAR(home->homeTableView->rectForRowAtIndexPath(a).height(), 188.5, 1e-9);
    EXPECT_NEAR(home->homeTableView->rectForRowAtIndexPath(c).height(), 375 / 1.76 * 0.5 + 2, 1e-9);
    // C and B rows are their block heights plus 2: 375 / 1.76 / 2 + 2 and 375 / 1.52 / 2 + 2.
    EXPECT_NEAR(home->homeTableView->rectForRowAtIndexPath(b).height(), 375 / 1.52 * 0.5 + 2, 1e-9);
    auto row = std::dynamic_pointer_cast<HomeTableViewCell>(home->homeTableView->cellForRowAtIndexPath(a));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->leftButtonA->frame(), (ui::Rect{0, 0, 186.5, 186.5}));
    // The A cell puts a 186.5 square on the left and splits the right column into two tiles of
    // (186.5 - 2) / 2 = 92.25, with a 2-point gap.
    EXPECT_EQ(row->rightUpButtonA->frame(), (ui::Rect{188.5, 0, 186.5, 92.25}));
    EXPECT_EQ(row->rightDownButtonA->frame(), (ui::Rect{188.5, 94.25, 186.5, 92.25}));
    EXPECT_EQ(row->leftLabelA->text(), "附近的车");
    EXPECT_TRUE(row->secondView->isHidden());
    auto third = std::dynamic_pointer_cast<HomeTableViewCell>(home->homeTableView->cellForRowAtIndexPath(b));
    ASSERT_TRUE(third);
    // B tiles are (375 - 4) / 3 wide with 2-point gaps, so the centre tile starts at about 125.67.
    EXPECT_NEAR(third->centerButtonB->frame().x(), (375 - 4) / 3.0 + 2, 1e-9);
    // A position without a scene shows no caption.
    EXPECT_EQ(third->rightLabelB->text(), "");
    EXPECT_FALSE(third->secondView->isHidden());
    // Each template shows its own part of the cell and hides the other.
    EXPECT_TRUE(third->firstView->isHidden());
}

TEST_F(HomeScreenTest, TheBarFadesInAsTheListScrollsAndHidesWhenPulledDown) {
    open();
    auto& bar = *home->mCustomBar();
    struct Case {
        double y;
        bool hidden;
        double alpha;
    };
    for (const Case& c : {Case{-1, true, 0}, Case{0, false, 0}, Case{150, false, 0.5}, Case{240, false, 0.6}}) {
        // Setting the offset is enough to update the bar. Only the colour of the bar's first
        // subview fades; everything else on the bar stays at alpha 1.
        home->homeTableView->setContentOffset({0, c.y});
        EXPECT_EQ(bar.isHidden(), c.hidden) << c.y;
        if (c.hidden) continue;
        const auto colour = bar.subviews().front()->backgroundColor();
        EXPECT_NEAR(colour.alpha, c.alpha, 1e-9) << c.y;
        EXPECT_NEAR(colour.green, 105 / 255.0, 1e-9);
        // Buttons and city stay visible whatever the alpha.
        EXPECT_DOUBLE_EQ(bar.leftButton->alpha(), 1);
        EXPECT_DOUBLE_EQ(home->titleLabel->alpha(), 1);
    }
}

TEST_F(HomeScreenTest, PullToRefreshAsksAgainOneSecondLaterAndEndsWithTheSceneAnswer) {
    open();
    // Requests from the initial load are cleared, so only the refresh's own requests are counted.
    server.clearRequests();
    home->refreshHeader->beginRefreshing();
    harness.advance(0.9);
    settle();
    // At 0.9 seconds nothing has been sent. At one second, banners, scenes and recommended cars
    // are asked again, and the scene answer ends the refresh.
    EXPECT_TRUE(paths().empty());
    harness.advance(0.1);
    settle();
    EXPECT_EQ(requestsTo(kBanners).size(), 1u);
    EXPECT_EQ(requestsTo(kScenes).size(), 1u);
    EXPECT_EQ(requestsTo(kRecommended).size(), 1u);
    EXPECT_FALSE(home->refreshHeader->isRefreshing());
}

TEST_F(HomeScreenTest, FooterListsRecommendedAndRecentCarsAndATapRecordsWhereTheCarWasPicked) {
    server.route("POST", kHistory, okAnswer({{"tCars", cars(3)}}));
    open();
    auto& footer = *home->homeFooterVc;
    ASSERT_EQ(footer.carListArray.size(), 2u);
    // Two recommended and three recent cars in two sections give 5 * 113.75 + 150.
    EXPECT_DOUBLE_EQ(footer.tableView->frame().height(), 5 * 113.75 + 150);
    auto& list = *home->homeTableView;
    // Scrolling the home list to its end brings the footer's second section on screen, where its
    // count line is built.
    list.setContentOffset({0, list.contentSize().height - list.bounds().height()}, false);
    footer.tableView->layoutIfNeeded();
    auto counting = footer.tableView->footerViewForSection(1);
    ASSERT_TRUE(counting);
    EXPECT_FALSE(viewsWithText("以上是您最近浏览的3辆车").empty());

    global().userModel.tenantType = "4";
    global().userModel.carownerType = "4";
    // Taps the first recent car, with both user types set to "4" so the City-Identity attribute
    // names the city and both roles.
    footer.tableViewDidSelectRowAtIndexPath(*footer.tableView, {1, 0});
    const auto& reported = platform::SimulatedAnalyticsService::installed().events;
    // The home's own event, before the car detail's.
    auto found = std::find_if(reported.rbegin(), reported.rend(), [](const auto& e) { return e.id == "HomePage_RecommendCar"; });
    ASSERT_NE(found, reported.rend());
    const auto& last = *found;
    EXPECT_EQ(last.attributes.at("City-Identity"), "北京认证租客及车主");
    EXPECT_EQ(global().sceneStr, "最近浏览");
    EXPECT_EQ(global().analyticsKey, "RecentBrowseCar");
    EXPECT_EQ(global().clickType, 2);
    EXPECT_EQ(top()->className(), "CarDetailViewController");
}

// The footer is laid out at the height of all its cars under the home list, but builds only the rows on screen:
// a list of 100,000 cars costs a screenful of cells wherever the list is scrolled.
TEST_F(HomeScreenTest, AHundredThousandRecommendedCarsBuildOnlyTheRowsOnScreen) {
    constexpr long kCars = 100000;
    server.route("POST", kRecommended, okAnswer({{"tCars", cars(kCars)}}));
    open();
    auto& footer = *home->homeFooterVc;
    // All 100,000 cars are kept and the footer's frame covers every row, 100000 * 113.75 + 50, yet
    // at most six cells are visible at first.
    ASSERT_EQ(footer.carListArray.at(0).size(), static_cast<std::size_t>(kCars));
    EXPECT_DOUBLE_EQ(footer.tableView->frame().height(), kCars * 113.75 + 50);
    footer.tableView->layoutIfNeeded();
    EXPECT_LE(footer.tableView->visibleCells().size(), 6u);

    auto& list = *home->homeTableView;
    list.setContentOffset({0, list.contentSize().height - list.bounds().height()}, false);
    const auto rows = footer.tableView->indexPathsForVisibleRows();
    ASSERT_FALSE(rows.empty());
    EXPECT_LE(rows.size(), 7u);
    // At the bottom of the home list, the last row, index 99999, is among at most seven visible
    // rows.
    EXPECT_EQ(rows.back().row, kCars - 1);
    EXPECT_FALSE(viewsWithText("大众 朗逸").empty());

    // Scrolling 5000 rows into the footer shows a handful of rows starting near row 5000.
    list.setContentOffset({0, footer.tableView->frame().y() + 5000 * 113.75}, false);
    const auto middle = footer.tableView->indexPathsForVisibleRows();
    ASSERT_FALSE(middle.empty());
    EXPECT_LE(middle.size(), 7u);
    EXPECT_NEAR(static_cast<double>(middle.front().row), 5000, 1);
}

TEST_F(HomeScreenTest, WithoutHistoryTheFooterKeepsOneSectionAndItsFirstHeight) {
    open();
    EXPECT_EQ(home->homeFooterVc->carListArray.size(), 1u);
    // With no history there is one section: 2 * 113.75 + 50.
    EXPECT_DOUBLE_EQ(home->homeFooterVc->tableView->frame().height(), 2 * 113.75 + 50);
    // A failed recommendation keeps the lists and asks no history.
    server.clearRequests();
    server.route("POST", kRecommended, json{{"code", "500"}, {"msg", "失败"}});
    home->headerRereshing();
    settle();
    EXPECT_TRUE(requestsTo(kHistory).empty());
    // The two recommended cars from the first load are still listed.
    EXPECT_EQ(home->homeFooterVc->carListArray.at(0).size(), 2u);
}

TEST_F(HomeScreenTest, BannersTurnEveryThreeSecondsWaitWhileTheListIsDraggedAndOneBannerHasNoDots) {
    open();
    auto& header = *home->headerTableView;
    ASSERT_EQ(header.bannerArray.size(), 3u);
    EXPECT_EQ(header.pageControl->numberOfPages(), 3);
    std::vector<long> shown{header.carousel->currentItemIndex()};
    for (int i = 0; i < 3; ++i) {
        harness.advance(3.0);
        shown.push_back(header.carousel->currentItemIndex());
    }
    // Every 3 seconds the carousel moves on by one, wrapping from the third banner back to the
    // first.
    EXPECT_EQ(shown, (std::vector<long>{0, 1, 2, 0}));

    // A drag of the list that lasts 4 seconds: the banners wait, the ticker of an owner does not.
    const long before = header.carousel->currentItemIndex();
    ASSERT_TRUE(drag({{200, 600}, {200, 580}, {200, 560}, {200, 540}, {200, 520}}, 1.0));
    // The index has not moved, although the drag lasted longer than one 3-second turn.
    EXPECT_EQ(header.carousel->currentItemIndex(), before);

    server.route("GET", kBanners, okAnswer({{"imgUrls", {{{"id", "404"}, {"responseType", "2"}}}}}));
    home->headerRereshing();
    settle();
    // A single banner shows no page dots, and after 3 seconds the carousel stays on its only item.
    EXPECT_EQ(header.pageControl->numberOfPages(), 0);
    harness.advance(3.0);
    EXPECT_EQ(header.carousel->currentItemIndex(), 0);
}

TEST_F(HomeScreenTest, TheTickerRollsUpwardWrapsAndKeepsOneTimerWhileTheListIsDragged) {
    signInAs("0", "4");
    auto scenes = beijingScenes();
    scenes["needPlanList"].push_back({{"userName", "李建国"}, {"content", "要一台SUV"}});
    server.route("POST", kScenes, okAnswer(scenes));
    open();
    home->headerRereshing();  // a second load leaves one ticker with one timer
    settle();
    auto ticker = home->headerTableView->jxReportView;
    ASSERT_TRUE(ticker);
    EXPECT_EQ(ui::subviewsOfType<HomeJXReportView>(*home->headerTableView).size(), 1u);
    std::vector<std::string> lines{ticker->shownText()};
    for (int i = 0; i < 3; ++i) {
        harness.advance(3.0);
        lines.push_back(ticker->shownText());
    }
    // The appended need comes third, and the ticker then returns to the first line.
    EXPECT_EQ(lines, (std::vector<std::string>{"王晓明：周末去古北水镇", "陈思雨：圣诞节出游", "李建国：要一台SUV",
                                               "王晓明：周末去古北水镇"}));
    // While the list is dragged for 4 seconds the ticker keeps rolling.
    ASSERT_TRUE(drag({{200, 600}, {200, 580}, {200, 560}, {200, 540}, {200, 520}}, 1.0));
    // Four seconds of dragging move the ticker one line on, from the first line to the second.
    EXPECT_EQ(ticker->shownText(), "陈思雨：圣诞节出游");
}

TEST_F(HomeScreenTest, QuickReceiveSlidesOpenAndLeadsToTheRequestsAndTheRentPlanEntrySwingsOut) {
    signInAs("0", "4");
    open();
    auto button = home->reviceButton;
    ASSERT_TRUE(button);
    const double closedX = button->frame().x();
    // The visible strip of the closed body does nothing.
    ASSERT_TRUE(tapPoint({closedX + 41, button->frame().midY()}));
    EXPECT_EQ(stack->viewControllers().size(), 1u);
    ASSERT_TRUE(tap(button->headButton));
    EXPECT_TRUE(button->isOpen);
    EXPECT_DOUBLE_EQ(button->frame().x(), closedX - 70);
    platform::Services::current().notifications().post("QuickReceiveOrder");  // already open: stays
    EXPECT_DOUBLE_EQ(button->frame().x(), closedX - 70);
    ASSERT_TRUE(tap(button->bodyButton));
    EXPECT_EQ(top()->className(), "OwnerResponseListViewController");

    auto entry = home->rentPlanSpeedyEntryView;
    ASSERT_TRUE(entry);
    home->scrollViewWillBeginDragging(*home->homeTableView);
    // A second begin-drag leaves the entry folded rather than toggling it back.
    home->scrollViewWillBeginDragging(*home->homeTableView);
    EXPECT_FALSE(entry->isShow);
    // Folded means turned by -148 degrees, compared here in radians.
    EXPECT_NEAR(ui::transform(*entry).angle(), -148 * 3.14159265358979323846 / 180, 1e-9);
    entry->startCtrDidPressed();
    EXPECT_TRUE(entry->isShow);
    // Pressing the entry's control unfolds it back to the identity transform.
    EXPECT_TRUE(ui::transform(*entry).isIdentity());
}

TEST_F(HomeScreenTest, TheSideMenuOpensFromTheButtonAndTheEdgeAndTheRedDotFollowsThePrompt) {
    open();
    ASSERT_TRUE(home->sidebarVC.screen);
    server.clearRequests();
    ASSERT_TRUE(tap(home->mCustomBar()->leftButton));
    // The menu event is reported once 0.3 seconds have passed.
    harness.advance(0.3);
    EXPECT_EQ(events().back(), "HomePage_Menu");
    settle();
    EXPECT_FALSE(requestsTo(kUserDetail).empty());  // "RefreshValidate" reloads the user's states

    global().isPrompt = "1";
    platform::Services::current().notifications().post("kRedPoint");
    // Each time kRedPoint is posted, the red dot follows global isPrompt: "1" shows it and "0"
    // hides it.
    EXPECT_FALSE(home->redPointView->isHidden());
    global().isPrompt = "0";
    platform::Services::current().notifications().post("kRedPoint");
    EXPECT_TRUE(home->redPointView->isHidden());
}

TEST_F(HomeScreenTest, TheDwellTimeRunsFromEachAppearanceToTheNextDisappearance) {
    auto& analytics = platform::SimulatedAnalyticsService::installed();
    analytics.timedEvents.clear();
    open();
    // Appearing starts a timed event rather than recording a one-off event.
    EXPECT_TRUE(analytics.running.contains("HomePage_DwellTime"));
    const auto ids = events();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "HomePage_DwellTime"), 0) << "no one-off event";
    harness.advance(42);
    // Covering the home with another screen ends the timed stay, which lasted 42 seconds.
    stack->pushViewController(std::make_shared<AbsViewController>(), false);
    settle();
    ASSERT_EQ(analytics.timedEvents.size(), 1u);
    EXPECT_EQ(analytics.timedEvents[0].id, "HomePage_DwellTime");
    EXPECT_NEAR(analytics.timedEvents[0].duration, 42, 0.5);
    EXPECT_FALSE(analytics.running.contains("HomePage_DwellTime"));

    // Away from the home screen nothing is timed; back on it a new stay begins.
    harness.advance(100);
    stack->popViewControllerAnimated(false);
    settle();
    // The 100 seconds spent on the other screen are not timed; the second stay counts only the 7
    // seconds after returning.
    harness.advance(7);
    stack->pushViewController(std::make_shared<AbsViewController>(), false);
    settle();
    ASSERT_EQ(analytics.timedEvents.size(), 2u);
    EXPECT_NEAR(analytics.timedEvents[1].duration, 7, 0.5);
}

}  // namespace
}  // namespace mulan::test
