#pragma once

// The daily time window an owner sets for a car (the voice reminder of new orders, the pick-up and return hours):
// a switch, a start and an end, where an end not after the start falls on the next day. No screen code.

#include <optional>
#include <string>
#include <string_view>

namespace mulan::timewindow {

inline constexpr std::string_view kNextDay = "第二天";
inline constexpr std::string_view kDefaultStart = "08:00";
inline constexpr std::string_view kDefaultEnd = "22:00";
inline constexpr std::string_view kSameTimesTip = "请设置不同的最早时间和最晚时间";

// A stored time when it is 5 or 6 characters long, else the default.
std::string usable(const std::optional<std::string>& stored, std::string_view fallback);
// The end time without its "第二天" mark.
std::string withoutNextDay(std::string_view end);
// compareWithEarliestAndLastestTime: the end marked "第二天" when it is not later than the start, else bare.
std::string nextDayRule(std::string_view start, std::string_view end);

struct Window {
    bool on = false;
    std::string start{kDefaultStart};
    std::string end{kDefaultEnd};  // with the "第二天" mark when it falls on the next day
};

// The window a record's flag ("1" on) and times open with, the next-day rule applied.
Window load(const std::optional<std::string>& flag, const std::optional<std::string>& start,
            const std::optional<std::string>& end);

enum class Edge { Start, End };
// A time chosen for one edge: refused (false, nothing changes) when it equals the other edge's time; else stored
// with the next-day rule applied.
bool choose(Window& window, Edge edge, const std::string& time);

// What leaving sends: the flag "1" with the window's times (the end without its mark) while on, "0" with the
// record's own times while off; nothing when that start is empty (never set).
struct Save {
    std::string flag, start, end;
};
std::optional<Save> leaving(const Window& window, const std::optional<std::string>& storedStart,
                            const std::optional<std::string>& storedEnd);

}  // namespace mulan::timewindow
