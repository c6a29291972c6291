/*
 * Holds the rules behind the nearby screens: paging the car list with a per-page cache, the pins
 * of a page, where a dragged list settles, the entry's map centre, and the shape of a
 * reverse-geocoded place. NearbyPages tracks the current page, the last page actually shown and
 * the car total. `previous` and `next` move the current page and then either serve a cached page
 * or call for a request. `receive` files each answer, decides what stays on screen, and steps back
 * to the shown page when a later page brings nothing. The remaining functions read only their
 * arguments, the global model or the location services.
 */
#include "search/NearbyRules.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "Services/Singleton/GlobalModel.h"
#include "controls/Style.h"
#include "search/MapPickerRules.h"

namespace mulan::nearby {

namespace {

constexpr double kFullyOpenBelow = 84;       // a list top above this opens fully
constexpr double kCollapseFromBottom = 100;  // a list top this close to the bottom collapses
constexpr double kPullThreshold = 150;       // over-scroll plus the bar height beyond which a pull moves the list

// Parses the whole text as degrees. A missing or empty text, trailing characters, a leading plus
// or space (from_chars takes neither), a non-finite value or one beyond ±`limit` gives none. For
// example, "116.4" with limit 180 gives 116.4, while "116.4x" and "200" give none.
std::optional<double> nearbyDegrees(const std::optional<std::string>& text, double limit) {
    if (!text || text->empty()) return std::nullopt;
    double value = 0;
    const char* end = text->data() + text->size();
    auto [stop, error] = std::from_chars(text->data(), end, value);
    if (error != std::errc() || stop != end || !std::isfinite(value) || std::abs(value) > limit) return std::nullopt;
    return value;
}

std::optional<platform::Coordinate> nearbyCoordinate(const std::optional<std::string>& latitude,
                                                     const std::optional<std::string>& longitude) {
    auto lat = nearbyDegrees(latitude, 90), lon = nearbyDegrees(longitude, 180);
    // A missing half, or both halves exactly zero, gives no coordinate; a single zero, such as
    // latitude 0 with longitude 30, is kept.
    if (!lat || !lon || (*lat == 0 && *lon == 0)) return std::nullopt;
    return platform::Coordinate{*lat, *lon};
}

}  // namespace

int NearbyPages::pageCount() const {
    // Rounds up: 41 cars give (41+19)/20 = 3 pages, 40 give 2 and 0 give 0.
    const auto pages = static_cast<int>((sumOfCar_ + kNearbyPageSize - 1) / kNearbyPageSize);
    // When cars are shown but the total read is 0 or was never read, the count is raised to 1.
    return shown_.empty() ? pages : std::max(pages, 1);
}

NearbyPages::Step NearbyPages::previous() { return currentPage_ > 1 ? move(currentPage_ - 1) : Step::None; }

// With no cars shown and a total of 0, `next` from page 1 returns None.
NearbyPages::Step NearbyPages::next() { return currentPage_ < pageCount() ? move(currentPage_ + 1) : Step::None; }

// The current page is set before the cache is checked, so after a Request `currentPage_` names the
// page asked for and `receive` can match the answer to it.
NearbyPages::Step NearbyPages::move(int page) {
    currentPage_ = page;
    auto cached = cache_.find(page);
    if (cached == cache_.end()) return Step::Request;
    shown_ = cached->second;
    shownPage_ = page;
    return Step::FromCache;
}

NearbyPages::Outcome NearbyPages::receive(int page, bool ok, long long sum,
                                          const std::optional<std::vector<CarModel>>& cars) {
    // Only a successful first page sets the total, clamped at 0; `sum` from later pages is
    // ignored.
    if (ok && page == 1) sumOfCar_ = std::max(sum, 0LL);
    const bool hasCars = ok && cars && !cars->empty();
    // Every successful non-empty answer is cached, even one the screen no longer waits for, so
    // going back to that page needs no new request.
    if (hasCars) cache_[page] = *cars;
    if (page != currentPage_) return Outcome::Unchanged;  // the screen has moved on since it asked
    if (hasCars) {
        shown_ = *cars;
        shownPage_ = page;
        return Outcome::Shown;
    }
    // Nothing has been shown yet, so the outcome depends on the answer alone: a failure, an empty
    // list, or no list at all.
    if (shownPage_ == 0) {
        if (!ok) return Outcome::Failed;
        return cars ? Outcome::EmptyPage : Outcome::Unchanged;
    }
    // For example, page 2 is shown, `next` sets page 3, and page 3 fails: the current page becomes
    // 2 again and the footer reads 2/N.
    currentPage_ = shownPage_;
    return Outcome::Unchanged;
}

NearbyPages::Footer NearbyPages::footer() const {
    const int pages = pageCount();
    // With a page count of 0, page 1 is already the last one: the label reads "1/0", next is off
    // and the link shows.
    const bool last = currentPage_ >= pages;
    return {std::to_string(currentPage_) + "/" + std::to_string(pages), currentPage_ > 1, !last, last};
}

std::vector<NearbyPin> nearbyPins(const std::vector<CarModel>& cars, const std::optional<std::string>& latitude,
                                  const std::optional<std::string>& longitude) {
    std::vector<NearbyPin> pins;
    // Pins keep their car's index in the list, so cars without a valid coordinate leave gaps: if
    // only cars 0 and 2 have one, the pins are "0" and "2".
    for (std::size_t i = 0; i < cars.size(); ++i) {
        if (auto at = nearbyCoordinate(cars[i].latitude, cars[i].longitude)) {
            pins.push_back({std::to_string(i), "", *at});
        }
    }
    // The place pin's index is the car count, one past the last car's index.
    if (auto at = nearbyCoordinate(latitude, longitude)) pins.push_back({std::to_string(cars.size()), "取车地址", *at});
    return pins;
}

ListState stateAfterDrag(double top, double height) {
    // For example, on a 667-point screen a top of 80 opens fully, a top of 567 or more collapses,
    // and anything between stays free.
    if (top < kFullyOpenBelow) return ListState::FullyOpen;
    if (top >= height - kCollapseFromBottom) return ListState::Collapsed;
    return ListState::Free;
}

// A pull moves the list once the over-scroll exceeds 150 minus the bar height.
bool pullMovesListDown(double overscroll) { return overscroll + style::kBarHeight > kPullThreshold; }

bool locatingPermitted() {
    return platform::LocationManager::locationServicesEnabled() &&
           platform::LocationManager::authorizationStatus() != platform::AuthorizationStatus::Denied;
}

namespace {

bool inSelectedCity(const GlobalModel& global) {
    return global.selectedCity && global.locationCityName == global.selectedCity->dicName;
}

platform::Coordinate selectedCityCentre(const GlobalModel& global) {
    const auto& city = global.selectedCity;
    return {mapPicker::number(city ? city->latitude : std::nullopt),
            mapPicker::number(city ? city->longitude : std::nullopt)};
}

}  // namespace

std::optional<platform::Coordinate> entryFirstCentre(const GlobalModel& global) {
    // Outside the selected city the centre is the city's, or none when no city is selected.
    if (!inSelectedCity(global)) {
        if (!global.selectedCity) return std::nullopt;
        return selectedCityCentre(global);
    }
    auto entry = [&](const char* key) -> std::optional<std::string> {
        auto it = global.currentLocation.find(key);
        return it == global.currentLocation.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    const auto longitude = entry("longitude");
    // A held position is judged by its longitude entry alone; a missing or empty longitude gives
    // none.
    if (!longitude || longitude->empty()) return std::nullopt;
    return platform::Coordinate{mapPicker::number(entry("latitude")), mapPicker::number(longitude)};
}

platform::Coordinate firstFixCentre(const GlobalModel& global, const platform::Coordinate& fix) {
    return inSelectedCity(global) ? fix : selectedCityCentre(global);
}

std::string sixDigits(double degrees) {
    char text[32];
    // %g keeps six significant digits, so 116.397128 becomes "116.397" while 39.9 stays "39.9".
    std::snprintf(text, sizeof text, "%g", degrees);
    return text;
}

std::string cityWithoutShi(const std::string& name) {
    // Cuts at the first "市" and drops it with everything after it, so "北京市海淀区" gives "北京".
    const auto at = name.find("市");
    return at == std::string::npos ? name : name.substr(0, at);
}

std::optional<GeocodedPlace> placeOfAnswer(const platform::ReGeocode& answer) {
    if (answer.pois.empty()) return std::nullopt;
    const auto& first = answer.pois.front();
    GeocodedPlace place;
    // A missing name becomes empty, and a missing location leaves both coordinates none.
    place.name = first.name.value_or("");
    if (first.location) {
        place.latitude = sixDigits(first.location->latitude);
        place.longitude = sixDigits(first.location->longitude);
    }
    const auto& parts = answer.addressComponent;
    // An empty city falls back to the province, so province "上海市" with no city gives "上海".
    place.city = cityWithoutShi(parts.city.empty() ? parts.province : parts.city);
    return place;
}

}  // namespace mulan::nearby
