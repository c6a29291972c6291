/*
 * Checks the rent-settings menu, the equipment multiple-choice sheet and two row cells, each
 * driven through the owner-screens fixture's navigation and simulated app clock. For the menu,
 * openMenu puts the door, auto-order and voice flags into the screen's car record, and details
 * reads row 0 of each of the four sections as "left:right" text. The sub-screen checks then
 * confirm that each screen opened from the menu shares that record and that its block rewrites
 * both the record and the menu row. The sheet tests share one `chosen` list with the sheet and
 * count its finish and cancel calls.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/PersonInfoCell.h"
#include "owner/AddCarFormCells.h"
#include "owner/AutoOrderViewController.h"
#include "owner/CarOwnerDetailCell.h"
#include "owner/MultipleChoicePickerView.h"
#include "owner/OwnerScreensFixture.h"
#include "owner/RentPlanningViewController.h"
#include "owner/RentSettingViewController.h"
#include "owner/SendCarViewController.h"
#include "owner/VoiceRemindViewController.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/ImageView.h"

namespace mulan {
namespace {

class RentSettingMenuTest : public test::OwnerScreensTest {
protected:
    // Each flag may be absent (nullopt) or any string, and the car id is always "20002"; the
    // screen is pushed, so it becomes the navigation's top screen and later taps reach it.
    std::shared_ptr<RentSettingViewController> openMenu(std::optional<std::string> door, std::optional<std::string> autoOn,
                                                        std::optional<std::string> voice) {
        auto menu = std::make_shared<RentSettingViewController>();
        menu->carDetailModel->id = "20002";
        menu->carDetailModel->isCarDoor = door;
        menu->carDetailModel->isAutoReceived = autoOn;
        menu->carDetailModel->isVoiceToOrder = voice;
        push(menu);
        return menu;
    }
    // Reads row 0 of sections 0 to 3; a row that is not a PersonInfoCell is recorded as "(none)",
    // so a missing row fails the comparison instead of dereferencing null.
    std::vector<std::string> details(RentSettingViewController& menu) {
        std::vector<std::string> shown;
        for (long section = 0; section < 4; ++section) {
            auto row = std::dynamic_pointer_cast<PersonInfoCell>(menu.tableView->cellForRowAtIndexPath({section, 0}));
            shown.push_back(row ? row->leftLabel->text() + ":" + row->rightLabel->text() : "(none)");
        }
        return shown;
    }
    // Yields null when the top screen is of another type, which lets the ASSERT_TRUE checks catch
    // a tap that opened the wrong screen.
    template <class Screen>
    std::shared_ptr<Screen> top() {
        return std::dynamic_pointer_cast<Screen>(navigation->topViewController());
    }
};

TEST_F(RentSettingMenuTest, FourRowsWithTheirSwitchesAndNotes) {
    // Traced from the two openings: door "1" shows on and "0" off; auto "2" shows on and "" off;
    // voice nullopt shows off and "-1" on; the plan row has an empty right label both times.
    auto menu = openMenu("1", "2", std::nullopt);
    EXPECT_EQ(details(*menu), (std::vector<std::string>{"送车上门:已开启", "自动响应接单:已开启", "出租计划:", "接单语音提醒:已关闭"}));
    for (const char* note : RentSettingViewController::tipArray) EXPECT_FALSE(test::viewsWithText(note).empty()) << note;
    // The last section (3) gets a 40-point footer.
    EXPECT_EQ(menu->tableViewHeightForFooterInSection(*menu->tableView, 3), 40);
    // Pops the first menu before the second is pushed, so taps and cells belong to the new one.
    back();
    menu = openMenu("0", "", "-1");
    EXPECT_EQ(details(*menu), (std::vector<std::string>{"送车上门:已关闭", "自动响应接单:已关闭", "出租计划:", "接单语音提醒:已开启"}));
}

TEST_F(RentSettingMenuTest, TheScreensBlocksRedrawTheRowsAtOnce) {
    auto menu = openMenu("1", "0", "0");
    ASSERT_TRUE(test::tapText("送车上门"));
    settle();
    auto door = top<SendCarViewController>();
    ASSERT_TRUE(door);
    // Compares pointers: the door screen holds the menu's own record, so its block writes there
    // directly.
    EXPECT_EQ(door->carDetailModel, menu->carDetailModel);
    door->carDoorblock("0");
    back();
    // Only after returning is row 0 read again, showing the block already redrew it.
    EXPECT_EQ(details(*menu)[0], "送车上门:已关闭");
    EXPECT_EQ(menu->carDetailModel->isCarDoor, "0");

    ASSERT_TRUE(test::tapText("自动响应接单"));
    settle();
    ASSERT_TRUE(top<AutoOrderViewController>());
    top<AutoOrderViewController>()->autoOrderblock("1");
    back();
    EXPECT_EQ(details(*menu)[1], "自动响应接单:已开启");

    ASSERT_TRUE(test::tapText("接单语音提醒"));
    settle();
    // Tapping the voice row records an analytics event, checked as the last id in the simulated
    // service.
    EXPECT_EQ(platform::SimulatedAnalyticsService::installed().eventIds().back(), "RentPlan_Setup_Click");
    auto voice = top<VoiceRemindViewController>();
    ASSERT_TRUE(voice);
    voice->voiceRemindBlock("1");
    back();
    EXPECT_EQ(details(*menu)[3], "接单语音提醒:已开启");

    // The plan row opens the editor without a car: it publishes nothing.
    ASSERT_TRUE(test::tapText("出租计划"));
    settle();
    auto editor = top<RentPlanningViewController>();
    ASSERT_TRUE(editor);
    // The plan editor is opened in form type 2, with no car record, and keeps a weak pointer back
    // to the menu.
    EXPECT_EQ(editor->formType, 2);
    EXPECT_FALSE(editor->carDetailModel);
    EXPECT_EQ(editor->rentSettingVC.lock(), menu);
}

// ---- The equipment sheet and the card row ----

class EquipmentSheetTest : public test::OwnerScreensTest {
protected:
    std::shared_ptr<MultipleChoicePickerView> openSheet() {
        // The sheet's frame starts at y 667 and is 375 wide, using the base class's sheet height.
        sheet = std::make_shared<MultipleChoicePickerView>(ui::Rect{0, 667, 375, CustomActionSheetBase::kSheetHeight});
        // The sheet gets the shared list itself, so each toggle edits the caller's vector in
        // place.
        sheet->customView(chosen, "车辆配置");
        sheet->finishPicker = [this](const std::vector<std::string>& items) { finished.push_back(items); };
        sheet->cancelPicker = [this] { ++cancelled; };
        sheet->showInView(root->view());
        // Runs the clock 0.3 s so the show animation completes before cells are read or tapped.
        app.advance(0.3);
        return sheet;
    }
    std::vector<bool> marks() {
        std::vector<bool> chosenRows;
        for (long row = 0; row < 12; ++row) {
            // Scrolls each of the 12 rows into view before asking for its cell; a row whose cell
            // is not a MultipleTableViewCell counts as unchosen.
            sheet->tableView->scrollToRowAtIndexPath({0, row}, false);
            auto cell = std::dynamic_pointer_cast<MultipleTableViewCell>(sheet->tableView->cellForRowAtIndexPath({0, row}));
            chosenRows.push_back(cell && cell->isChosen());
        }
        return chosenRows;
    }

    // Held by shared pointer so it outlives one sheet and the reopened sheet starts from the same
    // choices.
    std::shared_ptr<std::vector<std::string>> chosen = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<MultipleChoicePickerView> sheet;
    std::vector<std::vector<std::string>> finished;
    int cancelled = 0;
};

TEST_F(EquipmentSheetTest, TwelveItemsTogglingIntoTheCallersList) {
    openSheet();
    EXPECT_EQ(sheet->tableView->numberOfRowsInSection(0), 12);
    auto first = std::dynamic_pointer_cast<MultipleTableViewCell>(sheet->tableView->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->titleLabel->text(), "GPS导航");
    EXPECT_EQ(marks(), std::vector<bool>(12, false));

    sheet->tableViewDidSelectRowAtIndexPath(*sheet->tableView, {0, 11});
    sheet->tableViewDidSelectRowAtIndexPath(*sheet->tableView, {0, 2});
    sheet->tableViewDidSelectRowAtIndexPath(*sheet->tableView, {0, 5});
    sheet->tableViewDidSelectRowAtIndexPath(*sheet->tableView, {0, 2});  // twice: unchosen again
    // Rows chosen in the order 11, 2, 5, 2: row 2 is added then removed, so the list keeps
    // selection order, with row 11's title before row 5's.
    EXPECT_EQ(*chosen, (std::vector<std::string>{"真皮座椅", "儿童座椅"}));
    auto expected = std::vector<bool>(12, false);
    expected[5] = expected[11] = true;
    EXPECT_EQ(marks(), expected);

    ASSERT_TRUE(test::tapText("完成"));
    app.advance(0.5);
    // The finish block is called once and receives the list as it stood.
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished.front(), (std::vector<std::string>{"真皮座椅", "儿童座椅"}));

    // Cancel closes without the finish block; the changes made stay in the caller's list.
    openSheet();
    // The reopened sheet marks rows 5 and 11 again from the shared list.
    EXPECT_EQ(marks(), expected);
    sheet->tableViewDidSelectRowAtIndexPath(*sheet->tableView, {0, 0});
    ASSERT_TRUE(test::tapText("取消"));
    app.advance(0.5);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(finished.size(), 1u);
    // Cancel calls only cancelPicker, yet row 0's title, chosen before cancelling, stays appended
    // at the end of the list.
    EXPECT_EQ(*chosen, (std::vector<std::string>{"真皮座椅", "儿童座椅", "GPS导航"}));
}

TEST_F(EquipmentSheetTest, TheCardRowAndItsExplanation) {
    CarOwnerDetailCell cell("card");
    // The card cell creates no chevron until a type-2 row asks for one.
    EXPECT_FALSE(cell.arrowView);
    cell.setIcon(ui::imageNamed("cell_click"));
    ASSERT_TRUE(cell.iconView);
    EXPECT_EQ(cell.iconView->frame(), (ui::Rect{15, 10.5, 24, 34}));
    cell.setType(2);
    ASSERT_TRUE(cell.arrowView);
    // The chevron sits 50 points from the 375-wide right edge, at x 325, and the detail label
    // starts at x 140.
    EXPECT_EQ(cell.arrowView->frame().x(), 375 - 50);
    EXPECT_EQ(cell.detailLabel->frame().x(), 140);

    // The explanation adds a cover view holding the title, the text and a button; the last button
    // among the cover's subviews is taken as its close control.
    cell.showAlertView();
    EXPECT_FALSE(test::viewsWithText(CarOwnerDetailCell::kAlertTitle).empty());
    EXPECT_FALSE(test::viewsWithText(CarOwnerDetailCell::kAlertText).empty());
    ASSERT_TRUE(cell.coverView && cell.coverView->superview());
    std::shared_ptr<ui::View> close;
    for (const auto& view : cell.coverView->subviews()) {
        if (std::dynamic_pointer_cast<ui::Button>(view)) close = view;
    }
    ASSERT_TRUE(test::tap(close));
    // Closing removes the cover from its superview, and the title text is gone from the view tree.
    EXPECT_FALSE(cell.coverView->superview());
    EXPECT_TRUE(test::viewsWithText(CarOwnerDetailCell::kAlertTitle).empty());
}

// A cell reused for a row of another type shows that type's controls only: no chevron of the earlier row stays.
TEST_F(EquipmentSheetTest, ARowCellReusedForAnotherTypeDropsTheChevron) {
    // The card's chevron, created by type 2, is hidden for type 1 and shown again for type 2
    // rather than recreated.
    CarOwnerDetailCell card("card");
    card.setType(2);
    ASSERT_TRUE(card.arrowView);
    card.setType(1);
    EXPECT_TRUE(card.arrowView->isHidden());
    card.setType(2);
    EXPECT_FALSE(card.arrowView->isHidden());

    // For this row, type 2 shows the indicator and hides the switch, and type 1 does the reverse,
    // with each switch leaving no control of the previous type visible.
    AddCarTableViewCell row("row");
    row.setType(2);
    ASSERT_TRUE(row.indicatorView);
    EXPECT_TRUE(row.rentSwitch->isHidden());
    row.setType(1);
    EXPECT_TRUE(row.indicatorView->isHidden());
    EXPECT_FALSE(row.rentSwitch->isHidden());
    row.setType(2);
    EXPECT_FALSE(row.indicatorView->isHidden());
    EXPECT_TRUE(row.rentSwitch->isHidden());
}

}  // namespace
}  // namespace mulan
