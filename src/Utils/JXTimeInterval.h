#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Date texts of the order screens and reminders. The server's times ("yyyy-MM-dd HH:mm") are read in Beijing
// time; "now" is the platform clock's. A time text that does not match counts as the moment 0 (1970-01-01).
namespace mulan::JXTimeInterval {

// Yes when the time lies at most one day ahead (less than 86401 seconds); past times included.
bool isTimeIntervalOneDaySinceNowWithTimeString(std::string_view time);
// Yes when the time lies now or ahead by at most one hour (0 to 3600 seconds); past times give no.
bool isTimeIntervalOneHourSinceNowWithTimeString(std::string_view time);
// The time minus now, in whole seconds truncated toward zero.
std::int64_t timeIntervalWithTimeString(std::string_view time);

// Seconds since 1970 written "yyyy-MM-dd HH:mm" in Beijing time (empty beyond the calendar's range).
std::string confromDate(std::int64_t seconds);
// A "yyyy-MM-dd HH:mm" text read in Beijing time, as seconds since 1970; none when it does not match.
std::optional<std::int64_t> confromNSString(std::string_view text);

// "%d天%d时%d分" of a number of seconds: days, hours and minutes, each part keeping the sign of the whole.
std::string convertTimeIntervalToNSString(std::int64_t seconds);

}  // namespace mulan::JXTimeInterval
