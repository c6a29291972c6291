#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Services/Models/CarModels.h"
#include "Utils/ZRCalendarLogic.h"

// The rules of the rent-date calendar, kept apart from its screen. Dates are seconds since 1970, days and times
// Beijing time.
namespace mulan::CalendarRules {

// The earliest pick-up time: an hour after the next quarter hour strictly after the current minute (10:07 gives
// 11:15, 10:15 gives 11:30), the seconds of now kept.
double earliestTime(double now);

// Whether a day of the grid is today and today can still be chosen: once the earliest time falls on a later day,
// today counts as past.
bool isChoosableToday(const CalendarDayModel& day, double now);

// Whether a day of the grid lies before today (Beijing days), whatever it was marked.
bool isBeforeToday(const CalendarDayModel& day, double now);

// Whether a renter's tap on a day opens the time sheet: a selectable or partly booked day from today (while today
// can still be chosen) to the day before the range end (`rangeEnd`, the first moment outside it). The whole-day
// list holds the Beijing midnights of days not rentable at all, which never open it.
bool renterTapOpensSheet(const CalendarDayModel& day, double now, double rangeEnd,
                         const std::vector<double>& wholeDayDates);

// How the time sheet opens for a day: its title, its lowest time and the time it shows first.
struct SheetSetup {
    std::string title;
    std::optional<double> minimum;
    double start = 0;
};
// indexRow 1 asks the pick-up, 2 (with enter type 1) the return; `pickUp` is the chosen pick-up, if any.
SheetSetup sheetSetup(const std::string& day, long indexRow, int enterType, double now, std::optional<double> pickUp);

// The booked spans of a day ("yyyy-MM-dd") among the car's booked days; spans that do not read are skipped.
std::vector<OccupyTimeModel::Span> bookedSpans(const CarDetailModel& car, const std::string& day);
// "该天09:00-12:00不可租用" for each span.
std::vector<std::string> bandLines(const std::vector<OccupyTimeModel::Span>& spans);
// Whether a time "HH:mm" lies within a span, both ends included.
bool isBooked(const std::vector<OccupyTimeModel::Span>& spans, const std::string& time);

// The owner's saved text: the marked days of the grid plus the car's not-rentable days outside the shown months,
// each once, sorted, "yyyy-MM-dd" joined by commas (empty when none). `shownFirst` and `shownLast` are the first
// and last day ("yyyy-MM-dd") of the months shown.
std::vector<std::string> ownerSavedDays(const std::vector<std::vector<CalendarDayModel>>& grid, const CarDetailModel& car,
                                        const std::string& shownFirst, const std::string& shownLast);
std::string joinDays(const std::vector<std::string>& days);

}  // namespace mulan::CalendarRules
