/*
 * Tests the calendar logic that lays out a booking range as a grid of day records, one vector per
 * month, along with the date helpers behind it. reloadCalendarView takes a now moment, a list of
 * marked moments and a day count; each record it returns carries month, day, week, style and
 * holiday text. The fixture moves the process zone far from Beijing, so any use of the phone's
 * zone would shift days. dateFromString reads minute-precision texts, stringToNsDateWithString
 * reads day-only texts, and both give an empty result on bad input.
 */
#include "Utils/ZRCalendarLogic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ScopedTimeZone.h"

namespace mulan {
namespace {

// The result is dereferenced without a check, so every text passed here must be a well-formed
// "yyyy-MM-dd HH:mm" date.
double logicAt(const char* text) { return *ZRCalendarLogic::dateFromString(text); }

// Keeps only the yyyy-MM-dd part of toString, so days compare without their 00:00 time.
std::string dayText(const CalendarDayModel& day) { return day.toString().substr(0, 10); }

// The grid is read in Beijing time whatever the phone's zone: these run in a zone twelve hours away.
class CalendarLogicTest : public ::testing::Test {
protected:
    // A POSIX TZ string for US Eastern time with daylight saving; as a member it is set before
    // each test body and held for its whole length.
    test::ScopedTimeZone zone{"EST5EDT,M3.2.0,M11.1.0"};
};

TEST_F(CalendarLogicTest, GridAnchorsMonthCountsAndStyles) {
    const struct {
        const char* now;
        long days;
        std::vector<unsigned> months;
        const char* firstInRange;
        const char* firstOutside;  // the first day of style 1 after the range
    } cases[] = {
        {"2015-03-15 10:07", 60, {3, 4, 5}, "2015-03-15", "2015-05-14"},
        {"2015-01-31 23:50", 60, {1, 2, 3, 4}, "2015-01-31", "2015-04-01"},
        {"2015-01-01 00:00", 182, {1, 2, 3, 4, 5, 6, 7}, "2015-01-01", "2015-07-02"},
        {"2016-12-20 08:00", 60, {12, 1, 2}, "2016-12-20", "2017-02-18"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now);
        CalendarLogic logic;
        // With no marked moments, every in-month day is a weekday, a weekend or out of range.
        const auto grid = logic.reloadCalendarView(logicAt(c.now), {}, c.days);
        ASSERT_EQ(grid.size(), c.months.size());
        std::string firstInRange, firstOutside, todayText;
        bool inRangeSeen = false;
        for (std::size_t m = 0; m < grid.size(); ++m) {
            const auto& month = grid[m];
            // Each month is whole weeks, from 4 to 6 rows of 7 records.
            EXPECT_EQ(month.size() % 7, 0u);
            EXPECT_GE(month.size(), 28u);
            EXPECT_LE(month.size(), 42u);
            // An ordinality of 1 is Sunday, so each grid opens on a Sunday, padded with blanks
            // when needed.
            EXPECT_EQ(ZRCalendarLogic::weeklyOrdinality(month.front().date()), 1) << "weeks start on Sunday";
            // There are at most 6 leading blanks, so index 15 always falls inside the month and
            // names it.
            EXPECT_EQ(month[15].month, c.months[m]);
            for (const auto& day : month) {
                // Records from neighbouring months only fill out partial weeks and must be blank.
                if (day.month != c.months[m]) {
                    EXPECT_EQ(day.style, CalendarDayModel::kBlank);
                    continue;
                }
                const bool selectable = day.style == CalendarDayModel::kWeekday || day.style == CalendarDayModel::kWeekend;
                if (selectable && firstInRange.empty()) firstInRange = dayText(day);
                if (selectable) inRangeSeen = true;
                // Past days are also out of range, so firstOutside only counts once a selectable
                // day has been seen. For the 60-day March case, selectable days run from the 15th
                // through 13 May (17 + 30 + 13 = 60), which makes 14 May the first day outside.
                if (inRangeSeen && day.style == CalendarDayModel::kOutOfRange && firstOutside.empty()) {
                    firstOutside = dayText(day);
                }
                if (selectable) {
                    // week runs 1 for Sunday to 7 for Saturday, so 1 and 7 are the weekend.
                    EXPECT_EQ(day.style == CalendarDayModel::kWeekend, day.week == 1 || day.week == 7) << dayText(day);
                }
                // Only today's record carries holiday text, so whatever is found here is today.
                if (!day.holiday.empty()) todayText = dayText(day);
            }
        }
        EXPECT_EQ(firstInRange, c.firstInRange);
        EXPECT_EQ(firstOutside, c.firstOutside);
        EXPECT_EQ(todayText, c.firstInRange) << "today carries 今天";
    }
}

TEST_F(CalendarLogicTest, MarkedDaysWinWhereverTheyLieAndBlanksFillOnlyPartialWeeks) {
    CalendarLogic logic;
    const std::vector<double> marked{*ZRCalendarLogic::stringToNsDateWithString("2015-02-02"),
                                     *ZRCalendarLogic::stringToNsDateWithString("2015-02-20"),
                                     *ZRCalendarLogic::stringToNsDateWithString("2015-03-31")};
    // Thirty days counted from noon on 10 February, with one mark before today, one inside the
    // range and one after it.
    const auto grid = logic.reloadCalendarView(logicAt("2015-02-10 12:00"), marked, 30);
    ASSERT_EQ(grid.size(), 2u);
    // February 2015 starts on a Sunday and ends on a Saturday: exactly 28 records, no blanks.
    ASSERT_EQ(grid[0].size(), 28u);
    EXPECT_EQ(grid[0].front().day, 1u);
    // February opens on a Sunday, so index 0 is the 1st and index 1 is the 2nd: a past day that
    // still shows as marked.
    EXPECT_EQ(grid[0][1].style, CalendarDayModel::kMarked) << "a past day in the list is marked too";
    EXPECT_EQ(grid[0][19].style, CalendarDayModel::kMarked);
    // Index 8 is the 9th, the day before today, which makes it out of range.
    EXPECT_EQ(grid[0][8].style, CalendarDayModel::kOutOfRange);
    EXPECT_EQ(grid[0][9].holiday, "今天");
    // March 2015: 1st a Sunday, the 31st a Tuesday, so four blanks of April follow.
    ASSERT_EQ(grid[1].size(), 35u);
    // Index 30 is 31 March. The range ends on 11 March (19 February days plus 11 March days), so
    // this mark lies past the range.
    EXPECT_EQ(grid[1][30].style, CalendarDayModel::kMarked) << "a day after the range in the list is marked";
    EXPECT_EQ(grid[1][31].month, 4u);
    EXPECT_EQ(grid[1][31].style, CalendarDayModel::kBlank);
    // A plain grid from the same moment has no marks.
    const auto plain = CalendarLogic{}.reloadCalendarView(logicAt("2015-02-10 12:00"), {}, 30);
    for (const auto& day : plain[0]) {
        EXPECT_NE(day.style, CalendarDayModel::kMarked);
    }
}

TEST_F(CalendarLogicTest, MonthArithmeticWeekCountsAndNames) {
    const struct {
        const char* date;
        int daysInMonth, weeks, weekday;
        const char* plusOneMonth;
        const char* minusOneMonth;
    } cases[] = {
        {"2015-02-10 09:30", 28, 4, 3, "2015-03-10 09:30", "2015-01-10 09:30"},
        {"2016-01-31 23:45", 31, 6, 1, "2016-02-29 23:45", "2015-12-31 23:45"},  // Jan 2016 starts on a Friday
        {"2015-01-31 00:00", 31, 5, 7, "2015-02-28 00:00", "2014-12-31 00:00"},
        {"2016-05-01 00:00", 31, 5, 1, "2016-06-01 00:00", "2016-04-01 00:00"},
        {"2015-08-15 12:00", 31, 6, 7, "2015-09-15 12:00", "2015-07-15 12:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        const double date = logicAt(c.date);
        EXPECT_EQ(ZRCalendarLogic::numberOfDaysInCurrentMonth(date), c.daysInMonth);
        // Weeks count grid rows. For example, January 2016 starts on a Friday, so 5 leading blanks
        // plus 31 days make 36 records, which is 6 weeks.
        EXPECT_EQ(ZRCalendarLogic::numberOfWeeksInCurrentMonth(date), c.weeks);
        EXPECT_EQ(ZRCalendarLogic::weeklyOrdinality(date), c.weekday);
        // The day is clamped to the target month's length and the time is kept, so 31 January plus
        // one month gives 29 February in 2016.
        EXPECT_EQ(ZRCalendarLogic::stringFromDate(ZRCalendarLogic::dayInTheFollowingMonth(date, 1)), c.plusOneMonth);
        EXPECT_EQ(ZRCalendarLogic::stringFromDate(ZRCalendarLogic::dayInTheFollowingMonth(date, -1)), c.minusOneMonth);
    }
    // Adding two days carries across the end of a leap February and keeps 22:15.
    EXPECT_EQ(ZRCalendarLogic::stringFromDate(ZRCalendarLogic::dayInTheFollowingDay(logicAt("2016-02-28 22:15"), 2)),
              "2016-03-01 22:15");
    EXPECT_EQ(ZRCalendarLogic::stringFromDate(ZRCalendarLogic::firstDayOfCurrentMonth(logicAt("2016-02-28 22:15"))),
              "2016-02-01 00:00");
    EXPECT_EQ(ZRCalendarLogic::stringFromDate(ZRCalendarLogic::lastDayOfCurrentMonth(logicAt("2016-02-01 00:00"))),
              "2016-02-29 00:00");

    const std::vector<std::string> names{"周日", "周一", "周二", "周三", "周四", "周五", "周六"};
    // Index 1 is Sunday through 7 for Saturday; anything outside 1 to 7 gives no name.
    for (int i = 1; i <= 7; ++i) EXPECT_EQ(ZRCalendarLogic::getWeekStringFromInteger(i), names[i - 1]);
    EXPECT_FALSE(ZRCalendarLogic::getWeekStringFromInteger(0));
    EXPECT_FALSE(ZRCalendarLogic::getWeekStringFromInteger(8));
    const double now = logicAt("2016-05-03 23:59");
    // Any time on the same day as now gives 今天; any other day gives its weekday name.
    EXPECT_EQ(ZRCalendarLogic::compareIfTodayWithDate(logicAt("2016-05-03 00:00"), now), "今天");
    EXPECT_EQ(ZRCalendarLogic::compareIfTodayWithDate(logicAt("2016-05-04 00:00"), now), "周三");

    // The day record and the day text meet at the same Beijing midnight.
    const auto record = CalendarDayModel::calendarDayWithYear(2016, 5, 3);
    // date() is the record's Beijing midnight, the same moment the day-only text reads as.
    EXPECT_EQ(record.date(), ZRCalendarLogic::stringToNsDateWithString("2016-05-03"));
    EXPECT_EQ(record.toString(), "2016-05-03 00:00");
    EXPECT_EQ(record.getWeek(now), "今天");
    EXPECT_TRUE(record.isEqualTo(CalendarDayModel::calendarDayWithYear(2016, 5, 3)));
}

TEST_F(CalendarLogicTest, DateTextsAreReadStrictly) {
    // dateFromString needs the full date and time with zero-padded month and day, nothing after
    // it, a real calendar day and an hour below 24.
    for (const char* bad : {"2016-5-3 10:00x", "2016-02-30 10:00", "2016-05-03", "2016-05-03 24:00", "", "10:00"}) {
        EXPECT_FALSE(ZRCalendarLogic::dateFromString(bad)) << bad;
    }
    // The day-only reader refuses a time part, month 13, and 29 February in a year that is not a
    // leap year.
    for (const char* bad : {"2016-13-01", "2016-05-03 10:00", "bad", "2015-02-29"}) {
        EXPECT_FALSE(ZRCalendarLogic::stringToNsDateWithString(bad)) << bad;
    }
}

}  // namespace
}  // namespace mulan
