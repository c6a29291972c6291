/*
 * Checks the Calculate helpers in one table, with the zone set to UTC and an app harness running:
 * text measurement, relative-time wording, hashing, mobile-number checks, percent-encoding, and
 * conversion between seconds and date texts. Each row turns its answer into a string, so every
 * kind of result goes through one EXPECT_EQ.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Utils/Calculate.h"
#include "support/AppHarness.h"
#include "support/ScopedTimeZone.h"

namespace mulan {
namespace {

// The virtual clock starts at 2023-11-14 22:13:20 UTC; the phone's zone is UTC.
TEST(CalculateTest, EachHelperAnswersAsItsGroupSays) {
    // Pinning the zone to UTC lets getDate and getTimeStamp line up with the virtual clock's
    // seconds with no local offset; the object stays alive for the whole test.
    test::ScopedTimeZone utc("UTC0");
    // The harness is built before the table, so every intervalSinceNow row measures against its
    // clock.
    test::AppHarness harness;
    using namespace Calculate;
    // Numbers go through std::to_string on both sides, so a height of 24 compares as the same
    // six-decimal text on each side.
    const struct {
        const char* what;
        std::string answer;
        std::string expected;
    } cases[] = {
        {"height of two wrapped lines", std::to_string(calculateStringHeight("一二三四五六", 10, 40)), std::to_string(24.0)},
        {"width rounded up", std::to_string(calculateStringWidth("abc", 15, 20)), std::to_string(23.0)},
        {"seconds ago", intervalSinceNow("2023-11-14 22:12:50"), "刚刚"},
        {"a fraction is cut off", intervalSinceNow("2023-11-14 22:03:20.123"), "10分前"},
        {"hours", intervalSinceNow("2023-11-14 19:13:20"), "3小时前"},
        {"days", intervalSinceNow("2023-11-12 22:13:20"), "2天前"},
        {"not a time", intervalSinceNow("yesterday"), ""},
        {"md5", md5("mulan"), "bd2f935091786d0d89313135423d6534"},
        {"mobile 139", std::to_string(isMobileNumber("13912345678")), "1"},
        {"mobile 186 (unicom)", std::to_string(isMobileNumber("18612345678")), "1"},
        {"mobile 189 (telecom)", std::to_string(isMobileNumber("18912345678")), "1"},
        {"no carrier's range", std::to_string(isMobileNumber("14012345678")), "0"},
        {"ten digits", std::to_string(isMobileNumber("1391234567")), "0"},
        {"escaped", URLEncodingUTF8String("沐岚 a&b"), "%E6%B2%90%E5%B2%9A%20a%26b"},
        {"unescaped", URLDecodingUTF8String("%E6%B2%90%E5%B2%9A%20a%26b").value_or("?"), "沐岚 a&b"},
        {"a broken escape", URLDecodingUTF8String("100%").value_or("absent"), "absent"},
        {"12-hour date", getDate(1'700'000'000), "2023-11-14 10:13:20"},
        {"time stamp", std::to_string(getTimeStamp("2023-11-14 22:13:20").value_or(0)), "1700000000"},
    };
    // All rows share this one assertion, so a failure names its row by streaming what.
    for (const auto& c : cases) EXPECT_EQ(c.answer, c.expected) << c.what;
}

}  // namespace
}  // namespace mulan
