/*
 * Runs place searches and reverse geocoding against the installed MapServices, and simulates those
 * services from a list of places and a base address that a test sets. A PlaceSearch sends each
 * request with a weak pointer to itself and hands the answer or the error to its delegate. It
 * drops the answer when the search or its delegate is gone. The simulation records every request
 * and builds its answer at once from `places`, `address` and `searchFailure` as they stand at the
 * call; only the delivery is posted to the main loop.
 */
#include "platform/outside/Maps.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/outside/Facility.h"

namespace mulan::platform {

namespace {

// Reverse geocoding looks for a place within this many metres.
constexpr double kGeocoderReachMetres = 1000;

// Turns distanceKm's kilometres into metres so they can be compared with request radii.
double metresBetween(const Coordinate& a, const Coordinate& b) { return distanceKm(a, b) * 1000; }

std::optional<std::string> textOf(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    // A missing or non-string value reads as none, so loaded places leave those fields unset.
    if (it == object.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

}  // namespace

MapServices& MapServices::shared() { return sharedFacility<MapServices, SimulatedMapServices>(); }

SimulatedMapServices& SimulatedMapServices::installed() {
    return installedSimulation<MapServices, SimulatedMapServices>();
}

void PlaceSearch::reGeocodeSearch(const ReGeocodeRequest& request) {
    std::weak_ptr<PlaceSearch> weak = weak_from_this();
    MapServices::shared().reGeocode(request, [weak, request](const std::optional<ReGeocode>& answer,
                                                             const SearchError& error) {
        auto self = weak.lock();
        // The answer is dropped when the search was destroyed or has no delegate by the time it
        // arrives.
        if (!self) return;
        auto delegate = self->delegate();
        if (!delegate) return;
        if (answer) {
            // The original request goes back with the answer so the delegate can tell which
            // position it was for.
            delegate->onReGeocodeSearchDone(*self, request, *answer);
        } else {
            delegate->didFailWithError(*self, error);
        }
    });
}

void PlaceSearch::placesAnswer(const std::optional<PlaceSearchResponse>& answer, const SearchError& error) {
    auto delegate = this->delegate();
    if (!delegate) return;
    if (answer) {
        delegate->onPOISearchDone(*this, *answer);
    } else {
        delegate->didFailWithError(*this, error);
    }
}

void PlaceSearch::keywordsSearch(const KeywordsSearchRequest& request) {
    std::weak_ptr<PlaceSearch> weak = weak_from_this();
    MapServices::shared().keywordsSearch(request, [weak](const auto& answer, const SearchError& error) {
        // Both place searches share placesAnswer, so a delegate gets onPOISearchDone or
        // didFailWithError in the same way from either.
        if (auto self = weak.lock()) self->placesAnswer(answer, error);
    });
}

void PlaceSearch::aroundSearch(const AroundSearchRequest& request) {
    std::weak_ptr<PlaceSearch> weak = weak_from_this();
    MapServices::shared().aroundSearch(request, [weak](const auto& answer, const SearchError& error) {
        if (auto self = weak.lock()) self->placesAnswer(answer, error);
    });
}

std::vector<const SimulatedPlace*> SimulatedMapServices::placesAround(const Coordinate& location,
                                                                      double radius) const {
    std::vector<std::pair<double, const SimulatedPlace*>> found;
    for (const auto& place : places) {
        // Places without coordinates are never found around a position.
        if (!place.place.location) continue;
        const double metres = metresBetween(location, *place.place.location);
        if (metres <= radius) found.emplace_back(metres, &place);
    }
    // Nearest first; stable_sort keeps places at the same distance in list order.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<const SimulatedPlace*> out;
    for (const auto& [metres, place] : found) out.push_back(place);
    return out;
}

void SimulatedMapServices::reGeocode(const ReGeocodeRequest& request, ReGeocodeAnswer answer) {
    // Every request is recorded, even one that has no answer callback.
    reGeocodeRequests.push_back(request);
    if (!answer) return;
    // With no address set, the answer is none with error code 1.
    std::optional<ReGeocode> result = address;
    if (result) {
        const auto around = placesAround(request.location, request.radius);
        if (!around.empty()) {
            // The nearest place within the radius gives the street and, when it has one, the
            // formatted address; for example, a place 30 m away wins over one 80 m away.
            result->addressComponent.streetNumber.street = around.front()->street;
            result->formattedAddress = around.front()->place.address.value_or(result->formattedAddress);
        }
        if (request.requireExtension) {
            // Nearby places are listed as POIs, nearest first, only when the request asks for the
            // extension.
            for (const auto* place : around) result->pois.push_back(place->place);
        }
    }
    RunLoop::main().post([answer = std::move(answer), result] {
        answer(result, result ? SearchError{} : SearchError{1, "no address at this position"});
    });
}

void SimulatedMapServices::keywordsSearch(const KeywordsSearchRequest& request, PlacesAnswer answer) {
    keywordsRequests.push_back(request);
    if (!answer) return;
    std::optional<PlaceSearchResponse> result;
    if (!searchFailure) {
        result.emplace();
        for (const auto& entry : places) {
            // request.offset caps the count: with offset 20, at most the first 20 matching places
            // in list order come back, and offset 0 returns none.
            if (static_cast<int>(result->pois.size()) >= request.offset) break;
            const auto& place = entry.place;
            // An empty keyword matches nothing; any other keyword must occur in the name or the
            // address.
            const bool named = !request.keywords.empty() &&
                               (place.name.value_or("").find(request.keywords) != std::string::npos ||
                                place.address.value_or("").find(request.keywords) != std::string::npos);
            // The city matches by prefix, so a request city that begins the place's city matches
            // it; an empty request city matches every place.
            const bool inCity = request.city.empty() || place.city.value_or("").starts_with(request.city);
            if (named && inCity) result->pois.push_back(place);
        }
    }
    // With searchFailure set, the answer carries no result and that error; otherwise it carries a
    // default SearchError.
    RunLoop::main().post([answer = std::move(answer), result, error = searchFailure.value_or(SearchError{})] {
        answer(result, error);
    });
}

void SimulatedMapServices::aroundSearch(const AroundSearchRequest& request, PlacesAnswer answer) {
    aroundRequests.push_back(request);
    if (!answer) return;
    std::optional<PlaceSearchResponse> result;
    if (!searchFailure) {
        result.emplace();
        for (const auto* place : placesAround(request.location, request.radius)) {
            // The same cap as in keywordsSearch, applied to the nearest-first list.
            if (static_cast<int>(result->pois.size()) >= request.offset) break;
            result->pois.push_back(place->place);
        }
    }
    RunLoop::main().post([answer = std::move(answer), result, error = searchFailure.value_or(SearchError{})] {
        answer(result, error);
    });
}

void SimulatedMapServices::reverseGeocodeLocation(const Coordinate& location, GeocoderAnswer answer) {
    geocoderRequests.push_back(location);
    if (!answer) return;
    std::vector<Placemark> placemarks;
    const auto around = placesAround(location, kGeocoderReachMetres);
    // Only the nearest place within 1000 m gives a placemark, with "中国" put before its address.
    if (!around.empty()) placemarks.push_back({"中国" + around.front()->place.address.value_or(""), "中国"});
    RunLoop::main().post([answer = std::move(answer), placemarks] {
        static const SearchError kNothingHere{8, "no place mark at this position"};
        // The error is a pointer to a static, and it is null when a placemark was found.
        answer(placemarks, placemarks.empty() ? &kNothingHere : nullptr);
    });
}

bool SimulatedMapServices::loadPlaces(const std::string& jsonText) {
    const auto list = nlohmann::json::parse(jsonText, nullptr, false);
    // Text that does not parse or is not an array is refused, and the places stay as they were.
    if (list.is_discarded() || !list.is_array()) return false;
    std::vector<SimulatedPlace> loaded;
    for (const auto& item : list) {
        // Any item that is not an object refuses the whole list and leaves the places unchanged.
        if (!item.is_object()) return false;
        SimulatedPlace place;
        place.place.name = textOf(item, "name");
        place.place.address = textOf(item, "address");
        place.place.city = textOf(item, "city");
        place.street = textOf(item, "street").value_or("");
        auto latitude = item.find("latitude");
        auto longitude = item.find("longitude");
        // Both coordinates must be numbers; otherwise the place has no location and can be found
        // only by keyword.
        if (latitude != item.end() && longitude != item.end() && latitude->is_number() && longitude->is_number()) {
            place.place.location = Coordinate{latitude->get<double>(), longitude->get<double>()};
        }
        loaded.push_back(std::move(place));
    }
    // The places are replaced only after every item has been read.
    places = std::move(loaded);
    return true;
}

}  // namespace mulan::platform
