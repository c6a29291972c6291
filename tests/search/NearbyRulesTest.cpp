/*
 * Checks the nearby-cars rules apart from any screen. NearbyPages pages the server's answers and
 * caches pages already seen. nearbyPins turns cars plus the chosen place into map pins, and the
 * list-state helpers decide where a dragged list settles. Pages are driven as a screen would drive
 * them: receive takes an answer for a page, next and previous say whether to request or to use the
 * cache, and footer reflects the current page.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/NearbyRules.h"

namespace mulan::nearby {
namespace {

// Ids run upward from firstId as strings, so a page can be told apart by its first id; every car
// sits at one usable point.
std::vector<CarModel> nearbyCars(int count, int firstId = 1) {
    std::vector<CarModel> cars(count);
    for (int i = 0; i < count; ++i) {
        cars[i].id = std::to_string(firstId + i);
        cars[i].latitude = "39.99";
        cars[i].longitude = "116.48";
    }
    return cars;
}

// At twenty per page, a total of 45 gives three pages. The total is read only from page 1, so page
// 2's 99 changes nothing. On the last page next is disabled, and the no-result link shows.
TEST(NearbyPagesTest, FortyFiveCarsMakeThreePagesWithTheFooterFollowing) {
    NearbyPages pages;
    ASSERT_EQ(pages.receive(1, true, 45, nearbyCars(20)), NearbyPages::Outcome::Shown);
    auto footer = pages.footer();
    EXPECT_EQ(footer.label, "1/3");
    EXPECT_FALSE(footer.previousEnabled);
    EXPECT_TRUE(footer.nextEnabled);
    EXPECT_FALSE(footer.noResultShown);
    EXPECT_EQ(pages.previous(), NearbyPages::Step::None);

    ASSERT_EQ(pages.next(), NearbyPages::Step::Request);
    pages.receive(2, true, 99, nearbyCars(20, 21));  // a later page's total is not read
    ASSERT_EQ(pages.next(), NearbyPages::Step::Request);
    pages.receive(3, true, 0, nearbyCars(5, 41));
    footer = pages.footer();
    EXPECT_EQ(footer.label, "3/3");
    EXPECT_TRUE(footer.previousEnabled);
    EXPECT_FALSE(footer.nextEnabled);
    EXPECT_TRUE(footer.noResultShown);
    EXPECT_EQ(pages.next(), NearbyPages::Step::None);
    EXPECT_EQ(pages.shown().front().id, "41");
}

// Going back to page 1 and forward to page 2 again both come from the cache, so each page is
// requested only once.
TEST(NearbyPagesTest, PagesSeenComeFromTheCacheSoEachIsAskedForOnce) {
    NearbyPages pages;
    pages.receive(1, true, 40, nearbyCars(20));
    EXPECT_EQ(pages.next(), NearbyPages::Step::Request);
    pages.receive(2, true, 40, nearbyCars(20, 21));
    EXPECT_EQ(pages.previous(), NearbyPages::Step::FromCache);
    EXPECT_EQ(pages.shown().front().id, "1");
    EXPECT_EQ(pages.next(), NearbyPages::Step::FromCache);
    EXPECT_EQ(pages.shown().front().id, "21");
    EXPECT_EQ(pages.footer().label, "2/2");
}

// A total of exactly 20 is one page with both buttons off and the link shown. A total of 0 with
// cars still counts as one page.
TEST(NearbyPagesTest, OnePageShowsTheLinkAtOnceAndTheCountIsAtLeastOne) {
    NearbyPages twenty;
    twenty.receive(1, true, 20, nearbyCars(20));
    EXPECT_EQ(twenty.footer().label, "1/1");
    EXPECT_FALSE(twenty.footer().previousEnabled || twenty.footer().nextEnabled);
    EXPECT_TRUE(twenty.footer().noResultShown);

    NearbyPages noSum;  // cars without a total still make one page
    noSum.receive(1, true, 0, nearbyCars(3));
    EXPECT_EQ(noSum.footer().label, "1/1");
}

// A failed, empty or missing second page leaves page 1 shown with three pages counted. It is not
// cached, so next requests it again.
TEST(NearbyPagesTest, AFailedOrEmptyLaterPageStepsBackToThePageShown) {
    struct Case {
        const char* name;
        bool ok;
        std::optional<std::vector<CarModel>> cars;
    };
    for (const auto& c : std::vector<Case>{{"failure", false, std::nullopt},
                                           {"empty list", true, std::vector<CarModel>{}},
                                           {"no list", true, std::nullopt}}) {
        NearbyPages pages;
        pages.receive(1, true, 45, nearbyCars(20));
        ASSERT_EQ(pages.next(), NearbyPages::Step::Request);
        EXPECT_EQ(pages.receive(2, c.ok, 45, c.cars), NearbyPages::Outcome::Unchanged) << c.name;
        EXPECT_EQ(pages.currentPage(), 1) << c.name;
        EXPECT_EQ(pages.footer().label, "1/3") << c.name;
        EXPECT_EQ(pages.shown().front().id, "1") << c.name;
        EXPECT_EQ(pages.next(), NearbyPages::Step::Request) << c.name;  // asked for again, not from a cache
    }
}

// Only the first page decides. A failure returns Failed and stays on page 1, so a later empty
// answer for page 1 still yields the empty page.
TEST(NearbyPagesTest, TheFirstPageDecidesTheEmptyPage) {
    NearbyPages failed;  // a failure is no empty page: it is told as a failure
    EXPECT_EQ(failed.receive(1, false, 0, std::nullopt), NearbyPages::Outcome::Failed);
    EXPECT_EQ(failed.currentPage(), 1);
    EXPECT_EQ(failed.receive(1, true, 0, std::vector<CarModel>{}), NearbyPages::Outcome::EmptyPage);  // asked again
    NearbyPages empty;
    EXPECT_EQ(empty.receive(1, true, 0, std::vector<CarModel>{}), NearbyPages::Outcome::EmptyPage);
    NearbyPages noList;  // an answer without a list leaves the screen as it is, without the empty page
    EXPECT_EQ(noList.receive(1, true, 0, std::nullopt), NearbyPages::Outcome::Unchanged);
    EXPECT_TRUE(noList.shown().empty());
}

// Each car with usable coordinates gets a pin indexed by its row. The chosen place comes last,
// with an index equal to the car count.
TEST(NearbyPinsTest, CarsThenTheChosenPlaceSkippingUnusableCoordinates) {
    auto cars = nearbyCars(20);
    auto pins = nearbyPins(cars, "39.996794", "116.480881");
    ASSERT_EQ(pins.size(), 21u);
    EXPECT_EQ(pins[0].index, "0");
    EXPECT_EQ(pins[19].index, "19");
    EXPECT_EQ(pins[20].index, "20");
    EXPECT_EQ(pins[20].title, "取车地址");
    EXPECT_EQ(pins[20].at, (platform::Coordinate{39.996794, 116.480881}));

    cars = nearbyCars(5);
    cars[0].latitude = "";
    cars[1].longitude = "east";
    cars[2].latitude = "0";
    cars[2].longitude = "0";
    cars[3].latitude = std::nullopt;
    // Empty, non-numeric, missing and 0, 0 coordinates are skipped, and so is the chosen place at
    // 0, 0. That leaves only the car in row 4.
    pins = nearbyPins(cars, "0", "0");
    ASSERT_EQ(pins.size(), 1u);
    EXPECT_EQ(pins[0].index, "4");  // the car keeps its row
}

TEST(NearbyListStateTest, ADragReleaseDecidesByTheListTop) {
    // For a height of 667, a top of 83 opens fully while 84 stays free. A top of 566, the height
    // less 101, stays free, while 567, the height less 100, collapses.
    constexpr double kHeight = 667;
    struct Case {
        double top;
        ListState state;
    };
    for (const auto& c : std::vector<Case>{{83, ListState::FullyOpen},
                                           {84, ListState::Free},
                                           {kHeight - 101, ListState::Free},
                                           {kHeight - 100, ListState::Collapsed},
                                           {200, ListState::Free}}) {
        EXPECT_EQ(stateAfterDrag(c.top, kHeight), c.state) << c.top;
    }
    // A pull moves the list down only once its top reaches 87; at 86 it does not.
    EXPECT_FALSE(pullMovesListDown(86));
    EXPECT_TRUE(pullMovesListDown(87));
}

}  // namespace
}  // namespace mulan::nearby
