/*
 * Tests the string helpers: blank detection across optional, C string, std::string and json
 * inputs, number-plate masking by UTF-16 units, lenient integer reading with range checks, emoji
 * detection by code-point ranges, phone-number validation, and reformatting a date text from one
 * pattern to another. Most tests are tables whose rows stream their input on failure. A local utf8
 * encoder builds single code points so the emoji ranges can be probed at their edges.
 */
#include <gtest/gtest.h>

#include <climits>
#include <utility>
#include <vector>

#include "Utils/Extensions.h"
#include "support/ScopedTimeZone.h"

namespace mulan::Extensions {
namespace {

// Four bytes in UTF-8, so its byte count, UTF-16 count and character count all differ.
const std::string kGrin = "\xF0\x9F\x98\x80";  // U+1F600, two UTF-16 units

TEST(ExtensionsTest, EmptinessCoversAbsentNullAndBlankTexts) {
    EXPECT_TRUE(isEmpty(std::optional<std::string>()));
    EXPECT_TRUE(isEmpty(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(isEmpty(nlohmann::json()));
    EXPECT_TRUE(isEmpty(nlohmann::json(5)));  // not a text
    // An empty json object counts as empty, as does any json value that is not a string.
    EXPECT_TRUE(isEmpty(nlohmann::json::object()));
    // "\u3000" is the space a Chinese keyboard types; "\u00A0" the no-break space of pasted text.
    for (const char* empty : {"", "   ", "\t", " \t ", "<null>", "(null)", "\u3000", " \u3000\u00A0\t"}) {
        // Each blank form is checked through all four overloads so they agree.
        EXPECT_TRUE(isEmpty(empty)) << '"' << empty << '"';
        EXPECT_TRUE(isEmpty(std::string(empty)));
        EXPECT_TRUE(isEmpty(std::optional<std::string>(empty)));
        EXPECT_TRUE(isEmpty(nlohmann::json(empty)));
    }
    // A newline is not blank, and neither are the bare word null, <null> with a leading space, or
    // an ideographic space followed by a newline.
    for (const char* text : {"\n", " a ", "0", "null", " <null>", "租", "\u3000\n"}) {
        EXPECT_FALSE(isEmpty(text)) << '"' << text << '"';
        EXPECT_FALSE(isEmpty(std::optional<std::string>(text)));
        EXPECT_FALSE(isEmpty(nlohmann::json(text)));
    }
}

TEST(ExtensionsTest, PlateMaskCountsUtf16UnitsAndKeepsCharactersWhole) {
    const struct {
        std::string plate, masked;
    } cases[] = {
        {"", ""},
        {"ABC", "ABC"},
        {"ABCD", "AB*D"},
        {"浙A12345", "浙A****5"},  // 7 units, not 9 bytes
        {"浙AD12345", "浙A*****5"},
        {kGrin + "ABC", kGrin + "**C"},  // the pair is the first two units
        {"A" + kGrin + "BC", "A**C"},    // a pair across the cut is hidden, not split
        {"ABC" + kGrin, "AB**" + kGrin},  // a pair at the end is kept whole
    };
    // The first two and the last UTF-16 unit are kept and the units between them become stars;
    // with fewer than four units the text comes back unchanged. For example, 浙A12345 has 7 units,
    // which gives 浙A, four stars and 5.
    for (const auto& c : cases) EXPECT_EQ(platenumStringWithHideCenter(c.plate), c.masked) << c.plate;
}

TEST(ExtensionsTest, IntegerValuesAndRanges) {
    const struct {
        const char* text;
        std::int32_t value;
    } cases[] = {
        {"42", 42},           {"  -7 days", -7},     {"\t+3", 3},   {"abc", 0},
        {"", 0},              {"12abc34", 12},       {"- 5", 0},    {"0099", 99},
        {"99999999999", INT32_MAX}, {"-99999999999", INT32_MIN}, {"2147483648", INT32_MAX}, {"-2147483648", INT32_MIN},
    };
    // Leading whitespace and one sign are skipped, then digits are read up to the first non-digit.
    // A sign followed by a space, or no digits at all, gives 0, and values past the int32 limits
    // saturate at them.
    for (const auto& c : cases) EXPECT_EQ(intValue(c.text), c.value) << c.text;

    // Both bounds are inclusive: 5 and 10 pass for the range 5 to 10.
    EXPECT_TRUE(isStringValueBiggerOrEqualString("5", "5", "10"));
    EXPECT_TRUE(isStringValueBiggerOrEqualString("10", "5", "10"));
    EXPECT_FALSE(isStringValueBiggerOrEqualString("11", "5", "10"));
    EXPECT_FALSE(isStringValueBiggerOrEqualString("4", "5", "10"));
    // Text with no digits reads as 0, which lies inside 0 to 3.
    EXPECT_TRUE(isStringValueBiggerOrEqualString("abc", "0", "3"));  // no digits: 0
    // With a single bound, 10abc reads as 10, so 9 is not at least 10.
    EXPECT_FALSE(isStringValueBiggerOrEqualString("9", "10abc"));
    EXPECT_TRUE(isStringValueSmallerOrEqualString("9", "10"));  // numbers, not texts, are compared
}

TEST(ExtensionsTest, EmojiByComposedSequences) {
    const struct {
        std::string text;
        bool emoji;
    } cases[] = {
        {"", false},
        {"沐岚租车 abc 123", false},
        {"\xC2\xA9", true},                        // © alone
        {"1\xE2\x83\xA3", true},                   // keycap: 1 + U+20E3
        {"A\xE2\x83\xA3", true},                   // the enclosing mark joins any base
        {"\xE2\x83\xA3", false},                   // the mark alone
        {"\xE2\x98\xBA", true},                    // U+263A
        {"车" + kGrin + "辆", true},               // U+1F600 inside text
        {"\xF0\x9F\xA4\xA3", false},               // U+1F923 lies past the old range
        {"\xE3\x80\xB0", true},                    // U+3030
        {"e\xCC\x81", false},                      // e + combining acute
    };
    // A text counts as emoji if any code point lies in the rule's ranges or singles, or if U+20E3
    // follows any base character.
    for (const auto& c : cases) EXPECT_EQ(stringContainsEmoji(c.text), c.emoji) << c.text;
}

// UTF-8 of one code point.
std::string utf8(char32_t c) {
    std::string out;
    // Chooses the UTF-8 length by code point size: 1 byte below 0x80, 2 below 0x800, 3 below
    // 0x10000, otherwise 4.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // The lead byte 110xxxxx holds the top five of the eleven bits and the continuation byte
        // holds the low six; for example, U+00A9 gives 0xC2 0xA9.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// Each range of the rule at its first and last code point, and the code points just outside it.
TEST(ExtensionsTest, EmojiRangesAtTheirEdges) {
    const std::vector<std::pair<char32_t, char32_t>> ranges{
        {0x1D000, 0x1F77F}, {0x2100, 0x27FF}, {0x2B05, 0x2B07}, {0x2934, 0x2935}, {0x3297, 0x3299}};
    // Each range is probed at its two ends and just outside them, so an off-by-one in either bound
    // fails.
    for (const auto& [first, last] : ranges) {
        EXPECT_TRUE(stringContainsEmoji(utf8(first))) << std::hex << static_cast<unsigned>(first);
        EXPECT_TRUE(stringContainsEmoji(utf8(last))) << std::hex << static_cast<unsigned>(last);
        EXPECT_FALSE(stringContainsEmoji(utf8(first - 1))) << std::hex << static_cast<unsigned>(first - 1);
        EXPECT_FALSE(stringContainsEmoji(utf8(last + 1))) << std::hex << static_cast<unsigned>(last + 1);
    }
    for (char32_t single : {0x00A9, 0x00AE, 0x303D, 0x3030, 0x2B55, 0x2B1C, 0x2B1B, 0x2B50}) {
        EXPECT_TRUE(stringContainsEmoji(utf8(single))) << std::hex << static_cast<unsigned>(single);
    }
    // Each single code point's immediate neighbours must not count, which shows the singles are
    // exact matches and not ranges.
    for (char32_t neighbour : {0x00A8, 0x00AA, 0x00AD, 0x00AF, 0x303C, 0x303E, 0x302F, 0x3031, 0x2B54, 0x2B56,
                               0x2B1A, 0x2B1D, 0x2B4F, 0x2B51}) {
        EXPECT_FALSE(stringContainsEmoji(utf8(neighbour))) << std::hex << static_cast<unsigned>(neighbour);
    }
}

TEST(ExtensionsTest, PhoneNumbersAndDateReformatting) {
    // Eleven ASCII digits starting with 1 pass, and supplying a second text does not change that.
    for (const char* good : {"13800138000", "19999999999"}) EXPECT_TRUE(isValidatePhoneNumber(good, "ignored"));
    // A trailing newline, a fullwidth digit, a leading 2, or a length of ten or twelve all fail.
    for (const char* bad : {"", "23800138000", "1380013800", "138001380000", "1380013800a", "13800138000\n",
                            "1\xEF\xBC\x93" "800138000"}) {
        EXPECT_FALSE(isValidatePhoneNumber(bad)) << bad;
    }

    test::ScopedTimeZone zone("EST5EDT,M3.2.0,M11.1.0");
    // The text is read and written in the same zone, so the hour does not move: 18:07 becomes
    // 06:07 PM.
    EXPECT_EQ(changeTimeFormatterMethodWithInitialFormat("2024-03-05 18:07", "yyyy-MM-dd HH:mm", "M月d日 hh:mm a"),
              "3月5日 06:07 PM");
    EXPECT_EQ(changeTimeFormatterMethodWithInitialFormat("20240305", "yyyyMMdd", "yyyy-MM-dd"), "2024-03-05");
    // The input has no time part, so the read fails and nothing is written.
    EXPECT_FALSE(changeTimeFormatterMethodWithInitialFormat("2024-03-05", "yyyy-MM-dd HH:mm", "yyyy"));
    // The read succeeds, but EEEE is not a supported output field, so the result is empty.
    EXPECT_FALSE(changeTimeFormatterMethodWithInitialFormat("2024-03-05", "yyyy-MM-dd", "EEEE"));
}

}  // namespace
}  // namespace mulan::Extensions
