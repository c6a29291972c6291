/*
 * Drives the device-binding form (JXBotBindViewController) and the statistics screen
 * (JXBotViewController) inside a test app whose requests go to a local TestServer. Each test opens
 * its screen through open, which sizes the screen, builds a fresh navigation stack in a window and
 * pushes the screen. idle then lets timers and animations run and lays everything out again. Tests
 * check drawn frames, tips, the keyboard, the requests the server received and the notifications
 * posted, and several repeat at the 375- and 320-point widths.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Services/Notifications.h"
#include "Services/Singleton/JXSingleton.h"
#include "app/AppFrameHooks.h"
#include "device/JXBotBindViewController.h"
#include "device/JXBotViewController.h"
#include "platform/ui/Application.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/ImageLoading.h"
#include "screen/AbsNavigationController.h"
#include "support/Answers.h"
#include "support/AppHarness.h"
#include "support/KeyboardChecks.h"
#include "support/TestServer.h"
#include "platform/ui/Label.h"
#include "support/UserActions.h"

namespace mulan {
namespace {

using test::okAnswer;
using nlohmann::json;

constexpr const char* kSavePath = "/jxapi/carapi/saveObdLocation.do";
constexpr const char* kStatisticsPath = "/jxapi/obdapi/statistics.do";

// server is declared before app, and members are built in declaration order, so
// server.clientConfig() is ready when options() runs in app's initializer.
class DeviceScreensTest : public ::testing::Test {
protected:
    DeviceScreensTest() : app(options()) {
        installAppFrameHooks();
        // Sets the owner's token on the shared JXSingleton model before any screen is built.
        JXSingleton::shareInstance().global.userModel.token = "tok-owner";
    }
    test::AppHarness::Options options() {
        test::AppHarness::Options o;
        o.config = server.clientConfig();
        o.config["clientCertificate"] = "";
        return o;
    }
    // The screen size is set first so the stack and the pushed screen lay out at that size; the
    // push is not animated, and idle then settles the layout.
    void open(std::shared_ptr<ui::ViewController> screen, ui::Size size = {375, 667}) {
        ui::Application::shared().setScreenSize(size);
        navigation = std::make_shared<AbsNavigationController>(std::make_shared<AbsViewController>());
        window = test::showInWindow(navigation);
        navigation->pushViewController(std::move(screen), false);
        idle();
    }
    // Every form is opened for car "20003", which the save test expects back as the request's id
    // field.
    std::shared_ptr<JXBotBindViewController> openForm(ui::Size size = {375, 667}) {
        auto form = std::make_shared<JXBotBindViewController>();
        form->carId = "20003";
        open(form, size);
        return form;
    }
    // The predicate is never true, so waitFor always runs the app for the full time given (0.3 s
    // by default) before a final layout pass.
    void idle(double seconds = 0.3) {
        app.waitFor([] { return false; }, seconds);
        ui::Application::shared().layoutIfNeeded();
    }

    test::TestServer server;
    test::AppHarness app;
    std::shared_ptr<AbsNavigationController> navigation;
    std::shared_ptr<ui::Window> window;
};

// Each step mark is a round 22-point picture holding an 18-point disc, filled for a step reached, at either width.
TEST_F(DeviceScreensTest, StepMarksAreRingsHoldingADiscFilledForTheStepsReached) {
    // Image loaders are installed so ImageView images carry the names and sizes that the checks
    // below read.
    ui::installImageLoaders();
    struct Case {
        const char* location;
        const char* state;
        int reached;
    };
    for (const ui::Size size : {ui::Size{375, 667}, ui::Size{320, 568}}) {
        // reached counts filled discs: an address with state "1" reaches 3, with state "0" reaches
        // 2, and no address reaches 1, matching reachedSteps in the rules tests.
        for (const Case& c : {Case{"望京", "1", 3}, Case{"望京", "0", 2}, Case{"", "1", 1}}) {
            SCOPED_TRACE(std::to_string(size.width) + " " + c.location + " " + c.state);
            auto form = std::make_shared<JXBotBindViewController>();
            form->carId = "20003";
            form->jxbotLocation = c.location;
            form->obdState = c.state;
            open(form, size);
            std::vector<std::string> discs;
            double lastCentre = 0;
            for (const auto& ring : ui::subviewsOfType<ui::ImageView>(*form->topView)) {
                // Only rings whose picture is the step background are checked; other image views
                // in the top view are skipped.
                if (!ring->image() || ring->image()->name != "BindJXBot_StepBarStateBG") continue;
                EXPECT_EQ(ring->frame().size, (ui::Size{22, 22}));
                EXPECT_EQ(ring->image()->width(), ring->image()->height()) << "a round picture, not a stretched bar";
                // Centres must grow from left to right, and every ring must end inside the screen
                // width.
                EXPECT_GT(ring->center().x, lastCentre);
                EXPECT_LT(ring->frame().maxX(), size.width);
                lastCentre = ring->center().x;
                const auto inside = ui::subviewsOfType<ui::ImageView>(*ring);
                ASSERT_EQ(inside.size(), 1u);
                // The disc is inset 2 points on each side: 2 + 18 + 2 = 22, the ring's size.
                EXPECT_EQ(inside[0]->frame(), (ui::Rect{2, 2, 18, 18}));
                ASSERT_TRUE(inside[0]->image());
                EXPECT_EQ(inside[0]->image()->width(), inside[0]->image()->height());
                discs.push_back(inside[0]->image()->name);
            }
            // Example: reached 2 gives Selected, Selected, Normal, Normal, compared with the discs
            // in subview order.
            std::vector<std::string> expected(4, "BindJXBot_StepNormalBG");
            std::fill_n(expected.begin(), c.reached, "BindJXBot_StepSelectedBG");
            EXPECT_EQ(discs, expected);
        }
    }
}

// An emoji typed through the keyboard is dropped keystroke by keystroke, with a tip. An emoji
// pasted into the detail address stays in the field until scanButtonClick validates the form; that
// check keeps the detail field editing and sends nothing.
TEST_F(DeviceScreensTest, TheEmojiKeyboardIsRefusedPerKeystrokeWhileAPastedEmojiIsCaughtOnSaving) {
    auto form = openForm();
    ASSERT_TRUE(form->nameTextField);
    EXPECT_TRUE(form->nameTextField->isEditing()) << "the name takes the keyboard when shown";
    ASSERT_TRUE(test::typeText(form->nameTextField, "李😀建国"));
    EXPECT_EQ(form->nameTextField->text(), "李建国");
    EXPECT_EQ(test::tips().back(), "不可以输入表情字符");

    ASSERT_TRUE(test::typeText(form->phoneNumTextField, "13800000002"));
    form->areaTextField->setText("北京 北京 朝阳区");
    ASSERT_TRUE(test::pasteText(form->detailAddressTextField, "望京街10号😀"));
    form->scanButtonClick();
    EXPECT_EQ(test::tips().back(), "详细地址中含有特殊字符");
    EXPECT_TRUE(form->detailAddressTextField->isEditing());
    EXPECT_EQ(server.requestCount(), 0u);
}

// Walks the checks in their order: name, phone, area, then detail. The area check opens the
// picker, and its done button fills the area. A valid form posts to kSavePath, and the screen
// counts as closed once the stack is back to its single root controller.
TEST_F(DeviceScreensTest, ASavedAddressIsSentJoinedThenTheListsRefreshInOrderAndTheScreenCloses) {
    server.route("POST", kSavePath, okAnswer());
    auto form = openForm();
    std::vector<std::string> posted;
    // The int only owns both observations; they last as long as observer does.
    auto observer = std::make_shared<int>(0);
    notify::observe(observer, notify::RefreshCarInfo, [&](int&) { posted.push_back("RefreshCarInfo"); });
    notify::observe(observer, notify::AddCarRefreshInfo, [&](int&) { posted.push_back("AddCarRefreshInfo"); });

    form->scanButtonClick();
    EXPECT_EQ(test::tips().back(), "请输入收货人姓名");
    ASSERT_TRUE(test::typeText(form->nameTextField, "李建国"));
    // Ten digits fail the phone check; typing "2" after them makes the eleven-digit number
    // expected in the request.
    ASSERT_TRUE(test::typeText(form->phoneNumTextField, "1380000000"));
    form->scanButtonClick();
    EXPECT_EQ(test::tips().back(), "请输入11位正确的手机号");
    ASSERT_TRUE(test::typeText(form->phoneNumTextField, "2"));
    form->scanButtonClick();
    EXPECT_EQ(test::tips().back(), "请选择所在地区");
    EXPECT_FALSE(test::viewsWithText("选择所在区域").empty()) << "the area picker opens";
    ASSERT_TRUE(test::tapText("完成"));
    idle();
    const std::string area = form->areaTextField->text();
    ASSERT_FALSE(area.empty());
    ASSERT_TRUE(test::typeText(form->detailAddressTextField, "望京街10号"));
    form->scanButtonClick();
    ASSERT_TRUE(app.waitFor([&] { return navigation->viewControllers().size() == 1; }));

    auto sent = server.lastRequest();
    ASSERT_TRUE(sent);
    // Area and detail are joined with no separator, as joinedAddress does.
    EXPECT_EQ(sent->formValue("jxbotLocation"), area + "望京街10号");
    EXPECT_EQ(sent->formValue("jxbotUserName"), "李建国");
    EXPECT_EQ(sent->formValue("jxbotPhone"), "13800000002");
    EXPECT_EQ(sent->formValue("id"), "20003");
    // Both notifications arrive, RefreshCarInfo first.
    EXPECT_EQ(posted, (std::vector<std::string>{"RefreshCarInfo", "AddCarRefreshInfo"}));
}

// The line's layout pieces together must give the whole text, in one piece only, so nothing is cut
// or wrapped at 320 points either.
TEST_F(DeviceScreensTest, TheFeatureLineIsDrawnWholeAtEveryWidth) {
    const std::string features = "里程油耗 实时定位 车况检测 故障分析";
    for (const ui::Size size : {ui::Size{375, 667}, ui::Size{320, 568}}) {
        SCOPED_TRACE(size.width);
        openForm(size);
        std::shared_ptr<ui::Label> line;
        for (const auto& view : test::viewsWithText(features)) {
            // Keeps the last Label carrying the text; other views with the same text are ignored.
            if (auto found = std::dynamic_pointer_cast<ui::Label>(view)) line = found;
        }
        ASSERT_TRUE(line);
        std::string drawn;
        for (const auto& shown : line->textLayout().lines) drawn += shown.text;
        EXPECT_EQ(drawn, features);
        EXPECT_EQ(line->textLayout().lines.size(), 1u);
    }
}

// On the 320 × 568 screen a lower field moves the whole view up by kLift. Focusing a second lower
// field leaves it there, and ending editing puts it back.
TEST_F(DeviceScreensTest, OnAShortScreenTheLowerFieldsLiftTheScreenBy166UntilTheKeyboardHides) {
    auto form = openForm({320, 568});
    const double top = form->view()->frame().y();
    ASSERT_TRUE(form->phoneNumTextField->becomeFirstResponder());
    idle();
    EXPECT_EQ(form->view()->frame().y(), top - JXBotBindViewController::kLift);
    ASSERT_TRUE(form->detailAddressTextField->becomeFirstResponder());
    idle();
    EXPECT_EQ(form->view()->frame().y(), top - JXBotBindViewController::kLift) << "moved once";
    form->view()->endEditing(true);
    idle();
    EXPECT_EQ(form->view()->frame().y(), top);
}

TEST_F(DeviceScreensTest, TheAddressBeingTypedStandsAboveTheKeyboardAtEveryWidth) {
    for (const ui::Size size : {ui::Size{375, 667}, ui::Size{320, 568}}) {
        SCOPED_TRACE(size.width);
        auto form = openForm(size);
        form->view()->endEditing(true);  // the name's keyboard put away first: it covers the address
        idle();
        // Typing brings the keyboard up for the address; editedAboveTheKeyboard then checks the
        // field and its text lie above it.
        ASSERT_TRUE(test::typeText(form->detailAddressTextField, "望京街10号"));
        idle();
        EXPECT_TRUE(test::editedAboveTheKeyboard(*form->detailAddressTextField, "望京街10号"));
        form->view()->endEditing(true);
        idle();
    }
}

// The route answers March with "12.3" and "abc" and every other month with "99" and "1", so the
// figures show which month was asked for.
TEST_F(DeviceScreensTest, StatisticsAskTheMonthPickedAndShowTwoDecimals) {
    server.route("GET", kStatisticsPath, [](const test::ReceivedRequest& request) {
        const bool march = request.queryValue("month") == std::optional<std::string>("3");
        json figures = march ? json{{"tripCostFee", "12.3"}, {"tripMileage", "abc"}}
                             : json{{"tripCostFee", "99"}, {"tripMileage", "1"}};
        return test::Reply::json(okAnswer({{"obdIndexInfo", figures}}));
    });
    auto stats = std::make_shared<JXBotViewController>();
    stats->carId = "20002";
    open(stats);
    // Any first answer shows a cost other than "0.00" ("99.00" or "12.30"), so this waits up to 5
    // s for the opening load.
    ASSERT_TRUE(app.waitFor([&] { return stats->totalCost->text() != "0.00"; }, 5));
    const std::string opening = stats->titleLabel->text();
    // changeTime opens the year-and-month sheet, whose picker is then set directly.
    stats->changeTime();
    idle();
    // March of the current year (the current year is preselected).
    stats->obdPickerActionSheet->pickerView->selectRow(2, 1, false);
    ASSERT_TRUE(test::tapText("完成"));
    ASSERT_TRUE(app.waitFor([&] { return stats->totalCost->text() == "12.30"; }, 5));
    // The year is the first four characters of the opening title; picking March turns an opening
    // "2026年03月" into "2026年3月".
    EXPECT_EQ(stats->titleLabel->text(), opening.substr(0, 4) + "年3月");
    // The mileage "abc" is shown as "0.00", as figureText gives for text that is not a number.
    EXPECT_FALSE(test::viewsWithText("0.00").empty()) << "a figure that is no number";
    const auto sent = server.lastRequest();
    EXPECT_EQ(sent->queryValue("month"), "3");
    EXPECT_EQ(sent->queryValue("year"), opening.substr(0, 4));
    EXPECT_EQ(sent->queryValue("carId"), "20002");
}

// Each wheel's rows lie within their own column, so that a month reads whole ("12", not "1") on a small screen.
TEST_F(DeviceScreensTest, TheMonthPickersRowsLieWithinTheirColumns) {
    // Empty figures answer every statistics request, so only the picker's layout matters here.
    server.route("GET", kStatisticsPath, test::Reply::json(okAnswer({{"obdIndexInfo", json::object()}})));
    for (const ui::Size size : {ui::Size{320, 568}, ui::Size{375, 667}}) {
        SCOPED_TRACE(size.width);
        ui::Application::shared().setScreenSize(size);
        auto stats = std::make_shared<JXBotViewController>();
        stats->carId = "20002";
        open(stats);
        idle();
        stats->changeTime();
        idle();
        auto& wheel = *stats->obdPickerActionSheet->pickerView;
        for (long component = 0; component < 2; ++component) {
            // Each built row's label must start at or after 0, end within its column's width, and
            // be at least as wide as its text in its font.
            const double column = wheel.frameOfComponent(component).width();
            for (long row = 0; row < wheel.numberOfRowsInComponent(component); ++row) {
                auto label = std::dynamic_pointer_cast<ui::Label>(wheel.viewForRow(row, component));
                if (!label) continue;  // not built: out of the wheel's sight
                SCOPED_TRACE(label->text());
                EXPECT_GE(label->frame().x(), 0);
                EXPECT_LE(label->frame().maxX(), column);
                EXPECT_LE(ui::text::width(label->text(), label->font()), label->frame().width());
            }
        }
        // Cancelling closes the picker before the next width is tried.
        ASSERT_TRUE(test::tapText("取消"));
        idle();
    }
    // The shared screen size goes back to 375 × 667 because ui::Application::shared outlives this
    // test.
    ui::Application::shared().setScreenSize({375, 667});
}

}  // namespace
}  // namespace mulan
