/*
 * Converts between platform dates in seconds and fixed-pattern texts, always formatting and
 * parsing in Beijing time through dates::format and dates::parse. Fractions of a second are
 * floored before formatting. A text that does not parse yields nothing, and a date that does not
 * format yields an empty text.
 */
#include "booking/ZRCalendarLogic.h"

#include <cmath>
#include <cstdint>

#include "Utils/DatePattern.h"

namespace mulan::ZRCalendarLogic {

namespace {

constexpr auto kZone = dates::Zone::Beijing;

// This floors rather than truncates, so -0.5 becomes -1 and an instant just before 1970 formats as
// the previous second.
std::int64_t wholeSeconds(double date) { return static_cast<std::int64_t>(std::floor(date)); }

// Formats only the one field and reads it as a number; a date that cannot be formatted gives 0.
int field(double date, std::string_view pattern) {
    const auto text = dates::format(wholeSeconds(date), pattern, kZone);
    return text ? std::stoi(*text) : 0;
}

}  // namespace

std::string stringFromDate(double date) {
    return dates::format(wholeSeconds(date), dates::kMinutePattern, kZone).value_or(std::string());
}

std::optional<double> dateFromString(std::string_view text) {
    auto seconds = dates::parse(text, dates::kMinutePattern, kZone);
    if (!seconds) return std::nullopt;
    return static_cast<double>(*seconds);
}

std::optional<double> stringToNsDateWithString(std::string_view text) {
    auto seconds = dates::parse(text, "yyyy-MM-dd", kZone);
    if (!seconds) return std::nullopt;
    return static_cast<double>(*seconds);
}

std::string dateToStringWithDate(double date) {
    return dates::format(wholeSeconds(date), "yyyy-MM-dd", kZone).value_or(std::string());
}

int year(double date) { return field(date, "yyyy"); }
int month(double date) { return field(date, "M"); }
int day(double date) { return field(date, "d"); }

}  // namespace mulan::ZRCalendarLogic
