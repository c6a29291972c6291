#include "Utils/Money.h"

#include <gtest/gtest.h>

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
    for (const auto& c : cases) EXPECT_EQ(money::fen(c.text), c.fen) << c.text;
}

TEST(MoneyTest, WhatIsNoAmountIsNotReadAsOne) {
    for (const char* text : {"", " ", "abc", "NaN", "nan", "inf", "1e3", "1E-2", "1.2.3", "12元", "-", ".", "0x10",
                             "1000000000000", "99999999999999999999999"}) {
        EXPECT_EQ(money::readFen(text), std::nullopt) << text;
    }
    EXPECT_EQ(money::readFen("999999999999.99"), 99999999999999);
    EXPECT_EQ(money::readFen("-3.5"), -350) << "negative is readable; what it means is the caller's";
}

TEST(MoneyTest, PrintsFenAsYuanWithTwoDecimalsOrWholeYuanHalfUp) {
    EXPECT_EQ(money::yuanText(31600), "316.00");
    EXPECT_EQ(money::yuanText(5), "0.05");
    EXPECT_EQ(money::yuanText(0), "0.00");
    EXPECT_EQ(money::yuanText(-350), "-3.50");
    EXPECT_EQ(money::wholeYuanText(50000), "500");
    EXPECT_EQ(money::wholeYuanText(50050), "501");
    EXPECT_EQ(money::wholeYuanText(50049), "500");
    EXPECT_EQ(money::wholeYuanText(-49), "0");
    // A text read and printed again keeps its cents exactly, where a float would not.
    EXPECT_EQ(money::yuanText(money::fen("16777217.01")), "16777217.01");
}

}  // namespace
}  // namespace mulan
