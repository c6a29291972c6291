#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Services/Models/SearchModels.h"

// The choices of the precise search form as plain rules: car type and equipment tiles, the price bounds the slider
// reports, the order check of the times and the analytics of a search.
namespace mulan::SearchFormRules {

// Car types in grid order; the code sent is the position counted from 1 ("不限" is 1).
struct CarTypeTile {
    const char* text;
    const char* event;  // reported when the tile is switched on
};
inline constexpr std::array<CarTypeTile, 7> kCarTypes{{{"不限", "Search_Type_All"},
                                                       {"经济型", "Search_Type_Economy"},
                                                       {"家用型", "Search_Type_Household"},
                                                       {"商务型", "Search_Type_Business"},
                                                       {"豪华型", "Search_Type_Luxury"},
                                                       {"SUV", "Search_Type_SUV"},
                                                       {"MPV", "Search_Type_MPV"}}};
using CarTypeState = std::array<bool, kCarTypes.size()>;

struct CarTypeTap {
    CarTypeState on;
    std::vector<std::string> events;  // analytics, in order
    std::string carType;              // codes joined by "," without a trailing one
};
// A tap on tile `index`: "不限" excludes the specific types, several specific types may be on together, and
// switching the last one off falls back to "不限".
CarTypeTap tapCarType(const CarTypeState& before, std::size_t index);

// Equipment in row order, each with the code it appends.
struct EquipmentTile {
    const char* text;
    const char* code;
};
inline constexpr std::array<EquipmentTile, 3> kEquipment{{{"GPS导航", "1,"}, {"USB接口", "5,"}, {"倒车雷达", "2,"}}};
// The codes of the tiles that are on, in row order, each with its comma.
std::string equipmentCodes(const std::array<bool, kEquipment.size()>& on);

// The slider's reports as price bounds: the lower "0" for nothing or "0"; the upper "" (no limit) for nothing or
// "不限"; any other text unchanged.
std::string lowerPrice(const std::optional<std::string>& title);
std::string upperPrice(const std::optional<std::string>& title);

// Gearbox and seat choices: the text, the code and the analytics event of each button.
struct Choice {
    const char* text;
    const char* code;
    const char* event;
};
inline constexpr std::array<Choice, 3> kGearbox{{{"不限", "1", "Search_Transmission_All"},
                                                 {"自动", "2", "Search_Transmission_Auto"},
                                                 {"手动", "3", "Search_Transmission_Manu"}}};
inline constexpr std::array<Choice, 3> kSeats{{{"不限", "1", "Search_Seat_All"},
                                               {"≤5座", "2", "Search_Seat_FiveLess"},
                                               {"≥6座", "3", "Search_Seat_SixMore"}}};


// True when both times are chosen and the return is not later than the pick-up: the search is refused.
bool returnNotAfterPickUp(const CustomSearchModel& model);

// "Search_Price"'s attributes: "MinPrice" (`rentMoney`, "0" when absent), "MaxPrice" (`rentMoney2`, "不限" when
// absent) and "PriceRange" ("min-max").
std::map<std::string, std::string> priceAttributes(const CustomSearchModel& model);

// "SearchVC_search"'s attributes: every field of the record that is present, under its own name.
std::map<std::string, std::string> recordAttributes(const CustomSearchModel& model);

}  // namespace mulan::SearchFormRules
