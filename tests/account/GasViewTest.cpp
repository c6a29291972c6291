/*
 * Tests the fuel-grade popup shown after login, where each car is one table section whose single
 * row offers six grade buttons, with two half-width buttons below the table. The fixture points
 * the app harness at a fake server that answers the save request with success, and gives the
 * shared user model a token that the save request must carry. show() builds a 375×667 screen, adds
 * the popup and records each index its login block receives. The helpers then reach rows through
 * the table, tap grades and read the selection marks. sentChoices() decodes the JSON list the
 * server received.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Services/Singleton/JXSingleton.h"
#include "account/GasCell.h"
#include "account/GasView.h"
#include "app/AppFrameHooks.h"
#include "platform/ui/Application.h"
#include "platform/ui/ViewController.h"
#include "support/AppHarness.h"
#include "support/TestServer.h"
#include "support/UserActions.h"

namespace mulan {
namespace {

using nlohmann::json;

constexpr const char* kSaveGasPath = "/jxapi/carapi/saveGasolineNum.do";

json car(const std::string& id, const std::string& name) {
    // Builds the plate from the id minus its first character, so "c1" gives "粤A00001"; an empty id
    // would make substr throw.
    return {{"carId", id}, {"carName", name}, {"plateNum", "粤A0000" + id.substr(1)}};
}

// The popup over a plain screen, as the login screen shows it for a signed-in owner.
class GasViewTest : public ::testing::Test {
protected:
    // The server member is declared before app, so it is already constructed when the harness is
    // bound to it.
    GasViewTest() : app(test::AppHarness::against(server)) {
        installAppFrameHooks();
        // The save request must carry this token; sentChoices checks for it.
        JXSingleton::shareInstance().global.userModel.token = "tok-owner";
        server.route("POST", kSaveGasPath, json{{"code", "200"}, {"msg", "保存成功"}});
    }

    void show(const json& cars) {
        ui::Application::shared().setScreenSize({375, 667});
        screen = std::make_shared<ui::ViewController>();
        window = test::showInWindow(screen);
        gas = GasView::initWithFrame(screen->view()->bounds(), cars);
        gas->setData(cars);
        // The popup reports how it ended through this block; in these tests index 1 follows a
        // successful save tap and 0 follows the later button.
        gas->setLoginBlock([this](int index) { endings.push_back(index); });
        screen->view()->addSubview(gas);
        // Lays out the table so the visible cells exist before row() asks for them.
        ui::Application::shared().layoutIfNeeded();
    }
    std::shared_ptr<GasCell> row(long section) const {
        // Yields null for a row that is off screen or is not a GasCell, which lets tests assert
        // that a scrolled-away row is gone.
        return std::dynamic_pointer_cast<GasCell>(gas->tableView->cellForRowAtIndexPath({section, 0}));
    }
    // Taps a grade (1 to 6) of the car in `section`.
    ::testing::AssertionResult choose(long section, int code) {
        auto cell = row(section);
        if (!cell) return ::testing::AssertionFailure() << "row " << section << " not shown";
        // Grade codes 1 to 6 map to button indexes 0 to 5.
        return test::tap(cell->gradeButtons[static_cast<std::size_t>(code - 1)]);
    }
    std::vector<bool> marks(long section) const {
        std::vector<bool> shown;
        // A grade counts as marked when its selectedView is visible; the row must be on screen.
        for (const auto& button : row(section)->gradeButtons) shown.push_back(!button->selectedView->isHidden());
        return shown;
    }
    // The choices the server received.
    json sentChoices() {
        // Waits for at least one request, since the save runs after the ending block has already
        // fired.
        EXPECT_TRUE(app.waitFor([&] { return server.requestCount() > 0; }));
        auto request = server.lastRequest();
        if (!request) return nullptr;
        EXPECT_EQ(request->formValue("token"), "tok-owner");
        // With exceptions off, a missing or malformed gasolineNums field parses to a discarded
        // value, so the comparison fails instead of throwing.
        return json::parse(request->formValue("gasolineNums").value_or(""), nullptr, false);
    }

    test::TestServer server;
    test::AppHarness app;
    std::shared_ptr<ui::ViewController> screen;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<GasView> gas;
    std::vector<int> endings;
};

TEST_F(GasViewTest, ShowsOneSectionPerCarWithSixGrades) {
    show(json::array({car("c1", "大众朗逸"), car("c2", "丰田卡罗拉")}));
    EXPECT_EQ(gas->tableView->numberOfSections(), 2);
    // The width 360 is 375 minus the 15-point left inset, and the height 667 − 127 − 44 = 496
    // leaves a 44-point strip for the bottom buttons.
    EXPECT_EQ(gas->tableView->frame(), ui::Rect(15, 127, 360, 667 - 127 - 44));
    ASSERT_TRUE(row(0));
    EXPECT_EQ(row(0)->carNameLabel->text(), "大众朗逸");
    EXPECT_EQ(row(0)->plateLabel->text(), "粤A00001");
    EXPECT_EQ(row(0)->gradeButtons[0]->currentTitle(), "90号汽油");
    EXPECT_EQ(row(0)->gradeButtons[5]->currentTitle(), "插电");
    EXPECT_EQ(row(0)->gradeButtons[4]->frame(), ui::Rect(115, 79, 115, 44));
    EXPECT_TRUE(row(0)->gradeButtons[2]->lineView->isHidden());
    EXPECT_FALSE(row(0)->gradeButtons[1]->lineView->isHidden());
    EXPECT_EQ(marks(0), std::vector<bool>(6, false));
    // The two bottom buttons split the 375-point width into 187.5 each and sit at 667 − 44 = 623.
    EXPECT_EQ(gas->laterButton->frame(), ui::Rect(0, 623, 187.5, 44));
    EXPECT_EQ(gas->saveButton->frame(), ui::Rect(187.5, 623, 187.5, 44));
}

TEST_F(GasViewTest, ALaterChoiceForTheSameCarReplacesTheEarlierOne) {
    show(json::array({car("c1", "大众朗逸")}));
    ASSERT_TRUE(choose(0, 3));
    ASSERT_TRUE(choose(0, 4));
    EXPECT_EQ(marks(0), (std::vector<bool>{false, false, false, true, false, false}));
    ASSERT_TRUE(test::tapText("提交保存"));
    EXPECT_EQ(endings, std::vector<int>{1});  // at once, without waiting for the answer
    // Only the last grade survives, and it is sent as the string "4".
    EXPECT_EQ(sentChoices(), json::parse(R"([{"carId": "c1", "gasolineNum": "4"}])"));
}

TEST_F(GasViewTest, TappingTheChosenGradeAgainClearsIt) {
    show(json::array({car("c1", "大众朗逸")}));
    ASSERT_TRUE(choose(0, 2));
    // A second tap on the selected grade clears it rather than keeping it.
    ASSERT_TRUE(choose(0, 2));
    EXPECT_EQ(marks(0), std::vector<bool>(6, false));
    ASSERT_TRUE(test::tapText("提交保存"));
    auto alert = test::topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), "请选择燃油标号");
    ASSERT_TRUE(test::pressAlertButton("确定"));
    // Without a grade the save is refused: the block never fires, the popup stays and nothing is
    // sent.
    EXPECT_TRUE(endings.empty());
    EXPECT_EQ(gas->superview(), screen->view().get());
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(GasViewTest, OnlyCarsWithAChoiceAreSent) {
    show(json::array({car("c1", "大众朗逸"), car("c2", "丰田卡罗拉")}));
    ASSERT_TRUE(choose(1, 5));
    ASSERT_TRUE(test::tapText("提交保存"));
    // The car without a choice (c1) is left out of the list entirely.
    EXPECT_EQ(sentChoices(), json::parse(R"([{"carId": "c2", "gasolineNum": "5"}])"));
}

TEST_F(GasViewTest, ARowScrolledBackShowsItsOwnCarsChoice) {
    json cars = json::array();
    for (int i = 1; i <= 8; ++i) cars.push_back(car("c" + std::to_string(i), "车" + std::to_string(i)));
    show(cars);
    ASSERT_TRUE(choose(0, 6));
    // With eight sections, scrolling to the last one without animation pushes section 0 off
    // screen, so its cell can be reused.
    gas->tableView->scrollToRowAtIndexPath({7, 0}, false);
    ui::Application::shared().layoutIfNeeded();
    ASSERT_FALSE(row(0));
    ASSERT_TRUE(row(7));
    EXPECT_EQ(marks(7), std::vector<bool>(6, false));  // a reused row shows no mark of another car
    gas->tableView->scrollToRowAtIndexPath({0, 0}, false);
    ui::Application::shared().layoutIfNeeded();
    ASSERT_TRUE(row(0));
    // Scrolling back restores grade 6 for car c1, so the choice lives in the popup's data and not
    // in the cell.
    EXPECT_EQ(marks(0), (std::vector<bool>{false, false, false, false, false, true}));
}

TEST_F(GasViewTest, LaterEndsThePopupWithoutSending) {
    show(json::array({car("c1", "大众朗逸")}));
    ASSERT_TRUE(choose(0, 1));
    ASSERT_TRUE(test::tapText("下次再说"));
    EXPECT_EQ(endings, std::vector<int>{0});
    EXPECT_EQ(gas->superview(), screen->view().get());  // the popup never removes itself
    // Lets pending work finish, so a late save request would show up in the count.
    ASSERT_TRUE(app.settle());
    EXPECT_EQ(server.requestCount(), 0u);
}

}  // namespace
}  // namespace mulan
