/*
 * Reads and writes the server's minute-precision date texts in Beijing time and measures them
 * against the platform clock; both yes/no tests go through timeIntervalWithTimeString.
 */
#include "Utils/JXTimeInterval.h"

#include <cmath>

#include "Utils/DatePattern.h"
#include "platform/Services.h"

namespace mulan::JXTimeInterval {

bool isTimeIntervalOneDaySinceNowWithTimeString(std::string_view time) {
    return timeIntervalWithTimeString(time) < 86401;
}

bool isTimeIntervalOneHourSinceNowWithTimeString(std::string_view time) {
    const std::int64_t difference = timeIntervalWithTimeString(time);
    return difference >= 0 && difference < 3601;
}

std::int64_t timeIntervalWithTimeString(std::string_view time) {
    // An unreadable text becomes the moment 0, so the difference is far negative: the one-day test
    // then says yes and the one-hour test says no.
    const std::int64_t moment = dates::parse(time, dates::kMinutePattern, dates::Zone::Beijing).value_or(0);
    const double now = platform::Services::current().clock().now();
    return static_cast<std::int64_t>(std::trunc(static_cast<double>(moment) - now));
}

std::string confromDate(std::int64_t seconds) {
    return dates::format(seconds, dates::kMinutePattern, dates::Zone::Beijing).value_or("");
}

std::optional<std::int64_t> confromNSString(std::string_view text) {
    return dates::parse(text, dates::kMinutePattern, dates::Zone::Beijing);
}

std::string convertTimeIntervalToNSString(std::int64_t seconds) {
    // Integer division and remainder truncate toward zero: 90061 gives 1天1时1分, and -3700 gives
    // 0天-1时-1分.
    const std::int64_t days = seconds / 86400;
    const std::int64_t rest = seconds % 86400;
    return std::to_string(days) + "天" + std::to_string(rest / 3600) + "时" + std::to_string(rest % 3600 / 60) + "分";
}

}  // namespace mulan::JXTimeInterval
