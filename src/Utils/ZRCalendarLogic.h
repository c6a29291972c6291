#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The fixed date texts that the calendar, the search and the order screens exchange. Dates are seconds since 1970,
// as the platform clock gives them; the texts are read and written in Beijing time, as the server's, whatever the
// phone's zone.
namespace mulan::ZRCalendarLogic {

// "yyyy-MM-dd HH:mm".
std::string stringFromDate(double date);
// A "yyyy-MM-dd HH:mm" text as a date; nothing when the text does not fit.
std::optional<double> dateFromString(std::string_view text);
// A "yyyy-MM-dd" text as the start of that day; nothing when the text does not fit.
std::optional<double> stringToNsDateWithString(std::string_view text);
// A date as "yyyy-MM-dd".
std::string dateToStringWithDate(double date);

// The year, the month 1 to 12 and the day of the month of the date.
int year(double date);
int month(double date);
int day(double date);

}  // namespace mulan::ZRCalendarLogic

namespace mulan {

// One day of the calendar's month grid. Dates are Beijing calendar days, as everywhere in the calendar.
struct CalendarDayModel {
    // Display styles.
    static constexpr std::int64_t kBlank = 0;       // a neighbouring month's day filling the first or last week
    static constexpr std::int64_t kOutOfRange = 1;  // before today, or on or after the end of the range
    static constexpr std::int64_t kWeekday = 2;     // in range, Monday to Friday
    static constexpr std::int64_t kWeekend = 3;     // in range, Saturday or Sunday
    static constexpr std::int64_t kMarked = 4;      // in the list of days not freely rentable
    static constexpr std::int64_t kUnmarked = 5;    // unmarked by the owner during this visit

    std::int64_t style = kBlank;
    unsigned day = 0;
    unsigned month = 0;
    unsigned year = 0;
    unsigned week = 0;  // 1 Sunday … 7 Saturday; set for days of the month itself
    std::string holiday;  // shown instead of the number ("今天" on today)
    std::string Chinese_calendar;

    static CalendarDayModel calendarDayWithYear(unsigned year, unsigned month, unsigned day);
    // The Beijing midnight of the day.
    double date() const;
    // "yyyy-MM-dd 00:00"; its first ten characters are the day.
    std::string toString() const;
    // "今天" when the day is the Beijing day of `now`, else its weekday name.
    std::string getWeek(double now) const;
    bool isEqualTo(const CalendarDayModel& other) const {
        return year == other.year && month == other.month && day == other.day;
    }
};

// The month grid from a start day to the start day plus N days: one list of days per month, each list starting on
// a Sunday and a multiple of seven long, with the days' styles.
class CalendarLogic {
public:
    // `start` is the moment the range begins (today); `notRentDates` are Beijing midnights of days that are not
    // freely rentable (style 4, wherever they lie); `needDays` is N.
    std::vector<std::vector<CalendarDayModel>> reloadCalendarView(double start, const std::vector<double>& notRentDates,
                                                                  std::int64_t needDays);

    double today = 0;
    double before = 0;  // the first moment outside the range: today plus N days

private:
    void changStyle(CalendarDayModel& day) const;
};

}  // namespace mulan

namespace mulan::ZRCalendarLogic {

// The calendar arithmetic of dates in Beijing time. A "date" is seconds since 1970.
int numberOfDaysInCurrentMonth(double date);
// The Sunday-first week rows the date's month spans (4 to 6).
int numberOfWeeksInCurrentMonth(double date);
// 1 Sunday … 7 Saturday.
int weeklyOrdinality(double date);
// Midnight of the month's first and last day.
double firstDayOfCurrentMonth(double date);
double lastDayOfCurrentMonth(double date);
// The date moved by whole calendar months (a day missing in the target month becomes its last day) or days; the
// time of day stays.
double dayInTheFollowingMonth(double date, int months);
double dayInTheFollowingDay(double date, int days);
// 1 "周日" … 7 "周六"; nothing for other numbers.
std::optional<std::string> getWeekStringFromInteger(int weekday);
// "今天" for a date on the Beijing day of `now`, else its weekday name.
std::string compareIfTodayWithDate(double date, double now);
// Whole days from the first date to the second.
long beforDay(double from, double to);

}  // namespace mulan::ZRCalendarLogic
