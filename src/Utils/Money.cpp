/*
 * Turns the server's yuan texts into whole fen using integer arithmetic only, and writes fen back
 * as yuan. amount is the checked reading that sentAmountText builds on, and each printed figure
 * comes from yuanText, wholeYuanText or the sent text itself.
 */
#include "Utils/Money.h"

#include <cstdio>
#include <cstdlib>

namespace mulan::money {

namespace {

std::string_view trimmedMoney(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

std::optional<std::int64_t> readFen(std::string_view yuan) {
    std::string_view text = trimmedMoney(yuan);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    // Stopping below a trillion yuan keeps whole * 100 far inside the 64-bit range.
    constexpr std::int64_t kTrillionYuan = 1'000'000'000'000;
    std::int64_t whole = 0;
    std::int64_t thousandths = 0;  // the first three decimals
    int decimals = 0;
    bool point = false, digits = false;
    for (char c : text) {
        if (c == '.') {
            if (point) return std::nullopt;
            point = true;
            continue;
        }
        if (c < '0' || c > '9') return std::nullopt;
        digits = true;
        if (!point) {
            whole = whole * 10 + (c - '0');
            if (whole >= kTrillionYuan) return std::nullopt;
        } else if (decimals < 3) {
            thousandths = thousandths * 10 + (c - '0');
            ++decimals;
        }
    }
    // A text of points only, such as ".", has no digits and is no amount.
    if (!digits) return std::nullopt;
    for (; decimals < 3; ++decimals) thousandths *= 10;
    // Adding 5 thousandths and then dividing by 10 rounds half up on the magnitude: 2500.5 gives
    // thousandths 500 and 250050 fen, and -1.005 gives -101.
    const std::int64_t value = whole * 100 + (thousandths + 5) / 10;
    return negative ? -value : value;
}

std::int64_t fen(std::string_view yuan) { return readFen(yuan).value_or(0); }

std::optional<std::int64_t> amount(const std::optional<std::string>& yuan) {
    if (!yuan) return std::nullopt;
    const auto value = readFen(*yuan);
    if (!value || *value < 0) return std::nullopt;
    return value;
}

std::string amountText(const std::optional<std::int64_t>& fen, std::string_view after) {
    return fen ? yuanText(*fen) + std::string(after) : kUnreadable;
}

std::string sentAmountText(const std::optional<std::string>& yuan, std::string_view before, std::string_view after) {
    if (!amount(yuan)) return kUnreadable;
    std::string text(before);
    // The figure shown is the sent text itself, trimmed of blanks, so its decimals stay as they
    // were set.
    text += trimmedMoney(*yuan);
    text += after;
    return text;
}

std::string yuanText(std::int64_t fen) {
    const bool negative = fen < 0;
    // Negating in unsigned arithmetic keeps the smallest int64 value from overflowing.
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(fen) : static_cast<std::uint64_t>(fen);
    char text[40];
    std::snprintf(text, sizeof text, "%s%llu.%02llu", negative ? "-" : "",
                  static_cast<unsigned long long>(magnitude / 100), static_cast<unsigned long long>(magnitude % 100));
    return text;
}

std::string wholeYuanText(std::int64_t fen) {
    const bool negative = fen < 0;
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(fen) : static_cast<std::uint64_t>(fen);
    const std::uint64_t yuan = (magnitude + 50) / 100;
    // A negative amount that rounds to 0 yuan, such as -40 fen, prints "0" with no sign.
    return (negative && yuan ? "-" : "") + std::to_string(yuan);
}

}  // namespace mulan::money
