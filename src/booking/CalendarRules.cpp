/*
 * Decides which days a renter may tap, how the time sheet opens, which times of a day are booked
 * and which days an owner's save sends. Days are compared as "yyyy-MM-dd" texts from
 * ZRCalendarLogic, whose fixed width makes text order match date order. earliestTime feeds both
 * the today check and the sheet's start, and bookedSpans keeps only spans whose ends read, so
 * isBooked can use them unchecked.
 */
#include "booking/CalendarRules.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "Utils/DatePattern.h"

namespace mulan::CalendarRules {

namespace {

// Minutes after midnight of a "HH:mm" text; nothing for another form.
std::optional<int> minutesOf(const std::string& time) {
    const auto seconds = dates::parse(time, "HH:mm", dates::Zone::Beijing);
    if (!seconds) return std::nullopt;
    // Adding 86400 before the second modulo moves a negative remainder into 0..86399, so the
    // result is always 0..1439.
    return static_cast<int>(((*seconds % 86400) + 86400) % 86400 / 60);
}

// The seconds into the Beijing day of a date.
double timeOfDay(double date) {
    // The result stays within one day's seconds: 11:15:30 gives 40530.
    return date - *ZRCalendarLogic::stringToNsDateWithString(ZRCalendarLogic::dateToStringWithDate(date));
}

}  // namespace

double earliestTime(double now) {
    // A time that does not format counts as minute 0, which adds a quarter hour plus the hour.
    // Late in the day the result lands on the next day: at 23:50, 50 % 15 = 5 gives ten minutes to
    // 00:00, then 01:00 tomorrow, which makes today no longer choosable.
    const int minute = std::stoi(dates::format(static_cast<std::int64_t>(std::floor(now)), "mm", dates::Zone::Beijing)
                                     .value_or("0"));
    return now + 3600 + (15 - minute % 15) * 60;
}

bool isChoosableToday(const CalendarDayModel& day, double now) {
    const std::string text = day.toString().substr(0, 10);
    return text == ZRCalendarLogic::dateToStringWithDate(now) &&
           ZRCalendarLogic::dateToStringWithDate(earliestTime(now)) == text;
}

bool isBeforeToday(const CalendarDayModel& day, double now) {
    return day.toString().substr(0, 10) < ZRCalendarLogic::dateToStringWithDate(now);
}

bool renterTapOpensSheet(const CalendarDayModel& day, double now, double rangeEnd,
                         const std::vector<double>& wholeDayDates) {
    const double midnight = day.date();
    // The comparison is exact, so a listed value must equal day.date() to the second.
    if (std::find(wholeDayDates.begin(), wholeDayDates.end(), midnight) != wholeDayDates.end()) return false;
    if (day.style != CalendarDayModel::kWeekday && day.style != CalendarDayModel::kWeekend &&
        day.style != CalendarDayModel::kMarked) {
        return false;
    }
    const std::string text = day.toString().substr(0, 10);
    // Past or beyond the range, even when partly booked.
    if (isBeforeToday(day, now) || text >= ZRCalendarLogic::dateToStringWithDate(rangeEnd)) return false;
    // Any other day in range opens the sheet; today opens it only while the earliest pick-up still
    // falls today.
    return text != ZRCalendarLogic::dateToStringWithDate(now) || isChoosableToday(day, now);
}

SheetSetup sheetSetup(const std::string& day, long indexRow, int enterType, double now, std::optional<double> pickUp) {
    SheetSetup setup;
    const double earliest = earliestTime(now);
    const bool today = day == ZRCalendarLogic::dateToStringWithDate(now);
    const double midnight = ZRCalendarLogic::stringToNsDateWithString(day).value_or(0);
    // Other days open at the earliest time's clock time: at 10:07 the earliest is 11:15, so a
    // later day starts at 11:15 with no minimum.
    setup.start = midnight + timeOfDay(earliest);
    if (indexRow == 2 && enterType == 1) {
        setup.title = "请选择还车时间";
        // A return sheet for today starts at the chosen pick-up and cannot go below it; without a
        // pick-up it keeps the clock-time start and no minimum.
        if (today && pickUp) {
            setup.minimum = *pickUp;
            setup.start = *pickUp;
        }
    } else {
        setup.title = "请选择取车时间";
        if (today) {
            setup.minimum = earliest;
            setup.start = earliest;
        }
    }
    return setup;
}

std::vector<OccupyTimeModel::Span> bookedSpans(const CarDetailModel& car, const std::string& day) {
    std::vector<OccupyTimeModel::Span> spans;
    for (const auto& entry : car.occupyTime.value_or(mapping::List{})) {
        const auto booked = OccupyTimeModel::fromJson(entry);
        if (!booked || booked->date.value_or("") != day) continue;
        for (auto& span : booked->timeSpans()) {
            if (minutesOf(span.start) && minutesOf(span.end)) spans.push_back(std::move(span));
        }
    }
    return spans;
}

std::vector<std::string> bandLines(const std::vector<OccupyTimeModel::Span>& spans) {
    std::vector<std::string> lines;
    for (const auto& span : spans) lines.push_back("该天" + span.start + "-" + span.end + "不可租用");
    return lines;
}

bool isBooked(const std::vector<OccupyTimeModel::Span>& spans, const std::string& time) {
    const auto t = minutesOf(time);
    if (!t) return false;
    return std::any_of(spans.begin(), spans.end(), [&](const OccupyTimeModel::Span& span) {
        // Both ends count: with 09:00-12:00, both 09:00 and 12:00 are booked.
        return *minutesOf(span.start) <= *t && *t <= *minutesOf(span.end);
    });
}

std::vector<std::string> ownerSavedDays(const std::vector<std::vector<CalendarDayModel>>& grid, const CarDetailModel& car,
                                        const std::string& shownFirst, const std::string& shownLast) {
    // The set drops duplicates and keeps the days in date order.
    std::set<std::string> days;
    for (const auto& month : grid) {
        for (const auto& day : month) {
            if (day.style == CalendarDayModel::kMarked) days.insert(day.toString().substr(0, 10));
        }
    }
    for (const auto& entry : car.notRentDate.value_or(mapping::List{})) {
        if (!entry.is_string()) continue;
        // Read as a date and written in the calendar's own form, so that the texts compare as the days do.
        const auto date = ZRCalendarLogic::stringToNsDateWithString(entry.get<std::string>());
        if (!date) continue;
        const std::string day = ZRCalendarLogic::dateToStringWithDate(*date);
        // Inside the shown months only the grid decides, so a day the owner unmarked there drops
        // out even if the car listed it.
        if (day < shownFirst || day > shownLast) days.insert(day);
    }
    return {days.begin(), days.end()};
}

std::string joinDays(const std::vector<std::string>& days) {
    std::string text;
    for (const auto& day : days) text += (text.empty() ? "" : ",") + day;
    return text;
}

}  // namespace mulan::CalendarRules
