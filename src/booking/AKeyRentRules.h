#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "Services/Models/CityModel.h"
#include "Services/Models/SearchModels.h"
#include "Utils/RentTimeRule.h"

// The rules of one-key rent on both sides, kept apart from the screens: the form's return wheel and its check, the
// position a search round sends, the texts of the countdowns and the owner list's paging and state pictures.
// Times are seconds since 1970 on the Beijing clock face, as the server's.
namespace mulan::AKeyRentRules {

// The return wheel of the form: at the earliest now + the quarter step + 2 hours, whatever the pick-up; it starts
// at the chosen return, else 24 hours after the chosen pick-up, else 48 hours after its minimum.
RentTimeRule::Wheel giveBack(double now, std::optional<double> chosenPickUp, std::optional<double> chosenReturn);

// What stops "一键租车": a tip or an alert titled "提示".
struct Refusal {
    enum class Kind { Tip, Alert };
    Kind kind = Kind::Tip;
    std::string text;
    bool operator==(const Refusal&) const = default;
};
// Both times chosen and the return not after the pick-up.
bool returnNotAfterPickUp(const CustomSearchModel& conditions);
// The checks in order: the pick-up time, the return time, their order, a pick-up not earlier than now, the place
// (an empty address passes only when the phone has a position the search can send).
std::optional<Refusal> check(const CustomSearchModel& conditions, double now, bool phoneLocated);

// The position a search round sends: the picked place, else the phone's position, else the selected city's.
struct Position {
    std::string longitude, latitude;
    bool operator==(const Position&) const = default;
};
Position searchPosition(const CustomSearchModel& conditions, const std::map<std::string, std::string>& located,
                        const std::optional<CityModel>& city);

// A decimal text of milliseconds; none for anything else.
std::optional<std::int64_t> milliseconds(const std::optional<std::string>& text);
// A card's time left: "mm:ss" while above 0, else "00分00秒".
std::string cardTimeLeft(std::int64_t milliseconds);
// The search countdown's elapsed seconds as "mm:ss".
std::string elapsed(int seconds);

// The owner's list pages by 10: more may come when the rows fill whole pages; the next page follows the rows held.
inline constexpr int kOwnerPageSize = 10;
bool hasMorePages(std::size_t rows);
int nextPage(std::size_t rows);
// The state picture of a request as its owner sees it ("1" to "5"); none for another state.
std::optional<std::string> stateImage(const std::optional<std::string>& state);

}  // namespace mulan::AKeyRentRules
