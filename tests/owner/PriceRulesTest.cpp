/*
 * Pins the pure price rules used by the owner's price screens. It covers the ruler's ends, segment
 * count and the mapping between offsets and values, then zones, labels and when the suggested
 * price button shows. It also covers the typed value field, the long rent page addresses, and the
 * discount lists each duration row offers given the other rows. No screen or server is involved;
 * each case compares a return value.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Services/Models/CarModels.h"
#include "owner/PriceRules.h"

namespace mulan {
namespace {

using Strings = std::vector<std::string>;

TEST(PriceRulerRules, RulerEndsFromTheAllowedRange) {
    struct Case {
        // rulerStart rounds down to a ten (2995 to 2990). rulerEnd keeps a multiple of ten (5000)
        // and otherwise takes the tens times 11 (4995 has 499 tens, giving 5489; 345 gives 374).
        // Segments are whole tens between the ends: (5489 − 2990) / 10 = 249.
        int realMin, realMax, start, end, segments;
    } cases[] = {
        {2995, 4995, 2990, 5489, 249},  // 4995 is no multiple of ten: tens × 11
        {1995, 5000, 1990, 5000, 301},
        {85, 345, 80, 374, 29},
        {125, 350, 120, 350, 23},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(priceruler::rulerStart(c.realMin), c.start) << c.realMin;
        EXPECT_EQ(priceruler::rulerEnd(c.realMax), c.end) << c.realMax;
        EXPECT_EQ(priceruler::segmentCount(c.start, c.end, 1), c.segments) << c.realMax;
    }
    // Ends 1990 and 5489: 349 segments, so the scale's last tick stands for 5480.
    EXPECT_EQ(priceruler::segmentCount(1990, 5489, 1), 349);
    EXPECT_EQ(priceruler::valueAtOffset(349 * priceruler::kSegmentWidth, 1990, 1), 5480);
    // An end below the start or a zero step gives no segments instead of a negative or undefined
    // count.
    EXPECT_EQ(priceruler::segmentCount(100, 50, 1), 0);
    EXPECT_EQ(priceruler::segmentCount(0, 1000, 0), 0);
    EXPECT_FALSE(priceruler::isUsableRange(500, 400));
}

TEST(PriceRulerRules, ValuesOffsetsAndSnapping) {
    struct Case {
        double offset;
        int valueUnderLine;  // while the finger is down: the tick at or left of the line
        long restingTick;    // when it comes to rest: the nearest, halves away from zero
    } cases[] = {
        {0, 1990, 0}, {5.9, 1990, 1}, {6, 1991, 1}, {8.9, 1991, 1}, {9, 1991, 2}, {15, 1992, 3}, {-3, 1990, -1},
    };
    // Values move one unit per 6 points: while dragging the offset is floored (8.9 / 6 gives 1991)
    // and never goes below the start (−3 gives 1990), while at rest it is rounded (9 / 6 = 1.5
    // gives tick 2, −3 / 6 = −0.5 gives −1).
    for (const auto& c : cases) {
        EXPECT_EQ(priceruler::valueAtOffset(c.offset, 1990, 1), c.valueUnderLine) << c.offset;
        EXPECT_EQ(priceruler::snapIndex(c.offset), c.restingTick) << c.offset;
    }
    EXPECT_EQ(priceruler::offsetOf(4995, 1990), (4995 - 1990) * 6.0);
    // A typed value maps back to (value − start) × 6 points: 150 over a start of 100 gives 300.
    EXPECT_EQ(priceruler::typedOffset(150, 100, 1), 300);
    EXPECT_EQ(priceruler::typedOffset(100, 100, 1), 0);
    EXPECT_EQ(priceruler::typedOffset(50, 100, 1), 0);  // below the start: the ruler's beginning
}

TEST(PriceRulerRules, ZoneLabelsAndTheSuggestedPriceButton) {
    // A value equal to the minimum or above the maximum selects its edge zone; only values
    // strictly between are inside.
    EXPECT_EQ(priceruler::zoneOf(100, 100, 200), priceruler::Zone::AtMinimum);
    EXPECT_EQ(priceruler::zoneOf(150, 100, 200), priceruler::Zone::Inside);
    EXPECT_EQ(priceruler::zoneOf(250, 100, 200), priceruler::Zone::AtMaximum);

    // Only amounts above one million are shortened to tens of thousands: 1 200 000 gives 120 with
    // 万, while exactly 1 000 000 stays in digits.
    EXPECT_EQ(priceruler::label(1'200'000, ""), "120万");
    EXPECT_EQ(priceruler::label(1'000'000, ""), "1000000");
    EXPECT_EQ(priceruler::label(5489, ""), "5489");
    EXPECT_EQ(priceruler::label(350, "元"), "350元");

    // Slider 355 wide, marker 60: out of sight beyond 207.5 points either way.
    EXPECT_FALSE(priceruler::showsAdviceButton(1000 + 207.5, 1000, 355, 60));
    EXPECT_TRUE(priceruler::showsAdviceButton(1000 + 208, 1000, 355, 60));
    EXPECT_TRUE(priceruler::showsAdviceButton(1000 - 208, 1000, 355, 60));
}

TEST(PriceRulerRules, TheValueField) {
    // The limit is the digit count of the ruler end but never fewer than four, so both 5489 and
    // 374 allow four.
    EXPECT_EQ(priceruler::fieldDigitLimit(5489), 4);
    EXPECT_EQ(priceruler::fieldDigitLimit(374), 4);
    EXPECT_EQ(priceruler::fieldDigitLimit(12000), 5);
    // An empty text passes the digit check, and a decimal point fails it.
    EXPECT_TRUE(priceruler::isAllNum(""));
    EXPECT_TRUE(priceruler::isAllNum("0123"));
    EXPECT_FALSE(priceruler::isAllNum("12a"));
    EXPECT_FALSE(priceruler::isAllNum("1.5"));
    EXPECT_EQ(priceruler::rangeTip(true, 125, 345), "* 平日价建议在125元~345元之间");
    EXPECT_EQ(priceruler::rangeTip(false, 2995, 4995), "* 月租价建议在2995元~4995元之间");
    // A value is allowed only within the minimum and maximum themselves, so 2990 fails against
    // 2995; an empty text gives no value.
    EXPECT_EQ(priceruler::allowedValue("3000", 2995, 4995), 3000);
    EXPECT_EQ(priceruler::allowedValue("2990", 2995, 4995), std::nullopt);
    EXPECT_EQ(priceruler::allowedValue("", 2995, 4995), std::nullopt);
}

TEST(LongRentRules, PagesAndTheSharedAddress) {
    // Offer state "0" opens the offer page with the plate's UTF-8 bytes percent-encoded; state "1"
    // opens the check page without a plate.
    EXPECT_EQ(longrent::pageAddress("https://w", std::string("0"), std::string("京B·8M063")),
              "https://w/activities/longleaseoffer/index.html?plateNum=%E4%BA%ACB%C2%B78M063");
    EXPECT_EQ(longrent::pageAddress("https://w", std::string("1"), std::nullopt),
              "https://w/activities/longleaseoffer/check.html");
    // The shared address is whatever follows "shareUrl="; a missing key or an empty value gives
    // none.
    EXPECT_EQ(longrent::sharedPageAddress("htp://iOSParam?CarWebDetail&shareUrl=https://w/a.html"), "https://w/a.html");
    EXPECT_EQ(longrent::sharedPageAddress("htp://iOSParam?CarWebDetail"), std::nullopt);
    EXPECT_EQ(longrent::sharedPageAddress("htp://iOSParam?CarWebDetail&shareUrl="), std::nullopt);
}

DiscountModel discountsOf(const char* d3, const char* d5, const char* d7, const char* d15) {
    DiscountModel model;
    model.discount3 = d3;
    model.discount5 = d5;
    model.discount7 = d7;
    model.discount15 = d15;
    return model;
}

TEST(DiscountRules, ListsNarrowedByTheOtherValues) {
    // The full ladder runs from 9.5 down to 6.0 in half steps; each row marks its own step as the
    // suggested price, and that mark shows only when the step is in its list.
    const Strings eight{"9.5折", "9.0折", "8.5折", "8.0折", "7.5折", "7.0折", "6.5折", "6.0折"};
    struct Case {
        const char* name;
        int row;
        DiscountModel model;
        Strings list;
    } cases[] = {
        {"none set", 0, discountsOf("", "", "", ""),
         {"9.5折", "9.0折 建议价", "8.5折", "8.0折", "7.5折", "7.0折", "6.5折", "6.0折"}},
        {"5 days 9.0", 0, discountsOf("", "9.0", "", ""), {"9.5折", "9.0折 建议价", "不设置"}},
        {"3 days 9.0, 15 days 8.0", 2, discountsOf("9.0", "", "", "8.0"),
         {"9.0折", "8.5折", "8.0折 建议价", "不设置"}},
        {"3 days 8.0", 3, discountsOf("8.0", "", "", ""),
         {"8.0折", "7.5折 建议价", "7.0折", "6.5折", "6.0折", "不设置"}},
        {"its own value only: may be cleared", 1, discountsOf("", "8.5", "", ""),
         {"9.5折", "9.0折", "8.5折 建议价", "8.0折", "7.5折", "7.0折", "6.5折", "6.0折", "不设置"}},
        {"off the steps: bounded by its number", 1, discountsOf("8.8", "", "", ""),
         {"8.5折 建议价", "8.0折", "7.5折", "7.0折", "6.5折", "6.0折", "不设置"}},
        {"out of order: the nearest set ones", 1, discountsOf("7.0", "", "9.0", ""),
         {"9.0折", "8.5折 建议价", "8.0折", "7.5折", "7.0折", "不设置"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(discounts::choices(c.row, discounts::valuesOf(c.model)), c.list) << c.name;
    }
}

TEST(DiscountRules, PicksDetailsSelectionAndChanges) {
    // The suggested-price mark and the 折 suffix are stripped from the stored text but the suffix
    // is kept in the detail; "不设置" clears the text.
    EXPECT_EQ(discounts::pick("8.5折 建议价").text, "8.5");
    EXPECT_EQ(discounts::pick("8.5折 建议价").detail, "8.5折");
    EXPECT_EQ(discounts::pick("9.5折").text, "9.5");
    EXPECT_EQ(discounts::pick("不设置").text, "");
    EXPECT_EQ(discounts::pick("不设置").detail, "请设置");
    // A stored "9" is shown with one decimal as "9.0折"; empty or absent shows "请设置".
    EXPECT_EQ(discounts::detail(std::string("9")), "9.0折");
    EXPECT_EQ(discounts::detail(std::string("")), "请设置");
    EXPECT_EQ(discounts::detail(std::nullopt), "请设置");

    // The stored row is kept within the list: 4 of 3 entries becomes row 2, and an empty list
    // gives 0.
    EXPECT_EQ(discounts::firstSelection(4, 3), 2);  // beyond the list: its last row
    EXPECT_EQ(discounts::firstSelection(1, 3), 1);
    EXPECT_EQ(discounts::firstSelection(0, 0), 0);

    // Compared as numbers: "9" is "9.0", an absent text is an empty one.
    EXPECT_FALSE(discounts::hasChanged(discountsOf("9", "", "", ""), discountsOf("9.0", "", "", "")));
    DiscountModel absent;
    EXPECT_FALSE(discounts::hasChanged(discountsOf("", "", "", ""), absent));
    EXPECT_TRUE(discounts::hasChanged(discountsOf("", "8.5", "", ""), discountsOf("", "9.0", "", "")));
}

}  // namespace
}  // namespace mulan
