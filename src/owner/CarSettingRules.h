#pragma once

// The rules of a car's equipment and description editors, kept apart from the screens.

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace mulan {

namespace equipment {

inline constexpr int kFirstButtons = 9;  // before the grid is expanded; button 9 is then the "more" button
inline constexpr int kAllButtons = 12;

// The item numbers of a stored choice ("1,4,10"): whole numbers only, so 1 never matches 10, 11 or 12; pieces that
// are not numbers are dropped.
std::set<int> parse(std::string_view stored);
// The choice as stored and sent: increasing numbers joined by ",", the empty text for none.
std::string join(const std::set<int>& items);
// Turns one item on or off.
void toggle(std::set<int>& items, int item);
// The title of a button: its server entry (item n is entry n − 1), or the empty text where the list has none.
std::string title(const std::vector<std::string>& names, int item);

}  // namespace equipment

namespace cardescription {

inline constexpr std::size_t kLimit = 150;  // UTF-16 units

// The text cut to the limit, never splitting a character.
std::string cut(const std::string& text);
// The counter under the text: "%zd/150" with the length in UTF-16 units.
std::string counter(const std::string& text);

}  // namespace cardescription

}  // namespace mulan
