/*
 * Drives the device-data screens end to end against a local test server: the car check, the paged
 * fault-code history, the position map, the paged drive records and the score ring's drawing. The
 * fixture logs a user in through the singleton, fixes a 375 by 667 screen and points the app at
 * the server. open pushes a screen onto a fresh navigation controller and idles so its first
 * requests go out and their answers get laid out. Tests then wait on screen fields, tap texts or
 * buttons, and count the requests the server received.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Services/Singleton/JXSingleton.h"
#include "app/AppFrameHooks.h"
#include "device/CarCheckRules.h"
#include "controls/CommonNoDataView.h"
#include "device/CarCheckViewController.h"
#include "device/CircularProgressView.h"
#include "device/DriverScoreViewController.h"
#include "device/ErrorCodeCheckViewController.h"
#include "device/JXBotMapViewController.h"
#include "device/JXBotViewController.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageLoading.h"
#include "platform/ui/ScreenPicture.h"
#include "screen/AbsNavigationController.h"
#include "support/Answers.h"
#include "support/AppHarness.h"
#include "support/TestServer.h"
#include "support/UserActions.h"

namespace mulan {
namespace {

using test::okAnswer;
using nlohmann::json;

// A well-formed answer whose code is not success, used for refused requests; the screens are
// expected to show its msg.
json dataRefused() { return {{"code", "1003"}, {"msg", "参数错误"}, {"data", json::object()}}; }

class DeviceDataScreensTest : public ::testing::Test {
protected:
    // server is declared before app, so it is built first and its client config is ready when
    // options() runs in app's initializer.
    DeviceDataScreensTest() : app(options()) {
        installAppFrameHooks();
        // The screens read the logged-in user from this singleton, so token, id, tenant type and
        // car-owner type are set before any screen opens.
        auto& user = JXSingleton::shareInstance().global.userModel;
        user.token = "tok";
        user.id = "10002";
        user.tenantType = "0";
        user.carownerType = "4";
        ui::Application::shared().setScreenSize({375, 667});
    }
    test::AppHarness::Options options() {
        test::AppHarness::Options o;
        o.config = server.clientConfig();
        o.config["clientCertificate"] = "";
        return o;
    }
    void open(std::shared_ptr<ui::ViewController> screen) {
        // A new navigation controller with a plain root for each open, so popping always returns
        // to the root and topViewController shows which screen a tap pushed.
        navigation = std::make_shared<AbsNavigationController>(std::make_shared<AbsViewController>());
        window = test::showInWindow(navigation);
        navigation->pushViewController(std::move(screen), false);
        idle();
    }
    void idle(double seconds = 0.3) {
        // Runs the app loop for the full time with a condition that never holds, then lays out, so
        // answers that have arrived are on screen before the checks.
        app.waitFor([] { return false; }, seconds);
        ui::Application::shared().layoutIfNeeded();
    }
    std::vector<std::string> sent(const std::string& path, const std::string& key) {
        std::vector<std::string> values;
        for (const auto& request : server.requests()) {
            if (request.path != path) continue;
            // Reads the key from the query, else the form body, else empty, so GET and POST
            // requests read alike; one entry per request to the path, in the order they were sent.
            values.push_back(request.queryValue(key).value_or(request.formValue(key).value_or("")));
        }
        return values;
    }

    test::TestServer server;
    test::AppHarness app;
    std::shared_ptr<AbsNavigationController> navigation;
    std::shared_ptr<ui::Window> window;
};

TEST_F(DeviceDataScreensTest, AFailedCheckTellsItsFailureAndBothBottomButtonsStillWork) {
    server.route("GET", "/jxapi/obdapi/carDetection.do", dataRefused());
    auto check = std::make_shared<CarCheckViewController>();
    check->carId = "20002";
    open(check);
    // The no-data view exists only once the refused answer has arrived, and it shows that answer's
    // msg.
    ASSERT_TRUE(app.waitFor([&] { return check->noDataView != nullptr; }, 5));
    EXPECT_FALSE(test::viewsWithText("参数错误").empty());
    EXPECT_TRUE(check->noDataView->retryButton);
    EXPECT_TRUE(test::viewsWithText("有疑问？可以联系客服哦").empty()) << "a refusal is not an empty check";
    // Both bottom buttons still push their screens (trips, then the map) after a failed check.
    ASSERT_TRUE(test::tapText("里程油耗"));
    idle(1);
    EXPECT_TRUE(std::dynamic_pointer_cast<JXBotViewController>(navigation->topViewController()));
    navigation->popViewControllerAnimated(false);
    ASSERT_TRUE(test::tapText("车辆定位"));
    idle(1);
    EXPECT_TRUE(std::dynamic_pointer_cast<JXBotMapViewController>(navigation->topViewController()));
}

TEST_F(DeviceDataScreensTest, TheCheckShowsItsVerdictRowsAndOpensTheFaultCodesWhateverTheCount) {
    // engineLoad is missing and faultCount is empty, so the load reads Low and the fault count 0:
    // one abnormal item and a verdict of 1.
    server.route("GET", "/jxapi/obdapi/carDetection.do",
                 okAnswer({{"carDetection", {{"voltage", "12.6"}, {"temperature", "92"}, {"faultCount", ""},
                                       {"detectGenTime", "2026-12-14 08:30:00"}}}}));
    server.route("GET", "/jxapi/obdapi/getCarFaults.do", okAnswer({{"faults", json::array()}}));
    auto check = std::make_shared<CarCheckViewController>();
    check->carId = "20002";
    open(check);
    ASSERT_TRUE(app.waitFor([&] { return check->detection.has_value(); }, 5));
    idle();
    EXPECT_EQ(check->judgeCurrentCarCheckState(), 1);
    EXPECT_FALSE(test::viewsWithText("车况一般").empty());
    EXPECT_FALSE(test::viewsWithText("本次检测时间：2026-12-14 08:30:00").empty());
    // Each row is its own section; section 1 holds the engine-load row.
    auto engine = std::dynamic_pointer_cast<CarCheckCell>(check->tableView->cellForRowAtIndexPath({1, 0}));
    ASSERT_TRUE(engine);
    EXPECT_EQ(engine->resultLabel->text(), "结果：偏低");
    // The load is a share in per cent, as its tip says, and its scale reads the same unit.
    EXPECT_EQ(engine->lowerLabel->text(), "20%");
    EXPECT_EQ(engine->upperLabel->text(), "70%");
    // Scrolls down so the fault-code row in section 3 gets a cell.
    check->tableView->setContentOffset({0, 400});
    idle();
    auto faults = std::dynamic_pointer_cast<CarCheckCell>(check->tableView->cellForRowAtIndexPath({3, 0}));
    ASSERT_TRUE(faults);
    EXPECT_EQ(faults->condtion->currentTitle(), "0个");
    EXPECT_EQ(faults->resultLabel->text(), "结果：正常");
    EXPECT_TRUE(faults->tipButton->isHidden());
    // The chevron at the button's right end, the count in its middle.
    faults->condtion->layoutIfNeeded();
    const ui::Rect button = faults->condtion->bounds();
    const ui::Rect chevron = faults->condtion->imageView()->frame();
    const ui::Rect count = faults->condtion->titleLabel()->frame();
    // Worked layout: the chevron's right edge sits 12 points inside the button's, the count is
    // centred on the button, and the two do not overlap.
    EXPECT_NEAR(chevron.maxX(), button.maxX() - 12, 0.5);
    EXPECT_NEAR(count.center().x, button.center().x, 0.5);
    EXPECT_LT(count.maxX(), chevron.minX());
    // Tapping the count opens the fault-code list even though the count is zero.
    ASSERT_TRUE(test::tap(faults->condtion));
    idle(1);
    EXPECT_TRUE(std::dynamic_pointer_cast<ErrorCodeCheckViewController>(navigation->topViewController()));

    navigation->popViewControllerAnimated(false);
    idle();
    // Row 0 has a tip of its own; cancleAction closes it first, so tipsPopup being null afterwards
    // shows that row 3 opened none.
    check->showAlertViewWithIndexPath(0);
    EXPECT_FALSE(test::viewsWithText("电瓶").empty());
    check->cancleAction();
    check->showAlertViewWithIndexPath(3);
    EXPECT_EQ(check->tipsPopup, nullptr) << "the fault-code row has no tip";
}

// The measured rows show their range bars as bars, also in a cell the fault-code row had before (scrolled down to
// it and back up): no chevron, border or insets of the count button stay behind.
TEST_F(DeviceDataScreensTest, RangeBarsStayBarsInCellsTheFaultRowHadBefore) {
    ui::installImageLoaders();
    server.route("GET", "/jxapi/obdapi/carDetection.do",
                 okAnswer({{"carDetection", {{"voltage", "12.6"}, {"engineLoad", "45"}, {"temperature", "92"},
                                             {"faultCount", "2"}, {"detectGenTime", "2026-12-14 08:30:00"}}}}));
    auto check = std::make_shared<CarCheckViewController>();
    check->carId = "20002";
    open(check);
    ASSERT_TRUE(app.waitFor([&] { return check->detection.has_value(); }, 5));
    idle();
    auto cellAt = [&](long section) {
        return std::dynamic_pointer_cast<CarCheckCell>(check->tableView->cellForRowAtIndexPath({section, 0}));
    };
    // Down past the fault-code row, as a swipe's bounce carries it, and back up: the battery row comes back in the
    // cell the fault-code row had.
    check->tableView->setContentOffset({0, 700});
    idle();
    // The fault-code row's cell now carries a chevron, so a measured row later given this cell
    // must lose it.
    auto faultRow = cellAt(3);
    ASSERT_TRUE(faultRow);
    ASSERT_TRUE(faultRow->condtion->currentImage()) << "the count button's chevron";
    check->tableView->setContentOffset({0, 0});
    idle();
    bool reused = false;
    // Proves a measured row got the fault row's cell, so the checks below run on a reused cell
    // rather than a fresh one.
    for (long section = 0; section < 3; ++section) reused = reused || cellAt(section) == faultRow;
    EXPECT_TRUE(reused) << "a measured row shows in a cell of the fault-code row";
    for (long section = 0; section < 3; ++section) {
        check->tableView->scrollToRowAtIndexPath({section, 0}, false);
        idle();
        auto cell = cellAt(section);
        ASSERT_TRUE(cell) << section;
        SCOPED_TRACE(cell->titleLabel->text());
        const auto& bar = cell->condtion;
        EXPECT_FALSE(bar->currentImage()) << "no chevron";
        EXPECT_EQ(bar->borderWidth(), 0);
        EXPECT_EQ(bar->currentTitle(), "");
        EXPECT_EQ(bar->frame().size.height, 8);
        const auto picture = bar->currentBackgroundImage();
        ASSERT_TRUE(picture);
        // Each measured row's bar uses the background image named for its row in carcheck::rows.
        EXPECT_EQ(picture->name, carcheck::rows()[static_cast<std::size_t>(section)].condionImageView);
        // Drawn near its own shape: a bar, not a square icon pressed flat.
        const double shown = bar->frame().size.width / bar->frame().size.height;
        const double own = picture->width() / picture->height();
        EXPECT_GT(own, 10);
        EXPECT_NEAR(shown / own, 1, 0.25);
    }
}

TEST_F(DeviceDataScreensTest, HistoryPagesMoveOnOnlyWithRowsAndTheShownTabSendsNothing) {
    // Only the first request for history page 2 fails; the post-decrement lets the retry through.
    int failSecondPage = 1;
    server.route("GET", "/jxapi/obdapi/getCarFaults.do", [&](const test::ReceivedRequest& request) {
        const bool history = request.queryValue("isPre") == std::optional<std::string>("1");
        const std::string page = request.queryValue("page").value_or("");
        if (history && page == "2" && failSecondPage-- > 0) return test::Reply::json(dataRefused());
        json rows = json::array();
        // Current faults always answer 2 rows; history pages answer 4 rows each, except page 4,
        // which is empty.
        const int count = history ? (page == "4" ? 0 : 4) : 2;
        for (int i = 0; i < count; ++i) {
            rows.push_back({{"faultCode", "P0" + page + std::to_string(i)}, {"define", std::string(history ? "h" : "c")},
                            {"genTime", "2026-12-0" + std::to_string(i + 1)}});
        }
        return test::Reply::json(okAnswer({{"faults", rows}}));
    });
    auto codes = std::make_shared<ErrorCodeCheckViewController>();
    codes->carId = "20002";
    open(codes);
    ASSERT_TRUE(app.waitFor([&] { return codes->arrOfCurrentTableData.size() == 2; }, 5));
    // Only one request has gone out so far, and it asked for pages of 4.
    EXPECT_EQ(sent("/jxapi/obdapi/getCarFaults.do", "pageSize"), std::vector<std::string>{"4"});

    codes->tabClicked(0);
    idle();
    EXPECT_EQ(server.requestCount(), 1u) << "the shown tab sends nothing";
    codes->tabClicked(1);
    ASSERT_TRUE(app.waitFor([&] { return codes->arrOfHistoryTableData.size() == 4; }, 5));
    // historyPageCount names the next page to ask for: 2 after page 1 loads, still 2 after page 2
    // fails, and still 4 after page 4 comes back empty.
    EXPECT_EQ(codes->historyPageCount, 2);
    codes->tableViewHistoryFooterRefresh();  // page 2 fails
    idle(1);
    codes->tableViewHistoryFooterRefresh();  // page 2 again
    ASSERT_TRUE(app.waitFor([&] { return codes->arrOfHistoryTableData.size() == 8; }, 5));
    codes->tableViewHistoryFooterRefresh();
    ASSERT_TRUE(app.waitFor([&] { return codes->arrOfHistoryTableData.size() == 12; }, 5));
    codes->tableViewHistoryFooterRefresh();  // page 4 is empty
    idle(1);
    std::vector<std::string> pages;
    for (const auto& request : server.requests()) {
        if (request.queryValue("isPre") == std::optional<std::string>("1")) pages.push_back(*request.queryValue("page"));
    }
    // Worked sequence: page 1, page 2 refused, page 2 again, page 3, then page 4 empty.
    EXPECT_EQ(pages, (std::vector<std::string>{"1", "2", "2", "3", "4"}));
    EXPECT_EQ(codes->historyPageCount, 4);
}

TEST_F(DeviceDataScreensTest, ThePositionPanelsReplaceEachOtherAndRefreshWaitsForAPosition) {
    // The simulated map services answer every reverse geocode with this fixed address.
    auto& maps = platform::SimulatedMapServices::installed();
    platform::ReGeocode address;
    address.formattedAddress = "北京市海淀区中关村大街27号";
    maps.address = address;
    int answers = 0;
    server.route("GET", "/jxapi/obdapi/location.do", [&](const test::ReceivedRequest&) {
        ++answers;
        // The first answer has no position, so refreshMap only shows a tip and sends no request,
        // which leaves answers at 1.
        if (answers == 1) return test::Reply::json(okAnswer());
        if (answers == 3) {  // numbers read as the texts are
            // The third answer sends numbers where the others send strings; the screen must read
            // both kinds.
            return test::Reply::json(
                okAnswer({{"obdUpMain", {{"latitude", 39.9086}, {"longitude", 116.3975}, {"distance", 2.5}}}}));
        }
        return test::Reply::json(okAnswer({{"obdUpMain", {{"latitude", "39.983600"}, {"longitude", "116.316200"},
                                                    {"distance", "13.2km"}}}}));
    });
    // The phone's own position, which the location request sends as latitude and longtitude.
    JXSingleton::shareInstance().global.currentLocation = {{"latitude", "39.996600"}, {"longitude", "116.480600"}};
    auto map = std::make_shared<JXBotMapViewController>();
    map->carId = "20002";
    open(map);
    ASSERT_TRUE(app.waitFor([&] { return map->bottomeView1 != nullptr; }, 5));
    EXPECT_EQ(map->devicePin, nullptr);
    map->refreshMap();
    EXPECT_EQ(test::tips().back(), "无ODB位置信息，请重试");
    EXPECT_EQ(answers, 1);

    map->refreshCoordinate();
    // The second answer has a position, so the full panel bottomeView replaces the bare
    // bottomeView1 and the device pin appears.
    ASSERT_TRUE(app.waitFor([&] { return map->bottomeView != nullptr; }, 5));
    EXPECT_EQ(map->bottomeView1, nullptr) << "the new panel replaced the other kind";
    EXPECT_EQ(map->jxBotAddressLabel->text(), "北京市海淀区中关村大街27号");
    EXPECT_EQ(map->distanceLabel->text(), "13.2km");
    ASSERT_TRUE(map->devicePin);
    EXPECT_EQ(map->devicePin->index, "0");
    const auto request = server.lastRequest();
    EXPECT_EQ(request->queryValue("latitude"), "39.996600");
    EXPECT_EQ(request->queryValue("longtitude"), "116.480600");

    map->refreshMap();
    // Now that a position is known, refreshMap does send a request; the third answer's numeric
    // distance 2.5 shows as "2.5".
    ASSERT_TRUE(app.waitFor([&] { return answers == 3 && map->distanceLabel->text() == "2.5"; }, 5));
    EXPECT_DOUBLE_EQ(map->OBDPoint.latitude, 39.9086);
    EXPECT_DOUBLE_EQ(map->OBDPoint.longitude, 116.3975);
    ASSERT_TRUE(map->devicePin);
}

TEST_F(DeviceDataScreensTest, RecordsPageByTensAndAStaleTabAnswerIsDropped) {
    server.route("POST", "/jxapi/obdapi/rentDriveScores.do", okAnswer({{"scores", {{"score", "0"}}}}));
    server.route("POST", "/jxapi/obdapi/rentDriveData.do", [&](const test::ReceivedRequest& request) {
        const bool owner = request.formValue("type") == std::optional<std::string>("1");
        // Renter records: page 1 answers 10 rows and later pages 9; owner records (type "1")
        // answer none.
        const int count = owner ? 0 : request.formValue("page") == std::optional<std::string>("1") ? 10 : 9;
        json rows = json::array();
        for (int i = 0; i < count; ++i) rows.push_back({{"carName", "丰田 卡罗拉"}, {"byCarTime", "2026-12-01 10:00:00"}});
        return test::Reply::json(okAnswer({{"driveData", rows}}));
    });
    auto score = std::make_shared<DriverScoreViewController>();
    open(score);
    ASSERT_TRUE(app.waitFor([&] { return score->driverDataArray.size() == 10; }, 5));
    // total reads 1 after a full page of 10 and drops to 0 after the 9-row page, which ends the
    // list.
    EXPECT_EQ(score->total, 1);
    auto footerText = [&]() -> std::string {
        ui::Application::shared().layoutIfNeeded();
        const auto& label = score->refreshFooter->stateLabel();
        return label->isHidden() ? "" : label->text();
    };
    EXPECT_EQ(footerText(), "点击或上拉加载更多");
    score->footerRereshing();
    ASSERT_TRUE(app.waitFor([&] { return score->driverDataArray.size() == 19; }, 5));
    EXPECT_EQ(score->total, 0);
    EXPECT_FALSE(test::viewsWithText("没有更多记录啦~").empty());
    EXPECT_EQ(footerText(), "") << "the end band is the one end-of-list message";
    // A load past the end sends nothing and only shows a tip.
    score->footerRereshing();
    EXPECT_EQ(test::tips().back(), "已经是最后一页了");
    EXPECT_EQ(footerText(), "");

    // The owner tab: type "1" from page 1; an empty list shows its tips.
    score->recordBtnDidPressed(drivescore::kOwnerTag);
    // The second press on the tab already shown sends nothing, so only three record requests
    // exist: renter pages 1 and 2, then owner page 1.
    score->recordBtnDidPressed(drivescore::kOwnerTag);
    ASSERT_TRUE(app.waitFor([&] { return score->driverDataArray.empty(); }, 5));
    idle();
    EXPECT_EQ(sent("/jxapi/obdapi/rentDriveData.do", "type").back(), "1");
    EXPECT_EQ(sent("/jxapi/obdapi/rentDriveData.do", "page").back(), "1");
    EXPECT_EQ(sent("/jxapi/obdapi/rentDriveData.do", "type").size(), 3u) << "pressing the shown tab sends nothing";
    EXPECT_FALSE(test::viewsWithText("且有行驶记录").empty());
    EXPECT_FALSE(test::viewsWithText("驾驶得分每周计算一次").empty());

    // Back to renter records and away again before the answer: the late renter answer is dropped.
    score->recordBtnDidPressed(drivescore::kRenterTag);
    // The renter press sends a request, but the owner tab is shown again before its answer
    // arrives; that late answer with rows is discarded and the owner list stays empty.
    score->recordBtnDidPressed(drivescore::kOwnerTag);
    idle(1);
    EXPECT_TRUE(score->driverDataArray.empty());
}

TEST_F(DeviceDataScreensTest, TheRingDrawsItsSegmentsInOrderWithTheirCaps) {
    CircularProgressView ring({0, 0, 200, 200}, 10);
    const auto& fresh = ring.drawing();
    ASSERT_EQ(fresh.size(), 2u) << "a new ring: the disc and the back ring";
    EXPECT_EQ(fresh[1].strokeColor, ui::Color::rgb(0xEC, 0xEC, 0xEC));
    EXPECT_EQ(ring.scorelabel->text(), "");

    // The three scores are shares of 100 laid clockwise from 12 o'clock; the score 86.4 shows cut
    // to "86".
    ring.updateProgressCircleWithProgress1(40, 35, 25, 86.4);
    EXPECT_EQ(ring.scorelabel->text(), "86");
    const auto& shapes = ring.drawing();
    ASSERT_EQ(shapes.size(), 5u);
    // k turns a share of 100 into radians, and top is 12 o'clock at −π/2; for example 40 ends at
    // 0.8π − π/2.
    const double k = 2 * std::numbers::pi / 100, top = -std::numbers::pi / 2;
    struct Expected {
        ui::Color colour;
        double from, to;
        ui::LineCap cap;
    };
    // Drawing order after the disc and back ring: orange over 0–40 and cyan over 75–100 with round
    // caps, then blue over 40–75 last with butt caps.
    const Expected order[] = {{ui::Color::rgb(0xF0, 0x84, 0x00), top, 40 * k + top, ui::LineCap::Round},
                              {ui::Color::rgb(0x00, 0xF0, 0xFF), 75 * k + top, 100 * k + top, ui::LineCap::Round},
                              {ui::Color::rgb(0x00, 0x9B, 0xFF), 40 * k + top, 75 * k + top, ui::LineCap::Butt}};
    for (int i = 0; i < 3; ++i) {
        const auto& arc = shapes[static_cast<std::size_t>(i + 2)];
        EXPECT_EQ(arc.strokeColor, order[i].colour) << i;
        EXPECT_NEAR(arc.path[0].startAngle, order[i].from, 1e-5) << i;
        EXPECT_NEAR(arc.path[0].endAngle, order[i].to, 1e-5) << i;
        EXPECT_EQ(arc.lineCap, order[i].cap) << i;
        // Worked radius: (200 − 10) / 2 − 15 = 80, the same for every arc.
        EXPECT_EQ(arc.path[0].radius, (200 - 10) / 2.0 - 15);
        EXPECT_TRUE(arc.shadow);
    }
    ring.updateProgressCircleWithProgress1(40, 0, 25, 0);
    EXPECT_EQ(ring.drawing().size(), 2u) << "one segment 0: no segment at all";
}

// The points of the picture's stroked paths in one colour.
std::vector<ui::Point> strokePoints(const std::string& svg, const std::string& colour) {
    std::vector<ui::Point> points;
    // Scans each path element up to its closing "/>" and keeps only those stroked in the given
    // colour; substr(9) skips the nine characters of the opening "<path d=\"".
    for (auto at = svg.find("<path d=\""); at != std::string::npos; at = svg.find("<path d=\"", at + 1)) {
        const auto end = svg.find("/>", at);
        const std::string element = svg.substr(at, end - at);
        if (element.find("stroke=\"" + colour + "\"") == std::string::npos) continue;
        std::string d = element.substr(9, element.find('"', 9) - 9);
        // M, L and Z become spaces, so the rest reads as x y pairs; a path using any other command
        // stops being read at that point.
        std::replace_if(d.begin(), d.end(), [](char c) { return c == 'M' || c == 'L' || c == 'Z'; }, ' ');
        std::istringstream numbers(d);
        double x = 0, y = 0;
        while (numbers >> x >> y) points.push_back({x, y});
    }
    return points;
}

TEST_F(DeviceDataScreensTest, EachSegmentIsPaintedClockwiseOverItsOwnShare) {
    CircularProgressView ring({0, 0, 200, 200}, 10);
    ring.updateProgressCircleWithProgress1(40, 35, 25, 86.4);
    const std::string svg = ui::svgPicture(ring);
    const double radius = (200 - 10) / 2.0 - 15;
    // The point of the ring `degrees` clockwise from 12 o'clock.
    const auto at = [&](double degrees) {
        // Screen y grows downward, so clockwise from 12 o'clock uses sin for x and minus cos for
        // y; 90° gives (180, 100).
        const double a = degrees * std::numbers::pi / 180;
        return ui::Point{100 + radius * std::sin(a), 100 - radius * std::cos(a)};
    };
    const auto near = [](const std::vector<ui::Point>& points, ui::Point p) {
        return std::any_of(points.begin(), points.end(),
                           [&](ui::Point q) { return std::hypot(q.x - p.x, q.y - p.y) < 10; });
    };
    // Orange 0°–144°, blue 144°–270°, cyan 270°–360°: each midpoint in its colour, the others' not.
    const struct {
        const char* colour;
        double middle;
    } segments[] = {{"#f08400", 72}, {"#009bff", 207}, {"#00f0ff", 315}};
    for (const auto& segment : segments) {
        const auto points = strokePoints(svg, segment.colour);
        ASSERT_FALSE(points.empty()) << segment.colour << svg;
        for (const auto& other : segments) {
            // A colour's points must come within 10 points of its own midpoint and of no other, so
            // an arc drawn counter-clockwise or over the wrong share fails.
            EXPECT_EQ(near(points, at(other.middle)), &other == &segment) << segment.colour << " at " << other.middle;
        }
    }
}

}  // namespace
}  // namespace mulan
