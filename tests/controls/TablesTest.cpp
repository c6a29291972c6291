/*
 * Checks the table controls. RootTableView answers sections, rows, heights and selection from
 * blocks, with defaults when a block is unset, and a load-more footer sits under the last row.
 * JXRefreshHeader moves a car image as the list is pulled and swaps to a frame animation while
 * reloading. PersonInfoCell and AbsCell size themselves to the screen rather than to the table.
 * showTable adds a table to the fixture's controller before showing that controller in a window,
 * and plainCell is the cell block most tests pass.
 */
#include <gtest/gtest.h>

#include "controls/AbsCell.h"
#include "controls/JXRefreshHeader.h"
#include "controls/PersonInfoCell.h"
#include "controls/RootTableView.h"
#include "platform/ui/Application.h"
#include "support/AppHarness.h"
#include "support/UserActions.h"

namespace mulan {
namespace {

class TablesTest : public ::testing::Test {
protected:
    // The default frame sits below a 64-point top bar on a 375-point-wide screen.
    std::shared_ptr<RootTableView> showTable(ui::Rect frame = {0, 64, 375, 603}) {
        auto table = RootTableView::initWithFrame(frame, ui::TableViewStyle::Plain);
        screen->view()->addSubview(table);
        window = test::showInWindow(screen);
        return table;
    }
    static std::shared_ptr<ui::TableViewCell> plainCell(const ui::IndexPath&) {
        return std::make_shared<ui::TableViewCell>();
    }

    test::AppHarness harness;
    std::shared_ptr<ui::ViewController> screen = std::make_shared<ui::ViewController>();
    std::shared_ptr<ui::Window> window;
};

TEST_F(TablesTest, RootTableViewAnswersFromItsBlocksWithDefaults) {
    auto table = showTable();
    table->setCell(plainCell);
    table->setHeightBlock([](const ui::IndexPath&) { return 70.0; });
    table->reloadData();
    // Only the cell and height blocks: one section, one row, a header of 0.1 above it.
    EXPECT_EQ(table->numberOfSections(), 1);
    EXPECT_EQ(table->numberOfRowsInSection(0), 1);
    EXPECT_EQ(table->rectForHeaderInSection(0).height(), 0.1);
    // Row 0 starts under the 0.1 header and takes its 70 points from the height block.
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}), (ui::Rect{0, 0.1, 375, 70}));
    EXPECT_TRUE(table->backgroundColor().isClear());

    std::vector<ui::IndexPath> tapped;
    // Clearing the height block brings back the 44-point default row height.
    table->setHeightBlock(nullptr);
    table->setSectionNumber([] { return 2L; });
    table->setRowNumber([](long section) { return section == 0 ? 2L : 3L; });
    // Headers are 0 for section 0 and 10 for section 1.
    table->setSectionHeaderhegight([](long section) { return section * 10.0; });
    table->setSelect([&](const ui::IndexPath& path) { tapped.push_back(path); });
    table->reloadData();
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 1}), (ui::Rect{0, 44, 375, 44}));
    // Row 2 of section 1 follows section 0's two rows (88), section 1's header (10) and that
    // section's first two rows (88).
    EXPECT_EQ(table->rectForRowAtIndexPath({1, 2}), (ui::Rect{0, 88 + 10 + 88, 375, 44}));
    ASSERT_TRUE(test::tap(table->cellForRowAtIndexPath({1, 0})));
    EXPECT_EQ(tapped, (std::vector<ui::IndexPath>{{1, 0}}));
    EXPECT_EQ(table->indexPathForSelectedRow(), (ui::IndexPath{1, 0}));  // not deselected

    // The load-more footer of a list that has no more pages sits under the last row and says so.
    auto footer = ui::makeRefresh<ui::RefreshFooter>([] {});
    // The footer is attached once the rows exist and takes its place on the next layout pass.
    footer->attachTo(*table);
    footer->endRefreshingWithNoMoreData();
    ui::Application::shared().layoutIfNeeded();
    // Five rows of 44 plus section 1's 10-point header put the footer at 230; section 0's header
    // adds nothing.
    EXPECT_EQ(footer->frame(), (ui::Rect{0, 10 + 5 * 44, 375, 44}));
    EXPECT_EQ(footer->stateLabel()->text(), "已经全部加载完毕");
    EXPECT_FALSE(test::viewsWithText("已经全部加载完毕").empty());
}

TEST_F(TablesTest, RefreshHeaderDrivesTheCarWhilePulledAndPlaysWhileReloading) {
    auto table = showTable();
    table->setRowNumber([](long) { return 30L; });
    table->setCell(plainCell);
    int reloads = 0;
    // Counts how often the header asks for a reload.
    auto header = ui::makeRefresh<JXRefreshHeader>([&] { ++reloads; });
    header->attachTo(*table);
    ui::Application::shared().layoutIfNeeded();

    // The header holds its subviews through weak references; locking them keeps them for the test
    // and fails the assertion if any was never created.
    auto car = header->carImageView.lock();
    auto gif = header->gifImageView.lock();
    ASSERT_TRUE(car && gif && header->label.lock() && header->labelOfRefresh.lock());
    // The header hangs 60 points above the content and the car travels 187 points over a full
    // pull. The labels take the right half of the 375 width, and the 100-point animation view ends
    // at that half, running from 87.5 to 187.5.
    EXPECT_EQ(header->frame(), (ui::Rect{0, -60, 375, 60}));
    EXPECT_EQ(header->carMoveDistance, 187);
    EXPECT_EQ(header->label.lock()->text(), "3分钟租到身边的车");
    EXPECT_EQ(header->label.lock()->frame(), (ui::Rect{187.5, 5, 187.5, 25}));
    EXPECT_EQ(header->labelOfRefresh.lock()->frame(), (ui::Rect{187.5, 30, 187.5, 20}));
    EXPECT_EQ(gif->frame(), (ui::Rect{87.5, 10, 100, 40}));
    EXPECT_EQ(gif->animationImages().size(), 7u);
    EXPECT_EQ(gif->animationImages()[6]->name, "dropdown_anim_06");
    EXPECT_EQ(gif->animationDuration(), 0.5);
    EXPECT_TRUE(gif->isHidden());
    // The car starts just off the left edge, its 100-point width ending at 0.
    EXPECT_EQ(car->frame(), (ui::Rect{-100, 10, 100, 40}));
    const auto line = [&] { return header->labelOfRefresh.lock()->text(); };

    auto& app = ui::Application::shared();
    app.touchDown({100, 150});
    harness.advance(0.02);
    app.touchMove({100, 160});
    app.touchMove({100, 180});  // pulled 30 of 60: half way
    // The car's x is the pulled fraction of 187 minus its width: 93.5 - 100 = -6.5.
    EXPECT_DOUBLE_EQ(car->frame().x(), 187 * 0.5 - 100);
    EXPECT_EQ(car->image()->name, "car_refresh_2");  // 93 points travelled: (93 mod 4) + 1
    EXPECT_EQ(line(), "下拉即可刷新...");

    app.touchMove({100, 240});  // 90: past the header, the car stays, the animation plays
    EXPECT_EQ(line(), "松开后刷新...");
    EXPECT_TRUE(car->isHidden());
    EXPECT_FALSE(gif->isHidden());
    EXPECT_TRUE(gif->isAnimating());
    // Past the threshold the car is hidden but keeps the x it had at half way rather than reaching
    // the full distance.
    EXPECT_DOUBLE_EQ(car->frame().x(), 187 * 0.5 - 100);

    app.touchMove({100, 195});  // back to 45 without letting go: the car drives back
    EXPECT_EQ(line(), "下拉即可刷新...");
    EXPECT_FALSE(car->isHidden());
    // At 45 of 60 the fraction is 0.75, so x is 140.25 - 100 = 40.25.
    EXPECT_DOUBLE_EQ(car->frame().x(), 187 * 0.75 - 100);
    EXPECT_EQ(car->image()->name, "car_refresh_1");  // 140 points: (140 mod 4) + 1

    app.touchMove({100, 240});
    // Letting go past the threshold starts refreshing at once; the reload callback itself waits
    // for the run loop.
    app.touchUp({100, 240});
    EXPECT_EQ(line(), "正在加载中...");
    EXPECT_TRUE(header->hasLoading);
    EXPECT_TRUE(gif->isAnimating());
    harness.runLoop().runUntilIdle();
    EXPECT_EQ(reloads, 1);

    // Setting the state it has changes nothing: no second reload.
    header->setState(ui::RefreshState::Refreshing);
    harness.runLoop().runUntilIdle();
    EXPECT_EQ(reloads, 1);

    // Ending resets the line and the views, clears hasLoading and returns the content offset to 0.
    header->endRefreshing();
    EXPECT_EQ(line(), "下拉即可刷新...");
    EXPECT_FALSE(car->isHidden());
    EXPECT_TRUE(gif->isHidden());
    EXPECT_FALSE(gif->isAnimating());
    EXPECT_DOUBLE_EQ(car->frame().x(), 187 * 0.75 - 100);  // where it last stood: it did not drive back
    EXPECT_FALSE(header->hasLoading);
    EXPECT_EQ(table->contentOffset().y, 0);
}

TEST_F(TablesTest, CellsSpanTheScreen) {
    // A 414-point screen makes the screen width differ from the table widths used below.
    ui::Application::shared().setScreenSize({414, 736});
    auto person = std::make_shared<PersonInfoCell>(ui::TableViewCellStyle::Default, "person");
    // Each label takes half of 414 less two 10-point margins, 197, and the right one starts at
    // 207.
    EXPECT_EQ(person->leftLabel->frame(), (ui::Rect{10, 0, 197, 44}));
    EXPECT_EQ(person->rightLabel->frame(), (ui::Rect{207, 0, 197, 44}));
    EXPECT_EQ(person->leftLabel->textColor(), ui::Color::rgb(51, 51, 51));
    EXPECT_EQ(person->rightLabel->textAlignment(), ui::TextAlignment::Right);
    EXPECT_TRUE(person->dePositImageView->isHidden());

    // In a narrower table the row still spans the screen.
    auto table = showTable({0, 64, 200, 300});
    table->setCell([&](const ui::IndexPath&) -> std::shared_ptr<ui::TableViewCell> { return person; });
    table->setHeightBlock([](const ui::IndexPath&) { return 50.0; });
    table->reloadData();
    // The width follows the 414 screen, not the 200 table; y is 0.1 under the default header and
    // the height is 50 from the block.
    EXPECT_EQ(person->frame(), (ui::Rect{0, 0.1, 414, 50}));

    // setTextLabelFrame shows the deposit image, moves the left label to 36 past it and gives the
    // label the row's 50-point height.
    person->setTextLabelFrame();
    EXPECT_FALSE(person->dePositImageView->isHidden());
    EXPECT_EQ(person->dePositImageView->image()->name, "person_deposit");
    EXPECT_EQ(person->leftLabel->frame(), (ui::Rect{36, 0, 197, 50}));

    auto card = std::make_shared<AbsCell>(ui::TableViewCellStyle::Default, "card");
    // The card background is inset 15 on each side: 414 - 30 = 384.
    EXPECT_EQ(card->bgView->frame(), (ui::Rect{15, 0, 384, 44}));
    EXPECT_EQ(card->selectionStyle(), ui::TableViewCellSelectionStyle::None);
    EXPECT_TRUE(card->backgroundColor().isClear());
}

}  // namespace
}  // namespace mulan
