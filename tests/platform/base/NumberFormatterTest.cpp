/*
 * Runs a table of formatters, values and expected texts through stringFromNumber, covering the
 * plain and decimal styles, a positive suffix and a fraction-digit limit.
 */
#include <gtest/gtest.h>

#include "platform/base/NumberFormatter.h"

namespace mulan::platform {
namespace {

TEST(NumberFormatterTest, WritesNumbersInBothStylesWithPrefixesAndSuffixes) {
    NumberFormatter plain;
    NumberFormatter decimal(NumberFormatter::Style::Decimal);
    NumberFormatter days;
    // Only a positive suffix is set, so 0 still gets "天" while -1 is written without it.
    days.setPositiveSuffix("天");
    NumberFormatter wholeDecimal(NumberFormatter::Style::Decimal);
    // With no fraction digits allowed, 19.6 rounds to "20".
    wholeDecimal.setMaximumFractionDigits(0);

    struct Case {
        const NumberFormatter& formatter;
        double value;
        const char* text;
    };
    const Case cases[] = {
        {plain, 3, "3"},          {plain, 0.4, "0"},         {plain, 2.5, "2"},  // half to even
        {plain, 3.5, "4"},        {plain, 12345, "12345"},   {plain, -2, "-2"},
        {decimal, 1234.5, "1,234.5"}, {decimal, 0.12345, "0.123"}, {decimal, 1000000, "1,000,000"},
        {days, 3, "3天"},         {days, 0, "0天"},          {days, -1, "-1"},
        {wholeDecimal, 20, "20"}, {wholeDecimal, 19.6, "20"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.formatter.stringFromNumber(c.value), c.text) << c.value;
}

}  // namespace
}  // namespace mulan::platform
