/*
 * Pure rules for the scene cars map, with no state of their own. They decide whether a search-bar
 * edit is taken, turn the map's north-west and south-east corners into the south-west and
 * north-east pair the car request sends, and choose the position sent with that request. Each
 * result comes only from its arguments and the global model passed in.
 */
#include "search/SceneMapRules.h"

#include "Services/Singleton/GlobalModel.h"
#include "Utils/Utf16.h"

namespace mulan::sceneMap {

namespace {

std::size_t sceneMapTextLength(const std::string& text) { return utf16::length(text); }

// Trims only space, tab, CR and LF, so "  ab\n" gives "ab" and a text of nothing but these gives
// "".
std::string trimmedSceneMapText(const std::string& text) {
    const char* blank = " \t\r\n";
    const auto first = text.find_first_not_of(blank);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(blank) - first + 1);
}

}  // namespace

bool searchTextChangeAllowed(const std::string& current, std::size_t replacedLength, const std::string& replacement) {
    (void)replacedLength;
    if (replacement.empty()) return true;  // deleting only
    // Length is counted in UTF-16 units through utf16::length, so a character outside the basic
    // plane counts as two toward the limit of 20.
    if (sceneMapTextLength(replacement) >= kSearchTextLimit) return false;
    // The current text is trimmed first, so 19 characters plus trailing blanks still take an
    // insertion.
    return sceneMapTextLength(trimmedSceneMapText(current)) < kSearchTextLimit;
}

Region regionFromCorners(const platform::Coordinate& northWest, const platform::Coordinate& southEast) {
    // Each new corner mixes the two inputs: north-west (31, 120) and south-east (30, 121) give
    // south-west (30, 120) and north-east (31, 121).
    return {{southEast.latitude, northWest.longitude}, {northWest.latitude, southEast.longitude}};
}

Position carRequestPosition(const GlobalModel& global, const CustomSearchModel* searchModel) {
    // A search record with a longitude wins outright, and its latitude is sent as it stands.
    if (searchModel && searchModel->userLongitude) return {searchModel->userLatitude, searchModel->userLongitude};
    auto entry = [&](const char* key) -> std::optional<std::string> {
        auto it = global.currentLocation.find(key);
        return it == global.currentLocation.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    const auto longitude = entry("longitude");
    // A located longitude that is present but empty falls back to the selected city; with no
    // selected city both parts stay absent.
    if (longitude && longitude->empty()) {
        if (!global.selectedCity) return {};
        return {global.selectedCity->latitude, global.selectedCity->longitude};
    }
    // A missing "longitude" key does not reach the city fallback: both entries are then read as
    // they are, absent or not.
    return {entry("latitude"), longitude};
}

}  // namespace mulan::sceneMap
