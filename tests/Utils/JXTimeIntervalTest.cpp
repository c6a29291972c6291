/*
 * Tests the helpers that measure a "yyyy-MM-dd HH:mm" Beijing-time text against the app's clock:
 * the signed difference in seconds, the one-hour and one-day windows, and conversions between
 * seconds and minute texts. Each parameterised test builds an app harness whose virtual clock
 * starts at a chosen moment, and advance moves that clock. The zone parameter runs every case both
 * west and east of UTC. A separate test formats signed durations as days, hours and minutes.
 */
#include <gtest/gtest.h>

#include "Utils/JXTimeInterval.h"
#include "support/AppHarness.h"
#include "support/ScopedTimeZone.h"

namespace mulan::JXTimeInterval {
namespace {

constexpr std::int64_t kNoonBeijing = 1717214400;  // 2024-06-01 12:00:00 in Beijing

// The Beijing-time windows must not move with the phone's zone: every test runs in zones on both sides of UTC,
// one of them with daylight saving in force.
class JXTimeIntervalTest : public ::testing::TestWithParam<const char*> {
protected:
    // Returns the harness by value, so the test keeps it alive for as long as the helpers read its
    // clock.
    test::AppHarness startAt(double seconds) {
        test::AppHarness::Options options;
        options.virtualStart = seconds;
        return test::AppHarness(options);
    }
    // The zone comes from the suite's parameter and stays set for the whole test body.
    test::ScopedTimeZone zone_{GetParam()};
};

TEST_P(JXTimeIntervalTest, OneHourWindowRunsFromNowToAnHourAhead) {
    auto app = startAt(kNoonBeijing);
    const struct {
        const char* time;
        std::int64_t difference;
        bool withinHour, withinDay;
    } cases[] = {
        {"2024-06-01 12:00", 0, true, true},
        {"2024-06-01 12:30", 1800, true, true},
        {"2024-06-01 13:00", 3600, true, true},
        {"2024-06-01 13:01", 3660, false, true},
        {"2024-06-01 11:30", -1800, false, true},  // half an hour ago
        {"2024-06-02 12:00", 86400, false, true},
        {"2024-06-02 12:01", 86460, false, false},
        {"2024-06-01 12:00:00", -kNoonBeijing, false, true},  // does not match: the moment 0
        {"", -kNoonBeijing, false, true},
    };
    for (const auto& c : cases) {
        // The difference is the text's moment minus now, in seconds; a text that does not match
        // reads as moment 0, which makes the difference minus now.
        EXPECT_EQ(timeIntervalWithTimeString(c.time), c.difference) << c.time;
        // The hour window holds only differences from 0 to 3600 inclusive, so any past moment is
        // outside it.
        EXPECT_EQ(isTimeIntervalOneHourSinceNowWithTimeString(c.time), c.withinHour) << c.time;
        // The day window only has an upper bound of 86400: past moments, and even the moment 0,
        // fall inside it.
        EXPECT_EQ(isTimeIntervalOneDaySinceNowWithTimeString(c.time), c.withinDay) << c.time;
    }
}

TEST_P(JXTimeIntervalTest, WindowsFollowThePlatformClockAndTruncateTowardZero) {
    auto app = startAt(static_cast<double>(kNoonBeijing) + 0.75);
    // Three quarters of a second past the minute still counts as now; a minute and a bit ahead is 60 seconds.
    EXPECT_EQ(timeIntervalWithTimeString("2024-06-01 12:00"), 0);
    EXPECT_TRUE(isTimeIntervalOneHourSinceNowWithTimeString("2024-06-01 12:00"));
    // Truncation toward zero: 12:01 is 59.25 seconds ahead and reads as 59.
    EXPECT_EQ(timeIntervalWithTimeString("2024-06-01 12:01"), 59);

    EXPECT_FALSE(isTimeIntervalOneHourSinceNowWithTimeString("2024-06-01 13:01"));
    // 0.75 plus 59.25 lands exactly on 12:01:00, which brings 13:01 to a difference of exactly
    // 3600.
    app.advance(59.25);  // 12:01:00
    EXPECT_TRUE(isTimeIntervalOneHourSinceNowWithTimeString("2024-06-01 13:01"));
    // 12:00 is now 60 seconds in the past, so it leaves the hour window.
    EXPECT_FALSE(isTimeIntervalOneHourSinceNowWithTimeString("2024-06-01 12:00"));

    EXPECT_FALSE(isTimeIntervalOneDaySinceNowWithTimeString("2024-06-02 12:02"));
    app.advance(60);  // 12:02:00
    // Another 60 seconds puts 12:02 on the next day exactly 86400 seconds ahead, the inclusive
    // edge.
    EXPECT_TRUE(isTimeIntervalOneDaySinceNowWithTimeString("2024-06-02 12:02"));
}

TEST_P(JXTimeIntervalTest, TextsAreBeijingTimeInAnyZoneAndRoundTripToTheMinute) {
    auto app = startAt(kNoonBeijing);
    const std::int64_t moment = kNoonBeijing + 1234;  // 12:20:34 in Beijing
    const std::string text = confromDate(moment);
    EXPECT_EQ(text, "2024-06-01 12:20");
    // The text only holds minutes, so reading it back drops the 34 seconds.
    EXPECT_EQ(confromNSString(text), moment - 34);
    EXPECT_FALSE(confromNSString("2024-06-01"));
    // A moment beyond any representable date gives an empty text.
    EXPECT_EQ(confromDate(INT64_MAX), "");
}

// Names each instance after its zone by index, so results read as NewYork and Tokyo.
INSTANTIATE_TEST_SUITE_P(Zones, JXTimeIntervalTest,
                         ::testing::Values("EST5EDT,M3.2.0,M11.1.0", "JST-9"),
                         [](const auto& zone) { return zone.index == 0 ? std::string("NewYork") : std::string("Tokyo"); });

TEST(JXTimeIntervalDurationTest, DaysHoursAndMinutesKeepTheSign) {
    const struct {
        std::int64_t seconds;
        const char* text;
    } cases[] = {
        {0, "0天0时0分"},
        {59, "0天0时0分"},
        {3600, "0天1时0分"},
        {86400 + 3600 + 60 + 1, "1天1时1分"},
        {-(86400 + 3600 + 60 + 1), "-1天-1时-1分"},
        {-59, "0天0时0分"},
        {-3600 * 25, "-1天-1时0分"},
        {86400LL * 3'000'000'000LL + 7200, "3000000000天2时0分"},  // beyond 32 bits, no wrap-around
    };
    // Days, hours and minutes are each truncated toward zero from the signed total, so every
    // nonzero part carries the minus sign. For example, -90000 gives -1 day, -1 hour and 0
    // minutes, and -59 seconds gives all zeros.
    for (const auto& c : cases) EXPECT_EQ(convertTimeIntervalToNSString(c.seconds), c.text) << c.seconds;
}

}  // namespace
}  // namespace mulan::JXTimeInterval
