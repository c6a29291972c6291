/*
 * Drives the keyword place search against simulated map services loaded with places from the
 * sandbox file, together with the search history kept through PositionSearchSQL(1). openSearch
 * installs a callback that records every chosen place, and searchFor types, presses return and
 * drains the run loop. A test can then check the empty view, the recorded keyword requests, what
 * goes back to the caller and what is written to history.
 */
#include <gtest/gtest.h>

#include "Services/Database/PositionSearchSQL.h"
#include "controls/CommonNoDataView.h"
#include "platform/base/Files.h"
#include "platform/outside/Maps.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ImageView.h"
#include "search/NearBySearchPositionController.h"
#include "search/PositionTableViewController.h"
#include "search/SearchFixture.h"
#include "support/SourceTree.h"

namespace mulan {
namespace {

class KeywordPositionTest : public test::SearchFixture {
protected:
    KeywordPositionTest() {
        auto text = platform::files::read(test::sourceTree() / "sandbox" / "places.json");
        // EXPECT rather than ASSERT: a failed load is reported, but the fixture still builds and
        // its searches then find nothing.
        EXPECT_TRUE(text && maps().loadPlaces(*text));
    }
    // The simulated services record every keyword request in keywordsRequests, which the tests
    // read for city and sort rule.
    static platform::SimulatedMapServices& maps() { return platform::SimulatedMapServices::installed(); }

    void openSearch() {
        screen = std::make_shared<NearBySearchPositionController>();
        screen->finishSearchPosition = [this](const std::string& name, const std::string& city,
                                              const platform::Coordinate& at) { chosen.push_back({name, city, at}); };
        open(screen);
    }
    void searchFor(const std::string& keywords) {
        ASSERT_TRUE(test::typeText(screen->positionTextField, keywords));
        screen->positionTextField->pressReturn();
        app.runLoop().runUntilIdle();
    }

    struct Choice {
        std::string name, city;
        platform::Coordinate at;
    };
    std::shared_ptr<NearBySearchPositionController> screen;
    std::vector<Choice> chosen;
};

TEST_F(KeywordPositionTest, AnEmptyHistoryShowsItsViewUntilPlacesAreFound) {
    openSearch();
    EXPECT_TRUE(screen->positionTextField->isEditing()) << "the keyboard opens at once";
    ASSERT_TRUE(screen->noDataView);
    EXPECT_FALSE(test::viewsWithText("暂无历史搜索结果").empty());

    searchFor("不存在的地方");
    EXPECT_EQ(test::tips(), std::vector<std::string>{"无搜索结果"});
    EXPECT_TRUE(screen->noDataView) << "a search that finds nothing leaves the empty view";

    ASSERT_TRUE(test::clearText(screen->positionTextField));
    searchFor("望京");
    // The search that found nothing still counts as the first request.
    ASSERT_EQ(maps().keywordsRequests.size(), 2u);
    EXPECT_EQ(maps().keywordsRequests[1].city, "北京");
    EXPECT_EQ(maps().keywordsRequests[1].sortrule, 1);
    EXPECT_FALSE(screen->noDataView);
    EXPECT_EQ(screen->positionController->tableView->numberOfRowsInSection(0), 3);
}

TEST_F(KeywordPositionTest, TheSearchBoxPictureIsStretchedAcrossTheBoxNotRepeated) {
    openSearch();
    auto* box = screen->positionTextField->superview();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->backgroundColor().patternImage.empty());
    auto* picture = dynamic_cast<ui::ImageView*>(box->subviews().front().get());
    ASSERT_TRUE(picture && picture->image());
    EXPECT_EQ(picture->image()->name, "nearBy_search_bg");
    EXPECT_EQ(picture->frame(), box->bounds());
}

TEST_F(KeywordPositionTest, AResultGoesBackWithItsCityBeforeShiAndBecomesTheFirstHistoryEntry) {
    PositionSearchSQL(1).insertHistorySearchTableWithName("中关村广场", "北京市海淀区中关村大街27号", "39.9834",
                                                          "116.316", "北京");
    openSearch();
    EXPECT_FALSE(screen->noDataView);
    searchFor("Jack");
    ASSERT_TRUE(test::tapText("Jack's咖啡(国贸店)"));
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].name, "Jack's咖啡(国贸店)");
    EXPECT_EQ(chosen[0].city, "北京");
    // The coordinate passes through single precision, so it equals the float-rounded 39.9087
    // rather than the double value.
    EXPECT_EQ(chosen[0].at.latitude, static_cast<double>(39.9087f)) << "single precision";
    app.runLoop().runUntilIdle();
    // Draining the run loop and advancing one second lets the screen pop back to root before the
    // stack is checked.
    app.advance(1);
    EXPECT_EQ(stack->viewControllers().back(), root);
    auto history = PositionSearchSQL(1).getSearchHistoryLists();
    // The entry inserted above plus the chosen result, with the new entry at the end.
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history.back().name, "Jack's咖啡(国贸店)") << "the newest entry";
}

TEST_F(KeywordPositionTest, AHistoryEntryGoesBackAsStoredAndWithoutALocatedCityTheSelectedOneIsSearched) {
    PositionSearchSQL(1).insertHistorySearchTableWithName("中关村广场", "北京市海淀区中关村大街27号", "39.9834",
                                                          "116.316", "北京");
    // With no located city, the keyword request uses the selected city instead.
    JXSingleton::shareInstance().global.locationCityName.reset();
    openSearch();
    ASSERT_TRUE(test::pasteText(screen->positionTextField, "中关村"));
    // Scrolling the history ends the editing, which searches the text.
    ASSERT_TRUE(test::drag({{187, 300}, {187, 250}, {187, 200}}));
    app.runLoop().runUntilIdle();
    ASSERT_EQ(maps().keywordsRequests.size(), 1u);
    EXPECT_EQ(maps().keywordsRequests[0].city, "北京") << "the selected city";

    // Clearing the results puts the history back in the list, so the stored entry can be tapped.
    screen->positionController->setArrSearchResults(std::nullopt);
    ASSERT_TRUE(test::tapText("中关村广场"));
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].city, "北京");
    // The stored longitude string also comes back through single precision.
    EXPECT_EQ(chosen[0].at.longitude, static_cast<double>(116.316f));
    // Choosing an entry that is already in the history adds no row.
    EXPECT_EQ(PositionSearchSQL(1).getTheSqlDataCount(), 1) << "nothing written";
}

}  // namespace
}  // namespace mulan
