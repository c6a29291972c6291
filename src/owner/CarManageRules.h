#pragma once

// The rules of car management and its editors, kept apart from the views: the header's stars and counts, the rent
// settings' rows and values, the day and holiday prices, and automatic acceptance.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace mulan {

struct CarDetailModel;

namespace carmanage {

// Stars of the owner's acceptance rate: 1–20 one, 21–40 two, 41–60 three, 61–80 four, 81 and more five; none for
// 0 or less or a missing rate.
long stars(const std::optional<std::string>& userrate);
// A count, "0" when missing.
std::string count(const std::optional<std::string>& value);
// "违章查询" is offered for listed cars ("3") only.
bool offersViolations(const std::optional<std::string>& carState);
// The red dot on "基本信息".
bool showsPromptDot(const std::optional<std::string>& isPrompt);
// The offline banner's text, or none for a missing or empty reason.
std::optional<std::string> offlineReason(const std::optional<std::string>& reason);

// A switch's value: "已开启" when the flag reads as a non-zero integer, else (absent, "", "0", not a number) "已关闭".
std::string switchDetail(const std::optional<std::string>& flag);
// The rent settings' rows, in order; "长租设置" only when "isShowLongRent" is present, not empty and not "0".
std::vector<std::string> rentSettingTitles(const CarDetailModel& car);
// The value at the right of a row.
std::string rentSettingValue(std::string_view title, const CarDetailModel& car);
// A rent plan published for the car, from the answer's "data": the car rents again (state "0") and takes the
// "notRentDate" list and the "notRentTime" text that come with it.
void takePublishedPlan(CarDetailModel& car, const nlohmann::json& data);

}  // namespace carmanage

namespace carprice {

// The holiday price shown first: the stored one when above 0, else the suggestion × 1.5 truncated.
int initialHoliday(const std::optional<std::string>& holidayMoney, int suggested);
// The multiplier a holiday price matches exactly (0 "1.5倍", 1 "2倍", 2 "4倍"), or none.
std::optional<int> matchedMultiplier(int holiday, int daily);
// The holiday text a multiplier gives for a daily price ("%.0f" of × 1.5, halves to the even neighbour).
std::string multiplied(int daily, int multiplier);
// The monthly estimate: daily × 0.8 × 30 without decimals.
std::string monthlyEstimate(int daily);
// The error under a holiday price below the daily one, else "".
std::string holidayError(int holiday, int daily);
// Whether both prices may be saved: a daily price within the allowed range and a holiday price not below it,
// both given.
bool canSave(std::string_view daily, std::string_view holiday, int realMin, int realMax);

}  // namespace carprice

namespace autoaccept {

struct Choice {
    std::string_view text;
    int value;
};
// "不限" 0, "仅工作日" 1, "仅周末" 2.
const std::array<Choice, 3>& dayChoices();
// "无间隔" 0 … "2小时" 7200.
const std::array<Choice, 5>& gapChoices();

// The longest rent length a day choice allows, in days (20, 5, 2).
int maximumDays(int dayCode);
std::string dayText(int dayCode);
// A loaded gap's text; an unknown gap reads "无间隔" (its value is kept).
std::string gapText(int seconds);
// "1小时-%zd天" when the shortest is 0, else "%zd-%zd天".
std::string rangeText(int shortest, int longest);
// A slider handle's value in whole days: no decimals, halves to the even neighbour.
int roundedDays(double value);

// What the screen holds.
struct Settings {
    bool on = false;
    int dayCode = 0;
    int shortest = 0;  // days
    int longest = 20;  // days
    int gap = 3600;    // seconds
};
inline constexpr std::string_view kDefaultGapText = "一小时";
// The settings a loaded record gives, or none when it has no "longestRentalTime" (the defaults stay).
std::optional<Settings> loaded(const CarDetailModel& record);
// Whether the screen differs from the loaded record, in the order the leave check tests.
bool differs(const Settings& screen, const CarDetailModel& record);

}  // namespace autoaccept

}  // namespace mulan
