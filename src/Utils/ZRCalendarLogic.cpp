/*
 * Converts between seconds-since-1970 dates and Beijing calendar days, and builds the calendar's
 * month grid. Text conversion goes through the dates formatting helpers with the fixed Beijing
 * zone. Arithmetic instead shifts seconds by a fixed eight hours and works on std::chrono days, so
 * no daylight rule applies. CalendarLogic::reloadCalendarView stores its range in today and
 * before, and changStyle reads those two fields, so the styles are only right for days built after
 * that call has set them.
 */
#include "Utils/ZRCalendarLogic.h"

#include <cmath>
#include <algorithm>
#include <chrono>
#include <cstdint>

#include "Utils/DatePattern.h"

namespace mulan::ZRCalendarLogic {

namespace {

constexpr auto kZone = dates::Zone::Beijing;

int field(double date, std::string_view pattern) {
    const auto text = dates::format(dates::wholeSeconds(date), pattern, kZone);
    // A failed format gives 0 rather than an error, so year, month and day return 0 for a date the
    // formatter refuses.
    return text ? std::stoi(*text) : 0;
}

}  // namespace

std::string stringFromDate(double date) {
    return dates::format(dates::wholeSeconds(date), dates::kMinutePattern, kZone).value_or(std::string());
}

std::optional<double> dateFromString(std::string_view text) {
    auto seconds = dates::parse(text, dates::kMinutePattern, kZone);
    if (!seconds) return std::nullopt;
    return static_cast<double>(*seconds);
}

std::optional<double> stringToNsDateWithString(std::string_view text) {
    auto seconds = dates::parse(text, "yyyy-MM-dd", kZone);
    if (!seconds) return std::nullopt;
    return static_cast<double>(*seconds);
}

std::string dateToStringWithDate(double date) {
    return dates::format(dates::wholeSeconds(date), "yyyy-MM-dd", kZone).value_or(std::string());
}

int year(double date) { return field(date, "yyyy"); }
int month(double date) { return field(date, "M"); }
int day(double date) { return field(date, "d"); }

}  // namespace mulan::ZRCalendarLogic

namespace mulan {

namespace {

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month_day;

constexpr std::int64_t kBeijingOffset = 8 * 3600;

// The Beijing calendar day of a moment, and the seconds into it.
sys_days beijingDayOfDate(double date) {
    const auto seconds = static_cast<std::int64_t>(std::floor(date)) + kBeijingOffset;
    // Floor division keeps moments before 1970 on the right day. A shifted value of -1 gives (-1 -
    // 86399) / 86400 = -1, not 0.
    return sys_days{days{seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400}};
}
double secondsIntoDay(double date) {
    // Keeps the fraction of a second. Date 0 lies 28800 seconds into its Beijing day.
    return date + static_cast<double>(kBeijingOffset) -
           static_cast<double>(beijingDayOfDate(date).time_since_epoch().count()) * 86400.0;
}
double midnightOf(sys_days day) {
    // Day 0 maps to -28800, the Beijing midnight eight hours before the epoch.
    return static_cast<double>(day.time_since_epoch().count() * 86400 - kBeijingOffset);
}
year_month_day civilOf(double date) { return year_month_day{beijingDayOfDate(date)}; }
// 1 Sunday … 7 Saturday.
int weekdayOf(sys_days day) { return static_cast<int>(std::chrono::weekday{day}.c_encoding()) + 1; }

constexpr const char* kWeekNames[] = {"周日", "周一", "周二", "周三", "周四", "周五", "周六"};

}  // namespace

CalendarDayModel CalendarDayModel::calendarDayWithYear(unsigned year, unsigned month, unsigned day) {
    CalendarDayModel model;
    model.year = year;
    model.month = month;
    model.day = day;
    return model;
}

double CalendarDayModel::date() const {
    return midnightOf(sys_days{std::chrono::year{static_cast<int>(year)} / std::chrono::month{month} /
                               std::chrono::day{day}});
}

std::string CalendarDayModel::toString() const { return ZRCalendarLogic::stringFromDate(date()); }

std::string CalendarDayModel::getWeek(double now) const { return ZRCalendarLogic::compareIfTodayWithDate(date(), now); }

std::vector<std::vector<CalendarDayModel>> CalendarLogic::reloadCalendarView(double start,
                                                                             const std::vector<double>& notRentDates,
                                                                             std::int64_t needDays) {
    today = start;
    // before keeps today's time of day, while changStyle compares whole days. So needDays 30 gives
    // exactly 30 in-range days, and 0 gives none.
    before = ZRCalendarLogic::dayInTheFollowingDay(start, static_cast<int>(needDays));
    const auto first = civilOf(today), last = civilOf(before);
    // Counts the month boundaries crossed. A range from November to the following February gives
    // 12 + 2 - 11 = 3, so the loop below builds 4 months.
    const int monthCount = (static_cast<int>(last.year()) - static_cast<int>(first.year())) * 12 +
                           static_cast<int>(static_cast<unsigned>(last.month())) -
                           static_cast<int>(static_cast<unsigned>(first.month()));
    std::vector<std::vector<CalendarDayModel>> grid;
    for (int i = 0; i <= monthCount; ++i) {
        const auto month = std::chrono::year_month{first.year(), first.month()} + std::chrono::months{i};
        const sys_days firstDay{month / std::chrono::day{1}};
        const sys_days lastDay{month / std::chrono::last};
        std::vector<CalendarDayModel> days;
        // Leading days of the previous month, back to the Sunday.
        for (int lead = weekdayOf(firstDay) - 1; lead > 0; --lead) {
            const year_month_day blank{firstDay - std::chrono::days{lead}};
            days.push_back(CalendarDayModel::calendarDayWithYear(static_cast<unsigned>(static_cast<int>(blank.year())),
                                                                 static_cast<unsigned>(blank.month()),
                                                                 static_cast<unsigned>(blank.day())));
        }
        for (sys_days d = firstDay; d <= lastDay; d += std::chrono::days{1}) {
            const year_month_day civil{d};
            auto model = CalendarDayModel::calendarDayWithYear(static_cast<unsigned>(static_cast<int>(civil.year())),
                                                               static_cast<unsigned>(civil.month()),
                                                               static_cast<unsigned>(civil.day()));
            // week must be set before changStyle runs, because changStyle picks the weekend style
            // from it.
            model.week = static_cast<unsigned>(weekdayOf(d));
            changStyle(model);
            const double midnight = midnightOf(d);
            for (double marked : notRentDates) {
                // The match is an exact equality of seconds, so only values at the Beijing
                // midnight mark a day. A marked day gets style 4 even outside the range,
                // overriding changStyle.
                if (marked == midnight) model.style = CalendarDayModel::kMarked;
            }
            days.push_back(std::move(model));
        }
        // Trailing days of the following month, up to the Saturday.
        for (int trail = 1; trail <= 7 - weekdayOf(lastDay); ++trail) {
            const year_month_day blank{lastDay + std::chrono::days{trail}};
            days.push_back(CalendarDayModel::calendarDayWithYear(static_cast<unsigned>(static_cast<int>(blank.year())),
                                                                 static_cast<unsigned>(blank.month()),
                                                                 static_cast<unsigned>(blank.day())));
        }
        grid.push_back(std::move(days));
    }
    return grid;
}

void CalendarLogic::changStyle(CalendarDayModel& day) const {
    const sys_days date{std::chrono::year{static_cast<int>(day.year)} / std::chrono::month{day.month} /
                        std::chrono::day{day.day}};
    // Compares whole Beijing days: the start day is in range, and the day holding before is not.
    if (date < beijingDayOfDate(today) || date >= beijingDayOfDate(before)) {
        day.style = CalendarDayModel::kOutOfRange;
    } else {
        day.style = day.week == 1 || day.week == 7 ? CalendarDayModel::kWeekend : CalendarDayModel::kWeekday;
    }
    // The label is set on the start day whatever style that day got.
    if (date == beijingDayOfDate(today)) day.holiday = "今天";
}

}  // namespace mulan

namespace mulan::ZRCalendarLogic {

int numberOfDaysInCurrentMonth(double date) {
    const auto civil = civilOf(date);
    return static_cast<int>(static_cast<unsigned>((civil.year() / civil.month() / std::chrono::last).day()));
}

int numberOfWeeksInCurrentMonth(double date) {
    const int lead = weeklyOrdinality(firstDayOfCurrentMonth(date)) - 1;
    // Rounds up to whole rows. A month starting on a Saturday has 6 leading cells, and with 31
    // days gives (6 + 31 + 6) / 7 = 6 rows.
    return (lead + numberOfDaysInCurrentMonth(date) + 6) / 7;
}

int weeklyOrdinality(double date) { return weekdayOf(beijingDayOfDate(date)); }

double firstDayOfCurrentMonth(double date) {
    const auto civil = civilOf(date);
    return midnightOf(sys_days{civil.year() / civil.month() / std::chrono::day{1}});
}

double lastDayOfCurrentMonth(double date) {
    const auto civil = civilOf(date);
    return midnightOf(sys_days{civil.year() / civil.month() / std::chrono::last});
}

double dayInTheFollowingMonth(double date, int months) {
    const auto civil = civilOf(date);
    const auto month = std::chrono::year_month{civil.year(), civil.month()} + std::chrono::months{months};
    const auto lastOfMonth = (month / std::chrono::last).day();
    // Day 31 moved one month into a 30-day month becomes day 30.
    const auto day = std::min(civil.day(), lastOfMonth);
    return midnightOf(sys_days{month / day}) + secondsIntoDay(date);
}

double dayInTheFollowingDay(double date, int count) {
    // count may be negative. The day moves in whole Beijing days, and then the original seconds
    // into the day are added back.
    return midnightOf(beijingDayOfDate(date) + std::chrono::days{count}) + secondsIntoDay(date);
}

std::optional<std::string> getWeekStringFromInteger(int weekday) {
    if (weekday < 1 || weekday > 7) return std::nullopt;
    return kWeekNames[weekday - 1];
}

std::string compareIfTodayWithDate(double date, double now) {
    if (beijingDayOfDate(date) == beijingDayOfDate(now)) return "今天";
    // weeklyOrdinality only returns 1 to 7, so the index stays inside the table.
    return kWeekNames[weeklyOrdinality(date) - 1];
}

// Counts elapsed 86400-second spans, not calendar days crossed. A gap of 1.5 days gives 1, and a
// second date half a day earlier gives -1.
long beforDay(double from, double to) { return static_cast<long>(std::floor((to - from) / 86400.0)); }

}  // namespace mulan::ZRCalendarLogic
