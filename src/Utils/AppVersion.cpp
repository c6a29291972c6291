/*
 * Reads the client's version from configuration and turns dotted version texts into numbers,
 * either as one flat integer with the dots dropped or as a part-by-part comparison. Both rest on
 * leadingDigits, which clamps instead of overflowing.
 */
#include "Utils/AppVersion.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <vector>

#include "platform/Services.h"

namespace mulan::AppVersion {

namespace {

// The leading digits of a text as a number, held at the largest value instead of overflowing.
std::int64_t leadingDigits(std::string_view text) {
    std::int64_t value = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) break;
        const int digit = c - '0';
        // The check runs before multiplying, so value * 10 + digit can never pass the maximum; a
        // long run of digits returns INT64_MAX instead of wrapping.
        if (value > (std::numeric_limits<std::int64_t>::max() - digit) / 10) return std::numeric_limits<std::int64_t>::max();
        value = value * 10 + digit;
    }
    return value;
}

// Splits at every '.' and reads each part by its leading digits: "3..1b" gives 3, 0, 1, and an
// empty text gives a single 0.
std::vector<std::int64_t> parts(std::string_view version) {
    std::vector<std::int64_t> values;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = version.find('.', start);
        values.push_back(leadingDigits(version.substr(start, dot == std::string_view::npos ? dot : dot - start)));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return values;
}

}  // namespace

std::string shortVersion() { return platform::Services::current().config().string("version"); }

std::int64_t versionNumber(std::string_view version) {
    std::string joined;
    for (char c : version) {
        if (c != '.') joined += c;
    }
    return leadingDigits(joined);
}

int compareVersions(std::string_view a, std::string_view b) {
    auto left = parts(a);
    auto right = parts(b);
    const std::size_t count = std::max(left.size(), right.size());
    // Padding the shorter list with zeros makes "3.3" and "3.3.0" compare equal.
    left.resize(count, 0);
    right.resize(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        if (left[i] != right[i]) return left[i] < right[i] ? -1 : 1;
    }
    return 0;
}

}  // namespace mulan::AppVersion
