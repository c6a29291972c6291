/*
 * Checks the pure booking-calendar rules in a fixed time zone: the earliest time a car can be
 * picked up, how the time sheet is set up for a day, which day cells open that sheet, the booked
 * spans read from a car's occupied times, and the not-for-rent days an owner saves. The helpers
 * turn "yyyy-MM-dd HH:mm" text into the double timestamps the rules take and back again. They also
 * build a day model from a "yyyy-MM-dd" day with the cell style a case needs.
 */
#include "booking/CalendarRules.h"

#include <gtest/gtest.h>

#include "support/ScopedTimeZone.h"

namespace mulan {
namespace {

using nlohmann::json;

// Dereferences the parse result unchecked, so every text passed in must be a full date with
// minutes.
double rulesAt(const char* text) { return *ZRCalendarLogic::dateFromString(text); }
std::string rulesText(double date) { return ZRCalendarLogic::stringFromDate(date); }

// Builds the model from the day's midnight, reading year, month and day back in the fixture's
// zone, then forces the style under test.
CalendarDayModel dayOf(const char* day, std::int64_t style) {
    const double midnight = *ZRCalendarLogic::stringToNsDateWithString(day);
    auto model = CalendarDayModel::calendarDayWithYear(static_cast<unsigned>(ZRCalendarLogic::year(midnight)),
                                                       static_cast<unsigned>(ZRCalendarLogic::month(midnight)),
                                                       static_cast<unsigned>(ZRCalendarLogic::day(midnight)));
    model.style = style;
    return model;
}

class CalendarRulesTest : public ::testing::Test {
protected:
    // Each test runs in US Eastern time with daylight saving, which in May is twelve hours behind
    // Beijing, so the expected texts only hold if parsing and formatting do not drift with the
    // device zone.
    test::ScopedTimeZone zone{"EST5EDT,M3.2.0,M11.1.0"};
};

// The rule rounds up to the next quarter strictly after now, then adds an hour. For example, 10:07
// and 10:00 go to 10:15 and then 11:15, 10:15 goes to 10:30 and then 11:30, and 22:50 goes to
// 23:00 and then midnight of the next day.
TEST_F(CalendarRulesTest, EarliestTimeIsAnHourAfterTheNextQuarter) {
    const struct {
        const char* now;
        const char* earliest;
    } cases[] = {{"2016-05-19 10:07", "2016-05-19 11:15"}, {"2016-05-19 10:15", "2016-05-19 11:30"},
                 {"2016-05-19 10:00", "2016-05-19 11:15"}, {"2016-05-19 22:50", "2016-05-20 00:00"},
                 {"2016-05-19 23:59", "2016-05-20 01:00"}};
    for (const auto& c : cases) EXPECT_EQ(rulesText(CalendarRules::earliestTime(rulesAt(c.now))), c.earliest) << c.now;
    // Only the minutes are rounded: thirty extra seconds in now come back as thirty extra seconds
    // in the result.
    EXPECT_EQ(CalendarRules::earliestTime(rulesAt("2016-05-19 10:07") + 30), rulesAt("2016-05-19 11:15") + 30) << "seconds kept";
}

// Row 1 always gives the pick-up title. Row 2 gives the return title only when the enter type is
// 1. A minimum exists only on today (the earliest time) or on the pick-up's own day (the pick-up
// time). Any other day starts at the earliest time's clock, 11:15, with no minimum.
TEST_F(CalendarRulesTest, TheSheetsLowestAndFirstTime) {
    const double now = rulesAt("2016-05-19 10:07") + 30;
    const struct {
        const char* day;
        long indexRow;
        int enterType;
        std::optional<double> pickUp;
        const char* title;
        std::optional<std::string> minimum;
        const char* start;
    } cases[] = {
        {"2016-05-19", 1, 0, std::nullopt, "请选择取车时间", "2016-05-19 11:15", "2016-05-19 11:15"},
        {"2016-05-21", 1, 1, std::nullopt, "请选择取车时间", std::nullopt, "2016-05-21 11:15"},
        {"2016-05-19", 2, 1, rulesAt("2016-05-19 14:00"), "请选择还车时间", "2016-05-19 14:00", "2016-05-19 14:00"},
        {"2016-05-20", 2, 1, rulesAt("2016-05-19 14:00"), "请选择还车时间", std::nullopt, "2016-05-20 11:15"},
        {"2016-05-19", 2, 0, rulesAt("2016-05-19 14:00"), "请选择取车时间", "2016-05-19 11:15", "2016-05-19 11:15"},
    };
    for (const auto& c : cases) {
        const auto setup = CalendarRules::sheetSetup(c.day, c.indexRow, c.enterType, now, c.pickUp);
        EXPECT_EQ(setup.title, c.title) << c.day;
        // Compares the minimum as optional text, so a missing minimum must match an expected
        // nullopt.
        EXPECT_EQ(setup.minimum ? std::optional(rulesText(*setup.minimum)) : std::nullopt, c.minimum) << c.day;
        EXPECT_EQ(rulesText(setup.start), c.start) << c.day;
    }
}

// The range end is sixty days after now. The whole-day list holds only 22 May's midnight, so that
// marked day is the only one refused for being fully booked.
TEST_F(CalendarRulesTest, WhichDaysOpenTheSheet) {
    const double now = rulesAt("2016-05-19 10:07");
    const double rangeEnd = rulesAt("2016-07-18 10:07");
    const std::vector<double> wholeDay{*ZRCalendarLogic::stringToNsDateWithString("2016-05-22")};
    const struct {
        const char* day;
        std::int64_t style;
        bool opens;
    } cases[] = {
        {"2016-05-19", CalendarDayModel::kWeekday, true},
        {"2016-05-20", CalendarDayModel::kWeekday, true},
        {"2016-05-21", CalendarDayModel::kWeekend, true},
        {"2016-05-22", CalendarDayModel::kMarked, false},   // not rentable all day
        {"2016-05-23", CalendarDayModel::kMarked, true},    // partly booked
        {"2016-05-18", CalendarDayModel::kMarked, false},   // partly booked but past
        {"2016-07-18", CalendarDayModel::kMarked, false},   // partly booked at the range end
        {"2016-07-17", CalendarDayModel::kWeekend, true},
        {"2016-05-18", CalendarDayModel::kOutOfRange, false},
        {"2016-05-01", CalendarDayModel::kBlank, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CalendarRules::renterTapOpensSheet(dayOf(c.day, c.style), now, rangeEnd, wholeDay), c.opens) << c.day;
    }
    // Late in the evening the earliest time is tomorrow: today acts as past.
    const double late = rulesAt("2016-05-19 22:50");
    // At 22:50 the earliest time is midnight of the 20th, so the 19th counts as past. At 22:44 it
    // is 23:45, still on the 19th, so the 19th opens.
    EXPECT_FALSE(CalendarRules::renterTapOpensSheet(dayOf("2016-05-19", CalendarDayModel::kWeekday), late, rangeEnd, {}));
    EXPECT_TRUE(CalendarRules::renterTapOpensSheet(dayOf("2016-05-20", CalendarDayModel::kWeekday), late, rangeEnd, {}));
    EXPECT_TRUE(CalendarRules::renterTapOpensSheet(dayOf("2016-05-19", CalendarDayModel::kWeekday),
                                                   rulesAt("2016-05-19 22:44"), rangeEnd, {}));
}

// The 21st has two well-formed spans and "9-10", which yields no line. The 22nd and the entry
// dated "bad" must not leak into the 21st's spans.
TEST_F(CalendarRulesTest, BookedSpansTheirLinesAndTheBand) {
    CarDetailModel car;
    car.occupyTime = mapping::List{json{{"date", "2016-05-21"}, {"time", {"09:00-12:00", "18:00-20:30", "9-10"}}},
                                   json{{"date", "2016-05-22"}, {"time", {"00:00-23:59"}}}, json{{"date", "bad"}}};
    const auto spans = CalendarRules::bookedSpans(car, "2016-05-21");
    EXPECT_EQ(CalendarRules::bandLines(spans),
              (std::vector<std::string>{"该天09:00-12:00不可租用", "该天18:00-20:30不可租用"}));
    const struct {
        const char* time;
        bool booked;
    } cases[] = {{"08:45", false}, {"09:00", true}, {"12:00", true}, {"12:15", false}, {"20:30", true}, {"20:45", false}};
    // Span ends count as booked: 09:00, 12:00 and 20:30 are inside, while a quarter before or
    // after is not.
    for (const auto& c : cases) EXPECT_EQ(CalendarRules::isBooked(spans, c.time), c.booked) << c.time;
    EXPECT_TRUE(CalendarRules::bookedSpans(car, "2016-05-23").empty());
}

// The grid starts on 1 May and covers sixty days, with the 3rd and 12th marked. The car's list
// mixes an unpadded day, days before and after the grid, a shown day and text that is not a date.
TEST_F(CalendarRulesTest, OwnerSaveKeepsDaysOutsideTheGridSorted) {
    CalendarLogic logic;
    const std::vector<double> marked{*ZRCalendarLogic::stringToNsDateWithString("2016-05-03"),
                                     *ZRCalendarLogic::stringToNsDateWithString("2016-05-12")};
    auto grid = logic.reloadCalendarView(rulesAt("2016-05-01 09:00"), marked, 60);
    CarDetailModel car;
    // Days are read as dates: "2016-5-12" is the shown 12 May, "2016-8-1" lies after the grid.
    car.notRentDate = mapping::List{"2016-5-12", "2016-04-20", "2016-8-1", "2016-05-03", "oops"};
    auto days = CalendarRules::ownerSavedDays(grid, car, "2016-05-01", "2016-06-30");
    // The result is sorted, zero-padded and has no duplicates. The 12th appears once although both
    // the grid and the car name it, and "oops" is dropped.
    EXPECT_EQ(CalendarRules::joinDays(days), "2016-04-20,2016-05-03,2016-05-12,2016-08-01");

    // Unmarking both shown days keeps only those outside the grid; none at all gives the empty text.
    for (auto& month : grid) {
        for (auto& day : month) {
            if (day.style == CalendarDayModel::kMarked) day.style = CalendarDayModel::kUnmarked;
        }
    }
    EXPECT_EQ(CalendarRules::joinDays(CalendarRules::ownerSavedDays(grid, car, "2016-05-01", "2016-06-30")),
              "2016-04-20,2016-08-01");
    // With no car days and no marks the joined text is empty, not a lone separator.
    EXPECT_EQ(CalendarRules::joinDays(CalendarRules::ownerSavedDays(grid, CarDetailModel{}, "2016-05-01", "2016-06-30")), "");
}

}  // namespace
}  // namespace mulan
