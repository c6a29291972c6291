/*
 * Holds the pure rules behind the owner's price screens: a price ruler's offsets, labels and typed
 * values; the long-rent page addresses; the discount picker's choices and parsing; and the
 * door-delivery fee texts. Ruler positions are the distance from the ruler's minimum multiplied by
 * kTickWidth. Discount values are kept as tenths, such as 85 for 8.5, with 0 meaning unset, and
 * the lengths are ordered from 3 days to 15.
 */
#include "owner/PriceRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "Services/Models/CarModels.h"
#include "Utils/Extensions.h"
#include "platform/net/HttpEngine.h"

namespace mulan {

namespace priceruler {

// Rounds down to a multiple of ten: 57 gives 50.
int rulerStart(int realMin) { return realMin / 10 * 10; }

int rulerEnd(int realMax) { return realMax % 10 == 0 ? realMax : realMax / 10 * 11; }

bool isUsableRange(int realMin, int realMax) { return realMax >= realMin; }

int segmentCount(int minValue, int maxValue, int step) {
    if (step < 1 || maxValue < minValue) return 0;
    // Integer division drops any partial segment at the ruler's end.
    return ((maxValue - minValue) / step) / kTicksPerSegment;
}

double offsetOf(int value, int minValue) { return (static_cast<double>(value) - minValue) * kTickWidth; }

int valueAtOffset(double offset, int minValue, int step) {
    // Truncates toward zero, so a position between two ticks reads as the lower tick's value.
    return minValue + step * static_cast<int>(std::trunc(offset / kTickWidth));
}

// Rounds to the nearest tick, unlike valueAtOffset.
long snapIndex(double offset) { return std::lround(offset / kTickWidth); }

double typedOffset(int value, int minValue, int step) {
    if (step < 1) return 0;
    const double offset = std::trunc((static_cast<double>(value) - minValue) / step) * kTickWidth;
    // Offsets below 1 become 0, which includes any value under the minimum.
    return offset < 1 ? 0 : offset;
}

Zone zoneOf(double offset, double minOffset, double maxOffset) {
    // Both bounds are inclusive, so sitting exactly on an end counts as that end.
    if (offset <= minOffset) return Zone::AtMinimum;
    if (offset >= maxOffset) return Zone::AtMaximum;
    return Zone::Inside;
}

std::string label(long long value, std::string_view unit) {
    char number[32];
    if (value > 1'000'000) {
        // Only values above one million switch to 万: 1,500,000 prints "150万", while 1,000,000
        // itself prints in full.
        std::snprintf(number, sizeof number, "%.f万", static_cast<double>(value) / 10000.0);
    } else {
        std::snprintf(number, sizeof number, "%lld", value);
    }
    return std::string(number) + std::string(unit);
}

bool showsAdviceButton(double offset, double adviceOffset, double sliderWidth, double markerWidth) {
    const double reach = sliderWidth / 2 + markerWidth / 2;
    // With a slider 60 wide and a marker 20 wide the reach is 40, so the button shows only when
    // the offset is more than 40 from the advice.
    return offset > adviceOffset + reach || offset < adviceOffset - reach;
}

int fieldDigitLimit(int maxValue) {
    int digits = 1;
    for (long long rest = std::llabs(static_cast<long long>(maxValue)); rest >= 10; rest /= 10) ++digits;
    // Counts the digits of the maximum, with a floor of 4: 25000 gives 5, and 300 gives 4.
    return std::max(4, digits);
}

bool isAllNum(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string rangeTip(bool isDayPrice, int low, int high) {
    return std::string(isDayPrice ? "* 平日价建议在" : "* 月租价建议在") + std::to_string(low) + "元~" +
           std::to_string(high) + "元之间";
}

std::string replaced(std::string_view text, std::size_t location, std::size_t length, std::string_view replacement) {
    std::string next(text);
    // The location and length are clamped to the text, so "123" with location 5 and length 2
    // appends the replacement at the end.
    const std::size_t from = std::min(location, next.size());
    next.replace(from, std::min(length, next.size() - from), replacement);
    return next;
}

int intValue(std::string_view text) { return Extensions::intValue(text); }

std::optional<int> allowedValue(std::string_view fieldText, int realMin, int realMax) {
    // An empty, non-digit or out-of-range field yields nothing, so callers keep their previous
    // value.
    if (fieldText.empty() || !isAllNum(fieldText)) return std::nullopt;
    const int value = intValue(fieldText);
    if (value < realMin || value > realMax) return std::nullopt;
    return value;
}

}  // namespace priceruler

namespace longrent {

std::string pageAddress(std::string_view webSite, const std::optional<std::string>& isLongRent,
                        const std::optional<std::string>& plateNum) {
    // A missing flag compares unequal to "0", so it leads to the check page.
    if (isLongRent == "0") {
        return std::string(webSite) + "/activities/longleaseoffer/index.html?plateNum=" +
               platform::HttpEngine::percentEscape(plateNum.value_or(""));
    }
    return std::string(webSite) + "/activities/longleaseoffer/check.html";
}

std::optional<std::string> sharedPageAddress(std::string_view command) {
    constexpr std::string_view kMark = "shareUrl=";
    const auto at = command.find(kMark);
    // Returns whatever follows the first "shareUrl=", or nothing if the mark is missing or ends
    // the command.
    if (at == std::string_view::npos || at + kMark.size() >= command.size()) return std::nullopt;
    return std::string(command.substr(at + kMark.size()));
}

}  // namespace longrent

namespace discounts {

const std::array<Row, kRowCount>& rows() {
    static const std::array<Row, kRowCount> table{{
        {"满3日折扣", "3日折扣≤5日折扣", 90},
        {"满5日折扣", "3日折扣≤5日折扣≤周租折扣", 85},
        {"周租折扣", "5日折扣≤周租折扣≤15日折扣", 80},
        {"满15日折扣", "周租折扣≤15日折扣", 75},
    }};
    return table;
}

int tenths(const std::optional<std::string>& text) {
    if (!text || text->empty()) return 0;
    char* end = nullptr;
    const double value = std::strtod(text->c_str(), &end);
    // Unparseable, infinite, zero or negative text counts as unset (0). Values above 100 are
    // capped, so "8.5" gives 85 and "250" gives 1000.
    if (end == text->c_str() || !std::isfinite(value) || value <= 0) return 0;
    return static_cast<int>(std::lround(std::min(value, 100.0) * 10));
}

Values valuesOf(const DiscountModel& model) {
    return {tenths(model.discount3), tenths(model.discount5), tenths(model.discount7), tenths(model.discount15)};
}

namespace {
std::string stepText(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f折", value / 10.0);
    return text;
}
}  // namespace

std::vector<std::string> choices(int row, const Values& values) {
    if (row < 0 || row >= kRowCount) return {};
    // The nearest set shorter length bounds the list from above, the nearest set longer one from below.
    int upper = 0, lower = 0;
    // Each loop stops at the first set neighbour. For row 1 with values {90, 0, 80, 0}, the upper
    // bound is 90 and the lower bound is 80.
    for (int shorter = row - 1; shorter >= 0 && upper == 0; --shorter) upper = values[shorter];
    for (int longer = row + 1; longer < kRowCount && lower == 0; ++longer) lower = values[longer];
    if (upper > 0 && lower > 0 && upper < lower) std::swap(upper, lower);  // loaded out of order

    std::vector<std::string> list;
    for (int step : kSteps) {
        if (upper > 0 && step > upper) continue;
        if (lower > 0 && step < lower) continue;
        // A step equal to the row's suggested value carries " 建议价"; for the 5-day row, 85 is
        // listed as "8.5折 建议价".
        list.push_back(step == rows()[row].suggested ? stepText(step) + " 建议价" : stepText(step));
    }
    const bool anySet = std::any_of(values.begin(), values.end(), [](int value) { return value > 0; });
    // The clear choice is offered only once some length has a discount set.
    if (anySet) list.emplace_back(kNone);
    return list;
}

long firstSelection(long storedIndex, std::size_t count) {
    if (count == 0 || storedIndex < 0) return 0;
    // Clamps a stored index into the list: index 5 with 3 choices gives 2. An empty list or a
    // negative index gives 0.
    return std::min<long>(storedIndex, static_cast<long>(count) - 1);
}

Pick pick(std::string_view choice) {
    if (choice == kNone) return {std::string(kUnset), ""};
    const auto mark = choice.find("折");
    // Keeps the text before "折", so "8.5折 建议价" becomes the pair "8.5折" and "8.5".
    const std::string number(choice.substr(0, mark));
    return {number + "折", number};
}

std::string detail(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::string(kUnset);
    return stepText(tenths(text));
}

// Compared as tenths, so "8.5" and "8.50" count as unchanged.
bool hasChanged(const DiscountModel& now, const DiscountModel& loaded) { return valuesOf(now) != valuesOf(loaded); }

}  // namespace discounts

namespace cardoor {

std::string feeNote(std::string_view fee) {
    return "说明：\n      1.定点取还车，即送车地址为取还车地址。\n      2.每笔订单的送车费用为" + std::string(fee) + "元。";
}

// A missing fee shows as "0元/次".
std::string feeDetail(const std::optional<std::string>& fee) { return (fee ? *fee : std::string("0")) + "元/次"; }

}  // namespace cardoor

}  // namespace mulan
