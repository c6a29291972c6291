/*
 * Tests parse and format, which convert between seconds since the epoch and texts laid out by a
 * yyyy/MM/dd/HH/mm style pattern, in either fixed Beijing time or the process's local zone. parse
 * gives an empty optional unless the pattern matches the whole text and the fields form a real
 * moment. format gives an empty optional for unsupported pattern letters or moments out of range.
 * ScopedTimeZone pins the zone to show which mode depends on it.
 */
#include <gtest/gtest.h>

#include "Utils/DatePattern.h"
#include "support/ScopedTimeZone.h"

namespace mulan::dates {
namespace {

// Beijing is UTC+8 all year, so noon there is 04:00 UTC.
constexpr std::int64_t kNoonBeijing = 1717214400;  // 2024-06-01 12:00 in Beijing, 04:00 UTC

TEST(DatePatternTest, BeijingTimeIgnoresThePhonesZone) {
    // One zone at UTC, one west of it with daylight saving, and one east of it with a half-hour
    // offset.
    for (const char* zone : {"UTC0", "EST5EDT,M3.2.0,M11.1.0", "IST-5:30"}) {
        test::ScopedTimeZone scoped(zone);
        EXPECT_EQ(parse("2024-06-01 12:00", kMinutePattern, Zone::Beijing), kNoonBeijing) << zone;
        // Seconds are dropped, not rounded: 59 seconds past noon still prints as 12:00.
        EXPECT_EQ(format(kNoonBeijing + 59, kMinutePattern, Zone::Beijing), "2024-06-01 12:00") << zone;
        // Minus eight hours is the Beijing midnight of the epoch day, so negative seconds must
        // format too.
        EXPECT_EQ(format(-8 * 3600, "yyyy-MM-dd HH:mm:ss", Zone::Beijing), "1970-01-01 00:00:00") << zone;
    }
}

TEST(DatePatternTest, LocalTimeFollowsTheProcessZoneWithDaylightSaving) {
    const struct {
        const char* zone;
        std::int64_t seconds;
        const char* text;
    } cases[] = {
        {"UTC0", kNoonBeijing, "2024-06-01 04:00"},
        {"EST5EDT,M3.2.0,M11.1.0", kNoonBeijing, "2024-06-01 00:00"},    // summer: UTC-4
        {"EST5EDT,M3.2.0,M11.1.0", 1705291200, "2024-01-14 23:00"},      // winter: UTC-5
        {"IST-5:30", kNoonBeijing, "2024-06-01 09:30"},
    };
    for (const auto& c : cases) {
        test::ScopedTimeZone scoped(c.zone);
        // In the summer Eastern case the zone is UTC-4, so Beijing noon (04:00 UTC) is local
        // midnight, and parsing must turn that text back into the same seconds.
        EXPECT_EQ(format(c.seconds, kMinutePattern, Zone::Local), c.text) << c.zone;
        EXPECT_EQ(parse(c.text, kMinutePattern, Zone::Local), c.seconds) << c.zone;
    }
}

TEST(DatePatternTest, ReadingIsStrictAboutTheWholeText) {
    const struct {
        const char* text;
        const char* pattern;
        std::optional<std::int64_t> seconds;  // in Beijing time
    } cases[] = {
        {"2024-6-1 12:0", "yyyy-MM-dd HH:mm", kNoonBeijing},  // leading zeros may be missing
        {"20240601 1200", "yyyyMMdd HHmm", kNoonBeijing},     // abutting fields take their width
        {"2024-06-01T12:00", "yyyy-MM-dd'T'HH:mm", kNoonBeijing},
        {"12:00:00.250 PM 2024/6/1", "hh:mm:ss.SSS a yyyy/M/d", kNoonBeijing},
        {"12:00 AM 2024/6/1", "hh:mm a yyyy/M/d", kNoonBeijing - 12 * 3600},
        {"it's 2024", "'it''s' yyyy", 1704067200 - 8 * 3600},
        {"2024-06-01 12:00:00", "yyyy-MM-dd HH:mm", std::nullopt},  // something follows
        {"2024-06-01", "yyyy-MM-dd HH:mm", std::nullopt},
        {"", "yyyy-MM-dd HH:mm", std::nullopt},
        {"2024-02-30 12:00", "yyyy-MM-dd HH:mm", std::nullopt},
        {"2023-02-29 12:00", "yyyy-MM-dd HH:mm", std::nullopt},
        {"2024-06-01 24:00", "yyyy-MM-dd HH:mm", std::nullopt},
        {"2024-06-01 12:60", "yyyy-MM-dd HH:mm", std::nullopt},
        {"2024-13-01 12:00", "yyyy-MM-dd HH:mm", std::nullopt},
        {"2024-06-01 -1:00", "yyyy-MM-dd HH:mm", std::nullopt},
        {"2024 06 01 12 00", "yyyy-MM-dd HH:mm", std::nullopt},
        {"2024-06-01 12:00", "yyyy-MMM-dd HH:mm", std::nullopt},  // month names are not supported
        {"2024-06-01 12:00", "yyyy-MM-dd 'HH:mm", std::nullopt},  // unclosed quote
        {"2024-06-01 12:00", "Gyyy-MM-dd HH:mm", std::nullopt},   // an unknown field
    };
    for (const auto& c : cases) {
        // Every row reads in Beijing time; an empty expected value means the reader has to refuse
        // the text or the pattern.
        EXPECT_EQ(parse(c.text, c.pattern, Zone::Beijing), c.seconds) << c.text << " / " << c.pattern;
    }
    // The same day that is rejected for 2023 is accepted in the leap year 2024.
    EXPECT_EQ(parse("2024-02-29 12:00", kMinutePattern, Zone::Beijing), 1709179200);
}

TEST(DatePatternTest, WritingPadsToThePatternAndSurvivesExtremes) {
    // Single-letter fields print unpadded, and hour 12 in the 12-hour field prints as 12 with PM.
    EXPECT_EQ(format(kNoonBeijing + 5, "yy/M/d h:m:s a", Zone::Beijing), "24/6/1 12:0:5 PM");
    EXPECT_EQ(format(kNoonBeijing, "yyyyMMddHHmmssSSS", Zone::Beijing), "20240601120000000");
    // Q is not a supported field, so format gives nothing rather than copying it through.
    EXPECT_EQ(format(kNoonBeijing, "QQ", Zone::Beijing), std::nullopt);
    // Extreme seconds lie outside any representable year and must give nothing instead of
    // overflowing.
    EXPECT_EQ(format(std::numeric_limits<std::int64_t>::max(), kMinutePattern, Zone::Beijing), std::nullopt);
    EXPECT_EQ(format(std::numeric_limits<std::int64_t>::min(), kMinutePattern, Zone::Local), std::nullopt);
}

}  // namespace
}  // namespace mulan::dates
