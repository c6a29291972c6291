#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Amounts of money. The server writes yuan as decimal texts ("158", "316.00", "2500.5"); the client keeps them as
// whole fen, read once here, and prints them from fen, so that no binary fraction ever reaches a price on screen.
namespace mulan::money {

// The fen of a yuan text: an optional sign, digits and at most one point, blanks around it allowed; rounded half
// up at the third decimal (1.005 is 101 fen). Nothing for an empty text, any other character (an exponent, "NaN",
// a unit), or an amount of a trillion yuan or more, which no payment is.
std::optional<std::int64_t> readFen(std::string_view yuan);
// The same, with 0 for what cannot be read.
std::int64_t fen(std::string_view yuan);
// Yuan with two decimals: 31600 is "316.00".
std::string yuanText(std::int64_t fen);
// Whole yuan, rounded half up: 50050 is "501".
std::string wholeYuanText(std::int64_t fen);

// The one reading of an amount the service sent, for every amount shown, summed or paid. `yuan` is the field as
// the mapping left it: empty when the key was not sent or was sent as no text (null, a list, an object). Nothing
// for that, for a text that is no amount and for a negative amount: an amount that cannot be read is never 0.
std::optional<std::int64_t> amount(const std::optional<std::string>& yuan);
// What an amount that cannot be read shows in place of its figure.
inline constexpr const char* kUnreadable = "--";
// Yuan with two decimals and `after` ("316.00元"), or "--" alone for nothing.
std::string amountText(const std::optional<std::int64_t>& fen, std::string_view after = "");
// The amount as the service wrote it ("158", "2500.5") between `before` and `after` ("￥158/天"), or "--" alone
// when it cannot be read: for prices, which are shown as they were set.
std::string sentAmountText(const std::optional<std::string>& yuan, std::string_view before = "",
                           std::string_view after = "");

}  // namespace mulan::money
