/*
 * Checks the pure rules behind the owner's car-management screens: header stars, counts and marks,
 * rent-settings rows and their values, price-ruler bounds, holiday multipliers and estimates, and
 * the automatic-acceptance settings. Each test feeds plain values or a hand-filled CarDetailModel
 * into free functions and compares the result. No screen, server or shared state is involved, so
 * the tests can run in any order.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Services/Models/CarModels.h"
#include "owner/CarManageRules.h"
#include "owner/PriceRules.h"

namespace mulan {
namespace {

using Text = std::optional<std::string>;

// The star table fits rounding rate/20 up and clamping to 0..5. For example, 21 → 1.05 → 2 and 81
// → 4.05 → 5, while negative and missing rates give no stars.
TEST(CarManageRules, HeaderStarsCountsAndMarks) {
    const std::pair<Text, long> stars[] = {{"0", 0},  {"20", 1}, {"21", 2}, {"60", 3},      {"80", 4},
                                           {"81", 5}, {"100", 5}, {"-3", 0}, {std::nullopt, 0}};
    for (const auto& [rate, expected] : stars) EXPECT_EQ(carmanage::stars(rate), expected) << rate.value_or("missing");
    EXPECT_EQ(carmanage::count(std::nullopt), "0");
    EXPECT_EQ(carmanage::count(std::string("128")), "128");
    // Violations are offered for "3" but not "5", the same carState values the screen tests use
    // for a listed car and one out of the listing.
    EXPECT_TRUE(carmanage::offersViolations(std::string("3")));
    EXPECT_FALSE(carmanage::offersViolations(std::string("5")));
    EXPECT_TRUE(carmanage::showsPromptDot(std::string("1")));
    EXPECT_FALSE(carmanage::showsPromptDot(std::string("2")));
    EXPECT_FALSE(carmanage::showsPromptDot(std::nullopt));
    // The reason gets a fixed prefix. An empty reason gives nullopt, which the screen treats as no
    // offline banner at all.
    EXPECT_EQ(carmanage::offlineReason(std::string("证件过期")), "平台下线原因：证件过期");
    EXPECT_EQ(carmanage::offlineReason(std::string("")), std::nullopt);
}

TEST(CarManageRules, RentSettingRowsAndValues) {
    CarDetailModel car;
    // A default record has seven rows. An empty or "0" isShowLongRent keeps seven, and only "1"
    // adds the long-rent row as the eighth.
    EXPECT_EQ(carmanage::rentSettingTitles(car).size(), 7u);
    for (const Text& shown : {Text(""), Text("0")}) {
        car.isShowLongRent = shown;
        EXPECT_EQ(carmanage::rentSettingTitles(car).size(), 7u);
    }
    car.isShowLongRent = "1";
    EXPECT_EQ(carmanage::rentSettingTitles(car),
              (std::vector<std::string>{"出租价格", "交车地点", "送车上门", "自动接单", "计划出租", "接单语音提醒", "优惠设置",
                                        "长租设置"}));

    // Each case names a row, a function that fills only the fields that row reads, and the text
    // expected. A price of "0" or "" shows nothing, "2" counts as on for automatic acceptance, and
    // isLongRent "2" lets longRentState choose between the monthly price and the closed text.
    struct Case {
        const char* row;
        void (*fill)(CarDetailModel&);
        std::string value;
    } cases[] = {
        {"出租价格", [](CarDetailModel& c) { c.money = "0"; }, ""},
        {"出租价格", [](CarDetailModel& c) { c.money = ""; }, ""},
        {"出租价格", [](CarDetailModel& c) { c.money = "120"; }, "120元/天"},
        {"交车地点", [](CarDetailModel& c) { c.address = "望京"; }, "望京"},
        {"送车上门", [](CarDetailModel& c) { c.isCarDoor = "1"; }, "已开启"},
        {"送车上门", [](CarDetailModel&) {}, "已关闭"},
        {"自动接单", [](CarDetailModel& c) { c.isAutoReceived = "2"; }, "已开启"},
        {"接单语音提醒", [](CarDetailModel& c) { c.isVoiceToOrder = "0"; }, "已关闭"},
        {"计划出租", [](CarDetailModel&) {}, ""},
        {"长租设置", [](CarDetailModel& c) { c.isLongRent = "0"; }, "未申请"},
        {"长租设置", [](CarDetailModel& c) { c.isLongRent = "1"; }, "已申请"},
        {"长租设置", [](CarDetailModel& c) { c.isLongRent = "2", c.longRentState = "1", c.longRentPrice = "3000"; },
         "3000元/月"},
        {"长租设置", [](CarDetailModel& c) { c.isLongRent = "2", c.longRentState = "0", c.longRentPrice = "3000"; },
         "已关闭"},
    };
    for (const auto& c : cases) {
        // A fresh record per case keeps one case's fields from leaking into the next.
        CarDetailModel record;
        c.fill(record);
        EXPECT_EQ(carmanage::rentSettingValue(c.row, record), c.value) << c.row;
    }
}

TEST(CarPriceRules, RulerHolidayMultipliersAndEstimate) {
    // The ruler start goes down to a multiple of ten (85 → 80). The end of 345 becomes 374, and
    // 350 stays as it is.
    EXPECT_EQ(priceruler::rulerStart(85), 80);
    EXPECT_EQ(priceruler::rulerEnd(345), 374);
    EXPECT_EQ(priceruler::rulerEnd(350), 350);

    // stored is the saved holiday price, suggested the suggested daily price, daily the price the
    // tiles are compared with, initial the expected starting holiday price, and marked the tile
    // expected to be selected.
    struct Holiday {
        Text stored;
        int suggested, daily, initial;
        std::optional<int> marked;
    } holidays[] = {
        {std::nullopt, 125, 125, 187, std::nullopt},
        {std::string("0"), 124, 124, 186, 0},  // 1.5 × 124 exactly
        {std::string("376"), 180, 188, 376, 1},
        {std::string("752"), 180, 188, 752, 2},
    };
    for (const auto& h : holidays) {
        // With nothing stored, 125 × 1.5 = 187.5 starts at 187, yet multiplied(125, 0) gives 188,
        // so no tile matches. A stored "0" falls back to the suggestion: 124 × 1.5 = 186, which
        // matches tile 0.
        EXPECT_EQ(carprice::initialHoliday(h.stored, h.suggested), h.initial) << h.suggested;
        EXPECT_EQ(carprice::matchedMultiplier(h.initial, h.daily), h.marked) << h.initial;
    }
    EXPECT_EQ(carprice::multiplied(123, 0), "184");  // 184.5 to the even neighbour
    // A match needs the exact product. 1.5 × 123 is 184.5, so 184 selects no tile even though
    // multiplied shows 184.
    EXPECT_FALSE(carprice::matchedMultiplier(184, 123));
    EXPECT_EQ(carprice::multiplied(125, 0), "188");  // 187.5
    EXPECT_EQ(carprice::multiplied(188, 1), "376");
    EXPECT_EQ(carprice::multiplied(188, 2), "752");
    // The monthly estimate is 24 daily prices: 200 × 24 = 4800 and 188 × 24 = 4512.
    EXPECT_EQ(carprice::monthlyEstimate(200), "4800");
    EXPECT_EQ(carprice::monthlyEstimate(188), "4512");
    EXPECT_EQ(carprice::holidayError(150, 160), "* 节日价需大于或等于平日价160元/天");
    EXPECT_EQ(carprice::holidayError(160, 160), "");

    // The arguments are the daily text, the holiday text, and the lower and upper daily bounds.
    // Saving needs both fields filled, a daily price inside the bounds, and a holiday price at
    // least equal to the daily one.
    EXPECT_TRUE(carprice::canSave("160", "160", 125, 345));
    EXPECT_FALSE(carprice::canSave("160", "150", 125, 345));
    EXPECT_FALSE(carprice::canSave("124", "200", 125, 345));
    EXPECT_FALSE(carprice::canSave("", "200", 125, 345));
    EXPECT_FALSE(carprice::canSave("160", "", 125, 345));
}

// Builds a record holding only the five fields automatic acceptance reads. Times are in seconds
// and days is the day-limit code.
CarDetailModel autoRecord(Text on, Text shortest, Text longest, Text gap, Text days) {
    CarDetailModel record;
    record.isAutoReceived = on;
    record.shortestRentalTime = shortest;
    record.longestRentalTime = longest;
    record.orderIntervalTime = gap;
    record.orderLimitTime = days;
    return record;
}

TEST(AutoAcceptRules, LoadedSettingsTextsAndChanges) {
    // 1728000 s is 20 days. A shortest time of 0 reads as one hour, giving the range "1小时-20天".
    auto first = autoaccept::loaded(autoRecord("1", "0", "1728000", "600", "2"));
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->on);
    EXPECT_EQ(autoaccept::rangeText(first->shortest, first->longest), "1小时-20天");
    EXPECT_EQ(first->gap, 600);  // shown as "无间隔", kept as loaded
    EXPECT_EQ(autoaccept::gapText(first->gap), "无间隔");
    EXPECT_EQ(autoaccept::dayText(first->dayCode), "仅周末");
    // 86400 s and 432000 s are 1 and 5 days. A gap of 5400 s is 1 hour 30 minutes.
    auto second = autoaccept::loaded(autoRecord("0", "86400", "432000", "5400", "1"));
    ASSERT_TRUE(second);
    EXPECT_EQ(autoaccept::rangeText(second->shortest, second->longest), "1-5天");
    EXPECT_EQ(autoaccept::gapText(second->gap), "1小时30分钟");
    // Without the longest rent the defaults stay, the switch off, whatever "isAutoReceived" says.
    EXPECT_FALSE(autoaccept::loaded(autoRecord("1", "0", std::nullopt, "3600", "0")));

    // The longest range in days depends on the day code: 0 → 20, 1 → 5, 2 → 2.
    EXPECT_EQ(autoaccept::maximumDays(0), 20);
    EXPECT_EQ(autoaccept::maximumDays(1), 5);
    EXPECT_EQ(autoaccept::maximumDays(2), 2);
    // Half values round to the even neighbour: 2.5 → 2 and 3.5 → 4.
    EXPECT_EQ(autoaccept::roundedDays(2.5), 2);
    EXPECT_EQ(autoaccept::roundedDays(3.5), 4);
    EXPECT_EQ(autoaccept::roundedDays(4.4), 4);

    // The record's 86400 s and 1728000 s match the settings' 1 and 20 days, and the gap of 3600 is
    // compared in seconds, so same is the unchanged state.
    const CarDetailModel loaded = autoRecord("0", "86400", "1728000", "3600", "0");
    autoaccept::Settings same{false, 0, 1, 20, 3600};
    EXPECT_FALSE(autoaccept::differs(same, loaded));
    // Each lambda changes a single field, so differs must notice every field on its own.
    for (auto change : {+[](autoaccept::Settings& s) { s.on = true; }, +[](autoaccept::Settings& s) { s.shortest = 0; },
                        +[](autoaccept::Settings& s) { s.longest = 5; }, +[](autoaccept::Settings& s) { s.gap = 1800; },
                        +[](autoaccept::Settings& s) { s.dayCode = 1; }}) {
        autoaccept::Settings changed = same;
        change(changed);
        EXPECT_TRUE(autoaccept::differs(changed, loaded));
    }
}

}  // namespace
}  // namespace mulan
