/*
 * Does Beijing-calendar arithmetic on instants in seconds. An instant becomes a day number by
 * shifting it eight hours and flooring to whole days. The weekday, the week layout, the day of the
 * month and the availability marks are all worked out from that number, and marks compares each
 * listed date's day number with the week's.
 */
#include "cardetail/CalendarDateUtil.h"

#include <algorithm>
#include <cmath>

namespace mulan::CalendarDateUtil {

namespace {
constexpr double kBeijingOffsetCalendarDateUtil = 8 * 3600.0;
constexpr double kDayCalendarDateUtil = 86400.0;

// A list date matches when it falls anywhere in that Beijing day, so its time of day never
// matters.
bool holdsDay(const std::vector<double>& dates, long long day) {
    return std::any_of(dates.begin(), dates.end(), [day](double date) { return beijingDayOf(date) == day; });
}
}  // namespace

bool isLeapYear(int year) { return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0); }

int numberOfDaysInMonth(int month, int year) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

double dateSinceNowWithInterval(double now, long days) { return now + static_cast<double>(days) * kDayCalendarDateUtil; }

// Example: 57600 (16:00 UTC on 1970-01-01) gives floor(86400 / 86400) = 1, the second Beijing day.
// Flooring keeps instants before 1970 on negative days.
long long beijingDayOf(double date) { return static_cast<long long>(std::floor((date + kBeijingOffsetCalendarDateUtil) / kDayCalendarDateUtil)); }

// The double modulo keeps negative day numbers within 0 to 6; day 0 gives 4, which is returned as
// 5.
int weekDate(double date) {
    // 1970-01-01 was a Thursday.
    const long long weekday = ((beijingDayOf(date) + 4) % 7 + 7) % 7;  // 0 Sunday
    return static_cast<int>(weekday) + 1;
}

std::array<long long, 7> weekDays(double now, long changeWeek) {
    std::array<long long, 7> days{};
    const long long today = beijingDayOf(now);
    const int w = weekDate(now);
    // Steps back w − 1 days to Sunday: a Wednesday (w 4) on day 100 gives days 97 to 103, and all
    // seven then shift by changeWeek.
    for (int i = 0; i < 7; ++i) days[static_cast<std::size_t>(i)] = today + i + changeWeek - (w - 1);
    return days;
}

// Converts the day number to a civil date and keeps only the day. Day 0 traces to doe 135080, yoe
// 369, doy 306 and mp 10, giving 1.
int dayOfMonth(long long day) {
    day += 719468;
    const long long era = (day >= 0 ? day : day - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(day - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    return static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
}

std::array<DayMark, 7> marks(const std::array<long long, 7>& days, const std::vector<double>& notRentDates,
                             const std::vector<double>& onRentDates) {
    std::array<DayMark, 7> result{};
    for (std::size_t i = 0; i < days.size(); ++i) {
        result[i].red = holdsDay(notRentDates, days[i]);
        result[i].blue = holdsDay(onRentDates, days[i]);
    }
    return result;
}

}  // namespace mulan::CalendarDateUtil
