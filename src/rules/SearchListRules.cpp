/*
 * Keeps the paging state of a car result list, and works out the search position and the chat
 * address from the shared global model. refresh and loadMore hand out requests tagged with a
 * generation, and answer reads each reply back against that state. So all three must go through
 * one SearchListPaging object: a refresh first, then load-mores while the last reply allowed one.
 */
#include "rules/SearchListRules.h"

#include "Services/Requests/RequestCatalog.h"
#include "Services/Singleton/GlobalModel.h"

namespace mulan {

SearchListPaging::Request SearchListPaging::refresh() {
    currentPage_ = 1;
    return {currentPage_, generations_.next()};
}

std::optional<SearchListPaging::Request> SearchListPaging::loadMore() {
    // total_ is 1 only after a reply of 10 to 19 cars (integer division by 10): 10 cars allow page
    // 2, while 7 cars give 0 and end the list.
    if (total_ != 1) return std::nullopt;
    return Request{++currentPage_, generations_.current()};
}

SearchListPaging::Outcome SearchListPaging::answer(const Request& request, bool success, std::size_t carsInAnswer,
                                                   bool listHasCars) {
    // A reply of an older generation gets all three flags false and leaves page and total
    // untouched.
    if (!generations_.isCurrent(request.generation)) return {};
    Outcome outcome{true, false, false};
    if (!success) {
        // A load-more that failed may be asked for again.
        if (request.page > 1 && request.page == currentPage_) --currentPage_;
        return outcome;
    }
    // Only a page-1 reply to a list already holding cars empties it; a later page, or a first page
    // on an empty list, only appends.
    outcome.replace = listHasCars && request.page == 1;
    outcome.append = carsInAnswer > 0;
    total_ = carsInAnswer / kPageSize;
    return outcome;
}

namespace {

std::string present(const std::optional<std::string>& text) { return text.value_or(std::string()); }

std::string firstKnown(std::initializer_list<std::string> candidates) {
    for (const auto& candidate : candidates) {
        if (!candidate.empty()) return candidate;
    }
    return std::string();
}

std::string located(const GlobalModel& global, const char* key) {
    auto it = global.currentLocation.find(key);
    return it == global.currentLocation.end() ? std::string() : it->second;
}

}  // namespace

std::string selectedCityName(const GlobalModel& global) {
    return global.selectedCity ? present(global.selectedCity->dicName) : std::string();
}

SearchPosition searchPosition(const GlobalModel& global, const CustomSearchModel& conditions) {
    const std::string cityLongitude = global.selectedCity ? present(global.selectedCity->longitude) : std::string();
    const std::string cityLatitude = global.selectedCity ? present(global.selectedCity->latitude) : std::string();
    // Having no located city counts as a mismatch, so both coordinates then come from the selected
    // city's centre.
    if (!global.locationCityName || *global.locationCityName != selectedCityName(global)) {
        return {cityLongitude, cityLatitude};
    }
    // Each coordinate takes its first non-empty source, so the longitude may come from the
    // conditions while the latitude comes from the located position.
    return {firstKnown({present(conditions.userLongitude), located(global, "longitude"), cityLongitude}),
            firstKnown({present(conditions.userLatitude), located(global, "latitude"), cityLatitude})};
}

std::string onlineServiceChatUrl(const std::string& configuredAddress, const std::optional<std::string>& userId,
                                 const std::string& type) {
    return configuredAddress + request::encodeQueryValue(userId.value_or(std::string())) + "&type=" + type;
}

}  // namespace mulan
