/*
 * Checks `PositionTableViewController` in its history and search-results modes against the
 * `PositionSearchSQL` table numbered 1. `ChoiceRecorder` acts as the delegate and records each
 * reported choice and scroll. Each test stores entries and shows the controller in a 375×667
 * window below a 64-point bar. It then reads rows, row titles and the footer height, or drives
 * taps and drags through the harness.
 */
#include <gtest/gtest.h>

#include "Services/Database/PositionSearchSQL.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/UserInput.h"
#include "platform/ui/Window.h"
#include "search/PositionTableViewController.h"
#include "support/AppHarness.h"
#include "support/UserActions.h"

namespace mulan {
namespace {

// Records every delegate report: each chosen place's fields in order, and a count of scroll
// reports.
struct ChoiceRecorder : PositionTableViewDelegate {
    struct Choice {
        std::string name, address, latitude, longitude, city;
    };
    void positionTableViewControllerDidScroll(PositionTableViewController&) override { ++scrolls; }
    void positionTableViewController(PositionTableViewController&, const std::string& name, const std::string& address,
                                     const std::string& latitude, const std::string& longitude,
                                     const std::string& city) override {
        choices.push_back({name, address, latitude, longitude, city});
    }
    std::vector<Choice> choices;
    int scrolls = 0;
};

class PositionHistoryTest : public ::testing::Test {
protected:
    // Entries "地点1" (oldest) to "地点N" (newest), each at its own coordinate.
    void store(int count) {
        // Inserted oldest first, so "地点N" ends up newest, with coordinates "39.N" and "116.N".
        PositionSearchSQL table(1);
        for (int i = 1; i <= count; ++i) {
            const std::string n = std::to_string(i);
            table.insertHistorySearchTableWithName("地点" + n, "地址" + n, "39." + n, "116." + n, "北京");
        }
    }
    void show() {
        list = std::make_shared<PositionTableViewController>();
        // Set to 1, the same number the tests pass to `PositionSearchSQL`.
        list->positionFrom = 1;
        list->delegate = recorder;
        window->makeKeyAndVisible();
        // The frame is set before `viewDidLoad`, then the view is added and laid out, so visible
        // rows have cells to read.
        list->view()->setFrame({0, 64, 375, 603});
        list->viewDidLoad();
        window->addSubview(list->view());
        window->layoutIfNeeded();
    }
    long rows() const { return list->tableView->numberOfRowsInSection(0); }
    std::string rowTitle(long row) const {
        auto cell = std::dynamic_pointer_cast<NearBySearchCell>(list->tableView->cellForRowAtIndexPath({0, row}));
        // `cellForRowAtIndexPath` gives no cell for rows off screen; those read as "(not shown)".
        return cell ? cell->titleLabel->text() : "(not shown)";
    }
    // Footer height is 88 with both the more and clear buttons, 44 with clear only, and under 1
    // with no footer.
    double footer() { return list->tableViewHeightForFooterInSection(*list->tableView, 0); }
    ::testing::AssertionResult tapFooter(const std::string& title) {
        // Scrolls to the last row so the footer buttons are on screen before tapping by text.
        list->tableView->scrollToRowAtIndexPath({0, rows() - 1}, false);
        window->layoutIfNeeded();
        return test::tapText(title);
    }

    test::AppHarness harness;
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect{0, 0, 375, 667});
    std::shared_ptr<ChoiceRecorder> recorder = std::make_shared<ChoiceRecorder>();
    std::shared_ptr<PositionTableViewController> list;
};

TEST_F(PositionHistoryTest, TenAtATimeNewestFirstWithMoreAndClear) {
    store(25);
    show();
    // 25 entries show ten at a time, newest first: 地点25 down to 地点16, then 20 rows, then all 25.
    EXPECT_EQ(rows(), 10);
    EXPECT_EQ(rowTitle(0), "地点25");
    EXPECT_EQ(rowTitle(9), "地点16");
    EXPECT_EQ(footer(), 88);
    ASSERT_TRUE(tapFooter("更多历史记录"));
    EXPECT_EQ(rows(), 20);
    EXPECT_EQ(footer(), 88);
    ASSERT_TRUE(tapFooter("更多历史记录"));
    EXPECT_EQ(rows(), 25);
    EXPECT_EQ(footer(), 44);
    EXPECT_TRUE(test::viewsWithText("更多历史记录").empty());
    // Clearing empties both the list and the stored table.
    ASSERT_TRUE(tapFooter("清除全部历史记录"));
    EXPECT_EQ(rows(), 0);
    EXPECT_LT(footer(), 1);
    EXPECT_EQ(PositionSearchSQL(1).getTheSqlDataCount(), 0);
}

TEST_F(PositionHistoryTest, ExactlyTenShowOnlyTheClearButton) {
    store(10);
    show();
    EXPECT_EQ(rows(), 10);
    // With exactly ten entries there is nothing more to load, so only the clear button shows.
    EXPECT_EQ(footer(), 44);
}

TEST_F(PositionHistoryTest, ASwipeDeletesOneEntryAndTheNextOlderMovesIntoView) {
    store(15);
    // 15 entries show 地点15 down to 地点6; row 2 is 地点13.
    show();
    // Swipe the third row (地点13) to the left and press its delete button.
    const ui::Rect row = ui::user::frameOnScreen(*list->tableView->cellForRowAtIndexPath({0, 2}));
    // A leftward swipe in steps reveals the row's 删除 button.
    ASSERT_TRUE(test::drag({{300, row.midY()}, {250, row.midY()}, {200, row.midY()}, {150, row.midY()}}));
    ASSERT_EQ(list->tableView->indexPathForEditingRow(), (ui::IndexPath{0, 2}));
    ASSERT_TRUE(test::tapText("删除"));
    // Still ten rows after the delete, because the next older entry, 地点5, moves in at the bottom.
    EXPECT_EQ(rows(), 10);
    EXPECT_EQ(rowTitle(2), "地点12");
    EXPECT_EQ(rowTitle(9), "地点5") << "the eleventh-newest entry is now last";
    EXPECT_EQ(PositionSearchSQL(1).getTheSqlDataCount(), 14);
    for (const auto& entry : PositionSearchSQL(1).getSearchHistoryLists()) EXPECT_NE(entry.name, "地点13");
}

TEST_F(PositionHistoryTest, SearchResultsReplaceTheHistoryAndAChoiceIsRememberedOnce) {
    store(3);
    show();
    const std::vector<platform::SearchPlace> places{
        {std::string("望京SOHO"), std::string("望京街10号"), platform::Coordinate{39.996794, 116.480881},
         std::string("北京市")},
        {std::string("同一处"), std::string("别名"), platform::Coordinate{39.996794, 116.480881},
         std::string("北京市")},
        {std::string("O'Hare"), std::string("Chicago"), platform::Coordinate{41.9786, -87.9048},
         std::string("Chicago")},
    };
    // Search results replace the history rows and get no footer, and no result row can be swiped.
    list->setArrSearchResults(places);
    window->layoutIfNeeded();
    EXPECT_EQ(rows(), 3);
    EXPECT_EQ(rowTitle(0), "望京SOHO");
    EXPECT_LT(footer(), 1) << "no footer over results";
    EXPECT_FALSE(list->tableViewCanEditRowAtIndexPath(*list->tableView, {0, 0})) << "results cannot be swiped";

    // Row 0 is chosen twice, then rows 1 and 2: four reports.
    for (int row : {0, 0, 1, 2}) {
        list->tableViewDidSelectRowAtIndexPath(*list->tableView, {0, row});
    }
    ASSERT_EQ(recorder->choices.size(), 4u);
    EXPECT_EQ(recorder->choices[0].city, "北京") << "the part before 市";
    // The result's latitude 39.996794 is reported with six significant digits.
    EXPECT_EQ(recorder->choices[0].latitude, "39.9968") << "\"%g\"";
    EXPECT_EQ(recorder->choices[0].longitude, "116.481");
    EXPECT_EQ(recorder->choices[3].city, "Chicago") << "a city without 市 stays whole";

    // The same place twice and another name at the same coordinates: one entry. The quote is kept.
    auto stored = PositionSearchSQL(1).getSearchHistoryLists();
    ASSERT_EQ(stored.size(), 5u);
    EXPECT_EQ(stored[3].name, "望京SOHO");
    EXPECT_EQ(stored[3].cityName, "北京");
    EXPECT_EQ(stored[4].name, "O'Hare");
}

TEST_F(PositionHistoryTest, AHistoryChoiceReportsTheStoredTextsAndEveryDragIsReported) {
    PositionSearchSQL(1).insertHistorySearchTableWithName("国贸", "", "39.9087", "116.46", "北京");
    show();
    // A history row reports its stored texts unchanged: an empty address stays empty and "39.9087"
    // is not reformatted.
    ASSERT_TRUE(test::tapText("国贸"));
    ASSERT_EQ(recorder->choices.size(), 1u);
    EXPECT_EQ(recorder->choices[0].address, "");
    EXPECT_EQ(recorder->choices[0].latitude, "39.9087");
    // A drag over the table reports at least one scroll.
    ASSERT_TRUE(test::drag({{187, 400}, {187, 350}, {187, 300}}));
    EXPECT_GT(recorder->scrolls, 0);
}

}  // namespace
}  // namespace mulan
