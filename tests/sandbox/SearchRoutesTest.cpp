/*
 * Tests the car search route, the category dictionary and the Beijing time parser behind pick-up
 * and return times. beijingInstant is checked on its own. The route tests start a sandbox per test
 * and send searchCar.do with every key the result list sends, overwriting only the keys a case
 * needs. Conditions, time windows, sorting, paging, the recommendations on an empty result and the
 * page limits are each checked against the seeded catalogue, mostly by the ids returned.
 * beijingDate turns the server's current day plus an offset into text, so time windows can be
 * placed relative to the sandbox clock.
 */
#include <algorithm>
#include <ctime>
#include <set>
#include <string>
#include <vector>

#include "mulan-sandbox/CarCatalogue.h"
#include "sandbox/SandboxFixture.h"

namespace mulan::test {
namespace {

using nlohmann::json;

// Car ids in list order; a car without an id gives "".
std::vector<std::string> idsOf(const json& cars) {
    std::vector<std::string> ids;
    for (const auto& car : cars) ids.push_back(car.value("id", ""));
    return ids;
}

// Times come from clients as "yyyy-MM-dd HH:mm" Beijing time; anything not written exactly so, or no real date, is
// no time at all.
TEST(BeijingTimeText, OnlyExactlyWrittenRealTimesAreRead) {
    // The result tests as bool and dereferences to seconds. The epoch written in Beijing time
    // (UTC+8) reads as 0, and two times 30 minutes apart differ by 1800.
    ASSERT_TRUE(sandbox::beijingInstant("2027-01-14 09:00"));
    EXPECT_EQ(*sandbox::beijingInstant("1970-01-01 08:00"), 0.0);
    EXPECT_EQ(*sandbox::beijingInstant("2027-01-14 09:30") - *sandbox::beijingInstant("2027-01-14 09:00"), 1800.0);
    // A leap day is accepted in a leap year.
    EXPECT_TRUE(sandbox::beijingInstant("2028-02-29 23:59"));
    for (const char* text : {"2027-01-14 -9:00", "2027-01-14 +9:00", "2027-01-14  9:00", "2027-1-14 09:000",
                             "2027-01-14 09:-1", "2027-01-14T09:00", "2027-02-30 09:00", "2027-02-29 09:00",
                             "2027-13-01 09:00", "2027-00-10 09:00", "2027-01-00 09:00", "2027-01-14 24:00",
                             "2027-01-14 09:60", "+027-01-14 09:00", "2027-01-14 09:0x", "2027-01-14 09:00 "}) {
        // Refused cases: signs, doubled spaces, wrong field widths, a T separator, impossible days
        // such as a 30th or non-leap 29th of February, month 0 or 13, day 0, hour 24, minute 60,
        // non-digits and a trailing space.
        EXPECT_FALSE(sandbox::beijingInstant(text)) << text;
    }
}

class SearchRoutesTest : public SandboxTest {
protected:
    void SetUp() override { startSandbox(); }

    // A search as the result list sends it: every key present, "" where the conditions hold nothing.
    json search(httplib::Params extra) {
        // Under these defaults all 14 Beijing cars come back on one page of 50, with the lowest
        // price 0 and no upper price.
        httplib::Params params{{"userLongitude", ""}, {"userLatitude", ""}, {"orderType", "1"}, {"byCarTime", ""},
                               {"backCarTime", ""}, {"minMoney", "0"}, {"maxMoney", ""}, {"transmission", "1"},
                               {"number", "1"}, {"page", "1"}, {"pageSize", "50"}, {"carType", "1"},
                               {"address", ""}, {"city", "北京"}, {"categoryId", ""}, {"conditionValue", ""},
                               {"subCategoryId", ""}, {"carConfig", ""}};
        // Params is a multimap, so each override is erased before it is emplaced; otherwise a key
        // would be sent twice.
        for (auto& [key, value] : extra) {
            params.erase(key);
            params.emplace(key, value);
        }
        return envelope({"POST", "jxapi/carapi/searchCar.do", params});
    }

    // The Beijing day "yyyy-MM-dd" that lies `offset` days after the server's today.
    std::string beijingDate(int offset) const {
        // The code treats beijingDay as a count of days since the epoch. It adds the offset and
        // converts back to seconds at noon UTC, which is 20:00 in Beijing, so gmtime_r reads the
        // same calendar day in either zone.
        const long long day = sandbox::beijingDay(now.load()) + offset;
        const std::time_t noon = static_cast<std::time_t>(day * 86400 + 12 * 3600);
        std::tm parts{};
        gmtime_r(&noon, &parts);
        // "%Y-%m-%d" needs 10 characters plus the terminator for a four-digit year, well within
        // 16.
        char text[16];
        std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
        return text;
    }
};

TEST_F(SearchRoutesTest, ListsTheCityCarsInCatalogueOrderAndNeverThePausedOrOfflineOnes) {
    auto all = search({});
    ASSERT_EQ(all.value("code", ""), "200");
    const auto ids = idsOf(all["data"]["carList"]);
    // sum counts every match, while carList holds only this page. With pageSize 50 both are 14.
    EXPECT_EQ(all["data"]["sum"], 14);
    ASSERT_EQ(ids.size(), 14u);
    EXPECT_EQ(ids[0], "20001");
    EXPECT_EQ(ids[1], "20002");
    // recommendCarList is absent when there are results; compare
    // NothingFoundSuggestsTheCityFirstThreeCars.
    EXPECT_FALSE(all["data"].contains("recommendCarList"));

    // An empty city searches every city: 18 cars, still without 20013 and 20014.
    auto everywhere = search({{"city", ""}});
    EXPECT_EQ(everywhere["data"]["sum"], 18);
    for (const auto& id : idsOf(everywhere["data"]["carList"])) {
        EXPECT_NE(id, "20013");
        EXPECT_NE(id, "20014");
    }
    // The listed car carries the list's fields, not the detail's.
    const auto& first = all["data"]["carList"][0];
    EXPECT_EQ(first.value("plateNum", ""), "京A·3K721");
    EXPECT_EQ(first.value("money", ""), "158");
    EXPECT_FALSE(first.contains("mapImages"));
}

TEST_F(SearchRoutesTest, EveryConditionNarrowsTheList) {
    struct Case {
        const char* name;
        httplib::Params params;
        std::vector<std::string> ids;
    };
    // Each case overrides only its own keys and expects the sorted ids. The carConfig case shows
    // that a trailing comma after the last code is accepted.
    const std::vector<Case> cases{
        {"price up to 100", {{"maxMoney", "100"}}, {"20009"}},
        {"price from 400", {{"minMoney", "400"}}, {"20018"}},
        {"brand and model", {{"categoryId", "104"}, {"subCategoryId", "10401"}}, {"20001", "20011"}},
        {"brand only", {{"categoryId", "104"}}, {"20001", "20011", "20019"}},
        {"manual gearbox", {{"transmission", "3"}}, {"20011", "20015", "20016"}},
        {"six seats or more", {{"number", "3"}}, {"20010", "20017", "20020"}},
        {"economy and SUV", {{"carType", "2,6"}}, {"20008", "20009", "20015", "20016", "20020"}},
        {"every equipment code", {{"carConfig", "1,2,5,9,"}}, {"20001", "20010", "20012", "20017", "20018", "20019"}},
    };
    for (const auto& c : cases) {
        auto answer = search(c.params);
        auto ids = idsOf(answer["data"]["carList"]);
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, c.ids) << c.name;
    }
}

TEST_F(SearchRoutesTest, TimesLeaveOutCarsWithADayNotForRentOrAnOccupiedSpanInside) {
    // 20001 is not for rent six days after today and occupied 09:00-18:00 two days after today.
    auto ids = [&](const std::string& from, const std::string& to) {
        return idsOf(search({{"byCarTime", from}, {"backCarTime", to}})["data"]["carList"]);
    };
    auto has20001 = [](const std::vector<std::string>& list) {
        return std::find(list.begin(), list.end(), "20001") != list.end();
    };
    // The windows are: across the day not for rent; overlapping the occupied 09:00-18:00 span by
    // one hour; starting at 18:00, where touching the span's end is allowed; and after both.
    EXPECT_FALSE(has20001(ids(beijingDate(5) + " 10:00", beijingDate(7) + " 10:00")));
    EXPECT_FALSE(has20001(ids(beijingDate(2) + " 17:00", beijingDate(2) + " 20:00")));
    EXPECT_TRUE(has20001(ids(beijingDate(2) + " 18:00", beijingDate(3) + " 10:00")));
    EXPECT_TRUE(has20001(ids(beijingDate(8) + " 10:00", beijingDate(9) + " 10:00")));
}

TEST_F(SearchRoutesTest, SortsPagesAndMeasuresFromThePositionSent) {
    // orderType 4 puts the cheapest car first. At 98 it is the only car under the "price up to
    // 100" case.
    auto cheapest = search({{"orderType", "4"}})["data"]["carList"];
    EXPECT_EQ(cheapest[0].value("id", ""), "20009");
    EXPECT_EQ(cheapest[0].value("money", ""), "98");

    // From 望京SOHO, 20001 stands there and 20012 a little to the west.
    auto nearest = search({{"orderType", "2"}, {"userLatitude", "39.996794"}, {"userLongitude", "116.480881"}});
    EXPECT_EQ(idsOf(nearest["data"]["carList"])[0], "20001");
    EXPECT_EQ(nearest["data"]["carList"][0].value("distance", ""), "0.0km");
    EXPECT_EQ(idsOf(nearest["data"]["carList"])[1], "20012");
    EXPECT_EQ(nearest["data"]["carList"][1].value("distance", ""), "0.7km");

    auto byRate = search({{"orderType", "5"}})["data"]["carList"];
    EXPECT_EQ(byRate[0].value("id", ""), "20018");

    // With pages of 10, page 2 holds the last 4 of 14 while sum stays 14. Page 3 is empty, not
    // refused.
    auto second = search({{"page", "2"}, {"pageSize", "10"}});
    EXPECT_EQ(second["data"]["sum"], 14);
    EXPECT_EQ(second["data"]["carList"].size(), 4u);
    EXPECT_EQ(search({{"page", "3"}, {"pageSize", "10"}})["data"]["carList"].size(), 0u);
}

TEST_F(SearchRoutesTest, TheNearbySearchPagesByDistanceAndAnUpperPriceOfOneIsNoLimit) {
    // The nearby list sends only these eight keys.
    auto nearby = [&](const char* page) {
        // This request leaves out the price, gearbox, seat, type, brand and equipment keys. With
        // orderType 7 and pageSize 20, page 1 holds all 14 cars.
        return envelope({"POST", "jxapi/carapi/searchCar.do",
                         {{"userLongitude", "116.480881"}, {"userLatitude", "39.996794"}, {"orderType", "7"},
                          {"byCarTime", ""}, {"backCarTime", ""}, {"page", page}, {"pageSize", "20"},
                          {"city", "北京"}}})["data"];
    };
    auto first = nearby("1");
    EXPECT_EQ(first["sum"], 14);
    ASSERT_EQ(first["carList"].size(), 14u);
    EXPECT_EQ(idsOf(first["carList"])[0], "20001");
    EXPECT_EQ(first["carList"][13].value("distance", "").back(), 'm');
    EXPECT_TRUE(nearby("2")["carList"].empty());

    // "戳我试试" carries the nearby record's upper price "1": every price is found, as with none.
    EXPECT_EQ(search({{"maxMoney", "1"}})["data"]["sum"], 14);
    // 1.5 is treated as a real upper price, below every car, so nothing matches.
    EXPECT_EQ(search({{"maxMoney", "1.5"}})["data"]["sum"], 0);
}

TEST_F(SearchRoutesTest, NothingFoundSuggestsTheCityFirstThreeCars) {
    // Manual gearbox (20011, 20015, 20016) and six seats or more (20010, 20017, 20020) share no
    // car. sum is therefore 0, and the first three city cars are recommended.
    auto none = search({{"transmission", "3"}, {"number", "3"}});
    EXPECT_EQ(none["data"]["sum"], 0);
    EXPECT_TRUE(none["data"]["carList"].empty());
    EXPECT_EQ(idsOf(none["data"]["recommendCarList"]), (std::vector<std::string>{"20001", "20002", "20007"}));
}

TEST_F(SearchRoutesTest, RefusesPagesThatAreNoPositiveNumberAndPagesOverFifty) {
    // page must be a positive integer and pageSize between 1 and 50. Zero, negative, text, empty,
    // 1.5 and 51 each give 1003.
    for (auto [page, size] : std::vector<std::pair<std::string, std::string>>{
             {"0", "10"}, {"-1", "10"}, {"x", "10"}, {"", "10"}, {"1", "0"}, {"1", "51"}, {"1", ""}, {"1.5", "10"}}) {
        auto answer = search({{"page", page}, {"pageSize", size}});
        EXPECT_EQ(answer.value("code", ""), "1003") << page << "/" << size;
        EXPECT_EQ(answer.value("msg", ""), "参数错误");
    }
    EXPECT_EQ(search({{"pageSize", "50"}}).value("code", ""), "200");
}

TEST_F(SearchRoutesTest, CategoriesGiveBrandsThenABrandsModels) {
    // pid 0 lists the brands, a brand id lists its models, and an unknown id gives an empty list.
    auto category = [&](const std::string& pid) {
        return envelope({"GET", "jxapi/dicapi/getCarCategory.do", {{"pid", pid}}})["data"]["carCategory"];
    };
    auto brands = category("0");
    std::set<char> letters;
    bool dazhong = false;
    for (const auto& brand : brands) {
        // The " " default keeps [0] valid for a brand without engName. The set counts distinct
        // initial letters, which must be at least six.
        letters.insert(brand.value("engName", " ")[0]);
        EXPECT_EQ(brand.value("parentId", ""), "0");
        if (brand.value("id", "") == "104") dazhong = brand.value("cateName", "") == "大众" && brand.value("engName", "") == "DAZHONG";
    }
    EXPECT_TRUE(dazhong);
    EXPECT_GE(letters.size(), 6u);

    auto models = category("104");
    ASSERT_EQ(models.size(), 2u);
    EXPECT_EQ(models[0].value("id", ""), "10401");
    EXPECT_EQ(models[0].value("cateName", ""), "朗逸");
    EXPECT_EQ(models[0].value("parentId", ""), "104");
    EXPECT_EQ(category("105")[1].value("cateName", ""), "凯美瑞");
    EXPECT_TRUE(category("999").empty());
}

}  // namespace
}  // namespace mulan::test
