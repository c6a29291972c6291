/*
 * Checks the rent-pause switch and its two neighbouring rows, which appear both as a tab view
 * inside a car-management host and as the owner's rent-condition screen. A boolean parameter runs
 * every case once per host. The fixture builds a CarDetailModel with id 20003 and a chosen state,
 * mounts it in the host the parameter picks, and reads either host through the same table. A
 * RefreshCarInfo observer registered in SetUp records each notification, so cases can count
 * refreshes alongside the request form, section count, switch, model state and alert they assert.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Services/Notifications.h"
#include "booking/CalendarHomeViewController.h"
#include "owner/AddCarFormCells.h"
#include "owner/CarManageNoRentCell.h"
#include "owner/OwnerRentConditionController.h"
#include "owner/OwnerRentTimeController.h"
#include "owner/RentDateView.h"
#include "owner/OwnerScreensFixture.h"

namespace mulan {
namespace {

using nlohmann::json;

// Endpoint the switch posts to; each test routes a reply here before tapping.
constexpr const char* kSetState = "/jxapi/carapi/setCarState.do";

// The tab of car management and the owner's screen show one pause: each case runs on both.
class RentPeriodScreensTest : public test::OwnerScreensTest, public ::testing::WithParamInterface<bool> {
protected:
    // True runs the tab variant and false the screen, matching the Tab and Screen names given at
    // instantiation.
    bool onTab() const { return GetParam(); }

    // Opens the tab (on a plain screen, as car management hosts it) or the screen for a car with this state.
    void open(std::optional<std::string> state) {
        // A fresh model on every open, so a state changed by an earlier loop case never carries
        // into the next one.
        car = std::make_shared<CarDetailModel>();
        car->id = "20003";
        car->state = state;
        if (onTab()) {
            // The tab needs a controller to present from, so a plain AbsViewController is pushed,
            // the view is added into its view, and parentVC points back to it.
            host = std::make_shared<AbsViewController>();
            push(host);
            tab = RentDateView::initWithFrame(ui::Rect(10, 120, 355, 400));
            tab->parentVC = host;
            tab->setCarDetailModel(car);
            host->view()->addSubview(tab);
        } else {
            screen = std::make_shared<OwnerRentConditionController>();
            screen->carDetailModel = car;
            push(screen);
        }
        // Lets layout and pending work run before any assertion reads the table.
        settle();
    }
    // Both hosts are read through this one table, so the cases never branch on the parameter.
    ui::TableView& table() { return onTab() ? *tab->tableView : *screen->tableViewOfCondition; }
    long sections() { return table().numberOfSections(); }
    std::shared_ptr<ui::Switch> rentSwitch() {
        // Row 0 of section 0 holds the switch, but its cell class differs by state or host, so
        // both casts are tried; nullptr means neither matched.
        auto cell = table().cellForRowAtIndexPath({0, 0});
        if (auto row = std::dynamic_pointer_cast<AddCarTableViewCell>(cell)) return row->rentSwitch;
        if (auto row = std::dynamic_pointer_cast<CarManageNoRentCell>(cell)) return row->rentSwitch;
        return nullptr;
    }
    // Returns a copy, so a later notification cannot change a vector already taken for comparison.
    std::vector<std::string> refreshes() const { return *posted; }

    void SetUp() override {
        // Each RefreshCarInfo post appends one label, so the vector's size is the number of
        // refreshes.
        notify::observe(observer, notify::RefreshCarInfo, [this](int&) { posted->push_back("RefreshCarInfo"); });
    }

    std::shared_ptr<CarDetailModel> car;
    std::shared_ptr<AbsViewController> host;
    std::shared_ptr<RentDateView> tab;
    std::shared_ptr<OwnerRentConditionController> screen;
    std::shared_ptr<int> observer = std::make_shared<int>(0);
    std::shared_ptr<std::vector<std::string>> posted = std::make_shared<std::vector<std::string>>();
};

// Only state "1" counts as paused: it gives one section with the switch on, while "0", an absent
// state and "2" all give three sections with the switch off.
TEST_P(RentPeriodScreensTest, APausedCarShowsOnlyTheSwitchAnyOtherStateAllThreeRows) {
    struct Case {
        std::optional<std::string> state;
        long sections;
        bool on;
    } cases[] = {{"1", 1, true}, {"0", 3, false}, {std::nullopt, 3, false}, {"2", 3, false}};
    for (const auto& c : cases) {
        open(c.state);
        EXPECT_EQ(sections(), c.sections) << c.state.value_or("none");
        // Asserted first so the isOn call below never dereferences a null switch.
        ASSERT_TRUE(rentSwitch());
        EXPECT_EQ(rentSwitch()->isOn(), c.on);
        // The pause hint shows in both layouts; the other two rows' texts vanish exactly when only
        // one section remains.
        EXPECT_FALSE(test::viewsWithText("设置后，租客将搜不到您的车辆。").empty());
        EXPECT_EQ(test::viewsWithText("不可租日期").empty(), c.sections == 1);
        EXPECT_EQ(test::viewsWithText("设置后，租客只能在您允许的时间段内取还车。").empty(), c.sections == 1);
        // Pops the host so the next case opens on a clean stack.
        back();
    }
}

TEST_P(RentPeriodScreensTest, PausingShowsTheServersMessageAndResumingSaysNothing) {
    // The success message travels in msg and is expected word for word in the alert.
    server.route("POST", kSetState, json{{"code", "200"}, {"msg", "已暂停出租，租客将搜不到您的车辆"}, {"data", json::object()}});
    open("0");
    ASSERT_TRUE(test::tap(rentSwitch()));
    settle();
    EXPECT_EQ(server.lastRequest()->formValue("id"), "20003");
    // Tapping an off switch asks for state "1" for the model's id.
    EXPECT_EQ(server.lastRequest()->formValue("state"), "1");
    // After success the layout collapses to one section and the model's state follows the request.
    EXPECT_EQ(sections(), 1);
    EXPECT_EQ(car->state, "1");
    EXPECT_TRUE(rentSwitch()->isOn());
    EXPECT_EQ(refreshes(), std::vector<std::string>{"RefreshCarInfo"});
    ASSERT_TRUE(test::topAlert());
    EXPECT_EQ(test::topAlert()->message(), "已暂停出租，租客将搜不到您的车辆");
    ASSERT_TRUE(test::pressAlertButton("确定"));

    // Resuming asks for "0", brings back three sections, shows no alert and posts a second
    // refresh, making two in all.
    server.route("POST", kSetState, json{{"code", "200"}, {"msg", "已恢复出租"}, {"data", json::object()}});
    ASSERT_TRUE(test::tap(rentSwitch()));
    settle();
    EXPECT_EQ(server.lastRequest()->formValue("state"), "0");
    EXPECT_EQ(sections(), 3);
    EXPECT_EQ(car->state, "0");
    EXPECT_FALSE(test::topAlert());
    EXPECT_EQ(refreshes().size(), 2u);
}

TEST_P(RentPeriodScreensTest, ARefusedPauseShowsTheMessageAndPutsTheSwitchBack) {
    // Code 1605 refusal: its msg is shown, the switch falls back to off, the state stays "0" and
    // nothing is posted.
    server.route("POST", kSetState, test::refusedAnswer("1605", "车辆有进行中的订单，不能暂停出租"));
    open("0");
    ASSERT_TRUE(test::tap(rentSwitch()));
    settle();
    ASSERT_TRUE(test::topAlert());
    EXPECT_EQ(test::topAlert()->message(), "车辆有进行中的订单，不能暂停出租");
    EXPECT_FALSE(rentSwitch()->isOn());
    EXPECT_EQ(sections(), 3);
    EXPECT_EQ(car->state, "0");
    EXPECT_TRUE(refreshes().empty());
    ASSERT_TRUE(test::pressAlertButton("确定"));

    // A 500 with an empty body carries no msg to show.
    server.route("POST", kSetState, test::Reply{500, "", "text/plain", {}});
    ASSERT_TRUE(test::tap(rentSwitch()));
    settle();
    ASSERT_TRUE(test::topAlert());
    EXPECT_EQ(test::topAlert()->message(), "服务器异常，请稍后重试");  // no envelope: the request layer's words
    EXPECT_FALSE(rentSwitch()->isOn());
}

// In the three-section layout each row opens its screen handing it the same model object, so edits
// there land on the car record.
TEST_P(RentPeriodScreensTest, TheRowsOpenTheCalendarAndTheHoursOnTheSharedRecord) {
    open("0");
    ASSERT_TRUE(test::tapText("不可租日期"));
    app.advance(ui::kTransitionDuration);
    auto calendar = std::dynamic_pointer_cast<CalendarHomeViewController>(navigation->topViewController());
    ASSERT_TRUE(calendar);
    EXPECT_EQ(calendar->calendartitle, "不可租日期");
    EXPECT_EQ(calendar->calendarSelectetType, 1);
    EXPECT_EQ(calendar->notRentToDay, 60);
    ASSERT_TRUE(calendar->receiveCarModel);
    EXPECT_EQ(calendar->receiveCarModel->id, "20003");
    // Calling the calendar's callback writes both the joined text and the day list into the shared
    // model.
    calendar->calendarArrayblock("2026-12-20,2026-12-21", {"2026-12-20", "2026-12-21"});
    EXPECT_EQ(car->notRentTime, "2026-12-20,2026-12-21");
    EXPECT_EQ(car->notRentDate, (mapping::List{"2026-12-20", "2026-12-21"}));
    back();

    ASSERT_TRUE(test::tapText("取还车时间"));
    app.advance(ui::kTransitionDuration);
    auto hours = std::dynamic_pointer_cast<OwnerRentTimeController>(navigation->topViewController());
    ASSERT_TRUE(hours);
    EXPECT_EQ(hours->carDetailModel, car);
}

// Bool() yields false and true; the generator turns them into readable case names.
INSTANTIATE_TEST_SUITE_P(TabAndScreen, RentPeriodScreensTest, ::testing::Bool(),
                         [](const auto& param) { return param.param ? "Tab" : "Screen"; });

}  // namespace
}  // namespace mulan
