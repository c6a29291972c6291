/*
 * Computes the lower limits and starting points of the pick-up and return wheels from the current
 * time, rounded up to the next quarter hour, and labels chosen times in Beijing time.
 */
#include "Utils/RentTimeRule.h"

#include <cmath>
#include <cstdint>

#include "Utils/DatePattern.h"

namespace mulan::RentTimeRule {

namespace {
constexpr double kMinute = 60, kHour = 3600, kDayRentTimeRule = 86400;
}

int minutesToNextQuarter(double now) {
    // Beijing differs from UTC by whole hours, so the minute is the same in both.
    const auto minute = static_cast<int>((static_cast<std::int64_t>(std::floor(now / kMinute)) % 60 + 60) % 60);
    return kMinuteStep - minute % kMinuteStep;
}

Wheel pickUp(double now, std::optional<double> chosenPickUp) {
    const double step = minutesToNextQuarter(now) * kMinute;
    // At 10:07:30 the step is 480 seconds, so the earliest pick-up is 11:15:30.
    return {now + step + kHour, chosenPickUp.value_or(now + kDayRentTimeRule + step)};
}

Wheel giveBack(double now, std::optional<double> chosenPickUp, std::optional<double> chosenReturn) {
    const double step = minutesToNextQuarter(now) * kMinute;
    const double minimum = chosenPickUp ? *chosenPickUp + kHour : now + step + 2 * kHour;
    if (chosenReturn) return {minimum, *chosenReturn};
    return {minimum, chosenPickUp ? *chosenPickUp + kDayRentTimeRule : minimum + 2 * kDayRentTimeRule};
}

std::string threeLineDate(double date) {
    static const char* const kWeekdays[] = {"星期四", "星期五", "星期六", "星期日", "星期一", "星期二", "星期三"};
    const auto seconds = static_cast<std::int64_t>(std::floor(date));
    // 1970-01-01 was a Thursday; days are counted on the Beijing clock.
    const std::int64_t day = static_cast<std::int64_t>(std::floor((seconds + 8 * kHour) / kDayRentTimeRule));
    const auto monthDay = dates::format(seconds, "MM月dd日", dates::Zone::Beijing);
    const auto time = dates::format(seconds, "HH:mm", dates::Zone::Beijing);
    // A time the formatter cannot write gives an empty label.
    if (!monthDay || !time) return std::string();
    return *monthDay + "\n" + kWeekdays[((day % 7) + 7) % 7] + "\n" + *time;
}

}  // namespace mulan::RentTimeRule
