/*
 * Covers the pure rules behind the home screen, checked with fixed inputs mostly at a 375-point
 * width. They include template row heights, the navigation bar's fade, footer and header heights,
 * grouping cities into rows and sizing the city grid, and trimming city names. They also cover the
 * position sent with requests and which floating entries a user's role and the city's templates
 * give.
 */
#include <gtest/gtest.h>

#include "Services/Singleton/GlobalModel.h"
#include "home/HomeRules.h"

namespace mulan::home {
namespace {

HomeTemplateModel templateOf(const char* name, const char* size = "") {
    HomeTemplateModel t;
    t.templateName = name;
    t.templateSize = size;
    return t;
}

TEST(HomeRulesTest, RowHeightsAtTheWidthOfThePhone) {
    struct Case {
        const char* name;
        const char* size;
        double block;
    };
    // A name other than A, B, C lays out (and is sized) as A; a C of unknown size takes the smallest size.
    const Case cases[] = {{"A", "", 186.5},      {"B", "", 123.355},  {"C", "a", 213.068}, {"C", "b", 142.045},
                          {"C", "c", 106.534},   {"C", "d", 71.023},  {"C", "x", 71.023},  {"Z", "a", 186.5},
                          {"", "", 186.5}};
    for (const auto& c : cases) {
        // At 375 points, A is (375 - 2) / 2 = 186.5 and B is 375 / 1.52 / 2 = 123.355. C of size a
        // is 375 / 1.76 = 213.068, and sizes b, c and d take two thirds, one half and one third of
        // that.
        EXPECT_NEAR(blockHeight(templateOf(c.name, c.size), 375), c.block, 0.001) << c.name << c.size;
        // A row adds 2 points below its block.
        EXPECT_NEAR(rowHeight(templateOf(c.name, c.size), 375), c.block + 2, 0.001) << c.name << c.size;
    }
}

TEST(HomeRulesTest, BarFadesInOverThreeHundredPointsUpToSixTenthsAndHidesWhenPulledDown) {
    // A negative offset yields no alpha, which the screen shows as a hidden bar. Otherwise the
    // alpha is the offset over 300, capped at 0.6: 150 gives 0.5, while 240 (0.8) and 1000 both
    // give 0.6.
    EXPECT_FALSE(barAlpha(-1));
    EXPECT_EQ(barAlpha(0), 0.0);
    EXPECT_DOUBLE_EQ(*barAlpha(150), 0.5);
    EXPECT_DOUBLE_EQ(*barAlpha(240), 0.6);
    EXPECT_DOUBLE_EQ(*barAlpha(1000), 0.6);
}

TEST(HomeRulesTest, FooterAndHeaderHeightsFollowTheirContent) {
    EXPECT_DOUBLE_EQ(carRowHeight(375), 113.75);
    // Each car row is 113.75 at width 375. One section adds 50; a second section of recent cars
    // makes it 150; with no cars at all, 50 remains.
    EXPECT_DOUBLE_EQ(footerHeight(375, 2, 0), 2 * 113.75 + 50);
    EXPECT_DOUBLE_EQ(footerHeight(375, 2, 3), 5 * 113.75 + 150);
    EXPECT_DOUBLE_EQ(footerHeight(375, 0, 0), 50);
    // The header is 375 / 1.82 = 206.044, plus 55 when the ticker is shown.
    EXPECT_NEAR(headerHeight(375, false), 206.044, 0.001);
    EXPECT_NEAR(headerHeight(375, true), 261.044, 0.001);
}

TEST(HomeRulesTest, CitiesGroupInRowsOfThreeAndTheGridScrollsPastTheScreen) {
    std::vector<int> ten{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    auto rows = convertArray(ten, 3);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[3], std::vector<int>{9});
    // An empty list still gives one empty row, not zero rows.
    EXPECT_EQ(convertArray(std::vector<int>{}, 3), std::vector<std::vector<int>>(1));
    EXPECT_EQ(convertArray(std::vector<int>{7}, 3), std::vector<std::vector<int>>{{7}});

    // Each row is 64 points at screen height 568, so four rows take 256. Eight rows would need
    // 512, so the grid scrolls and is held at 504.
    EXPECT_DOUBLE_EQ(cityGridHeight(4, 568), 256);
    EXPECT_FALSE(cityGridScrolls(4, 568));
    EXPECT_FALSE(cityGridScrolls(7, 568));  // 448 fits under the bar
    EXPECT_TRUE(cityGridScrolls(8, 568));   // 22 cities
    EXPECT_DOUBLE_EQ(cityGridHeight(8, 568), 504);
}

TEST(HomeRulesTest, CityNamesLoseOneTrailingShiAndAProvinceStandsInForAMissingCity) {
    EXPECT_EQ(withoutCitySuffix("杭州市"), "杭州");
    EXPECT_EQ(withoutCitySuffix("杭州"), "杭州");
    // Only one trailing 市 is removed, so a lone 市 becomes empty and 市中市 keeps its leading 市.
    EXPECT_EQ(withoutCitySuffix("市"), "");
    EXPECT_EQ(withoutCitySuffix("市中市"), "市中");
    EXPECT_EQ(locatedCityName("", "上海市"), "上海");
    EXPECT_EQ(locatedCityName("南京市", "江苏省"), "南京");
    EXPECT_EQ(locatedCityName("", ""), "");
}

TEST(HomeRulesTest, RequestsSendTheDevicePositionOnlyInTheLocatedCity) {
    GlobalModel global;
    CityModel beijing;
    beijing.dicName = "北京";
    beijing.latitude = "39.904030";
    beijing.longitude = "116.407526";
    global.selectedCity = beijing;
    global.currentLocation = {{"latitude", "39.99"}, {"longitude", "116.48"}};

    global.locationCityName = "上海";
    // When the located city differs from the chosen one, the chosen city's centre is sent; inside
    // it, the device position is sent.
    EXPECT_EQ(requestPosition(global).latitude, "39.904030");
    global.locationCityName = "北京";
    EXPECT_EQ(requestPosition(global).longitude, "116.48");

    // Located in the city but the fix has no longitude: the one-key check falls back to the centre.
    global.currentLocation = {{"latitude", "39.99"}, {"longitude", ""}};
    EXPECT_EQ(requestPosition(global).longitude, "");
    EXPECT_EQ(requestPosition(global, true).longitude, "116.407526");

    global.selectedCity.reset();
    global.locationCityName.reset();
    // With neither a chosen nor a located city, no latitude is produced at all.
    EXPECT_FALSE(requestPosition(global).latitude);
}

TEST(HomeRulesTest, FloatingEntriesByRole) {
    auto user = [](const char* tenant, const char* owner) {
        UserModel u;
        u.tenantType = tenant;
        u.carownerType = owner;
        return u;
    };
    HomeScenesModel akey;
    akey.actionId = "9";
    auto withAKey = templateOf("C", "c");
    withAKey.tIndexScenes = std::vector<HomeScenesModel>{akey};
    const std::vector<HomeTemplateModel> city{templateOf("A"), withAKey}, plain{templateOf("A")};

    // A city offers one-key rent when any template holds a scene with actionId 9. Among these
    // users, only tenant "0" with owner "4" also gets quick receive.
    EXPECT_TRUE(offersAKeyRent(city));
    EXPECT_FALSE(offersAKeyRent(plain));
    EXPECT_TRUE(showsQuickReceive(city, user("0", "4")));
    EXPECT_FALSE(showsQuickReceive(city, user("4", "0")));
    EXPECT_FALSE(showsQuickReceive(plain, user("0", "4")));

    EXPECT_EQ(rentPlanEntryType(user("0", "4")), 2);
    EXPECT_EQ(rentPlanEntryType(user("4", "0")), 1);
    EXPECT_EQ(rentPlanEntryType(user("6", "3")), 1);
    EXPECT_EQ(rentPlanEntryType(user("3", "0")), std::nullopt);
    EXPECT_EQ(rentPlanEntryType(user("1", "1")), std::nullopt);
    EXPECT_EQ(sceneLoginType(user("4", "4")), "1");
    EXPECT_EQ(sceneLoginType(user("4", "1")), "0");
}

}  // namespace
}  // namespace mulan::home
