/*
 * Builds fixed-form date texts in Beijing time. Each public function reduces its input to whole
 * seconds, and localTime shifts it by eight hours and splits it with gmtime_r. Small writers then
 * assemble the year-month-day, Chinese month-day and hour-minute pieces. A moment that cannot be
 * split gives the empty text.
 */
#include "Utils/DateTexts.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <optional>

#include "Utils/DatePattern.h"

namespace mulan::dateTexts {

namespace {

// The Beijing-time calendar fields of a moment given in whole seconds since 1970.
std::optional<std::tm> localTime(long long seconds) {
    // Refuses moments so large that adding the offset would overflow.
    if (seconds > std::numeric_limits<long long>::max() - dates::kBeijingOffset) return std::nullopt;
    const auto moment = static_cast<std::time_t>(seconds + dates::kBeijingOffset);
    std::tm fields{};
    if (!gmtime_r(&moment, &fields)) return std::nullopt;
    return fields;
}

std::string twoDigits(int value) {
    char buffer[16];
    // "%02d" pads to two digits but does not cut, so 123 prints as "123".
    std::snprintf(buffer, sizeof buffer, "%02d", value);
    return buffer;
}

std::string yearMonthDay(const std::tm& t) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
    return buffer;
}
std::string monthDayChinese(const std::tm& t) { return twoDigits(t.tm_mon + 1) + "月" + twoDigits(t.tm_mday) + "日"; }
std::string hourMinute(const std::tm& t) { return twoDigits(t.tm_hour) + ":" + twoDigits(t.tm_min); }

}  // namespace

std::string confromTime(std::int32_t milliseconds) {
    if (milliseconds < 0) milliseconds = 0;
    const int minutes = milliseconds / 60000;
    // The seconds left over after whole minutes: 59,999 ms gives "00:59" and 60,000 gives "01:00".
    const int seconds = milliseconds / 1000 - minutes * 60;
    return twoDigits(minutes) + ":" + twoDigits(seconds);
}

std::string confromDate(std::int64_t milliseconds) {
    // Integer division cuts toward zero, so −1500 ms reads as −1 s; the double inputs below are
    // floored instead.
    const auto t = localTime(milliseconds / 1000);
    return t ? yearMonthDay(*t) + " " + hourMinute(*t) : std::string();
}

std::string confromOnlyMonthAndDay(std::int64_t milliseconds) {
    const auto t = localTime(milliseconds / 1000);
    return t ? monthDayChinese(*t) + " " + hourMinute(*t) : std::string();
}

std::string confromOnlyDate(double date) {
    const auto t = localTime(dates::wholeSeconds(date));
    return t ? yearMonthDay(*t) : std::string();
}

std::string confromOnlyMD(double date) {
    const auto t = localTime(dates::wholeSeconds(date));
    return t ? twoDigits(t->tm_mon + 1) + "-" + twoDigits(t->tm_mday) : std::string();
}

std::string formatWeekDate(double date) {
    // Indexed by tm_wday, where 0 is Sunday.
    static const char* const kWeekdays[] = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
    const auto t = localTime(dates::wholeSeconds(date));
    if (!t) return std::string();
    return monthDayChinese(*t) + " " + kWeekdays[t->tm_wday] + " " + hourMinute(*t);
}

}  // namespace mulan::dateTexts
