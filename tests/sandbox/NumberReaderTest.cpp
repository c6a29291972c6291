/*
 * Tables of expected results pin down the sandbox's number readers and how an ApiCall reads its
 * page under several PageRule settings. Each row runs under a trace that names its input.
 */
#include <gtest/gtest.h>

#include <optional>

#include "mulan-sandbox/Api.h"

namespace mulan::sandbox {
namespace {

// wholeNumber takes an optional minus and decimal digits only, so it refuses a plus sign, a space,
// a fraction, trailing letters, an empty string and a value past long long. positiveNumber also
// refuses 0 and negatives, and pageNumber also refuses 1000000 while 999999 passes.
TEST(NumberReader, ReadsWholeDecimalNumbersAndNothingElse) {
    const struct {
        const char* text;
        std::optional<long long> whole;
        std::optional<long long> positive;
        std::optional<std::size_t> page;
    } cases[] = {
        {"7", 7, 7, 7},
        {"999999", 999999, 999999, 999999},
        {"1000000", 1000000, 1000000, std::nullopt},
        {"0", 0, std::nullopt, std::nullopt},
        {"-3", -3, std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt, std::nullopt},
        {"+1", std::nullopt, std::nullopt, std::nullopt},
        {"12a", std::nullopt, std::nullopt, std::nullopt},
        {" 5", std::nullopt, std::nullopt, std::nullopt},
        {"1.0", std::nullopt, std::nullopt, std::nullopt},
        {"99999999999999999999", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(wholeNumber(c.text), c.whole);
        EXPECT_EQ(positiveNumber(c.text), c.positive);
        EXPECT_EQ(pageNumber(c.text), c.page);
    }
}

TEST(NumberReader, APageIsReadByItsListsRule) {
    // required has no defaults, so a missing, oversized or zero value is refused. defaults fills
    // absent values but refuses unreadable or too-large ones. lenient puts defaults in place of
    // unreadable values, raises values under 1 to 1 and lowers oversized ones to the limits (size
    // 51 to 50, page 1000000 to 999999), though an overflowing page falls back to 1. fixedSize
    // ignores the size parameter.
    const PageRule required{.largestSize = 20};
    const PageRule defaults{.largestSize = 50, .defaultSize = 10, .firstWhenAbsent = true};
    const PageRule lenient{.largestSize = 50, .defaultSize = 10, .lenient = true};
    const PageRule fixedSize{.defaultSize = 10, .sizeKey = nullptr, .lenient = true};
    const struct {
        const char* page;
        const char* size;
        const PageRule& rule;
        std::optional<std::pair<std::size_t, std::size_t>> read;
    } cases[] = {
        {"3", "20", required, std::pair{3, 20}},
        {"3", "21", required, std::nullopt},
        {"", "20", required, std::nullopt},
        {"3", "", required, std::nullopt},
        {"0", "5", required, std::nullopt},
        {"", "", defaults, std::pair{1, 10}},
        {"2", "", defaults, std::pair{2, 10}},
        {"x", "", defaults, std::nullopt},
        {"1000000", "5", defaults, std::nullopt},
        {"", "", lenient, std::pair{1, 10}},
        {"x", "y", lenient, std::pair{1, 10}},
        {"-4", "0", lenient, std::pair{1, 1}},
        {"3", "51", lenient, std::pair{3, 50}},
        {"1000000", "7", lenient, std::pair{999999, 7}},
        {"99999999999999999999", "7", lenient, std::pair{1, 7}},
        {"2", "30", fixedSize, std::pair{2, 10}},
        {"0", "", fixedSize, std::pair{1, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.page) + "/" + c.size);
        const ApiRequest request{"list", {{"page", c.page}, {"pageSize", c.size}}, {}, std::nullopt, std::nullopt};
        const auto page = ApiCall{request, std::nullopt, 0}.page(c.rule);
        ASSERT_EQ(page.has_value(), c.read.has_value());
        if (page) {
            EXPECT_EQ(std::pair(page->number, page->size), *c.read);
        }
    }
}

}  // namespace
}  // namespace mulan::sandbox
