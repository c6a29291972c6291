/*
 * Rules of the precise search form as free functions, with no state between calls. The form passes
 * in its tile states, slider titles or search record and gets back codes, price bounds, an order
 * check or analytics attributes. Car-type taps return the new tile states together with the events
 * to report and the code list to send.
 */
#include "search/SearchFormRules.h"

#include "Utils/ZRCalendarLogic.h"

namespace mulan::SearchFormRules {

// With "不限" on, a tap on tile 2 reports "Search_Type_Household" and leaves only tile 2 on, so
// carType becomes "3". A second tap on tile 2 turns it off; with no tile left on, "不限" comes back
// on and carType becomes "1".
CarTypeTap tapCarType(const CarTypeState& before, std::size_t index) {
    CarTypeTap tap{before, {}, {}};
    // An index past the last tile is taken as a tap on "不限".
    if (index >= tap.on.size()) index = 0;
    if (!tap.on[index]) tap.events.push_back(kCarTypes[index].event);
    tap.on[index] = !tap.on[index];
    if (index != 0) tap.on[0] = false;
    // Switching "不限" on clears every tile, "不限" too; the empty-list step below then turns it back
    // on alone.
    if (index == 0 && tap.on[0]) tap.on.fill(false);
    std::string list;
    for (std::size_t i = 0; i < tap.on.size(); ++i) {
        if (tap.on[i]) list += std::to_string(i + 1) + ",";
    }
    if (list.empty()) {
        tap.on[0] = true;
        list = "1,";
        tap.events.push_back(kCarTypes[0].event);
    }
    // The list here always ends with a comma, and that comma is removed.
    list.pop_back();
    tap.carType = list;
    return tap;
}

// Tiles {on, off, on} give "1,2,": each code keeps its own comma.
std::string equipmentCodes(const std::array<bool, kEquipment.size()>& on) {
    std::string codes;
    for (std::size_t i = 0; i < on.size(); ++i) {
        if (on[i]) codes += kEquipment[i].code;
    }
    return codes;
}

std::string lowerPrice(const std::optional<std::string>& title) {
    // An absent title or "0" both give "0"; any other title, "" too, is kept as it is.
    return !title || *title == "0" ? std::string("0") : *title;
}

std::string upperPrice(const std::optional<std::string>& title) {
    // An absent title or "不限" gives "", meaning no upper limit.
    return !title || *title == "不限" ? std::string() : *title;
}

bool returnNotAfterPickUp(const CustomSearchModel& model) {
    if (!model.byCarTime || !model.backCarTime || model.byCarTime->empty() || model.backCarTime->empty()) {
        return false;
    }
    const auto pickUp = ZRCalendarLogic::dateFromString(*model.byCarTime);
    const auto giveBack = ZRCalendarLogic::dateFromString(*model.backCarTime);
    // A text that does not read counts as the moment 0, as an unset date would.
    return giveBack.value_or(0) - pickUp.value_or(0) <= 0;
}

std::map<std::string, std::string> priceAttributes(const CustomSearchModel& model) {
    // Absent prices are shown as "0" and "不限", so an empty range reads "0-不限".
    const std::string low = model.rentMoney.value_or("0"), high = model.rentMoney2.value_or("不限");
    return {{"MinPrice", low}, {"MaxPrice", high}, {"PriceRange", low + "-" + high}};
}

std::map<std::string, std::string> recordAttributes(const CustomSearchModel& model) {
    std::map<std::string, std::string> fields;
    const auto record = model.toJson();  // kept: items() only refers to it
    for (const auto& [key, value] : record.items()) {
        // Only string values are kept; numbers, booleans, nulls and nested values are left out.
        if (value.is_string()) fields[key] = value.get<std::string>();
    }
    return fields;
}

}  // namespace mulan::SearchFormRules
