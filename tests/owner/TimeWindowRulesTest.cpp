/*
 * Checks the pure time-window rules without screens. load turns a flag and two stored strings into
 * a Window holding an on state and display times, falling back to 08:00 and 22:00 and marking an
 * end that is not after the start as next-day. choose edits one edge unless it would equal the
 * other. leaving decides what, if anything, is saved on exit.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "owner/TimeWindowRules.h"

namespace mulan::timewindow {
namespace {

using Text = std::optional<std::string>;

// Only flag "1" reads as on; "0", "2" and absent read as off. A time that is not five-character
// HH:mm ("8:00", "", "08:00-21:00", "第二天") falls back to its own default, leaving the other edge
// as stored.
TEST(TimeWindowRulesTest, OpeningReadsUsableTimesAndMarksAnEndOnTheNextDay) {
    struct Case {
        Text flag, start, end;
        bool on;
        std::string shownStart, shownEnd;
    } cases[] = {
        {"1", "22:00", "07:00", true, "22:00", "第二天07:00"},
        {"1", "08:00", "22:00", true, "08:00", "22:00"},
        {"0", "09:00", "09:00", false, "09:00", "第二天09:00"},  // equal times: the end is the next day
        {std::nullopt, std::nullopt, std::nullopt, false, "08:00", "22:00"},
        {"1", "8:00", "21:00", true, "08:00", "21:00"},           // four characters: the default
        {"1", "", "08:00-21:00", true, "08:00", "22:00"},
        {"2", "10:00", "第二天", false, "10:00", "22:00"},
    };
    for (const auto& c : cases) {
        const Window window = load(c.flag, c.start, c.end);
        EXPECT_EQ(window.on, c.on) << c.start.value_or("none");
        EXPECT_EQ(window.start, c.shownStart) << c.start.value_or("none");
        EXPECT_EQ(window.end, c.shownEnd) << c.end.value_or("none");
    }
}

TEST(TimeWindowRulesTest, AChosenTimeEqualToTheOtherEdgeIsRefused) {
    Window window = load("1", "08:00", "22:00");
    EXPECT_FALSE(choose(window, Edge::End, "08:00"));
    EXPECT_FALSE(choose(window, Edge::Start, "22:00"));
    EXPECT_EQ(window.start, "08:00");
    EXPECT_EQ(window.end, "22:00");

    EXPECT_TRUE(choose(window, Edge::End, "06:00"));
    EXPECT_EQ(window.end, "第二天06:00");
    // The end is shown as "第二天06:00", but the comparison uses the bare 06:00, so a 06:00 start is
    // refused.
    EXPECT_FALSE(choose(window, Edge::Start, "06:00"));  // compared without the mark
    EXPECT_TRUE(choose(window, Edge::Start, "05:45"));
    // With the start at 05:45, the 06:00 end is later the same day and drops its next-day mark.
    EXPECT_EQ(window.end, "06:00");  // now later the same day
}

TEST(TimeWindowRulesTest, LeavingSendsTheWindowWhileOnAndTheStoredHoursWhileOff) {
    Window on = load("1", "22:00", "07:00");
    // While on, the window's own times are sent with flag "1", stripped of the mark.
    auto save = leaving(on, "22:00", "07:00");
    ASSERT_TRUE(save);
    EXPECT_EQ(save->flag, "1");
    EXPECT_EQ(save->start, "22:00");
    EXPECT_EQ(save->end, "07:00");  // never with the mark

    Window fresh = load("0", std::nullopt, std::nullopt);
    // Nothing stored and left off yields no save; switching the same window on sends the defaults
    // with flag "1".
    EXPECT_FALSE(leaving(fresh, std::nullopt, std::nullopt));  // never set and left off: nothing
    fresh.on = true;
    save = leaving(fresh, std::nullopt, std::nullopt);
    ASSERT_TRUE(save);
    EXPECT_EQ(save->start + "-" + save->end + " " + save->flag, "08:00-22:00 1");

    Window off = load("1", "09:00", "18:00");
    off.on = false;
    ASSERT_TRUE(choose(off, Edge::Start, "10:00"));  // a change made while off is not sent
    // While off, the stored hours passed in are sent with flag "0", so the 10:00 chosen edit is
    // dropped.
    save = leaving(off, "09:00", "18:00");
    ASSERT_TRUE(save);
    EXPECT_EQ(save->flag + " " + save->start + " " + save->end, "0 09:00 18:00");
}

}  // namespace
}  // namespace mulan::timewindow
