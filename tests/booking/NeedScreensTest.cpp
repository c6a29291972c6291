/*
 * Drives the rent-need screens end to end on the simulated app. A fake server answers each request
 * path, and taps, wheel spins, drags, alerts and screen pictures stand in for a person using the
 * phone. The fixture signs in user 10002, while rows from needRow belong to 10001, so recommend
 * buttons show unless a case makes a row the user's own. The tests cover the car picker, the
 * owners' paged list with recommending, the publish form with its pickers, checks, keyboard
 * handling and drawing, and the renter's own needs. Most steps wait for requests, then settle or
 * advance the clock so pushes and animations finish before the checks.
 */
#include <memory>
#include <string>
#include <vector>

#include "account/AuthenticationTipViewController.h"
#include "account/LoginViewController.h"
#include "account/RenterMaterialAuthViewController.h"
#include "Utils/TextLayout.h"
#include "booking/AllNeedRentCarViewController.h"
#include "booking/MyCarPickerView.h"
#include "booking/MyNeedRentCarViewController.h"
#include "booking/NewNeedRentCarViewController.h"
#include "booking/OptimizeInfoTipsView.h"
#include "cardetail/CarDetailViewController.h"
#include "controls/DatePickerViewActionSheet.h"
#include "controls/PlaceholderTextView.h"
#include "controls/SearchButton.h"
#include "orders/RenterInfoPageWebViewController.h"
#include "payment/ZhiMaViewController.h"
#include "platform/base/NotificationCenter.h"
#include "platform/outside/CreditScore.h"
#include "platform/outside/Maps.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLoading.h"
#include "platform/ui/KeyboardManager.h"
#include "platform/ui/Label.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/ScreenPicture.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/Toolbar.h"
#include "screen/CommonWebViewController.h"
#include "search/DetailLocalMapViewController.h"
#include "search/SearchFixture.h"
#include "search/SetLocationMapViewController.h"
#include "support/KeyboardChecks.h"
#include "support/PickerActions.h"
#include "support/PictureCheck.h"
#include "support/PictureMarks.h"

namespace mulan::test {
namespace {

// Paths the fake server routes and the tests count requests to. Each must match what the screens
// post, or the waits and counts below find no request.
constexpr const char* kNeedListPath = "/jxapi/carapi/needCarPlanList.do";
constexpr const char* kCarsPath = "/jxapi/carapi/getCarListByPlanId.do";
constexpr const char* kRecommendPath = "/jxapi/carapi/recommendCar.do";
constexpr const char* kPublishPath = "/jxapi/carapi/releaseNeedCarPlan.do";
constexpr const char* kDeletePath = "/jxapi/carapi/delNeedCarPlan.do";
constexpr const char* kSeenPath = "/jxapi/carapi/cancelRecommendCarRed.do";
constexpr const char* kSignPath = "/jxapi/zmxyapi/getZmxyParamsAndSign.do";
constexpr const char* kParsePath = "/jxapi/zmxyapi/parseParams.do";

// Picker rows read as name then plate, so id "2" gives the row text "车2 京A·00002".
CarModel pickerCar(const std::string& id, const std::string& state) {
    CarModel car;
    car.id = id;
    car.carName = "车" + id;
    car.plateNum = "京A·0000" + id;
    car.state = state;
    return car;
}

// extra is merged over the defaults with update, so a case replaces only the keys it names. The
// owner stays 10001 unless a case overrides userId.
json needRow(const std::string& planId, json extra = json::object()) {
    json row{{"planId", planId},       {"userId", "10001"},       {"userName", "王晓明"},
             {"headpic", "default_head_1"}, {"city", "北京"},      {"address", "望京SOHO-北京市朝阳区望京街10号"},
             {"latitude", "39.996794"}, {"longitude", "116.480881"}, {"startTime", "1463965200000"},
             {"endTime", "1464084000000"}, {"days", "2"},           {"isFloatTime", "1"},
             {"transmission", "2"},     {"number", "2"},           {"content", "周末带家人去古北水镇"},
             {"publishTime", "1463570000000"}, {"counts", "0"},    {"isRecommend", "0"},
             {"isRecommendAgain", "0"}, {"isExpired", "0"}};
    row.update(extra);
    return row;
}

// Plan ids run upward from first, so (10, 1) and (3, 11) give ids 1 to 13 with no repeats across
// two pages.
json needRows(int count, int first) {
    json rows = json::array();
    for (int i = 0; i < count; ++i) rows.push_back(needRow(std::to_string(first + i)));
    return rows;
}

class NeedScreensTest : public SearchFixture {
protected:
    // The signed-in id 10002 differs from the rows' owner. Tests that route by login or renter
    // state overwrite token and tenantType themselves.
    NeedScreensTest() : SearchFixture(false) {
        auto& user = JXSingleton::shareInstance().global.userModel;
        user.token = "token-1";
        user.id = "10002";
        user.tenantType = "4";
    }
    // Returns null when the top screen is of another type, so callers assert before use.
    template <class Screen>
    std::shared_ptr<Screen> top() {
        return std::dynamic_pointer_cast<Screen>(topScreen());
    }
    ui::Button* toolbarDone(MyCarPickerView& picker) {
        return dynamic_cast<ui::Button*>(picker.doneItem->view().get());
    }
    // After a tap on a row's place button: the map of that need's pick-up place is on top.
    void expectPlaceMap(const char* address, const char* latitude, const char* longitude) {
        // Gives the push a second to finish before the top screen is read.
        app.advance(1);
        auto map = top<DetailLocalMapViewController>();
        ASSERT_TRUE(map);
        EXPECT_TRUE(map->isFromNeedRentPlan);
        EXPECT_EQ(map->title(), "取车地点");
        EXPECT_EQ(map->address, address);
        EXPECT_EQ(map->latitude, latitude);
        EXPECT_EQ(map->longitude, longitude);
    }
};

// ---- The car picker ----

class CarPickerTest : public NeedScreensTest {
protected:
    std::shared_ptr<MyCarPickerView> show(std::vector<CarModel> cars, bool tips) {
        auto screen = std::make_shared<AbsViewController>();
        open(screen);
        const auto bounds = screen->view()->bounds();
        // The frame puts the picker just below the screen's bottom edge, 260 high. The 0.3-second
        // advance lets it slide in.
        picker = MyCarPickerView::make({0, bounds.height(), bounds.width(), 260}, "我的车辆", std::move(cars), tips);
        picker->showInView(screen->view());
        // The two blocks record what the picker hands back and whether cancel ran, for the checks
        // that follow.
        picker->finishPicker = [this](const CarModel& car) { handed.push_back(car.id.value_or("")); };
        picker->cancelPicker = [this] { cancelled = true; };
        app.advance(0.3);
        return picker;
    }
    std::shared_ptr<MyCarPickerView> picker;
    std::vector<std::string> handed;
    bool cancelled = false;
};

TEST_F(CarPickerTest, OpensOnTheFirstCarThatMayBeRecommendedAndGreysDoneOnRecommendedOnes) {
    show({pickerCar("1", "1"), pickerCar("2", "0"), pickerCar("3", "1")}, true);
    // With states 1, 0 and 1, the picker opens on index 1, the first car not already recommended,
    // with its tip hidden and done enabled.
    EXPECT_EQ(picker->selectedRow, 1);
    EXPECT_EQ(picker->pickerView->selectedRowInComponent(0), 1);
    EXPECT_TRUE(picker->tips->isHidden());
    EXPECT_TRUE(picker->doneItem->isEnabled());
    EXPECT_EQ(rowText(*picker->pickerView, 1, 0), "车2 京A·00002");

    // Indexes 0 and 2 hold cars already recommended. The tip shows, done greys out, and even a
    // direct call to done hands nothing back.
    for (long row : {0L, 2L}) {
        ASSERT_TRUE(spin(picker->pickerView, 0, row));
        EXPECT_FALSE(picker->tips->isHidden()) << row;
        EXPECT_EQ(picker->tips->text(), "同一辆车不可以重复推荐");
        EXPECT_FALSE(picker->doneItem->isEnabled()) << row;
        picker->done(nullptr);
        EXPECT_TRUE(handed.empty());
    }
    // Done on the allowed row hands back car "2". The picker has removed itself once its
    // 0.3-second slide-out ends.
    ASSERT_TRUE(spin(picker->pickerView, 0, 1));
    ASSERT_TRUE(tapText("完成"));
    EXPECT_EQ(handed, std::vector<std::string>{"2"});
    app.advance(0.3);
    EXPECT_EQ(picker->superview(), nullptr);

    // When every car is already recommended there is no allowed row. The wheel stays on index 0
    // with the tip up and done disabled.
    show({pickerCar("1", "1"), pickerCar("2", "1")}, true);
    EXPECT_EQ(picker->selectedRow, 0);
    EXPECT_FALSE(picker->tips->isHidden());
    EXPECT_FALSE(picker->doneItem->isEnabled());
}

TEST_F(CarPickerTest, AnOrderInTheSpanIsRefusedAndAPausedOrUnrentableCarAsksFirst) {
    // State 2 gets a plain alert and the picker stays open. State 4 asks first, and only the
    // confirm button hands the car back.
    show({pickerCar("1", "2"), pickerCar("2", "4")}, true);
    ASSERT_TRUE(tapText("完成"));
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->message(), "您的车辆在此期间有订单，租客无法再次租用。");
    ASSERT_TRUE(pressAlertButton("确定"));
    EXPECT_TRUE(handed.empty());
    EXPECT_NE(picker->superview(), nullptr);

    ASSERT_TRUE(spin(picker->pickerView, 0, 1));
    ASSERT_TRUE(tapText("完成"));
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->title(), "提示");
    EXPECT_EQ(topAlert()->message(), "您的车辆此时段为不可租，推荐后将自动设为可租，确定推荐吗？");
    // Declining leaves the picker up, so done can be tapped again on the same row.
    ASSERT_TRUE(pressAlertButton("再想想"));
    EXPECT_TRUE(handed.empty());
    EXPECT_NE(picker->superview(), nullptr);
    ASSERT_TRUE(tapText("完成"));
    ASSERT_TRUE(pressAlertButton("确定推荐"));
    EXPECT_EQ(handed, std::vector<std::string>{"2"});
}

TEST_F(CarPickerTest, WithoutWarningsTheCarUnderTheWheelGoesBackAtOnce) {
    // Built without tips, the picker has no tip label. It hands back whatever car the wheel shows,
    // even one already recommended, with no alert.
    show({pickerCar("1", "1"), pickerCar("2", "2")}, false);
    EXPECT_EQ(picker->tips, nullptr);
    ASSERT_TRUE(tapText("完成"));
    EXPECT_EQ(handed, std::vector<std::string>{"1"});
    EXPECT_FALSE(topAlert());
}

TEST_F(CarPickerTest, CancelRunsItsBlockAndTheCoverRunsNone) {
    show({pickerCar("1", "0")}, true);
    // Cancel runs cancelPicker only and hands nothing back.
    ASSERT_TRUE(tapText("取消"));
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(handed.empty());
    app.advance(0.3);

    cancelled = false;
    show({pickerCar("1", "0")}, true);
    // A tap on the cover at (100, 100), above the picker, dismisses it without running either
    // block.
    ASSERT_TRUE(tapPoint({100, 100}));
    app.advance(0.3);
    EXPECT_FALSE(cancelled);
    EXPECT_TRUE(handed.empty());
    EXPECT_EQ(picker->superview(), nullptr);
}

TEST_F(CarPickerTest, ALongCarNameShrinksToTheRowInThePicture) {
    CarModel longName = pickerCar("2", "1");
    longName.carName = "梅赛德斯-奔驰 GLE 450 4MATIC 豪华型七座运动版";
    show({pickerCar("1", "1"), longName}, false);
    picker->pickerView->selectRow(1, 0, false);
    ui::Application::shared().layoutIfNeeded();
    const std::string svg = ui::svgPictureOfScreen();
    // The font each title is drawn in, read from the picture.
    auto fontOf = [&](const std::string& title) {
        const auto at = svg.find(">" + title + "<");
        if (at == std::string::npos) return 0.0;
        const auto size = svg.rfind("font-size=\"", at);
        return std::stod(svg.substr(size + 11));
    };
    const std::string title = *longName.carName + " " + *longName.plateNum;
    EXPECT_EQ(fontOf("车1 京A·00001"), 18);
    const double shrunk = fontOf(title);
    EXPECT_GT(shrunk, 0);
    EXPECT_LT(shrunk, 18);
    // The shrunk title must fit the wheel's width, with half a point allowed for rounding.
    EXPECT_LE(ui::text::width(title, ui::Font::system(shrunk)), picker->pickerView->bounds().width() + 0.5);
}

// ---- The owners' list ----

class AllNeedsTest : public NeedScreensTest {
protected:
    void openList(json rows) {
        // Each open answers one fixed list, and the wait for the first request ensures rows exist
        // before they are read.
        server.route("POST", kNeedListPath, okAnswer({{"list", std::move(rows)}}));
        list = std::make_shared<AllNeedRentCarViewController>();
        open(list);
        waitForRequests(kNeedListPath, 1);
        settle();
    }
    std::shared_ptr<AllNeedRentCarTableViewCell> cell(long row) {
        // Returns null when that row is not laid out on screen.
        return std::dynamic_pointer_cast<AllNeedRentCarTableViewCell>(list->myTableView->cellForRowAtIndexPath({0, row}));
    }
    // Recommends from row 0. The car list comes back, and the picker, added as the list view's
    // last subview, slides in. The wheel then goes to chosenRow, and done posts the
    // recommendation, which is answered with success.
    void recommendWith(json cars, long chosenRow) {
        server.route("POST", kCarsPath, okAnswer({{"list", std::move(cars)}}));
        server.route("POST", kRecommendPath, okAnswer());
        ASSERT_TRUE(tap(cell(0)->recommendButton));
        waitForRequests(kCarsPath, 1);
        settle();
        auto picker = std::dynamic_pointer_cast<MyCarPickerView>(list->view()->subviews().back());
        ASSERT_TRUE(picker);
        app.advance(0.3);
        ASSERT_TRUE(spin(picker->pickerView, 0, chosenRow));
        ASSERT_TRUE(tapText("完成"));
        waitForRequests(kRecommendPath, 1);
        settle();
    }
    std::shared_ptr<AllNeedRentCarViewController> list;
};

TEST_F(AllNeedsTest, PagesByTheSizeOfThePage) {
    // Page 1 answers a full page of 10 rows and any other page answers 3, so the second load is
    // the last.
    server.route("POST", kNeedListPath, [](const ReceivedRequest& request) {
        return Reply::json(okAnswer({{"list", request.formValue("page") == "1" ? needRows(10, 1) : needRows(3, 11)}}));
    });
    list = std::make_shared<AllNeedRentCarViewController>();
    open(list);
    waitForRequests(kNeedListPath, 1);
    settle();
    // The owners' list asks with type "0", the city and a page size of 10.
    const auto first = requestsTo(kNeedListPath).front();
    EXPECT_EQ(first.formValue("type"), "0");
    EXPECT_EQ(first.formValue("city"), "北京");
    EXPECT_EQ(first.formValue("pageSize"), "10");
    // total reads 1 after a full page and 0 after a short one.
    EXPECT_EQ(list->total, 1);
    list->footerRereshing();
    waitForRequests(kNeedListPath, 2);
    settle();
    EXPECT_EQ(requestsTo(kNeedListPath).back().formValue("page"), "2");
    // Rows from both pages are kept: 10 + 3 = 13.
    EXPECT_EQ(list->myDataSource.size(), 13u);
    EXPECT_EQ(list->total, 0);
    // At total 0 a further footer refresh sends no request and only tips that this is the last
    // page.
    list->footerRereshing();
    settle();
    EXPECT_EQ(requestsTo(kNeedListPath).size(), 2u);
    EXPECT_EQ(tips().back(), "已经是最后一页了");
    EXPECT_EQ(list->refreshFooter->stateLabel()->text(), "已经全部加载完毕");  // the footer agrees with the tip
    EXPECT_EQ(list->myDataSource[0].startTime, "05月23日 09:00");  // Beijing time
}

TEST_F(AllNeedsTest, RowsShowTheNeedAndItsControls) {
    // Transmission 7 is unknown, so index 0's demand line keeps only the seat part. Index 1 is
    // recommended and expired, so its badge shows and its button hides. Index 2 belongs to the
    // signed-in user.
    openList(json::array({needRow("1", {{"transmission", "7"}, {"number", "3"}, {"counts", "2"}}),
                          needRow("2", {{"isRecommend", "1"}, {"isExpired", "1"}, {"address", "国贸"},
                                        {"latitude", "39.9087"}, {"longitude", "116.4605"}}),
                          needRow("3", {{"userId", "10002"}})}));
    auto row = cell(0);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->demandLabel->text(), "6座或以上");
    EXPECT_EQ(row->countsLabel->text(), "2人推荐");
    EXPECT_EQ(row->daysLabel->text(), "(取还车时间在±2小时内)    共2");
    EXPECT_FALSE(row->recommendButton->isHidden());
    EXPECT_TRUE(cell(1)->recommendButton->isHidden());
    EXPECT_FALSE(cell(1)->badge->isHidden());
    EXPECT_TRUE(cell(2)->recommendButton->isHidden());  // the user's own need
    // Index 0 has a button and index 2 has none, so the heights differ by the button's 60 points.
    const double withButton = list->tableViewHeightForRowAtIndexPath(*list->myTableView, {0, 0});
    const double without = list->tableViewHeightForRowAtIndexPath(*list->myTableView, {0, 2});
    EXPECT_DOUBLE_EQ(withButton - without, 60);

    // The header opens the need's renter, not the signed-in user.
    ASSERT_TRUE(tap(row->headerControl));
    app.advance(1);
    auto page = top<RenterInfoPageWebViewController>();
    ASSERT_TRUE(page);
    // The page address carries the row owner's id, 10001, on the fixture's web root.
    EXPECT_EQ(page->urlStr, "https://m.example/activities/tenantInfo/index.html?userId=10001");

    // Back on the list, the place button of index 1 must open the map with that row's own address
    // and coordinates.
    stack->popViewControllerAnimated(false);
    app.advance(1);
    ASSERT_TRUE(tap(cell(1)->placeButton));
    expectPlaceMap("国贸", "39.9087", "116.4605");
}

// At 320 points the time and days lines are whole where no badge shows, and stop short of a badge that does,
// a little smaller.
TEST_F(AllNeedsTest, TheDetailLinesKeepRoomForABadgeOnlyWhenOneShows) {
    // On the narrow screen each row is scrolled into view before its labels are read, since a row
    // off screen gives a null cell.
    ui::Application::shared().setScreenSize({320, 568});
    openList(json::array({needRow("1"), needRow("2", {{"isExpired", "1"}}), needRow("3", {{"userId", "10002"}})}));
    for (long n = 0; n < 3; ++n) {
        list->myTableView->scrollToRowAtIndexPath({0, n}, false);
        settle();
        auto row = cell(n);
        ASSERT_TRUE(row) << n;
        SCOPED_TRACE(n);
        const bool badge = !row->badge->isHidden();
        // Only index 1 is expired, so only it shows the badge; index 2 is the user's own and index
        // 0 is open.
        EXPECT_EQ(badge, n == 1);
        for (const auto& label : {row->timeLabel, row->daysLabel}) {
            SCOPED_TRACE(label->text());
            const double needed = textLayout::calculateTextWidth(label->text(), 13, 20);
            if (badge) {
                // Beside the badge: clear of it, the text whole at a slightly smaller size.
                EXPECT_LE(label->frame().maxX(), row->badge->frame().minX());
                // Beside a badge the text may shrink, but not below 70 per cent, and the shrunk
                // text must still fit whole.
                EXPECT_GE(label->fontScale(), 0.7);
                EXPECT_GE(label->frame().size.width + 0.5, needed * label->fontScale());
            } else {
                // Without a badge the label is wide enough for the full text at its normal size.
                EXPECT_GE(label->frame().size.width, needed);
                EXPECT_EQ(label->fontScale(), 1);
            }
        }
    }
    EXPECT_EQ(cell(0)->daysLabel->text(), "(取还车时间在±2小时内)    共2");
}

// Car 20001 in state 0 is always the one recommended. A second car in state 1 leaves none to offer
// again, so the button hides. A second car in state 0 brings the button back with the again title.
TEST_F(AllNeedsTest, RecommendingCountsAndDecidesWhetherAnotherCarRemains) {
    const struct {
        json cars;
        const char* title;
        bool shown;
    } cases[] = {{json::array({{{"id", "20001"}, {"state", "0"}}, {{"id", "20002"}, {"state", "1"}}}), "", false},
                 {json::array({{{"id", "20001"}, {"state", "0"}}, {{"id", "20006"}, {"state", "0"}}}), "再次推荐", true}};
    for (const auto& c : cases) {
        // Requests are cleared each round so the waits for a single request apply afresh.
        server.clearRequests();
        openList(json::array({needRow("50001")}));
        recommendWith(c.cars, 0);
        // The recommendation names the plan, the chosen car and that car's state.
        const auto sent = requestsTo(kRecommendPath).back();
        EXPECT_EQ(sent.formValue("planId"), "50001");
        EXPECT_EQ(sent.formValue("carId"), "20001");
        EXPECT_EQ(sent.formValue("state"), "0");
        EXPECT_EQ(tips().back(), "推荐成功");
        EXPECT_EQ(cell(0)->countsLabel->text(), "1人推荐");
        EXPECT_EQ(cell(0)->recommendButton->isHidden(), !c.shown);
        if (c.shown) {
            EXPECT_EQ(cell(0)->recommendButton->currentTitle(), c.title);
        }
        // Pops the list so the next round opens a new one.
        stack->popViewControllerAnimated(false);
    }
}

TEST_F(AllNeedsTest, RefusalsOfTheCarList) {
    openList(json::array({needRow("1"), needRow("2", {{"userId", "10002"}, {"isRecommend", "1"}, {"isRecommendAgain", "1"}})}));
    // Index 1 is the user's own need. Recommending from it only tips, and never asks for the car
    // list.
    list->allNeedRentCarLstRecommendCarAction(1);
    EXPECT_EQ(tips().back(), "不可以推荐车辆给您自己的计划");
    EXPECT_TRUE(requestsTo(kCarsPath).empty());

    // Code 1060 with codeState 201 alerts the server's message, and another failure tips it. An
    // empty car list alerts a fixed message. No case opens the picker.
    const struct {
        json answer;
        const char* alert;
        const char* tip;
    } cases[] = {
        {{{"code", "1060"}, {"msg", "您还不是认证车主，不能推荐车辆"}, {"data", {{"codeState", "201"}}}},
         "您还不是认证车主，不能推荐车辆", nullptr},
        {{{"code", "1003"}, {"msg", "需求不存在"}, {"data", {{"codeState", "500"}}}}, nullptr, "需求不存在"},
        {okAnswer({{"list", json::array()}}), "请确保车辆为可出租状态", nullptr},
    };
    for (const auto& c : cases) {
        server.route("POST", kCarsPath, c.answer);
        // Requests keep accumulating across cases, so each wait is for one more than before.
        const auto before = requestsTo(kCarsPath).size();
        ASSERT_TRUE(tap(cell(0)->recommendButton));
        waitForRequests(kCarsPath, before + 1);
        settle();
        if (c.alert) {
            ASSERT_TRUE(topAlert()) << c.alert;
            EXPECT_EQ(topAlert()->message(), c.alert);
            // The alert is dismissed so the next case starts with none on screen.
            ASSERT_TRUE(pressAlertButton("确定"));
        } else {
            EXPECT_FALSE(topAlert());
            EXPECT_EQ(tips().back(), c.tip);
        }
        // Whatever the answer, the list's last subview is not a picker.
        EXPECT_FALSE(std::dynamic_pointer_cast<MyCarPickerView>(list->view()->subviews().back()));
    }
}

TEST_F(AllNeedsTest, ThePublishButtonRoutesByLoginAndRenterState) {
    openList(json::array());
    auto& user = JXSingleton::shareInstance().global.userModel;
    // No token leads to login whatever the renter state. Types 0 and 3 go to renter material auth,
    // 5 goes to the form, and 1 goes to the tip page for the signed-in user.
    const struct {
        const char* token;
        const char* state;
        const char* screen;
    } cases[] = {{"", "4", "LoginViewController"},
                 {"t", "0", "RenterMaterialAuthViewController"},
                 {"t", "3", "RenterMaterialAuthViewController"},
                 {"t", "5", "NewNeedRentCarViewController"},
                 {"t", "1", "AuthenticationTipViewController"}};
    for (const auto& c : cases) {
        user.token = c.token;
        user.tenantType = c.state;
        ASSERT_TRUE(tap(list->publishButton));
        app.advance(1);
        ASSERT_TRUE(topScreen());
        EXPECT_EQ(topScreen()->className(), c.screen) << c.state;
        // A form pushed from this list carries the list's navigation stack.
        if (auto form = top<NewNeedRentCarViewController>()) {
            EXPECT_EQ(form->navigation.get(), stack.get());
        }
        if (auto tip = top<AuthenticationTipViewController>()) {
            EXPECT_EQ(tip->urlStr, "https://m.example/activities/renterState/index.html?userId=10002");
        }
        // Each route is popped before the next case taps the button again.
        stack->popViewControllerAnimated(false);
        app.advance(1);
    }
}

// ---- The publish form ----

class PublishFormTest : public NeedScreensTest {
protected:
    void openForm(std::function<void(NewNeedRentCarViewController&)> setUp = {}) {
        form = std::make_shared<NewNeedRentCarViewController>();
        open(form);
        // setUp runs after open, on the screen already shown.
        if (setUp) setUp(*form);
    }
    // Chooses the times the pickers offer first: the pick-up, then the return an hour later.
    void chooseTimes() {
        ASSERT_TRUE(tap(form->byCarTimeButton));
        app.advance(0.3);
        // Done accepts the pick-up wheel's initial value. The return picker then opens on its own,
        // and the second done accepts its value.
        ASSERT_TRUE(tapText("完成"));
        app.advance(0.5);
        ASSERT_TRUE(tapText("完成"));
        app.advance(0.5);
    }
    void fillIn() {
        chooseTimes();
        ASSERT_TRUE(typeText(form->contentTextView, "周末 出游"));
        // The keyboard put away, as a drag over the form does: the form comes down from above it.
        ASSERT_TRUE(form->contentTextView->resignFirstResponder());
        // The map screen's completion is called directly with a place and two coordinate strings,
        // as if a place had been picked, and then the map is popped.
        form->onByCarAddressClick();
        app.advance(1);
        auto map = top<SetLocationMapViewController>();
        ASSERT_TRUE(map);
        platform::SearchPlace place;
        place.name = "国贸";
        place.address = "北京市朝阳区建国门外大街1号";
        map->locationCompletion(place, "116.459000", "39.908000");
        stack->popViewControllerAnimated(false);
        app.advance(1);
    }
    // On the small screen the purpose box lies below the form's visible part: the form is dragged up to it.
    void openFormWithThePurposeInSight(ui::Size size) {
        ui::Application::shared().setScreenSize(size);
        openForm();
        if (size.width == 320) {
            // The drag moves the form up 200 points in steps, bringing the purpose box into view
            // on the small screen.
            ASSERT_TRUE(drag({{160, 450}, {160, 400}, {160, 350}, {160, 300}, {160, 250}}));
        }
    }
    std::shared_ptr<NewNeedRentCarViewController> form;
};

TEST_F(PublishFormTest, TheTimePickersOfferTheRightMomentsInBeijingTime) {
    openForm();
    ASSERT_TRUE(tap(form->byCarTimeButton));
    app.advance(0.3);
    // Each date sheet is added as the form view's last subview.
    auto sheet = std::dynamic_pointer_cast<DatePickerViewActionSheet>(form->view()->subviews().back());
    ASSERT_TRUE(sheet);
    // Now is 2016-05-19 10:07:30 in Beijing.
    EXPECT_EQ(*sheet->datePicker->minimumDate(), kThursdayMorning + 2 * 86400 - 10 * 3600 - 7 * 60);
    EXPECT_EQ(*sheet->datePicker->maximumDate(), kThursdayMorning + 186 * 86400.0);
    // The return button stays disabled until a pick-up is chosen.
    EXPECT_FALSE(form->backCarTimeButton->isUserInteractionEnabled());
    ASSERT_TRUE(tapText("完成"));
    app.advance(0.5);
    // Accepting the initial value gives 10:15 on the 21st, stored to the minute and shown on three
    // lines.
    EXPECT_EQ(form->needRentCarModel.startTime, "2016-05-21 10:15");
    EXPECT_EQ(form->byCarTimeLabel->text(), "05月21日\n星期六\n10:15");
    // The return picker opens at once, an hour after the pick-up.
    auto back = std::dynamic_pointer_cast<DatePickerViewActionSheet>(form->view()->subviews().back());
    ASSERT_TRUE(back && back != sheet);
    EXPECT_EQ(*back->datePicker->minimumDate(), *form->byCarDate + 3600);
    ASSERT_TRUE(tapText("完成"));
    app.advance(0.5);
    EXPECT_EQ(form->needRentCarModel.endTime, "2016-05-21 11:15");
    // After both choices the pick-up button takes taps again.
    EXPECT_TRUE(form->byCarTimeButton->isUserInteractionEnabled());

    // With a return chosen, a new pick-up does not open the return picker.
    ASSERT_TRUE(tap(form->byCarTimeButton));
    app.advance(0.3);
    ASSERT_TRUE(tapText("完成"));
    app.advance(0.5);
    EXPECT_FALSE(std::dynamic_pointer_cast<DatePickerViewActionSheet>(form->view()->subviews().back()));
}

TEST_F(PublishFormTest, ChecksComeInOrderAndTheRequestIsAsTheServerSeesIt) {
    openForm();
    // An empty form is refused with the date message first, and the address label still shows its
    // placeholder.
    ASSERT_TRUE(tap(form->saveButton));
    EXPECT_EQ(tips().back(), "请选择取还车日期");
    EXPECT_EQ(form->addressLabel->text(), "请选择取车范围");

    // The simulated map services are given a reverse-geocode answer and one nearby place before
    // the form is filled in.
    auto& maps = platform::SimulatedMapServices::installed();
    maps.address = platform::ReGeocode{"北京市朝阳区", {"北京市", "", "朝阳区"}, {}};
    platform::SimulatedPlace around;
    around.place.name = "国贸";
    around.place.location = platform::Coordinate{39.908, 116.459};
    maps.places = {around};
    fillIn();
    EXPECT_EQ(form->addressLabel->text(), "国贸-北京市朝阳区建国门外大街1号");
    // Gearbox and seat buttons send their index plus one, so index 1 gives transmission "2" and
    // index 2 gives number "3". Picking one deselects the others in its row.
    ASSERT_TRUE(tap(form->gearboxButtons[1]));
    ASSERT_TRUE(tap(form->seatButtons[2]));
    EXPECT_FALSE(form->gearboxButtons[0]->isSelected());
    // Names, category ids and brand ids arrive as parallel lists. The category ids are what the
    // request joins into categoryIds.
    form->selectedCarBrandDone({"大众 朗逸", "丰田 卡罗拉"}, {"10401", "10501"}, {"104", "105"});
    EXPECT_FALSE(form->brandButtons[1]->isHidden());
    // This toggle is the ±2-hour option, sent as isFloatTime "1".
    ASSERT_TRUE(tap(form->cutOrAddTwoHourBtn));

    server.route("POST", kPublishPath, okAnswer({{"isPrompt", false}}));
    ASSERT_TRUE(tap(form->saveButton));
    waitForRequests(kPublishPath, 1);
    const auto sent = requestsTo(kPublishPath).front();
    // Times go out with ":00" seconds appended to the minute-level values the form holds.
    EXPECT_EQ(sent.formValue("startTime"), "2016-05-21 10:15:00");
    EXPECT_EQ(sent.formValue("endTime"), "2016-05-21 11:15:00");
    EXPECT_EQ(sent.formValue("transmission"), "2");
    EXPECT_EQ(sent.formValue("number"), "3");
    EXPECT_EQ(sent.formValue("content"), "周末 出游");
    EXPECT_EQ(sent.formValue("city"), "北京");
    EXPECT_EQ(sent.formValue("isFloatTime"), "1");
    EXPECT_EQ(sent.formValue("categoryIds"), "10401,10501");
    EXPECT_EQ(sent.formValue("address"), "国贸-北京市朝阳区建国门外大街1号");
    // Latitude goes out as the same string the map completion was given.
    EXPECT_EQ(sent.formValue("latitude"), "39.908000");

    // "不限品牌" empties the lists, so that the picker opens empty.
    form->nolimitSelected();
    EXPECT_TRUE(form->selectedBrandID.empty());
    EXPECT_EQ(form->brandButtons[0]->currentTitle(), "不限品牌");
}

// The chosen models stand on the toggles' selected look: their names read on it as a person sees the picture.
TEST_F(PublishFormTest, TheChosenModelsReadOnTheirSelectedLook) {
    // Image loaders let the toggles' artwork load, so the check can flag artwork that is missing.
    ui::installImageLoaders();
    for (const ui::Size size : {ui::Size{320, 568}, ui::Size{375, 667}}) {
        SCOPED_TRACE(size.width);
        ui::Application::shared().setScreenSize(size);
        openForm();
        // Three models are chosen, and the third toggle must be selected for its look to be
        // checked.
        form->selectedCarBrandDone({"C级", "E级", "帕萨特"}, {"10901", "10902", "10402"}, {"109", "109", "104"});
        ASSERT_TRUE(form->brandButtons[2]->isSelected());
        ui::Application::shared().layoutIfNeeded();
        std::string error;
        const auto flags = pictures::check(ui::svgPictureOfScreen(), error);
        // An error means the picture could not be checked at all, so it must stay empty before the
        // flags are read.
        ASSERT_EQ(error, "");
        for (const auto& flag : flags) {
            EXPECT_NE(flag.kind, pictures::FlagKind::MissingArtwork) << flag.text;
            for (const char* name : {"C级", "E级", "帕萨特"}) {
                if (flag.text != name) continue;
                EXPECT_NE(flag.kind, pictures::FlagKind::Contrast) << flag.details;
            }
        }
        stack->popViewControllerAnimated(false);
        app.advance(1);
    }
    // Restores the default size for the tests that follow.
    ui::Application::shared().setScreenSize({375, 667});
}

TEST_F(PublishFormTest, AfterPublishingTheFormMakesWayForTheNeedList) {
    const struct {
        bool block;
        bool prompt;
        double wait;
    } cases[] = {{true, false, 1.0}, {false, false, 1.0}, {false, true, 0.0}};
    for (const auto& c : cases) {
        server.route("POST", kPublishPath, okAnswer({{"isPrompt", c.prompt}, {"isHaveHeadPic", "1"},
                                                     {"isZmxyUser", true}, {"isOccupationUser", false}}));
        std::vector<json> handed;
        openForm([&](NewNeedRentCarViewController& screen) {
            // With a block, the block receives the answer's data once and the app returns to root.
            // Without one, the form is replaced by the renter's need list on the given stack.
            if (c.block) screen.saveSuccessBlock = [&](const json& data) { handed.push_back(data); };
            if (!c.block) screen.navigation = std::dynamic_pointer_cast<AbsNavigationController>(stack);
        });
        fillIn();
        const auto before = requestsTo(kPublishPath).size();
        ASSERT_TRUE(tap(form->saveButton));
        waitForRequests(kPublishPath, before + 1);
        settle();
        EXPECT_EQ(handed.size(), c.block ? 1u : 0u);
        // When the answer asks for the prompt there is no wait, and the tip and the form staying
        // on top are not checked.
        if (c.wait > 0) {
            EXPECT_EQ(tips().back(), "发布成功");
            EXPECT_EQ(topScreen(), form);
        }
        app.advance(c.wait + 0.5);
        if (c.block) {
            EXPECT_EQ(topScreen(), root);
            continue;
        }
        // The need list opened after publishing carries fromType 0 and the prompt fields from the
        // answer.
        auto mine = top<MyNeedRentCarViewController>();
        ASSERT_TRUE(mine);
        EXPECT_EQ(mine->fromType, 0);
        EXPECT_EQ(mine->isPrompt, c.prompt);
        EXPECT_TRUE(mine->isHaveHeadPic);
        EXPECT_FALSE(mine->isOccupationUser);
        // Root plus the need list: the form was replaced, not left under it.
        EXPECT_EQ(stack->viewControllers().size(), 2u);  // the form is gone
        stack->popViewControllerAnimated(false);
        app.advance(1);
    }
}

TEST_F(PublishFormTest, TheFormFollowsTheKeyboardAndADragEndsEditing) {
    openForm();
    // Posts a keyboard notification with its height and a 0.25-second animation.
    auto keyboard = [](const char* name, double height) {
        platform::NotificationCenter::defaultCenter().post(name, {}, {{"height", height}, {"duration", 0.25}});
    };
    // The purpose box would sit under a keyboard of 258: the form scrolls to 258 − 64.
    ASSERT_GT(form->contentTextView->frame().maxY() + 258, ui::Application::shared().screenBounds().height() - 64);
    ASSERT_TRUE(typeText(form->contentTextView, "周末"));
    keyboard(ui::kKeyboardWillShowNotification, 258);
    app.advance(0.3);
    EXPECT_EQ(form->scrollView->contentOffset().y, 194);
    // The form records that the keyboard is up.
    EXPECT_TRUE(form->isShowKB);
    // A small keyboard leaves the box in sight: the form stays where it is.
    keyboard(ui::kKeyboardWillHideNotification, 258);
    app.advance(0.3);
    // Hiding the keyboard returns the form to the top.
    EXPECT_EQ(form->scrollView->contentOffset().y, 0);
    keyboard(ui::kKeyboardWillShowNotification, 20);
    EXPECT_EQ(form->scrollView->contentOffset().y, 0);

    // A drag while the keyboard is up ends editing.
    ASSERT_TRUE(form->contentTextView->isFirstResponder());
    // A drag over the form while the purpose box is editing puts the keyboard away.
    ASSERT_TRUE(drag({{187, 400}, {187, 380}, {187, 360}, {187, 340}}));
    EXPECT_FALSE(form->contentTextView->isFirstResponder());

    // Out of sight, the form no longer listens.
    stack->pushViewController(std::make_shared<AbsViewController>(), false);
    // With another screen pushed over the form, a keyboard notification no longer moves it.
    keyboard(ui::kKeyboardWillShowNotification, 258);
    EXPECT_EQ(form->scrollView->contentOffset().y, 0);
}

TEST_F(PublishFormTest, ThePurposeBeingTypedStandsAboveTheKeyboardAfterTheFormsOwnScroll) {
    for (const ui::Size size : {ui::Size{375, 667}, ui::Size{320, 568}}) {
        SCOPED_TRACE(size.width);
        openFormWithThePurposeInSight(size);
        ASSERT_TRUE(typeText(form->contentTextView, "周末 出游"));
        EXPECT_TRUE(editedAboveTheKeyboard(*form->contentTextView, "周末 出游"));
        // The form's own scroll, to the keyboard's height less 64, came first and stays.
        EXPECT_GE(form->scrollView->contentOffset().y, ui::kKeyboardHeight - 64);
        ASSERT_TRUE(form->contentTextView->resignFirstResponder());
        // Putting the keyboard away brings the form back to the top at both sizes.
        EXPECT_EQ(form->scrollView->contentOffset().y, 0);
    }
}

// The purpose box's placeholder, given its colour after the text, is drawn in that light grey from the box's top
// left, where typing begins.
TEST_F(PublishFormTest, ThePurposePlaceholderIsDrawnInItsOwnColourWhereTypingBegins) {
    for (const ui::Size size : {ui::Size{375, 667}, ui::Size{320, 568}}) {
        SCOPED_TRACE(size.width);
        openFormWithThePurposeInSight(size);
        const auto& box = *form->contentTextView;
        // The box's bounds in screen coordinates, to compare with where the picture draws its
        // text.
        const ui::Rect onScreen = box.convertRectTo(box.bounds(), nullptr);
        // The form's heading above the box says 用车目的 too: the placeholder is the one drawn inside the box.
        const auto texts = picture::texts(ui::svgPictureOfScreen());
        const picture::Text* placeholder = nullptr;
        for (const auto& text : texts) {
            // Of the texts reading "用车目的", only ones below the box's top edge count, and the last
            // such one is taken.
            if (text.text == "用车目的" && text.box.top > onScreen.y()) placeholder = &text;
        }
        ASSERT_TRUE(placeholder);
        EXPECT_EQ(placeholder->colour, "#c5c5c5");
        // The left edge is 8 points in from the box. The top is between 8 and 23 points down,
        // within the first line.
        EXPECT_NEAR(placeholder->box.left, onScreen.x() + 8, 0.01);
        EXPECT_GE(placeholder->box.top, onScreen.y() + 8);
        EXPECT_LT(placeholder->box.top, onScreen.y() + 8 + 15);
    }
}

// ---- The renter's needs ----

class MyNeedsTest : public NeedScreensTest {
protected:
    // setUp runs before open, so flags such as isPrompt are in place when the screen first shows.
    // fromType defaults to 1.
    void openMine(json rows, int fromType = 1, std::function<void(MyNeedRentCarViewController&)> setUp = {}) {
        server.route("POST", kNeedListPath, okAnswer({{"list", std::move(rows)}}));
        mine = std::make_shared<MyNeedRentCarViewController>();
        mine->fromType = fromType;
        if (setUp) setUp(*mine);
        open(mine);
        waitForRequests(kNeedListPath, 1);
        settle();
    }
    std::shared_ptr<MyNeedRentCarTableViewCell> cell(long row) {
        return std::dynamic_pointer_cast<MyNeedRentCarTableViewCell>(mine->myTableView->cellForRowAtIndexPath({0, row}));
    }
    std::shared_ptr<MyNeedRentCarViewController> mine;
};

// recommendId is "8" followed by the car id, e.g. "820001" for "20001", so the seen request can be
// matched to its car.
json recommended(const std::string& id, const std::string& isRed) {
    return {{"id", id}, {"recommendId", "8" + id}, {"carName", "大众 朗逸"}, {"plateNum", "京A·3K721"},
            {"carOwnerName", "李建国"}, {"headpic", "/upload/head/head-2.png"}, {"money", "158"},
            {"isRed", isRed}, {"distance", "1.2km"}};
}

TEST_F(MyNeedsTest, ANewRecommendationLosesItsMarkWhenOpened) {
    openMine(json::array({needRow("50001", {{"recommendCarList", json::array({recommended("20001", "1"),
                                                                               recommended("20006", "0")})}})}));
    // The own-needs list asks with type "1" and sends no city, unlike the owners' list.
    EXPECT_EQ(requestsTo(kNeedListPath).front().formValue("type"), "1");
    EXPECT_FALSE(requestsTo(kNeedListPath).front().formValue("city"));
    auto row = cell(0);
    ASSERT_TRUE(row);
    ASSERT_EQ(row->carBlocks.size(), 2u);
    // Only the car with isRed "1" shows NEW, while both show their owner's recommend line.
    EXPECT_EQ(viewsWithText("NEW").size(), 1u);
    EXPECT_EQ(viewsWithText("李建国推荐").size(), 2u);
    server.route("POST", kSeenPath, okAnswer());
    ASSERT_TRUE(tap(row->carBlocks[0]));
    // The mark disappears as soon as the block is tapped, before the seen request is answered.
    EXPECT_TRUE(viewsWithText("NEW").empty());
    waitForRequests(kSeenPath, 1);
    EXPECT_EQ(requestsTo(kSeenPath).front().formValue("recommendId"), "820001");
    app.advance(1);
    // The tap also opens the detail of the tapped car.
    auto detail = top<CarDetailViewController>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->carModel->id, "20001");
    stack->popViewControllerAnimated(false);
    app.advance(1);
    // Reloading draws the row again from the model, so the mark stays gone.
    mine->myTableView->reloadData();
    EXPECT_TRUE(viewsWithText("NEW").empty());  // drawn again without it
    // Row height is the need's centre bottom at width 375, plus 121 points for each of the two car
    // blocks, plus 8.
    EXPECT_DOUBLE_EQ(mine->tableViewHeightForRowAtIndexPath(*mine->myTableView, {0, 0}),
                     needs::myNeedCentreBottom(mine->myDataSource[0], 375) + 2 * 121 + 8);
}

TEST_F(MyNeedsTest, ARecommendedCarsNameAndPlateAreDrawnWholeAtEveryWidth) {
    for (const ui::Size size : {ui::Size{375, 667}, ui::Size{320, 568}}) {
        SCOPED_TRACE(size.width);
        ui::Application::shared().setScreenSize(size);
        openMine(json::array({needRow("50001", {{"recommendCarList", json::array({recommended("20001", "0")})}})}));
        // Name and plate are drawn by a single label, found by its full text.
        const auto shown = viewsWithText("大众 朗逸 京A·3K721");
        ASSERT_EQ(shown.size(), 1u);
        auto name = std::dynamic_pointer_cast<ui::Label>(shown[0]);
        ASSERT_TRUE(name);
        std::string drawn;
        bool plateWhole = false;
        // The drawn lines, joined with spaces and line breaks removed, must give the whole text,
        // and the plate must sit on one line.
        for (const auto& line : name->textLayout().lines) {
            drawn += line.text;
            plateWhole = plateWhole || line.text.find("京A·3K721") != std::string::npos;
        }
        std::erase(drawn, ' ');  // a line break may take the blank
        std::erase(drawn, '\n');
        EXPECT_EQ(drawn, "大众朗逸京A·3K721");
        EXPECT_TRUE(plateWhole) << "the plate on one line";
        EXPECT_LE(name->frame().maxY(), 97) << "above the place line";
    }
    ui::Application::shared().setScreenSize({375, 667});
}

TEST_F(MyNeedsTest, ThePlaceButtonOpensTheMapOfItsNeed) {
    openMine(json::array({needRow("50001"), needRow("50002", {{"address", "国贸"}, {"latitude", "39.9087"},
                                                              {"longitude", "116.4605"}})}));
    ASSERT_TRUE(tap(cell(1)->byCarLocationBtn));
    expectPlaceMap("国贸", "39.9087", "116.4605");
}

TEST_F(MyNeedsTest, DeletingAskedAndOnlyWhatTheServerDeletedGoes) {
    // fromType 2 has no publish button. The first delete answer is a failure, so only a row the
    // server actually deleted goes.
    openMine(json::array({needRow("50001")}), 2);
    EXPECT_FALSE(mine->publishButton);
    server.route("POST", kDeletePath, json{{"code", "1003"}, {"msg", "需求不存在"}});
    ASSERT_TRUE(tap(cell(0)->deleteButton));
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->message(), "确定删除？");
    // Cancelling the question sends no request.
    ASSERT_TRUE(pressAlertButton("取消"));
    settle();
    EXPECT_TRUE(requestsTo(kDeletePath).empty());
    ASSERT_TRUE(tap(cell(0)->deleteButton));
    ASSERT_TRUE(pressAlertButton("确定"));
    waitForRequests(kDeletePath, 1);
    settle();
    EXPECT_EQ(requestsTo(kDeletePath).front().formValue("id"), "50001");
    // After the failed delete the row is still there.
    EXPECT_EQ(mine->myDataSource.size(), 1u);

    server.route("POST", kDeletePath, okAnswer());
    ASSERT_TRUE(tap(cell(0)->deleteButton));
    ASSERT_TRUE(pressAlertButton("确定"));
    waitForRequests(kDeletePath, 2);
    settle();
    EXPECT_TRUE(mine->myDataSource.empty());
    // With the last row gone, the empty text shows.
    EXPECT_FALSE(viewsWithText(MyNeedRentCarViewController::kEmptyText).empty());
}

TEST_F(MyNeedsTest, OnlyTheHomeOpeningHasThePublishButton) {
    openMine(json::array(), 1);
    ASSERT_TRUE(mine->publishButton);
    // The table ends 49 points above the bottom of the 667-point screen.
    EXPECT_EQ(mine->myTableView->frame().maxY(), 667 - 49);
    EXPECT_FALSE(viewsWithText(MyNeedRentCarViewController::kEmptyText).empty());
    ASSERT_TRUE(tap(mine->publishButton));
    app.advance(1);
    auto form = top<NewNeedRentCarViewController>();
    ASSERT_TRUE(form);
    // Opened from here, the form has a success block and no navigation, so publishing returns
    // instead of pushing the need list.
    EXPECT_TRUE(form->saveSuccessBlock);
    EXPECT_FALSE(form->navigation);
}

TEST_F(MyNeedsTest, ThePromptListsWhatIsMissingAndTheCloseButtonCallsNothing) {
    // isZmxyUser true leaves out the credit item, so the two remaining items make the box 275
    // high.
    openMine(json::array(), 0, [](MyNeedRentCarViewController& screen) {
        screen.isPrompt = true;
        screen.isZmxyUser = true;
    });
    auto card = mine->tipsView;
    ASSERT_TRUE(card);
    EXPECT_EQ(card->titleArrs, (std::vector<std::string>{"上传个人真实头像", "完成在职认证"}));
    EXPECT_EQ(card->box->frame().height(), 275);
    // Closing removes the card and opens nothing.
    ASSERT_TRUE(tap(card->cancelButton));
    app.advance(0.5);
    EXPECT_EQ(card->superview(), nullptr);
    EXPECT_EQ(topScreen(), mine);

    // The prompt is shown again so one of its items can be tapped.
    mine->showPrompt();
    ASSERT_TRUE(tapText("完成在职认证"));
    app.advance(1);
    auto page = top<CommonWebViewController>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->titleStr, "在职认证");
    // The job-certification page is opened for the signed-in user.
    EXPECT_EQ(page->urlStr, "https://m.example/activities/jobCertification/approve.html?userId=10002");
}

TEST_F(MyNeedsTest, TheCreditItemAuthorisesAndOpensTheResultOnlyOnSuccess) {
    auto& global = JXSingleton::shareInstance().global;
    auto& credit = platform::SimulatedCreditScoreService::installed();
    credit.queries.clear();
    server.route("POST", kSignPath, okAnswer({{"sign", "s1"}, {"params", "p1"}}));
    // The first case's parse answer fails and the second succeeds. The sign request's sign and
    // params reach the simulated credit service with the app id. After its answer delay, the app
    // posts "authorized:" plus the params.
    const struct {
        json answer;
        bool opened;
        const char* way;
    } cases[] = {{okAnswer({{"success", "0"}, {"isAuthorized", "1"}, {"discountDeposit", "300"}}), false, "2"},
                 {okAnswer({{"success", "1"}, {"depositReducedWay", "1"}, {"discountDeposit", "500"}}), true, "1"}};
    for (const auto& c : cases) {
        // Reset each round so the first case's result cannot carry into the second.
        global.userModel.depositReducedWay = "2";
        global.zhimaInfoModel.reset();
        server.route("POST", kParsePath, c.answer);
        openMine(json::array(), 0, [](MyNeedRentCarViewController& screen) { screen.isPrompt = true; });
        const auto asked = requestsTo(kParsePath).size();
        ASSERT_TRUE(tapText("完成芝麻信用授权"));
        settle();
        ASSERT_FALSE(credit.queries.empty());
        EXPECT_EQ(credit.queries.back().appId, "4172839");
        EXPECT_EQ(credit.queries.back().sign, "s1");
        EXPECT_EQ(credit.queries.back().params, "p1");
        app.advance(platform::SimulatedCreditScoreService::kAnswerDelay);
        waitForRequests(kParsePath, asked + 1);
        settle();
        EXPECT_EQ(requestsTo(kParsePath).back().formValue("params"), "authorized:p1");
        // A failed parse leaves depositReducedWay at "2" and opens nothing. Success takes the way
        // from the answer and opens the result screen.
        EXPECT_EQ(global.userModel.depositReducedWay, c.way);
        app.advance(1);
        EXPECT_EQ(static_cast<bool>(top<ZhiMaViewController>()), c.opened);
        // Back to root only, so the next round opens a fresh list.
        stack->setViewControllers({root}, false);
        app.advance(1);
    }

    // Authorised already: the result opens without a request.
    global.zhimaInfoModel = ZhimaInfoModel{};
    global.zhimaInfoModel->isAuthorized = "1";
    // Counted first, so that the last check shows no sign request was made.
    const auto signs = requestsTo(kSignPath).size();
    openMine(json::array(), 0, [](MyNeedRentCarViewController& screen) { screen.isPrompt = true; });
    ASSERT_TRUE(tapText("完成芝麻信用授权"));
    app.advance(1);
    EXPECT_TRUE(top<ZhiMaViewController>());
    EXPECT_EQ(requestsTo(kSignPath).size(), signs);
}

}  // namespace
}  // namespace mulan::test
