#pragma once

#include <array>
#include <vector>

// Date arithmetic of the availability week. Days are Beijing calendar days, as the server's dates.
namespace mulan::CalendarDateUtil {

bool isLeapYear(int year);
// Days of a month 1 to 12 of the year; 0 for another month.
int numberOfDaysInMonth(int month, int year);
// The current moment plus n days of 86400 seconds.
double dateSinceNowWithInterval(double now, long days);

// The Beijing day number (days since 1970-01-01 in UTC+8) of an instant.
long long beijingDayOf(double date);
// Weekday of the instant's Beijing day: 1 Sunday … 7 Saturday.
int weekDate(double date);
// The seven Beijing day numbers, Sunday first, of the week `changeWeek` days from the week holding `now`.
std::array<long long, 7> weekDays(double now, long changeWeek);
// The day of the month of a Beijing day number.
int dayOfMonth(long long day);

struct DayMark {
    bool red = false;   // not for rent all day
    bool blue = false;  // taken for part of the day
};
// The marks of each day of `days`: a listed date marks its own Beijing day, whatever its time of day.
std::array<DayMark, 7> marks(const std::array<long long, 7>& days, const std::vector<double>& notRentDates,
                             const std::vector<double>& onRentDates);

}  // namespace mulan::CalendarDateUtil
