/*
 * Tests the money helpers, which read yuan texts into integer fen, print fen back as yuan, and
 * handle amounts that arrive through the JSON mapping. fen gives 0 for anything unreadable, while
 * readFen and amount give an empty optional, so a missing or bad amount can be shown as "--"
 * instead of 0.00. Integers keep cents exact where floating point would not.
 */
#include "Utils/Money.h"

#include <gtest/gtest.h>

#include "Services/Models/Mapping.h"

namespace mulan {
namespace {

TEST(MoneyTest, ReadsYuanTextsAsFenRoundedHalfUpAtTheThirdDecimal) {
    const struct {
        const char* text;
        std::int64_t fen;
    } cases[] = {
        {"158", 15800},   {"316.00", 31600}, {"2500.5", 250050}, {" 50.00 ", 5000}, {"0.1", 10},
        {"1.005", 101},   {"1.004", 100},    {"0.0049", 0},      {"19.999", 2000},  {"-3.5", -350},
        {".5", 50},       {"7.", 700},       {"", 0},            {"abc", 0},        {"1.2.3", 0},
        {"12元", 0},      {"-", 0},          {".", 0},           {"1e3", 0},
    };
    // Rounding is half up at the third decimal: 1.005 is 100.5 fen, which becomes 101, and 0.0049
    // is 0.49 fen, which becomes 0. Anything unreadable becomes 0.
    for (const auto& c : cases) EXPECT_EQ(money::fen(c.text), c.fen) << c.text;
}

TEST(MoneyTest, WhatIsNoAmountIsNotReadAsOne) {
    for (const char* text : {"", " ", "abc", "NaN", "nan", "inf", "1e3", "1E-2", "1.2.3", "12元", "-", ".", "0x10",
                             "1000000000000", "99999999999999999999999"}) {
        // NaN, infinity, exponents, hex, trailing units, and amounts of 10^12 yuan or more all
        // come back empty.
        EXPECT_EQ(money::readFen(text), std::nullopt) << text;
    }
    // This is the largest value accepted: just below 10^12 yuan, in fen.
    EXPECT_EQ(money::readFen("999999999999.99"), 99999999999999);
    EXPECT_EQ(money::readFen("-3.5"), -350) << "negative is readable; what it means is the caller's";
}

TEST(MoneyTest, PrintsFenAsYuanWithTwoDecimalsOrWholeYuanHalfUp) {
    EXPECT_EQ(money::yuanText(31600), "316.00");
    EXPECT_EQ(money::yuanText(5), "0.05");
    EXPECT_EQ(money::yuanText(0), "0.00");
    EXPECT_EQ(money::yuanText(-350), "-3.50");
    EXPECT_EQ(money::wholeYuanText(50000), "500");
    // Whole yuan round half up: 50050 fen is 500.50 yuan, which becomes 501, and -49 fen becomes
    // 0.
    EXPECT_EQ(money::wholeYuanText(50050), "501");
    EXPECT_EQ(money::wholeYuanText(50049), "500");
    EXPECT_EQ(money::wholeYuanText(-49), "0");
    // A text read and printed again keeps its cents exactly, where a float would not.
    EXPECT_EQ(money::yuanText(money::fen("16777217.01")), "16777217.01");
}

// An amount as it comes through the mapping: a key not sent, sent as null, a list or an object, a text that is no
// amount and a negative amount are all unreadable, shown "--" and never 0.00; a price keeps its own digits.
TEST(MoneyTest, AnAmountThatWasNotSentOrCannotBeReadIsNoAmount) {
    // The object covers each way a field can arrive: a text, a text with spaces, a number, zero,
    // null, a list, an object, a word, a negative amount and an empty text.
    const auto answer = mapping::json::parse(R"({"plain": "158", "cents": " 0.5 ", "number": 128.5, "zero": "0",
        "null": null, "list": ["128.50"], "object": {"yuan": 128.5}, "word": "abc", "negative": "-1", "empty": ""})");
    const struct {
        const char* key;
        std::optional<std::int64_t> fen;
        const char* shown;
        const char* price;
    } cases[] = {
        {"plain", 15800, "158.00", "￥158/天"}, {"cents", 50, "0.50", "￥0.5/天"},
        {"number", 12850, "128.50", "￥128.5/天"}, {"zero", 0, "0.00", "￥0/天"},
        {"missing", std::nullopt, "--", "--"},  {"null", std::nullopt, "--", "--"},
        {"list", std::nullopt, "--", "--"},     {"object", std::nullopt, "--", "--"},
        {"word", std::nullopt, "--", "--"},     {"negative", std::nullopt, "--", "--"},
        {"empty", std::nullopt, "--", "--"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const auto field = mapping::textAt(answer, c.key);
        // For these mapped fields, a negative amount is empty, although readFen reads -3.5
        // directly.
        EXPECT_EQ(money::amount(field), c.fen);
        EXPECT_EQ(money::amountText(money::amount(field)), c.shown);
        // The sent text's own digits are kept between the prefix and suffix, so 0.5 stays 0.5
        // rather than 0.50.
        EXPECT_EQ(money::sentAmountText(field, "￥", "/天"), c.price);
    }
    EXPECT_EQ(money::amountText(12850, "元"), "128.50元");
    // The suffix is added only to a real amount; no amount is shown as a bare "--".
    EXPECT_EQ(money::amountText(std::nullopt, "元"), "--");
}

}  // namespace
}  // namespace mulan
