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

}  // namespace mulan::money
