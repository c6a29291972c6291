/*
 * Tests CarPageList, a paged list of cars driven by request tokens. refresh() hands out a request
 * for page 1, and loadMore() hands out the next page's request or nothing. apply() merges that
 * request's answer into rows: nullopt means a failed call, an empty vector means no cars. apply()
 * returns false for a request that a later refresh has superseded. The favourites, campaign and
 * sceneList styles share this paging but differ on empty and failed answers. The last test covers
 * the free helpers for position, rent overlay text, activity code and campaign title.
 */
#include <gtest/gtest.h>

#include "Services/Singleton/GlobalModel.h"
#include "Utils/Cipher.h"
#include "rules/CarPageList.h"

namespace mulan {
namespace {

// Builds default cars whose only set field is id, prefix plus index; cars(3, "e") gives e0, e1,
// e2, so each test can tell which answer's rows are on screen.
std::vector<CarModel> cars(std::size_t count, const std::string& prefix = "c") {
    std::vector<CarModel> made(count);
    for (std::size_t i = 0; i < count; ++i) made[i].id = prefix + std::to_string(i);
    return made;
}

TEST(CarPageList, APageOfExactlyTenLetsTheNextPageBeAskedForFewerEndTheList) {
    // Styles are copied into the loop variable, and each pass builds its own list from one.
    for (auto style : {CarPageList::favourites(), CarPageList::campaign()}) {
        // endTip labels a failure with the style that produced it, since both styles run through
        // the same assertions.
        SCOPED_TRACE(style.endTip);
        CarPageList list(style);
        auto first = list.refresh();
        EXPECT_EQ(first.page, 1u);
        ASSERT_TRUE(list.apply(first, cars(10)));
        auto second = list.loadMore();
        ASSERT_TRUE(second);
        EXPECT_EQ(second->page, 2u);
        ASSERT_TRUE(list.apply(*second, cars(7, "d")));
        EXPECT_EQ(list.rows.size(), 17u);
        // The second page held 7 cars, fewer than ten, so loadMore returns an empty optional
        // instead of a page-3 request.
        EXPECT_FALSE(list.loadMore()) << "seven cars: the end tip, no request";

        // A refresh starts again from page 1 and replaces the rows.
        auto again = list.refresh();
        EXPECT_EQ(again.page, 1u);
        ASSERT_TRUE(list.apply(again, cars(3, "e")));
        EXPECT_EQ(list.rows.size(), 3u);
        EXPECT_EQ(list.rows[0].id, "e0");
    }
}

TEST(CarPageList, AnEmptyAnswerEmptiesTheFavouritesButLeavesACampaignListAsItWas) {
    CarPageList favourites(CarPageList::favourites()), campaign(CarPageList::campaign());
    for (auto* list : {&favourites, &campaign}) {
        // Each list first gets a full page of ten, then a refresh answered with an empty vector.
        list->apply(list->refresh(), cars(10));
        list->apply(list->refresh(), std::vector<CarModel>{});
    }
    EXPECT_TRUE(favourites.rows.empty());
    EXPECT_TRUE(favourites.showsNoData());
    // The two styles split on total as well: 0 for the emptied favourites, 1 for the campaign list
    // that kept its ten rows.
    EXPECT_EQ(favourites.total, 0u);
    EXPECT_EQ(campaign.rows.size(), 10u) << "the previous rows stay, without the empty view";
    EXPECT_FALSE(campaign.showsNoData());
    EXPECT_EQ(campaign.total, 1u);
}

TEST(CarPageList, ASceneListRefreshWithoutCarsEmptiesItWhileAnEmptyLoadMoreAsksForTheSamePageAgain) {
    CarPageList list(CarPageList::sceneList());
    list.apply(list.refresh(), cars(10));
    // For a scene list, currentPage is the next page to ask for: ten cars on page 1 move it to 2.
    EXPECT_EQ(list.currentPage, 2u);
    auto more = list.loadMore();
    ASSERT_TRUE(more);
    list.apply(*more, std::vector<CarModel>{});
    EXPECT_EQ(list.rows.size(), 10u);
    EXPECT_EQ(list.currentPage, 2u) << "only a page with cars moves the page on";
    // The empty page-2 answer left currentPage at 2, so the next pull-up asks for page 2 again.
    EXPECT_EQ(list.loadMore()->page, 2u);

    // A brand without cars: the list empties and shows the empty view.
    list.apply(list.refresh(), std::vector<CarModel>{});
    EXPECT_TRUE(list.showsNoData());
    // An empty refresh also sets currentPage back to 1.
    EXPECT_EQ(list.currentPage, 1u);
    // A failed refresh still keeps what is shown.
    list.apply(list.refresh(), cars(4));
    // nullopt is a failed call; the four rows of the previous refresh stay.
    list.apply(list.refresh(), std::nullopt);
    EXPECT_EQ(list.rows.size(), 4u);
}

TEST(CarPageList, AFailedPageIsAskedForAgainAndASupersededAnswerIsDropped) {
    for (auto style : {CarPageList::favourites(), CarPageList::campaign()}) {
        SCOPED_TRACE(style.endTip);
        CarPageList list(style);
        list.apply(list.refresh(), cars(10));
        auto second = list.loadMore();
        ASSERT_TRUE(second);
        // A failed answer to the current request is still accepted (true), but it adds no rows and
        // does not advance the page.
        EXPECT_TRUE(list.apply(*second, std::nullopt));
        EXPECT_EQ(list.rows.size(), 10u);
        auto retry = list.loadMore();
        ASSERT_TRUE(retry);
        EXPECT_EQ(retry->page, 2u) << "no page is skipped after a failure";

        // A refresh while the retry is under way: the retry's late answer would double the rows.
        auto refresh = list.refresh();
        // The refresh was handed out after the retry, so the retry's late ten rows are refused and
        // the rows stay untouched until the refresh answers.
        EXPECT_FALSE(list.apply(*retry, cars(10, "late")));
        EXPECT_TRUE(list.apply(refresh, cars(10, "new")));
        EXPECT_EQ(list.rows.size(), 10u);
        EXPECT_EQ(list.rows[0].id, "new0");
    }
}

// Two full pages put 20 rows on screen; a refresh that keeps them must leave the next request at
// page 3.
TEST(CarPageList, ARefreshThatKeepsTheRowsKeepsThePageTheyReached) {
    // A failed refresh of either list, or a campaign refresh without cars, leaves two pages on screen: the next
    // pull-up must ask for the third, not again for one that is shown.
    struct Case {
        CarPageList::Style style;
        std::optional<std::vector<CarModel>> refreshAnswer;
    };
    for (const auto& c : std::vector<Case>{{CarPageList::favourites(), std::nullopt},
                                           {CarPageList::campaign(), std::nullopt},
                                           {CarPageList::campaign(), std::vector<CarModel>{}}}) {
        // A present refreshAnswer here is always the empty vector, so its presence alone tells
        // empty from failed.
        SCOPED_TRACE(c.style.endTip + (c.refreshAnswer ? " empty" : " failed"));
        CarPageList list(c.style);
        list.apply(list.refresh(), cars(10));
        auto second = list.loadMore();
        ASSERT_TRUE(second);
        list.apply(*second, cars(10, "d"));
        list.apply(list.refresh(), c.refreshAnswer);
        EXPECT_EQ(list.rows.size(), 20u);
        auto third = list.loadMore();
        ASSERT_TRUE(third);
        EXPECT_EQ(third->page, 3u);
    }
}

TEST(CarPageList, PositionOverlayCodeAndTitleRules) {
    GlobalModel global;
    // With neither a selected city nor a located position, both coordinates come back as empty
    // strings.
    EXPECT_EQ(listPosition(global).latitude, "");
    CityModel city;
    city.latitude = "39.9";
    city.longitude = "116.4";
    global.selectedCity = city;
    EXPECT_EQ(listPosition(global).longitude, "116.4") << "no located longitude: the city's centre";
    // currentLocation is a string map keyed by longitude and latitude; once set, it wins over the
    // city's centre.
    global.currentLocation = {{"longitude", "121.5"}, {"latitude", "31.2"}};
    EXPECT_EQ(listPosition(global).latitude, "31.2");

    struct Case {
        const char* platform;
        const char* state;
        std::optional<std::string> overlay;
    };
    // Platform "0" gives the same overlay whatever the state; platform "1" gives an overlay only
    // with state "1".
    for (const auto& c : std::vector<Case>{{"0", "0", "平台下线"}, {"0", "1", "平台下线"}, {"1", "1", "暂不出租"},
                                           {"1", "0", std::nullopt}}) {
        CarModel car;
        car.paltformState = c.platform;
        car.state = c.state;
        EXPECT_EQ(unableRentText(car), c.overlay) << c.platform << c.state;
    }

    // The code is the md5 of the first number, a fixed "10", then longitude, latitude and the last
    // string: 2, 116.4, 39.9, 501 give "210116.439.9501".
    EXPECT_EQ(activityValicode(2, "116.4", "39.9", "501"), cipher::md5("210116.439.9501"));
    EXPECT_EQ(activityValicode(1, "116.4", "39.9", ""), cipher::md5("110116.439.9"));
    // A missing first title falls back to the second one.
    EXPECT_EQ(campaignTitle(std::nullopt, std::string("周末自驾游")), "周末自驾游");
    // An empty first title also falls back, and with no second title a fixed default is returned.
    EXPECT_EQ(campaignTitle(std::string(""), std::nullopt), "活动");
    // A non-empty first title wins over the second.
    EXPECT_EQ(campaignTitle(std::string("精选"), std::string("周末自驾游")), "精选");
}

}  // namespace
}  // namespace mulan
