#include <gtest/gtest.h>

#include <optional>

#include "mulan-sandbox/Api.h"

namespace mulan::sandbox {
namespace {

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

}  // namespace
}  // namespace mulan::sandbox
