/*
 * Converts a stored equipment choice between its comma-separated text and a set of item numbers,
 * gives button titles, and cuts and counts the car description in UTF-16 units.
 */
#include "owner/CarSettingRules.h"

#include <charconv>

#include "Utils/Utf16.h"

namespace mulan {

namespace equipment {

std::set<int> parse(std::string_view stored) {
    std::set<int> items;
    while (!stored.empty()) {
        // Each piece runs to the next comma, or to the end when there is none: "1,,x,4" gives {1,
        // 4}.
        const std::size_t comma = stored.find(',');
        const std::string_view piece = stored.substr(0, comma);
        int number = 0;
        auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), number);
        // The whole piece must parse, so "4a" is dropped, as are 0 and negatives; the set drops
        // duplicates.
        if (error == std::errc() && end == piece.data() + piece.size() && number > 0) items.insert(number);
        if (comma == std::string_view::npos) break;
        stored.remove_prefix(comma + 1);
    }
    return items;
}

std::string join(const std::set<int>& items) {
    std::string text;
    for (int item : items) {
        if (!text.empty()) text += ',';
        text += std::to_string(item);
    }
    return text;
}

void toggle(std::set<int>& items, int item) {
    // erase returns 0 when the item is absent, so an absent item is inserted and a present one
    // removed.
    if (!items.erase(item)) items.insert(item);
}

std::string title(const std::vector<std::string>& names, int item) {
    // Item 3 reads names[2]; 0, negatives and numbers past the list give empty text.
    return item >= 1 && static_cast<std::size_t>(item) <= names.size() ? names[static_cast<std::size_t>(item) - 1] : "";
}

}  // namespace equipment

namespace cardescription {

std::string cut(const std::string& text) { return utf16::length(text) > kLimit ? utf16::prefix(text, kLimit) : text; }

// The counter shows the length as it is, so it can pass 150 for text that has not been cut.
std::string counter(const std::string& text) { return std::to_string(utf16::length(text)) + "/150"; }

}  // namespace cardescription

}  // namespace mulan
