#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mulan::dates {

// The clock face a date text is written in: the phone's own zone (the process's local zone, as TZ sets it), or
// Beijing time, a fixed UTC+8 without daylight saving, in which the server writes its times.
enum class Zone { Local, Beijing };
// How far Beijing time runs ahead of UTC, in seconds.
inline constexpr std::int64_t kBeijingOffset = 8 * 3600;

// The pattern of the server's times, read and written to the minute.
inline constexpr std::string_view kMinutePattern = "yyyy-MM-dd HH:mm";

// Date patterns in the phone's notation, with the fields the client uses: y (yy two digits, otherwise at least as
// many digits as letters), M, d, H (0–23), h (1–12), m, s (each padded to the number of letters), S… (fraction
// of a second), a ("AM" or "PM"), text in single quotes ('' for a quote), and other characters standing for
// themselves. A pattern with any other letter, or month names (MMM), is not usable and gives no result.
//
// Reading is strict about the whole text: every literal must be there, numbers may drop leading zeros, values
// must be real (no 31 April, no hour 24), and nothing may follow. Fields the pattern lacks are those of
// 1970-01-01 00:00:00. The result is whole seconds since 1970.
std::optional<std::int64_t> parse(std::string_view text, std::string_view pattern, Zone zone);
std::optional<std::string> format(std::int64_t seconds, std::string_view pattern, Zone zone);

// A moment kept as seconds since 1970 (with a fraction) as the whole second it falls in.
inline std::int64_t wholeSeconds(double date) { return static_cast<std::int64_t>(std::floor(date)); }

}  // namespace mulan::dates
