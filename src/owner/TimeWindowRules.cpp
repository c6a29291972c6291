/*
 * Pure rules for a daily window: load reads a record's flag and times, falls back to the defaults
 * for unusable times and marks an end that is not after the start as next day. choose changes one
 * edge, refusing a time equal to the other edge, and applies the mark again. leaving decides what
 * to send when the screen closes.
 */
#include "owner/TimeWindowRules.h"

#include "Utils/DatePattern.h"
#include "Utils/Utf16.h"

namespace mulan::timewindow {

std::string usable(const std::optional<std::string>& stored, std::string_view fallback) {
    // Length is counted in UTF-16 units: "08:00" is 5. A missing value counts as 0 and gets the
    // fallback.
    const std::size_t length = stored ? utf16::length(*stored) : 0;
    return length == 5 || length == 6 ? *stored : std::string(fallback);
}

std::string withoutNextDay(std::string_view end) {
    std::string bare(end);
    // Searches from the start again after each erase, so every mark is removed.
    for (auto at = bare.find(kNextDay); at != std::string::npos; at = bare.find(kNextDay)) bare.erase(at, kNextDay.size());
    return bare;
}

std::string nextDayRule(std::string_view start, std::string_view end) {
    const std::string bare = withoutNextDay(end);
    const auto from = dates::parse(start, "HH:mm", dates::Zone::Beijing);
    const auto to = dates::parse(bare, "HH:mm", dates::Zone::Beijing);
    // An end at or before the start gets the mark: start 22:00 and end 08:00 give "第二天08:00",
    // while 08:00 to 22:00 stays bare. If either time fails to parse, the end stays bare.
    if (from && to && *to <= *from) return std::string(kNextDay) + bare;
    return bare;
}

Window load(const std::optional<std::string>& flag, const std::optional<std::string>& start,
            const std::optional<std::string>& end) {
    Window window;
    window.on = flag.value_or("") == "1";
    window.start = usable(start, kDefaultStart);
    window.end = nextDayRule(window.start, usable(end, kDefaultEnd));
    return window;
}

bool choose(Window& window, Edge edge, const std::string& time) {
    // Compares against the other edge without its mark, so the mark cannot hide an equal time.
    const std::string other = edge == Edge::Start ? withoutNextDay(window.end) : window.start;
    if (time == other) return false;
    if (edge == Edge::Start) {
        window.start = time;
    } else {
        window.end = time;
    }
    // Applied after either edge changes, because moving the start can move the end across it.
    window.end = nextDayRule(window.start, window.end);
    return true;
}

std::optional<Save> leaving(const Window& window, const std::optional<std::string>& storedStart,
                            const std::optional<std::string>& storedEnd) {
    // While off, the record's stored times are sent back unchanged and the window's edits are
    // dropped.
    Save save = window.on ? Save{"1", window.start, withoutNextDay(window.end)}
                          : Save{"0", storedStart.value_or(""), storedEnd.value_or("")};
    if (save.start.empty()) return std::nullopt;
    return save;
}

}  // namespace mulan::timewindow
