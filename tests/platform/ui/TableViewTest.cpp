#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/ScreenPicture.h"
#include "platform/ui/TableView.h"
#include "support/AppHarness.h"
#include "support/PictureMarks.h"
#include "support/UserActions.h"

namespace mulan::ui {
namespace {

// A list of sections of rows, answering as data source and delegate and recording what the table tells it.
class List : public TableViewDataSource, public TableViewDelegate {
public:
    std::vector<long> rows{3};
    std::map<long, double> headerHeights;
    double rowHeight = -1;
    int cellsMade = 0;
    std::vector<IndexPath> selected;
    int scrolls = 0;

    long numberOfSectionsInTableView(TableView&) override { return static_cast<long>(rows.size()); }
    long tableViewNumberOfRowsInSection(TableView&, long section) override {
        return rows[static_cast<std::size_t>(section)];
    }
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& table, const IndexPath& path) override {
        auto cell = table.dequeueReusableCellWithIdentifier("row");
        if (!cell) {
            cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "row");
            ++cellsMade;
        }
        cell->textLabel()->setText(std::to_string(path.section) + "." + std::to_string(path.row));
        return cell;
    }
    double tableViewHeightForRowAtIndexPath(TableView&, const IndexPath&) override { return rowHeight; }
    double tableViewHeightForHeaderInSection(TableView&, long section) override {
        auto it = headerHeights.find(section);
        return it == headerHeights.end() ? -1 : it->second;
    }
    std::shared_ptr<View> tableViewViewForHeaderInSection(TableView&, long section) override {
        auto view = std::make_shared<Label>();
        view->setText("头" + std::to_string(section));
        view->setBackgroundColor(Color::lightGray());
        view->setTag(100 + static_cast<int>(section));
        return view;
    }
    void tableViewDidSelectRowAtIndexPath(TableView&, const IndexPath& path) override { selected.push_back(path); }
    void scrollViewDidScroll(ScrollView&) override { ++scrolls; }
};

class TableViewTest : public ::testing::Test {
protected:
    void show(Rect frame = {0, 64, 375, 220}) {
        table = std::make_shared<TableView>(frame);
        table->setDataSource(list);
        table->setTableDelegate(list);
        screen->view()->addSubview(table);
        window = test::showInWindow(screen);
    }
    std::vector<std::string> shownTexts() const {
        std::vector<std::string> texts;
        for (const auto& path : table->indexPathsForVisibleRows()) {
            texts.push_back(table->cellForRowAtIndexPath(path)->textLabel()->text());
        }
        return texts;
    }

    test::AppHarness harness;
    std::shared_ptr<List> list = std::make_shared<List>();
    std::shared_ptr<ViewController> screen = std::make_shared<ViewController>();
    std::shared_ptr<TableView> table;
    std::shared_ptr<Window> window;
};

TEST_F(TableViewTest, LaysOutSectionsRowsAndTheTableFooterTopToBottom) {
    list->rows = {2, 1};
    list->headerHeights = {{0, 0}, {1, 15}};
    list->rowHeight = 50;
    show({0, 0, 320, 500});
    auto footer = std::make_shared<View>(Rect{0, 0, 10, 30});
    table->setTableFooterView(footer);
    harness.runLoop().runUntilIdle();
    Application::shared().layoutIfNeeded();

    EXPECT_EQ(table->rectForRowAtIndexPath({0, 1}), (Rect{0, 50, 320, 50}));
    EXPECT_EQ(table->rectForHeaderInSection(1), (Rect{0, 100, 320, 15}));
    EXPECT_EQ(table->rectForRowAtIndexPath({1, 0}), (Rect{0, 115, 320, 50}));
    EXPECT_EQ(footer->frame(), (Rect{0, 165, 320, 30}));
    EXPECT_EQ(table->contentSize(), (Size{320, 195}));
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"0.0", "0.1", "1.0"}));
    ASSERT_TRUE(table->headerViewForSection(1));
    EXPECT_EQ(table->headerViewForSection(1)->tag(), 101);
    EXPECT_FALSE(table->headerViewForSection(0));  // 0 high: never shown

    list->rows = {1};
    table->reloadData();
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"0.0"}));
    EXPECT_EQ(footer->frame().y(), 50);
}

TEST_F(TableViewTest, OnlyVisibleRowsHaveCellsAndLeavingCellsAreReused) {
    list->rows = {100};
    show();  // 220 high: five rows of 44
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"0.0", "0.1", "0.2", "0.3", "0.4"}));
    const int made = list->cellsMade;

    table->setContentOffset({0, 440});
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"0.10", "0.11", "0.12", "0.13", "0.14"}));
    EXPECT_EQ(list->cellsMade, made);  // the five cells that left were handed out again
    EXPECT_EQ(list->scrolls, 1);
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 0}));
}

TEST_F(TableViewTest, TapOnARowSelectsItButNotATapOnAControlInside) {
    list->rows = {3};
    show();
    auto button = std::make_shared<Button>(Rect{300, 5, 60, 30});
    int pressed = 0;
    button->addAction(ControlEvent::TouchUpInside, [&](Control&) { ++pressed; });
    table->cellForRowAtIndexPath({0, 2})->contentView()->addSubview(button);

    ASSERT_TRUE(test::tap(table->cellForRowAtIndexPath({0, 1})));
    EXPECT_EQ(list->selected, (std::vector<IndexPath>{{0, 1}}));
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 1})->isSelected());
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 1}));

    ASSERT_TRUE(test::tap(button));
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(list->selected.size(), 1u);

    table->deselectRowAtIndexPath({0, 1}, true);
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 1})->isSelected());
    EXPECT_FALSE(table->indexPathForSelectedRow());
}

TEST_F(TableViewTest, DraggingMovesTheContentAndLettingGoBringsItBackWithin) {
    list->rows = {20};
    show();
    ASSERT_TRUE(test::drag({{100, 250}, {100, 200}, {100, 150}}));  // up by 100
    EXPECT_EQ(table->contentOffset().y, 100);
    ASSERT_TRUE(test::drag({{100, 150}, {100, 250}, {100, 350}}));  // down by 200: past the top, back to 0
    EXPECT_EQ(table->contentOffset().y, 0);
    // A sideways drag does not move a vertical list.
    ASSERT_TRUE(test::drag({{100, 150}, {200, 152}, {300, 153}}));
    EXPECT_EQ(table->contentOffset(), (Point{0, 0}));
}

TEST_F(TableViewTest, AListThatShrinksBelowItsOffsetComesBackToItsEndWithItsRowsInView) {
    list->rows = {20};
    show();  // 220 high over 880 of rows
    table->setContentOffset({0, 500});
    list->rows = {1};
    table->reloadData();
    EXPECT_EQ(table->contentOffset().y, 0);
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"0.0"}));

    // A list that still reaches below the window keeps the offset it can, its last rows at the foot.
    list->rows = {20};
    table->reloadData();
    table->setContentOffset({0, 660});
    list->rows = {8};  // 352 high: the end lies 132 down
    table->reloadData();
    EXPECT_EQ(table->contentOffset().y, 132);
    EXPECT_EQ(shownTexts().back(), "0.7");
}

// A header that records the hooks the facility calls.
class RecordingHeader : public RefreshHeader {
public:
    std::vector<RefreshState> states;
    std::vector<double> percents;
    void setState(RefreshState state) override {
        if (state == this->state()) return;
        RefreshHeader::setState(state);
        states.push_back(state);
    }
    void setPullingPercent(double percent) override {
        RefreshHeader::setPullingPercent(percent);
        percents.push_back(percent);
    }
};

TEST_F(TableViewTest, HeaderGoesIdlePullingRefreshingAndBackWhenTheListEnds) {
    list->rows = {20};
    show();
    int reloads = 0;
    auto header = makeRefresh<RecordingHeader>([&] { ++reloads; });
    header->attachTo(*table);
    Application::shared().layoutIfNeeded();
    EXPECT_EQ(header->frame(), (Rect{0, -54, 375, 54}));

    // Pulled 40 points and back up: never far enough.
    ASSERT_TRUE(test::drag({{100, 100}, {100, 115}, {100, 140}}));
    EXPECT_TRUE(header->states.empty());
    EXPECT_EQ(header->state(), RefreshState::Idle);

    // Pulled 80 points, back to 30 without letting go: pulling, then idle again.
    Application::shared().touchDown({100, 100});
    harness.advance(0.02);
    Application::shared().touchMove({100, 180});
    EXPECT_EQ(header->state(), RefreshState::Pulling);
    EXPECT_NEAR(header->pullingPercent(), 80.0 / 54, 1e-9);
    Application::shared().touchMove({100, 130});
    EXPECT_EQ(header->state(), RefreshState::Idle);
    Application::shared().touchMove({100, 200});
    Application::shared().touchUp({100, 200});
    EXPECT_EQ(header->state(), RefreshState::Refreshing);
    EXPECT_EQ(table->contentInset().top, 54);
    EXPECT_EQ(table->contentOffset().y, -54);
    EXPECT_EQ(reloads, 0);  // the action runs later on the main loop
    harness.runLoop().runUntilIdle();
    EXPECT_EQ(reloads, 1);

    header->endRefreshing();
    EXPECT_EQ(header->state(), RefreshState::Idle);
    EXPECT_EQ(table->contentInset().top, 0);
    EXPECT_EQ(table->contentOffset().y, 0);
    EXPECT_EQ(header->pullingPercent(), 0);
    EXPECT_EQ(header->states, (std::vector<RefreshState>{RefreshState::Pulling, RefreshState::Idle,
                                                          RefreshState::Pulling, RefreshState::Refreshing,
                                                          RefreshState::Idle}));
}

TEST_F(TableViewTest, FooterLoadsMoreAtTheEndUntilNoMoreData) {
    list->rows = {10};  // 440 points of rows in a 220-point table
    show();
    int loads = 0;
    auto footer = makeRefresh<RefreshFooter>([&] { ++loads; });
    footer->attachTo(*table);
    table->reloadData();
    Application::shared().layoutIfNeeded();
    EXPECT_EQ(footer->frame(), (Rect{0, 440, 375, 44}));
    EXPECT_EQ(table->contentInset().bottom, 44);
    EXPECT_EQ(footer->stateLabel()->text(), "点击或上拉加载更多");

    table->setContentOffset({0, 100});  // the end is not in view yet
    EXPECT_EQ(footer->state(), RefreshState::Idle);
    ASSERT_TRUE(test::drag({{100, 250}, {100, 150}, {100, 60}}));  // to the end, footer in view
    EXPECT_EQ(footer->state(), RefreshState::Refreshing);
    EXPECT_EQ(footer->stateLabel()->text(), "正在加载更多的数据...");
    harness.runLoop().runUntilIdle();
    EXPECT_EQ(loads, 1);

    footer->endRefreshingWithNoMoreData();
    EXPECT_EQ(footer->stateLabel()->text(), "已经全部加载完毕");
    // Pulled up again, it loads nothing and keeps its word, but tells the list, which says why nothing comes.
    ASSERT_TRUE(test::drag({{100, 250}, {100, 150}, {100, 60}}));
    EXPECT_EQ(footer->state(), RefreshState::NoMoreData);
    harness.runLoop().runUntilIdle();
    EXPECT_EQ(footer->state(), RefreshState::NoMoreData);
    EXPECT_EQ(footer->stateLabel()->text(), "已经全部加载完毕");
    EXPECT_EQ(loads, 2);

    footer->resetNoMoreData();
    EXPECT_EQ(footer->state(), RefreshState::Idle);
}

TEST_F(TableViewTest, FooterOffersMoreOnlyBelowRows) {
    // A list with no rows shows its own empty view: the footer's text stays away until rows come, and goes with them.
    list->rows = {0};
    show();
    auto footer = makeRefresh<RefreshFooter>([] {});
    footer->attachTo(*table);
    table->reloadData();
    Application::shared().layoutIfNeeded();
    EXPECT_TRUE(footer->stateLabel()->isHidden());
    for (const long rows : {3L, 0L, 1L}) {
        list->rows = {rows};
        table->reloadData();
        Application::shared().layoutIfNeeded();
        EXPECT_EQ(footer->stateLabel()->isHidden(), rows == 0) << rows;
    }
    list->rows = {0, 0};  // sections without rows are no rows either
    table->reloadData();
    Application::shared().layoutIfNeeded();
    EXPECT_TRUE(footer->stateLabel()->isHidden());
}

TEST_F(TableViewTest, FooterAsksOncePerSwipeWhenTheListAnswersAtOnceThatItIsAtItsEnd) {
    // A list at its last page ends the refresh at once (with a tip): the further steps of the same swipe, and the
    // spring back, must not ask again.
    show();
    for (const long rows : {10L, 2L}) {  // longer than the table, and shorter
        SCOPED_TRACE(rows);
        list->rows = {rows};
        table->removeFromSuperview();
        table = std::make_shared<TableView>(Rect{0, 64, 375, 220});
        table->setDataSource(list);
        table->setTableDelegate(list);
        screen->view()->addSubview(table);
        std::shared_ptr<RefreshFooter> footer;
        int asked = 0;
        footer = makeRefresh<RefreshFooter>([&] {
            ++asked;
            footer->endRefreshing();
        });
        footer->attachTo(*table);
        table->reloadData();
        Application::shared().layoutIfNeeded();
        if (rows == 10) table->setContentOffset({0, 100});  // the end comes into view half-way through the swipe

        const std::vector<Point> swipe{{100, 250}, {100, 200}, {100, 150}, {100, 100}, {100, 50}, {100, 10}};
        ASSERT_TRUE(test::drag(swipe));
        harness.runLoop().runUntilIdle();
        EXPECT_EQ(asked, 1);
        ASSERT_TRUE(test::drag(swipe));  // a new pull at the end asks again
        harness.runLoop().runUntilIdle();
        EXPECT_EQ(asked, 2);
        footer->setRefreshingAction(nullptr);
    }
}

}  // namespace
}  // namespace mulan::ui

namespace mulan::ui {
namespace {

// A list with a side index whose titles name sections; "" leads nowhere.
class IndexedList : public List {
public:
    std::vector<std::string> titles;
    std::vector<std::string> asked;
    std::vector<std::string> sectionIndexTitlesForTableView(TableView&) override { return titles; }
    long tableViewSectionForSectionIndexTitle(TableView&, const std::string& title, long index) override {
        asked.push_back(title);
        return title.empty() ? -1 : index;
    }
};

TEST(TableViewIndexTest, TitlesStandStillAtTheRightAndLeadToTheirSections) {
    test::AppHarness harness;
    auto list = std::make_shared<IndexedList>();
    list->rows = {5, 5, 5};
    list->rowHeight = 50;
    list->titles = {"A", "", "C"};
    auto screen = std::make_shared<ViewController>();
    auto table = std::make_shared<TableView>(Rect{0, 64, 375, 300});
    table->setDataSource(list);
    table->setTableDelegate(list);
    screen->view()->addSubview(table);
    auto window = test::showInWindow(screen);
    Application::shared().layoutIfNeeded();

    ASSERT_TRUE(table->sectionIndexView());
    EXPECT_EQ(table->sectionIndexView()->frame().x(), 375 - TableView::kSectionIndexWidth);
    ASSERT_TRUE(test::tapText("C"));
    EXPECT_EQ(list->asked, (std::vector<std::string>{"C"}));
    EXPECT_EQ(table->contentOffset().y,
              std::min(table->rectForHeaderInSection(2).y(), table->maximumContentOffset().y));
    // The index moved with the offset and stays on screen.
    EXPECT_GE(table->sectionIndexView()->frame().y(), table->contentOffset().y);
    const double before = table->contentOffset().y;
    auto empty = table->sectionIndexView()->subviews()[1];
    ASSERT_TRUE(test::tap(empty));
    EXPECT_EQ(table->contentOffset().y, before);

    list->titles.clear();
    table->reloadData();
    EXPECT_FALSE(table->sectionIndexView());
}

// The heights of the separator lines in a picture, top to bottom.
TEST_F(TableViewTest, APlainTableHoldsTheSectionHeaderAtItsTopUntilTheNextSectionPushesItUp) {
    // Two sections of ten rows of 44 under headers of 30: section 0 ends at 470, where section 1's header begins.
    list->rows = {10, 10};
    list->headerHeights = {{0, 30}, {1, 30}};
    const auto headerTop = [&](const std::string& text) {
        const auto all = test::picture::texts(svgPicture(*window));
        const auto* found = test::picture::textHolding(all, text);
        return found ? found->box.top : -1000.0;
    };
    for (const auto style : {TableViewStyle::Plain, TableViewStyle::Grouped}) {
        table = std::make_shared<TableView>(Rect{0, 64, 320, 220}, style);
        table->setDataSource(list);
        table->setTableDelegate(list);
        screen->view()->addSubview(table);
        window = test::showInWindow(screen);
        const double atRest = headerTop("头0");  // the glyphs of the header's text, with the table at its top
        ASSERT_GT(atRest, 64);
        struct Case {
            double offset;
            const char* header;
            double moved;  // how far the header's text stands from where it stood at rest, on screen
        };
        const bool plain = style == TableViewStyle::Plain;
        const std::vector<Case> cases = {
            {200, "头0", plain ? 0.0 : -200.0},   // held at the top while the section's rows pass under it
            {460, "头0", plain ? -20.0 : -460.0}, // section 1's header, 10 points below, pushes it up
            {500, "头1", plain ? 0.0 : -20.0},    // then section 1's header is held there (grouped: it scrolls, after
                                                 // the 10-point footer that ends a grouped section)
        };
        for (const auto& c : cases) {
            table->setContentOffset({0, c.offset});
            EXPECT_DOUBLE_EQ(headerTop(c.header), atRest + c.moved) << c.offset << (plain ? " plain" : " grouped");
        }
        // The header hides the rows passing under it: row 4 (206 to 250 in the content) shows from the header's
        // bottom (230, on screen 94) down.
        table->setContentOffset({0, 200});
        const bool clipped = svgPicture(*window).find("<rect x=\"0\" y=\"94\" width=\"320\" height=\"20\"/></clipPath>") !=
                             std::string::npos;
        EXPECT_EQ(clipped, plain);
        // A tap on the header held over the rows selects no row; below it, the row under the finger.
        list->selected.clear();
        EXPECT_TRUE(test::tapPoint({100, 70}));
        EXPECT_EQ(list->selected.size(), plain ? 0u : 1u);
        EXPECT_TRUE(test::tapPoint({100, 120}));
        ASSERT_FALSE(list->selected.empty());
        EXPECT_EQ(list->selected.back(), (IndexPath{0, 5}));
        table->removeFromSuperview();
    }
}

std::vector<double> lineHeights(const std::vector<test::picture::Line>& lines) {
    std::vector<double> heights;
    for (const auto& line : lines) heights.push_back(line.y);
    return heights;
}

TEST_F(TableViewTest, PictureDrawsSeparatorsUnderRowsAndEmptyRowsBelowThemUntilTheTableHasAFooter) {
    list->rows = {2, 1};
    show({0, 64, 320, 220});
    table->setSeparatorColor(Color::rgb(0, 128, 0));
    Application::shared().layoutIfNeeded();
    // Three rows of 44 from 64, then empty rows 44 apart down to the table's bottom at 284; each line lies in the
    // bottom half point of its row.
    auto lines = test::picture::separators(svgPicture(*window));
    EXPECT_EQ(lineHeights(lines), (std::vector<double>{107.75, 151.75, 195.75, 239.75, 283.75}));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].x1, 15);
    EXPECT_EQ(lines[0].x2, 320);
    EXPECT_EQ(lines[0].colour, "#008000");

    // An empty footer: lines only between the rows (section ends included), none under the last one.
    table->setTableFooterView(std::make_shared<View>());
    Application::shared().layoutIfNeeded();
    EXPECT_EQ(lineHeights(test::picture::separators(svgPicture(*window))), (std::vector<double>{107.75, 151.75}));

    // Scrolled, the lines go with their rows.
    list->rows = {10};
    table->reloadData();
    table->setContentOffset({0, 22});
    EXPECT_EQ(lineHeights(test::picture::separators(svgPicture(*window))).front(), 85.75);
}

TEST_F(TableViewTest, PictureSeparatorsFollowTheStyleAndTheInsetOfTheTableAndOfEachCell) {
    struct Case {
        const char* name;
        TableViewCellSeparatorStyle style;
        std::optional<EdgeInsets> tableInset;
        std::optional<EdgeInsets> cellInset;
        std::size_t lines;
        double x1, x2;
    };
    const std::vector<Case> cases{
        {"default", TableViewCellSeparatorStyle::SingleLine, std::nullopt, std::nullopt, 2, 15, 320},
        {"edge to edge", TableViewCellSeparatorStyle::SingleLine, EdgeInsets{}, EdgeInsets{}, 2, 0, 320},
        {"table inset", TableViewCellSeparatorStyle::SingleLine, EdgeInsets{0, 10, 0, 20}, std::nullopt, 2, 10, 300},
        {"cell's own", TableViewCellSeparatorStyle::SingleLine, EdgeInsets{0, 10, 0, 0}, EdgeInsets{0, 40, 0, 0}, 2,
         40, 320},
        {"reaching past the edge", TableViewCellSeparatorStyle::SingleLine, EdgeInsets{0, -10, 0, 0}, std::nullopt,
         2, 0, 320},
        {"none", TableViewCellSeparatorStyle::None, std::nullopt, std::nullopt, 0, 0, 0},
    };
    list->rows = {3};
    show({0, 0, 320, 300});
    table->removeFromSuperview();
    const auto place = [&](TableViewStyle style) {
        table = std::make_shared<TableView>(Rect{0, 0, 320, 300}, style);
        table->setDataSource(list);
        screen->view()->addSubview(table);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        place(TableViewStyle::Plain);
        table->setTableFooterView(std::make_shared<View>());
        table->setSeparatorStyle(c.style);
        if (c.tableInset) table->setSeparatorInset(*c.tableInset);
        Application::shared().layoutIfNeeded();
        if (c.cellInset) {
            for (const auto& cell : table->visibleCells()) cell->setSeparatorInset(*c.cellInset);
        }
        const auto lines = test::picture::separators(svgPicture(*window));
        ASSERT_EQ(lines.size(), c.lines);
        for (const auto& line : lines) {
            EXPECT_EQ(line.x1, c.x1);
            EXPECT_EQ(line.x2, c.x2);
        }
        table->removeFromSuperview();
    }

    // A grouped table draws no empty rows below its content.
    list->rows = {1};
    place(TableViewStyle::Grouped);
    Application::shared().layoutIfNeeded();
    EXPECT_EQ(test::picture::separators(svgPicture(*window)).size(), 1u);
}

TEST_F(TableViewTest, PictureDrawsTheAccessoryAtTheRightEndAndTheCellsTextsEndBeforeIt) {
    list->rows = {3};
    show({0, 0, 320, 300});
    Application::shared().layoutIfNeeded();
    auto disclosed = table->cellForRowAtIndexPath({0, 0});
    disclosed->textLabel()->setText("一行很长很长很长很长很长很长很长很长很长很长的说明文字");
    disclosed->setAccessoryType(TableViewCellAccessoryType::DisclosureIndicator);
    table->cellForRowAtIndexPath({0, 1})->setAccessoryType(TableViewCellAccessoryType::Checkmark);
    Application::shared().layoutIfNeeded();
    EXPECT_EQ(disclosed->contentView()->frame().width(), 320 - TableViewCell::kAccessoryWidth);

    const std::string svg = svgPicture(*window);
    const auto chevrons = test::picture::marks(svg, "disclosure");
    ASSERT_EQ(chevrons.size(), 1u);
    EXPECT_EQ(chevrons[0].right, 320 - 15 - 1.5);
    EXPECT_EQ(chevrons[0].left, 320 - 15 - 8);
    EXPECT_EQ((chevrons[0].top + chevrons[0].bottom) / 2, 22);  // the middle of the first row
    const auto checks = test::picture::marks(svg, "checkmark");
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ((checks[0].top + checks[0].bottom) / 2, 44 + 21.5);
    const auto texts = test::picture::texts(svg);
    const auto* longText = test::picture::textHolding(texts, "一行很长");
    ASSERT_TRUE(longText);
    EXPECT_LT(longText->box.right, chevrons[0].left);

    // Taken away, the mark goes and the content view has the whole row again.
    disclosed->setAccessoryType(TableViewCellAccessoryType::None);
    Application::shared().layoutIfNeeded();
    EXPECT_TRUE(test::picture::marks(svgPicture(*window), "disclosure").empty());
    EXPECT_EQ(disclosed->contentView()->frame().width(), 320);
}

}  // namespace
}  // namespace mulan::ui
