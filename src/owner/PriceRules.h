#pragma once

// The rules of the owner's price screens, kept apart from the views: the price ruler's scale (ends, segments,
// offsets, snapping, labels, the allowed zone, the typed value), the monthly rent's ends, the length discounts'
// lists and the delivery screen's texts.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mulan {

struct DiscountModel;

namespace priceruler {

// One tick is 6 points wide; a segment holds ten ticks and is 50 points high.
inline constexpr double kTickWidth = 6;
inline constexpr int kTicksPerSegment = 10;
inline constexpr double kSegmentWidth = kTickWidth * kTicksPerSegment;
inline constexpr double kRulerHeight = 50;

// The ruler's start for an allowed minimum: rounded down to tens.
int rulerStart(int realMin);
// The ruler's end for an allowed maximum: the maximum itself when it is a multiple of ten, else its tens times 11
// (4995 gives 5489, 345 gives 374). The allowed range is the server's; a drag beyond it comes back.
int rulerEnd(int realMax);
// Whether a server range can carry a ruler: its maximum not below its minimum.
bool isUsableRange(int realMin, int realMax);

// The number of ten-tick segments between the ends (both divisions truncating); 0 for a step below 1 or ends the
// wrong way round.
int segmentCount(int minValue, int maxValue, int step);
// The ruler offset of a value: (value − start) × 6.
double offsetOf(int value, int minValue);
// The value under the centre line at an offset: start + step × whole ticks (truncating).
int valueAtOffset(double offset, int minValue, int step);
// The tick the ruler rests on when it comes to rest at an offset: the nearest, halves away from zero.
long snapIndex(double offset);
// Where a typed value puts the ruler: whole steps from the start, 0 when that is below 1 point.
double typedOffset(int value, int minValue, int step);

// Which end of the allowed zone an offset has reached or passed, if any.
enum class Zone { Inside, AtMinimum, AtMaximum };
Zone zoneOf(double offset, double minOffset, double maxOffset);

// A ruler label: the value and unit, or, above 1,000,000, the value in 万 ("120万").
std::string label(long long value, std::string_view unit);

// Whether the suggested-price button shows: the marker is out of sight, more than half the slider plus half the
// marker away from the centre line.
bool showsAdviceButton(double offset, double adviceOffset, double sliderWidth, double markerWidth);

// How many digits the value field holds: as many as the ruler's end has, at least 4.
int fieldDigitLimit(int maxValue);
// True when every character is a digit 0 to 9 (also for the empty text).
bool isAllNum(std::string_view text);
// The tip for a value outside a range, naming the price's kind.
std::string rangeTip(bool isDayPrice, int low, int high);
// The text after a keystroke replaced `length` characters at `location` (digit fields: one byte a character).
std::string replaced(std::string_view text, std::size_t location, std::size_t length, std::string_view replacement);
// The leading integer of a text (0 for none).
int intValue(std::string_view text);
// A value typed into the field that may be saved: digits only, within the allowed range.
std::optional<int> allowedValue(std::string_view fieldText, int realMin, int realMax);

}  // namespace priceruler

namespace longrent {

// The page shown instead of the settings: the offer page for "0" (with the plate, percent-escaped), else the check
// page.
std::string pageAddress(std::string_view webSite, const std::optional<std::string>& isLongRent,
                        const std::optional<std::string>& plateNum);
// The address a "CarWebDetail" command names: everything after "shareUrl="; none without it or when empty.
std::optional<std::string> sharedPageAddress(std::string_view command);

}  // namespace longrent

namespace discounts {

inline constexpr int kRowCount = 4;
// The eight steps in tenths, 9.5 down to 6.0.
inline constexpr std::array<int, 8> kSteps{95, 90, 85, 80, 75, 70, 65, 60};
inline constexpr std::string_view kNone = "不设置";
inline constexpr std::string_view kUnset = "请设置";

struct Row {
    std::string_view title;  // also the picker's title
    std::string_view hint;   // over the picker
    int suggested;           // in tenths
};
const std::array<Row, kRowCount>& rows();

// The four values in tenths, 0 where not set.
using Values = std::array<int, kRowCount>;
// A discount text in tenths ("9.0" → 90, "8.75" → 87); 0 for an absent, empty or unreadable text.
int tenths(const std::optional<std::string>& text);
Values valuesOf(const DiscountModel& model);

// The picker's list for a row: the steps the other set values leave (bounded by the nearest set shorter value
// above and the nearest set longer value below, so the order is kept), the row's suggestion marked "建议价", and
// "不设置" whenever the row's own or another value is set.
std::vector<std::string> choices(int row, const Values& values);
// The first selection of a picker from the stored index: the last row when the index lies beyond the list.
long firstSelection(long storedIndex, std::size_t count);

// What a picked text gives: the row's detail and the record's text ("" for "不设置").
struct Pick {
    std::string detail;
    std::string text;
};
Pick pick(std::string_view choice);
// A row's detail for a record text.
std::string detail(const std::optional<std::string>& text);
// Whether the values differ from the loaded ones, compared as numbers.
bool hasChanged(const DiscountModel& now, const DiscountModel& loaded);

}  // namespace discounts

namespace cardoor {

inline constexpr std::string_view kQuestionsNote =
    "1. 我为什么要提供送车服务？\n对有需要的租客提供送车服务，可以方便租客，让租客感到贴心，增强租客二次租用的意愿。同时可以增加额外收入。\n\n"
    "2. 送车服务需要注意什么吗？\n您在响应订单时，需要留意用户是否选择了送车服务，留意送车地址。定点取还车，送车地址即为取还车地址。";
// The note under the fee once it is known.
std::string feeNote(std::string_view fee);
// The fee row's detail: the fee per order, "0" before it is known.
std::string feeDetail(const std::optional<std::string>& fee);

}  // namespace cardoor

}  // namespace mulan
