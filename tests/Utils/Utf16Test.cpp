#include <gtest/gtest.h>

#include "Utils/Utf16.h"

namespace mulan::utf16 {
namespace {

// "浙A😀1": one CJK character, a letter, an emoji (two units) and a digit: 5 units.
const std::string kMixed = "浙A\xF0\x9F\x98\x80" "1";

TEST(Utf16Test, LengthCountsUnitsAsThePhoneDoes) {
    EXPECT_EQ(length(""), 0u);
    EXPECT_EQ(length("abc"), 3u);
    EXPECT_EQ(length("租车"), 2u);
    EXPECT_EQ(length(kMixed), 5u);
    EXPECT_EQ(length("\xFF" "a"), 2u);  // a malformed byte counts one
}

TEST(Utf16Test, CutsNeverSplitACharacter) {
    struct Case {
        std::size_t units;
        std::string expected;
    };
    for (const auto& c : std::vector<Case>{{0, ""}, {2, "浙A"}, {3, "浙A"}, {4, "浙A\xF0\x9F\x98\x80"}, {9, kMixed}}) {
        EXPECT_EQ(prefix(kMixed, c.units), c.expected) << c.units;
    }
    EXPECT_EQ(substring(kMixed, 1, 2), "A\xF0\x9F\x98\x80");     // end inside the pair moves forward
    EXPECT_EQ(substring(kMixed, 3), "\xF0\x9F\x98\x80" "1");      // start inside the pair moves back
    EXPECT_EQ(substring(kMixed, 4, 1), "1");
    EXPECT_EQ(substring(kMixed, 7), "");
    EXPECT_EQ(byteOffset(kMixed, 2), 4u);
    EXPECT_EQ(byteOffset(kMixed, 3), 4u);
    EXPECT_EQ(byteOffset(kMixed, 99), kMixed.size());
}

TEST(Utf16Test, UnitsAndConversionRoundTrip) {
    EXPECT_EQ(unitAt(kMixed, 0), u'浙');
    EXPECT_EQ(unitAt(kMixed, 2), 0xD83D);
    EXPECT_EQ(unitAt(kMixed, 3), 0xDE00);
    EXPECT_EQ(unitAt(kMixed, 5), 0);
    EXPECT_EQ(fromUtf16(toUtf16(kMixed)), kMixed);
    EXPECT_EQ(toUtf16(kMixed).size(), 5u);
}

TEST(Utf16Test, ComposedSequencesKeepMarksWithTheirCharacter) {
    // e + combining acute, x, an emoji with a variation selector, a keycap, a lone surrogate, a leading mark.
    std::u16string units = u"e\u0301x\U0001F600\uFE0F1\u20E3";
    units.push_back(0xD800);
    units += u"\u0301a";
    std::vector<std::u16string> parts;
    for (auto sequence : composedSequences(units)) parts.emplace_back(sequence);
    EXPECT_EQ(parts, (std::vector<std::u16string>{u"e\u0301", u"x", u"\U0001F600\uFE0F", u"1\u20E3",
                                                   std::u16string(1, char16_t(0xD800)) + u"\u0301", u"a"}));
    EXPECT_TRUE(isCombiningMark(0x0300));
    EXPECT_TRUE(isCombiningMark(0x20E3));
    EXPECT_TRUE(isCombiningMark(0xE01EF));
    EXPECT_FALSE(isCombiningMark('a'));
    EXPECT_FALSE(isCombiningMark(0x200D));  // the zero-width joiner is a format character
    EXPECT_FALSE(isCombiningMark(0x10FFFF));
}

}  // namespace
}  // namespace mulan::utf16
