/*
 * Formats a double by rounding its magnitude to the allowed fraction digits, printing it with
 * snprintf, then trimming trailing zeros, inserting group separators and adding the sign and
 * affixes; setNumberStyle resets the digit counts and grouping, so the finer setters must be
 * called after it.
 */
#include "platform/base/NumberFormatter.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace mulan::platform {

void NumberFormatter::setNumberStyle(Style style) {
    style_ = style;
    maxFraction_ = style == Style::Decimal ? 3 : 0;
    minFraction_ = 0;
    grouping_ = style == Style::Decimal;
}

std::string NumberFormatter::stringFromNumber(double value) const {
    if (std::isnan(value)) return "NaN";
    const bool negative = value < 0;
    const double scale = std::pow(10.0, maxFraction_);
    // Half to even at the last allowed digit (the C library's rounding of the current mode).
    const double rounded = std::nearbyint(std::fabs(value) * scale) / scale;
    std::vector<char> buffer(static_cast<std::size_t>(std::snprintf(nullptr, 0, "%.*f", maxFraction_, rounded)) + 1);
    std::snprintf(buffer.data(), buffer.size(), "%.*f", maxFraction_, rounded);
    std::string digits(buffer.data());

    std::string integer = digits;
    std::string fraction;
    if (const auto dot = digits.find('.'); dot != std::string::npos) {
        integer = digits.substr(0, dot);
        fraction = digits.substr(dot + 1);
    }
    // "2.500" becomes "2.5", or "2.50" when the minimum is 2.
    while (static_cast<int>(fraction.size()) > minFraction_ && !fraction.empty() && fraction.back() == '0') {
        fraction.pop_back();
    }
    if (grouping_) {
        // Works on the sign-free digits from the right: "1234567" gets commas at 4 and then at 1,
        // giving "1,234,567".
        for (auto i = static_cast<long>(integer.size()) - 3; i > 0; i -= 3) integer.insert(static_cast<std::size_t>(i), ",");
    }
    std::string text = integer + (fraction.empty() ? "" : "." + fraction);
    // A negative value that rounds to zero, such as -0.0004 with 3 digits, takes the positive form
    // "0".
    const bool zero = rounded == 0;
    if (negative && !zero) return "-" + text + negativeSuffix_;
    return positivePrefix_ + text + positiveSuffix_;
}

}  // namespace mulan::platform
