/*
 * Unit tests for the plain rules behind the search screens, needing no server or window: rent time
 * limits, Beijing date texts, form tile and price codes, slider mark geometry, list paging, search
 * position and chat address, brand grouping and selection, and car tags. Times are written as
 * Beijing wall-clock text and turned into seconds by beijing and back by beijingText, so each
 * expectation reads as a clock time. The time tests run on FarZone, so a phone zone far from
 * Beijing must leave their results unchanged.
 */
#include <gtest/gtest.h>

#include "Services/Singleton/GlobalModel.h"
#include "Utils/DatePattern.h"
#include "Utils/RentTimeRule.h"
#include "Utils/ZRCalendarLogic.h"
#include "rules/CarTagRules.h"
#include "rules/SearchListRules.h"
#include "search/CarPickerRules.h"
#include "search/SearchFormRules.h"
#include "search/SliderMarks.h"
#include "support/ScopedTimeZone.h"

namespace mulan::test {
namespace {

// A Beijing clock time as seconds since 1970.
double beijing(const std::string& text) {
    // The parse gives an optional; the tests pass only well-formed literals before it is
    // dereferenced.
    return static_cast<double>(*dates::parse(text, "yyyy-MM-dd HH:mm:ss", dates::Zone::Beijing));
}
std::string beijingText(double seconds) {
    // Fractions of a second are dropped by the cast.
    return *dates::format(static_cast<std::int64_t>(seconds), "yyyy-MM-dd HH:mm:ss", dates::Zone::Beijing);
}

// A phone far from Beijing: the rule and the texts must not move with it.
class FarZone : public ::testing::Test {
    // Set for each test's lifetime as a member of the fixture.
    ScopedTimeZone zone_{"PST8PDT,M3.2.0,M11.1.0"};
};

using RentTimeRuleTest = FarZone;

// From 10:07:30 the minutes go up to the next quarter, keeping the seconds: 10:15:30. Pick-up
// minimum is that plus an hour (11:15:30), pick-up start the same quarter a day on, return minimum
// the quarter plus two hours (12:15:30), return start that two days on. A time already on a
// quarter moves to the next one, 10:59:59 becomes 11:00:59, and the last case crosses midnight and
// the year.
TEST_F(RentTimeRuleTest, EarliestTimesMoveToTheNextQuarterPlusAnHourOrTwo) {
    struct Case {
        const char* now;
        const char* pickUpMinimum;
        const char* pickUpStart;
        const char* returnMinimum;
        const char* returnStart;
    };
    for (const Case& c : {
             Case{"2016-05-20 10:07:30", "2016-05-20 11:15:30", "2016-05-21 10:15:30", "2016-05-20 12:15:30",
                  "2016-05-22 12:15:30"},
             Case{"2016-05-20 10:15:00", "2016-05-20 11:30:00", "2016-05-21 10:30:00", "2016-05-20 12:30:00",
                  "2016-05-22 12:30:00"},
             Case{"2016-05-20 10:59:59", "2016-05-20 12:00:59", "2016-05-21 11:00:59", "2016-05-20 13:00:59",
                  "2016-05-22 13:00:59"},
             Case{"2016-12-31 23:50:00", "2017-01-01 01:00:00", "2017-01-02 00:00:00", "2017-01-01 02:00:00",
                  "2017-01-03 02:00:00"},
         }) {
        const double now = beijing(c.now);
        const auto pickUp = RentTimeRule::pickUp(now, std::nullopt);
        const auto giveBack = RentTimeRule::giveBack(now, std::nullopt, std::nullopt);
        EXPECT_EQ(beijingText(pickUp.minimum), c.pickUpMinimum) << c.now;
        EXPECT_EQ(beijingText(pickUp.start), c.pickUpStart) << c.now;
        EXPECT_EQ(beijingText(giveBack.minimum), c.returnMinimum) << c.now;
        EXPECT_EQ(beijingText(giveBack.start), c.returnStart) << c.now;
    }
}

// With a pick-up chosen at 10:00, the return minimum is an hour after it and the start a day
// after; a chosen return or pick-up is used as the start unchanged.
TEST_F(RentTimeRuleTest, AChosenPickUpSetsTheReturnWheelAndChosenTimesWin) {
    const double now = beijing("2016-05-19 10:07:00"), chosen = beijing("2016-05-20 10:00:00");
    const auto giveBack = RentTimeRule::giveBack(now, chosen, std::nullopt);
    EXPECT_EQ(beijingText(giveBack.minimum), "2016-05-20 11:00:00");
    EXPECT_EQ(beijingText(giveBack.start), "2016-05-21 10:00:00");
    EXPECT_EQ(RentTimeRule::giveBack(now, chosen, beijing("2016-05-25 09:00:00")).start, beijing("2016-05-25 09:00:00"));
    EXPECT_EQ(RentTimeRule::pickUp(now, chosen).start, chosen);
    EXPECT_EQ(RentTimeRule::threeLineDate(chosen), "05月20日\n星期五\n10:00");
    // The weekday comes from the Beijing date even for a time just after midnight.
    EXPECT_EQ(RentTimeRule::threeLineDate(beijing("2017-01-01 00:30:00")), "01月01日\n星期日\n00:30");
}

using CalendarTextsTest = FarZone;

TEST_F(CalendarTextsTest, DateTextsAreBeijingTimeInAnyZone) {
    const double date = beijing("2016-05-03 23:30:00");
    EXPECT_EQ(ZRCalendarLogic::stringFromDate(date), "2016-05-03 23:30");
    EXPECT_EQ(ZRCalendarLogic::dateFromString("2016-05-03 23:30"), date);
    EXPECT_EQ(ZRCalendarLogic::stringToNsDateWithString("2016-05-03"), beijing("2016-05-03 00:00:00"));
    EXPECT_EQ(ZRCalendarLogic::year(date), 2016);
    EXPECT_EQ(ZRCalendarLogic::month(date), 5);
    EXPECT_EQ(ZRCalendarLogic::day(date), 3);
    EXPECT_EQ(ZRCalendarLogic::dateToStringWithDate(date), "2016-05-03");
    // dateFromString takes only "yyyy-MM-dd HH:mm": a bare date, added seconds, month 13 or junk
    // all give nothing.
    for (const char* bad : {"", "2016-05-03", "2016-13-01 10:00", "2016-05-03 10:00:00", "x"}) {
        EXPECT_FALSE(ZRCalendarLogic::dateFromString(bad)) << bad;
    }
    EXPECT_FALSE(ZRCalendarLogic::stringToNsDateWithString("2016-05-03 10:00"));
    // The date-only parser refuses a time part and a day that does not exist.
    EXPECT_FALSE(ZRCalendarLogic::stringToNsDateWithString("2016-02-30"));
}

// Seven tiles, index 0 being no limit; tapCarType returns the new states, the code text (index
// plus one, comma-joined) and the events to log.
TEST(SearchFormRulesTest, CarTypeTilesExcludeNoLimitAndFallBackToIt) {
    using SearchFormRules::tapCarType;
    SearchFormRules::CarTypeState on{true, false, false, false, false, false, false};
    auto economy = tapCarType(on, 1);
    EXPECT_EQ(economy.carType, "2");
    EXPECT_EQ(economy.events, (std::vector<std::string>{"Search_Type_Economy"}));
    auto suv = tapCarType(economy.on, 5);
    EXPECT_EQ(suv.carType, "2,6");
    EXPECT_FALSE(suv.on[0]);

    auto offSuv = tapCarType(suv.on, 5);
    // Switching a type off logs nothing; switching off the last one falls back to no limit, "1",
    // and logs Search_Type_All.
    EXPECT_TRUE(offSuv.events.empty());
    auto offEconomy = tapCarType(offSuv.on, 1);
    EXPECT_EQ(offEconomy.carType, "1");
    EXPECT_TRUE(offEconomy.on[0]);
    EXPECT_EQ(offEconomy.events, (std::vector<std::string>{"Search_Type_All"}));

    // "不限" while types are on: every specific type goes off...
    auto noLimit = tapCarType(suv.on, 0);
    EXPECT_EQ(noLimit.carType, "1");
    EXPECT_EQ(noLimit.on, (SearchFormRules::CarTypeState{true, false, false, false, false, false, false}));
    // Here, with two types on, Search_Type_All is logged twice.
    EXPECT_EQ(noLimit.events, (std::vector<std::string>{"Search_Type_All", "Search_Type_All"}));
    // ...and tapping the selected "不限" switches it off, finds the list empty and puts it back.
    auto again = tapCarType(noLimit.on, 0);
    EXPECT_EQ(again.carType, "1");
    EXPECT_EQ(again.events, (std::vector<std::string>{"Search_Type_All"}));
}

TEST(SearchFormRulesTest, EquipmentPricesAndTheSearchChecks) {
    // The three flags give codes "1", "5" and "2" in that order, each with a trailing comma; none
    // gives an empty text.
    EXPECT_EQ(SearchFormRules::equipmentCodes({true, false, true}), "1,2,");
    EXPECT_EQ(SearchFormRules::equipmentCodes({false, true, false}), "5,");
    EXPECT_EQ(SearchFormRules::equipmentCodes({false, false, false}), "");

    EXPECT_EQ(SearchFormRules::lowerPrice(std::nullopt), "0");
    EXPECT_EQ(SearchFormRules::lowerPrice("200"), "200");
    // A missing lower price becomes "0"; a missing or no-limit upper price becomes an empty text.
    EXPECT_EQ(SearchFormRules::upperPrice("不限"), "");
    EXPECT_EQ(SearchFormRules::upperPrice(std::nullopt), "");
    EXPECT_EQ(SearchFormRules::upperPrice("300"), "300");

    auto model = CustomSearchModel::forPreciseSearch();
    // Empty times are not refused.
    EXPECT_FALSE(SearchFormRules::returnNotAfterPickUp(model));
    auto price = SearchFormRules::priceAttributes(model);
    EXPECT_EQ(price["MaxPrice"], "");  // present and empty after "不限", not "不限"
    EXPECT_EQ(price["PriceRange"], "0-");
    // A default-built record gives "0-不限" where the precise-search record gives "0-".
    EXPECT_EQ(SearchFormRules::priceAttributes(CustomSearchModel{})["PriceRange"], "0-不限");

    model.byCarTime = "2016-05-20 10:00";
    model.backCarTime = "2016-05-20 10:00";
    // Equal times are refused; an earlier pick-up passes, and an empty return skips the check.
    EXPECT_TRUE(SearchFormRules::returnNotAfterPickUp(model));
    model.byCarTime = "2016-05-20 09:45";
    EXPECT_FALSE(SearchFormRules::returnNotAfterPickUp(model));
    model.backCarTime = "";
    EXPECT_FALSE(SearchFormRules::returnNotAfterPickUp(model));
}

TEST(SliderMarksTest, MarksLimitsAndHalfwayRounding) {
    const SliderMarks marks{345};  // a 375-point screen's price box less 30
    EXPECT_DOUBLE_EQ(marks.centre(0), 26);
    // That is 319.
    EXPECT_DOUBLE_EQ(marks.centre(6), 26 + 315 - 22);
    EXPECT_DOUBLE_EQ(marks.minX(), 15);
    EXPECT_DOUBLE_EQ(marks.maxX(), marks.restingEdge(6));
    const double halfway = (marks.restingEdge(1) + marks.restingEdge(2)) / 2;
    // Exactly halfway goes to the lower mark, a hundredth above it to the upper one.
    EXPECT_EQ(marks.nearest(halfway), 1u);
    EXPECT_EQ(marks.nearest(halfway + 0.01), 2u);
    EXPECT_EQ(marks.nearest(marks.minX()), 0u);
    EXPECT_EQ(marks.nearest(marks.maxX()), 6u);
}

TEST(SearchListPagingTest, LoadMoreOnlyAfterAFullPage) {
    // Page size is 10: only exactly 10 cars allow loading more; 9, 20 and 0 do not.
    for (auto [cars, more] : std::vector<std::pair<std::size_t, bool>>{{10, true}, {9, false}, {20, false}, {0, false}}) {
        SearchListPaging paging;
        auto first = paging.refresh();
        paging.answer(first, true, cars, false);
        EXPECT_EQ(paging.loadMore().has_value(), more) << cars;
    }
}

TEST(SearchListPagingTest, FailedLoadMoreStepsBackAndOldGenerationsOnlyEndRefreshing) {
    SearchListPaging paging;
    auto first = paging.refresh();
    auto outcome = paging.answer(first, true, 10, false);
    // A first page that succeeds is current and appended, without clearing the list.
    EXPECT_TRUE(outcome.current && outcome.append && !outcome.replace);

    auto second = paging.loadMore();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->page, 2u);
    // A failed page 2 is still current and puts the page back to 1, so loadMore asks for page 2
    // again.
    EXPECT_TRUE(paging.answer(*second, false, 0, true).current);
    EXPECT_EQ(paging.currentPage(), 1u);
    ASSERT_TRUE(paging.loadMore());  // may be asked for again
    EXPECT_EQ(paging.currentPage(), 2u);

    // A sort change while page 2 is under way: the late page-2 answer belongs to the old order and only ends the
    // refreshing states; the new page 1 replaces the list because it was asked for as page 1.
    auto pending = *paging.loadMore();
    (void)pending;
    // A fresh paging, so the sort-change case starts clean.
    SearchListPaging sorted;
    auto oldPage = sorted.refresh();
    sorted.answer(oldPage, true, 10, false);
    auto lateMore = *sorted.loadMore();
    auto newOrder = sorted.refresh();
    // A refresh after a loadMore starts a new generation, so the older page-2 answer is not
    // current.
    EXPECT_FALSE(sorted.answer(lateMore, true, 10, true).current);
    auto replaced = sorted.answer(newOrder, true, 3, true);
    EXPECT_TRUE(replaced.current && replaced.replace && replaced.append);
    EXPECT_EQ(sorted.total(), 0u);
    // An answer of the current generation for page 2 never empties the list, even when page 1 is current again.
    EXPECT_FALSE(sorted.answer({2, 2}, true, 10, true).replace);
}

// Empty globals give an empty city and position.
TEST(SearchListRulesTest, PositionCityAndChatAddress) {
    GlobalModel global;
    CityModel beijing;
    beijing.dicName = "北京";
    beijing.longitude = "116.407526";
    beijing.latitude = "39.904030";
    CustomSearchModel conditions;
    EXPECT_EQ(selectedCityName(global), "");
    EXPECT_EQ(searchPosition(global, conditions).longitude, "");

    global.selectedCity = beijing;
    global.locationCityName = "北京";
    // Selected city and located city match, but with no location yet the city's own coordinates
    // are used.
    EXPECT_EQ(searchPosition(global, conditions).latitude, "39.904030");  // nothing located yet
    global.currentLocation = {{"longitude", "116.480881"}, {"latitude", "39.996794"}};
    EXPECT_EQ(searchPosition(global, conditions).longitude, "116.480881");
    conditions.userLongitude = "116.315948";
    conditions.userLatitude = "";
    auto picked = searchPosition(global, conditions);
    // The user's longitude replaces the located one, while its empty latitude falls back to the
    // located latitude.
    EXPECT_EQ(picked.longitude, "116.315948");  // each coordinate on its own
    EXPECT_EQ(picked.latitude, "39.996794");
    global.locationCityName = "上海";
    // Once the located city differs from the selected one, the selected city's coordinates are
    // used.
    EXPECT_EQ(searchPosition(global, conditions).longitude, "116.407526");

    const std::string page = "https://chat.example/chat/h5/index.html?sysNum=abc&partnerId=";
    EXPECT_EQ(onlineServiceChatUrl(page, "10001", "1"), page + "10001&type=1");
    // The id is percent-encoded before being appended; a missing id leaves it empty before
    // "&type=".
    EXPECT_EQ(onlineServiceChatUrl(page, "1&x=2", "1"), page + "1%26x%3D2&type=1");
    EXPECT_EQ(onlineServiceChatUrl(page, std::nullopt, "2"), page + "&type=2");
}

// Fills only id, name and English name.
CarBrandModel brand(const char* id, const char* name, const char* eng) {
    CarBrandModel b;
    b.id = id;
    b.cateName = name;
    b.engName = eng;
    return b;
}

TEST(CarPickerRulesTest, GroupingLettersAndFilter) {
    const std::vector<CarBrandModel> brands{brand("104", "大众", "dazhong"), brand("1", "奥迪", "AODI"),
                                            brand("2", "数字", "9X"), brand("3", "无名", ""),
                                            brand("4", "宝马", "BAOMA"), brand("5", "Smart", "SMART")};
    auto grouping = CarPickerRules::group(brands);
    EXPECT_EQ(grouping.indexTitles[1], "A");
    EXPECT_EQ(grouping.indexTitles[2], "B");
    EXPECT_EQ(grouping.indexTitles[4], "D");
    EXPECT_EQ(grouping.indexTitles[3], "");
    std::size_t listed = 0;
    for (const auto& section : grouping.sections) listed += section.size();
    // Of six brands only four are grouped: the one whose English name starts with a digit and the
    // one with none are left out.
    EXPECT_EQ(listed, 4u);  // the digit and the empty name are left out

    auto names = [](const std::vector<CarBrandModel>& list) {
        std::vector<std::string> out;
        for (const auto& b : list) out.push_back(*b.cateName);
        return out;
    };
    EXPECT_EQ(names(CarPickerRules::filter(brands, "ar")), (std::vector<std::string>{"Smart"}));
    EXPECT_EQ(names(CarPickerRules::filter(brands, "大")), (std::vector<std::string>{"大众"}));
    // A match in the Chinese name works too, and an empty filter keeps every brand.
    EXPECT_EQ(CarPickerRules::filter(brands, "").size(), brands.size());
}

TEST(CarPickerRulesTest, SelectionRefusalsInOrder) {
    CarTypeModel langyi, passat, corolla;
    langyi.id = "10401", langyi.cateName = "朗逸", langyi.parentId = "104";
    passat.id = "10402", passat.cateName = "帕萨特", passat.parentId = "104";
    corolla.id = "10501", corolla.cateName = "卡罗拉", corolla.parentId = "105";
    const auto dazhong = brand("104", "大众", "DAZHONG"), toyota = brand("105", "丰田", "FENGTIAN");

    CarPickerRules::Selection whole;
    // A whole brand, then a model of it or the brand again, is refused with its own message.
    EXPECT_FALSE(whole.addBrand(dazhong));
    EXPECT_EQ(whole.addModel(langyi), "已经选择了该品牌不限车型");
    EXPECT_EQ(whole.addBrand(dazhong), "已经选择了该品牌");

    CarPickerRules::Selection models;
    EXPECT_FALSE(models.addModel(langyi));
    EXPECT_EQ(models.addModel(langyi), "已经选择了该车型");
    EXPECT_EQ(models.addBrand(dazhong), "已经选择了该品牌的部分车型");
    EXPECT_FALSE(models.addModel(passat));
    EXPECT_FALSE(models.addModel(corolla));
    // Three models fill the limit; a fourth is refused for the limit even though it is also a
    // repeat.
    EXPECT_EQ(models.addModel(langyi), "最多选择3种车型");  // the limit comes first
    EXPECT_EQ(models.addBrand(toyota), "最多选择3种车型");
    // Each model records its brand id, in the order chosen.
    EXPECT_EQ(models.parentIds, (std::vector<std::string>{"104", "104", "105"}));

    EXPECT_TRUE(models.remove(0));
    EXPECT_EQ(models.names, (std::vector<std::string>{"帕萨特", "卡罗拉"}));
    // remove shifts the rest down and returns false for an index out of range.
    EXPECT_FALSE(models.remove(5));
}

TEST(CarTagRulesTest, LargeCodesCompactWordsAndGearbox) {
    CarModel all;
    for (auto flag : {&CarModel::isAutoReceived, &CarModel::isCarDoor, &CarModel::isConvenient, &CarModel::isResponse,
                      &CarModel::isDeductible, &CarModel::isZeroBrokerage, &CarModel::isCarPromotion}) {
        all.*flag = "1";
    }
    // With every flag set, the large row lists seven codes in this fixed order and the compact row
    // five words.
    EXPECT_EQ(CarTagRules::largeRowCodes(all), (std::vector<std::string>{"1", "2", "3", "4", "6", "5", "7"}));
    EXPECT_EQ(CarTagRules::compactRowWords(all),
              (std::vector<std::string>{"送车上门", "自动接单", "100%响应", "便捷取车", "满车日打折"}));

    CarModel some;
    some.isDeductible = "1", some.isZeroBrokerage = "1", some.isCarPromotion = "1", some.isCarDoor = "true";
    // Only "1" counts as set: isCarDoor "true" adds nothing.
    EXPECT_EQ(CarTagRules::compactRowWords(some), (std::vector<std::string>{"不计免赔", "0手续费", "满车日打折"}));
    EXPECT_EQ(CarTagRules::largeRowCodes(some), (std::vector<std::string>{"6", "5", "7"}));
    EXPECT_TRUE(CarTagRules::largeRowCodes(CarModel{}).empty());

    EXPECT_EQ(CarTagRules::gearbox("2").title, "自动");
    EXPECT_EQ(CarTagRules::gearbox("3").icon, "nearBy_detail_mt");
    EXPECT_EQ(CarTagRules::gearbox("1").title, "不限");
    // Code "1" shows no limit; a missing code gives an empty icon.
    EXPECT_EQ(CarTagRules::gearbox(std::nullopt).icon, "");
}

}  // namespace
}  // namespace mulan::test
