/*
 * Checks the menu's header view and its row cell against fixed frames on three screen widths, and
 * that the header's three buttons call their blocks. Each case sets the screen size first and then
 * reads the panel width from QvBlurSidebar, so every width-dependent expectation is computed from
 * that value. The second test also checks that the button actions hold no strong reference to the
 * header.
 */
#include <gtest/gtest.h>

#include "app/LeftTableViewCell.h"
#include "app/LeftTopView.h"
#include "app/QvBlurSidebar.h"
#include "platform/ui/Application.h"
#include "support/AppHarness.h"

namespace mulan {
namespace {

TEST(LeftTopViewTest, HeaderAndRowFramesOnEachScreenWidth) {
    // Expected x positions that depend on the width: the header dot and the two identity icons;
    // the other frames are fixed or computed from v.
    struct Case {
        double screen;
        double dotX, rentIconX, ownerIconX;
    };
    // V = 4/5 of the screen: 256, 300 and 331.2 points.
    const std::vector<Case> cases = {
        {320, 256 / 2.0 - 30, 256 / 2.0 - 20, 256 - 20},
        {375, 300 / 2.0 - 40, 300 / 2.0 - 30, 300 - 30},
        {414, 331.2 / 2 - 45, 331.2 / 2 - 30, 331.2 - 30},
    };
    for (const auto& c : cases) {
        // A new harness for each case, created before the screen size is set, so each width is
        // measured in its own application state.
        test::AppHarness harness;
        ui::Application::shared().setScreenSize({c.screen, 667});
        // Read after the screen size changes; for 375 it gives 300, which the header and the cell
        // are laid out against.
        const double v = QvBlurSidebar::panelWidth();
        const LeftTopView header({0, 0, v, 150});
        const std::string what = std::to_string(c.screen);
        EXPECT_EQ(header.topView->frame(), (ui::Rect{0, 0, v, 150})) << what;
        EXPECT_EQ(header.headImageView->frame(), (ui::Rect{15, 35, 50, 50}));
        EXPECT_EQ(header.headImageView->cornerRadius(), 25);
        EXPECT_EQ(header.headButton->frame(), (ui::Rect{0, 20, v, 70})) << what;
        EXPECT_EQ(header.nameLabel->frame(), (ui::Rect{80, 45, 70, 15}));
        EXPECT_EQ(header.positionImageView->frame(), (ui::Rect{155, 42, 60, 20}));
        // The phone label runs to 55 before the right edge of the panel: 245 wide on a 375 screen.
        EXPECT_EQ(header.phoneLabel->frame(), (ui::Rect{80, 65, v - 55, 15})) << what;
        // The two identity buttons split the panel in halves: on 375 each is 150 wide and the
        // owner button starts at 150.
        EXPECT_EQ(header.rentButton->frame(), (ui::Rect{0, 93, v / 2, 44})) << what;
        EXPECT_EQ(header.ownerButton->frame(), (ui::Rect{v / 2, 93, v / 2, 44})) << what;
        // The dot's inset from the middle grows with the width: 30, 40 or 45 points, so 110 on a
        // 375 screen.
        EXPECT_DOUBLE_EQ(header.redPointImageView->frame().x(), c.dotX) << what;
        EXPECT_EQ(header.redPointImageView->frame().y(), 107);
        EXPECT_DOUBLE_EQ(header.rentIconImageView->frame().x(), c.rentIconX) << what;
        EXPECT_DOUBLE_EQ(header.ownerIconImageView->frame().x(), c.ownerIconX) << what;
        EXPECT_EQ(header.rentButton->currentTitle(), "租客未认证");
        EXPECT_EQ(header.ownerButton->currentTitle(), "车主未认证");
        EXPECT_FALSE(header.redPointImageView->isHidden());

        LeftTableViewCell cell(ui::TableViewCellStyle::Default, "cellIdentifer");
        EXPECT_EQ(cell.iconImage->frame(), (ui::Rect{15, 15, 15, 15}));
        EXPECT_EQ(cell.label->frame(), (ui::Rect{40, 15, 100, 15}));
        // The tip label starts at 0 and ends 15 before the panel's right edge, so its text can sit
        // against that edge.
        EXPECT_EQ(cell.tipLabel->frame(), (ui::Rect{0, 15, v - 15, 15})) << what;
        EXPECT_TRUE(cell.redPointImageView->isHidden());
        // The dot sits 5 points after the title's text measured at 16 points: two CJK characters, then four.
        cell.label->setText("钱包");
        cell.showPointFrame();
        // 40 for the label's x, plus 32 for two characters of 16 points each, plus a 5-point gap
        // gives 77.
        EXPECT_EQ(cell.redPointImageView->frame(), (ui::Rect{40 + 32 + 5, 15, 8, 8}));
        cell.label->setText("出租订单");
        cell.showPointFrame();
        // Four characters measure 64 points, so the dot moves to 109.
        EXPECT_EQ(cell.redPointImageView->frame().x(), 40 + 64 + 5);
    }
}

TEST(LeftTopViewTest, ButtonsRunTheirBlocks) {
    test::AppHarness harness;
    auto header = LeftTopView::initWithFrame({0, 0, 300, 150});
    std::vector<std::string> ran;
    header->jumpPersonCenterVC = [&] { ran.push_back("person"); };
    header->jumpRentValidateVC = [&] { ran.push_back("renter"); };
    header->jumpOwnerValidateVC = [&] { ran.push_back("owner"); };
    header->headButton->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    header->rentButton->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    header->ownerButton->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(ran, (std::vector<std::string>{"person", "renter", "owner"}));
    // The buttons do not keep the header: pressed after it is gone, they do nothing.
    auto button = header->headButton;
    // Releases the header while its button still exists.
    header.reset();
    button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    // Still only the three runs from before; the block set on the released header did not run.
    EXPECT_EQ(ran.size(), 3u);
}

}  // namespace
}  // namespace mulan
