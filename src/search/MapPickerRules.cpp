/*
 * Holds the map picker's screen-independent rules: titles and history tables by mode, where the
 * map starts, reading numbers from texts, the delivery area's corners and a winding-number point
 * test, served cities, and what the confirm button leads to. Apart from `locatingAllowed`, which
 * asks `platform::LocationManager`, every function works only on its arguments. `confirm` combines
 * `cityServed`, `unservedCityAlert` and the caller's `inside` test. `storeCurrentLocation` and
 * `currentLocationCoordinate` share the "longitude" and "latitude" keys of the map they are given.
 */
#include "search/MapPickerRules.h"

#include <cstdio>
#include <cstdlib>

namespace mulan::mapPicker {

// `PickUp` and any unknown flag fall through to the pick-up title.
std::string title(int typeFlag) {
    switch (typeFlag) {
        case HandOver: return "交车地点";
        case Delivery: return "指定送车地点";
        case DeliveryArea: return "送车范围";
        default: return "取车位置";
    }
}

// `PickUp` keeps table 1 and `HandOver` keeps table 0.
std::optional<int> historyTable(int typeFlag) {
    if (typeFlag == PickUp) return 1;
    if (typeFlag == HandOver) return 0;
    return std::nullopt;
}

// A missing text gives 0, and `strtod` reads only the numeric prefix: "12.5abc" gives 12.5 and
// "abc" gives 0.
double number(const std::optional<std::string>& text) {
    if (!text) return 0;
    return std::strtod(text->c_str(), nullptr);
}

// Going through `float` keeps only about seven significant digits, so a stored "120.123456" comes
// back close to that value but not exactly equal to it.
Coordinate singlePrecision(const std::string& latitude, const std::string& longitude) {
    return {static_cast<double>(std::strtof(latitude.c_str(), nullptr)),
            static_cast<double>(std::strtof(longitude.c_str(), nullptr))};
}

FirstCentre firstCentre(const std::optional<CarDetailModel>& car, const std::optional<Coordinate>& centerPoint,
                        const std::map<std::string, std::string>& currentLocation,
                        const std::optional<CityModel>& selectedCity) {
    // A car latitude that is missing, empty or the text "0" skips the car. Only this branch leaves
    // `oneShot` false.
    if (car && car->latitude && !car->latitude->empty() && *car->latitude != "0") {
        return {{number(car->latitude), number(car->longitude)}, false};
    }
    // A centre point at latitude 0 or below is ignored.
    if (centerPoint && centerPoint->latitude > 0) return {*centerPoint, true};
    // The longitude text alone decides whether a last located position exists; a missing latitude
    // then reads as 0.
    auto longitude = currentLocation.find("longitude");
    if (longitude != currentLocation.end() && !longitude->second.empty()) {
        auto latitude = currentLocation.find("latitude");
        return {{latitude == currentLocation.end() ? 0 : number(latitude->second), number(longitude->second)}, true};
    }
    if (selectedCity) return {{number(selectedCity->latitude), number(selectedCity->longitude)}, true};
    // With no source at all, the centre is a default `Coordinate` and the flag is set.
    return {{}, true};
}

// Each place after the first whose name equals `centerName` is swapped with place 0. With one
// match, that place ends up on top and the old first place takes its slot.
void moveCenterNameFirst(std::vector<SearchPlace>& places, const std::optional<std::string>& centerName) {
    for (std::size_t i = 1; i < places.size(); ++i) {
        if (places[i].name == centerName) std::swap(places[i], places[0]);
    }
}

// The corner order is west, north, east, south, so the winding test walks the area's edge around
// in that order.
std::vector<Coordinate> areaCorners(const OrderCarDoorLimitAreaModel& area) {
    return {{number(area.westLatitude), number(area.westLongitude)},
            {number(area.northLatitude), number(area.northLongitude)},
            {number(area.eastLatitude), number(area.eastLongitude)},
            {number(area.southLatitude), number(area.southLongitude)}};
}

bool insideArea(const std::vector<PlanePoint>& corners, PlanePoint point) {
    std::vector<PlanePoint> distinct;
    for (const auto& corner : corners) {
        bool seen = false;
        for (const auto& d : distinct) seen = seen || (d.x == corner.x && d.y == corner.y);
        if (!seen) distinct.push_back(corner);
    }
    // Duplicated corners are counted once here. Two points or fewer cannot enclose anything, so
    // such an area contains no point.
    if (distinct.size() < 3) return false;
    // The winding number of the closed path around the point.
    int winding = 0;
    // The walk uses all the corners, duplicates included; a repeated corner makes an edge of zero
    // length whose side value is 0, so it never changes the count.
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const PlanePoint& a = corners[i];
        const PlanePoint& b = corners[(i + 1) % corners.size()];
        // A positive side means the point lies left of edge a→b. For the square (0,0) (1,0) (1,1)
        // (0,1) and the point (0.5,0.5), the edge (1,0)→(1,1) crosses upward with side 0.5, giving
        // a winding of 1, so the point is inside.
        const double side = (b.x - a.x) * (point.y - a.y) - (point.x - a.x) * (b.y - a.y);
        if (a.y <= point.y) {
            if (b.y > point.y && side > 0) ++winding;
        } else if (b.y <= point.y && side < 0) {
            --winding;
        }
    }
    return winding != 0;
}

bool cityServed(const std::string& city, const std::vector<CityModel>& cities) {
    for (const auto& served : cities) {
        // This is a prefix match: a place city "杭州市" counts as served by a city whose `dicName` is
        // "杭州". Cities without a `dicName` are skipped.
        if (served.dicName && city.starts_with(*served.dicName)) return true;
    }
    return false;
}

std::string unservedCityAlert(const std::string& screenTitle, const std::string& city) {
    return "您设置的" + screenTitle + "在" + city + "，当前还未开通服务，请重新选择";
}

namespace {

bool hasText(const std::optional<std::string>& text) { return text && !text->empty(); }

// A place with either coordinate exactly 0 counts as not yet chosen, the same as a missing place
// or location.
bool unplaced(const std::optional<SearchPlace>& place) {
    return !place || !place->location || place->location->latitude == 0 || place->location->longitude == 0;
}

ConfirmStep tip(std::string text) { return {ConfirmStep::Kind::Tip, std::move(text), {}, false}; }

}  // namespace

// Decides the confirm outcome from the mode, the chosen or listed places and the served cities,
// returning `Nothing` whenever no step applies.
ConfirmStep confirm(const ConfirmInput& input) {
    std::optional<SearchPlace> candidate = input.candidate;
    // Delivery falls back to the first listed place when the candidate has no name, and accepts it
    // only inside the area. It then delivers without a history write.
    if (input.mode == Delivery) {
        if (unplaced(candidate)) return tip("请选择交车地点");
        if (!hasText(candidate->name)) {
            if (input.listed.empty()) return tip("请选择交车地点");
            candidate = input.listed.front();
        }
        // A missing `inside` test rejects every place.
        if (!candidate->location || !input.inside || !input.inside(*candidate->location)) {
            return tip("请在阴影区域内选择送车地点");
        }
        if (!input.hasCompletion) return {};
        return {ConfirmStep::Kind::Deliver, {}, *candidate, false};
    }
    // The served-city check runs before the completion check, so the alert can appear even when no
    // completion is set. It tests the candidate when that has a city, otherwise the first listed
    // place.
    if (input.mode == HandOver) {
        const SearchPlace* tested = nullptr;
        if (candidate && hasText(candidate->city)) {
            tested = &*candidate;
        } else if (!input.listed.empty()) {
            tested = &input.listed.front();
        }
        // A place tested without a city is checked as the empty text.
        if (tested && !cityServed(tested->city.value_or(""), input.cities)) {
            return {ConfirmStep::Kind::Alert, unservedCityAlert(input.screenTitle, tested->city.value_or("")), {},
                    false};
        }
    }
    // From here on only `PickUp` and `HandOver` remain; `DeliveryArea` confirms nothing.
    if (input.mode != PickUp && input.mode != HandOver) return {};
    if (!input.hasCompletion) return {};
    // The tip names the place the mode asks for.
    if (unplaced(candidate)) return tip(input.mode == PickUp ? "请选择取车位置" : "请选择交车地点");
    if (!hasText(candidate->name)) {
        if (input.listed.empty()) return tip("请选择有效地点");
        candidate = input.listed.front();
    }
    // Pick-up delivers the place and writes it to the history first.
    if (input.mode == PickUp) return {ConfirmStep::Kind::Deliver, {}, *candidate, true};
    // The save needs a name and a city; without them only the history is written.
    const bool savable = hasText(candidate->name) && hasText(candidate->city);
    // `HandOver` always writes the history; it saves as well only with both a name and a city.
    return {savable ? ConfirmStep::Kind::Save : ConfirmStep::Kind::Nothing, {}, *candidate, true};
}

bool locatingAllowed() {
    using platform::AuthorizationStatus;
    const auto status = platform::LocationManager::authorizationStatus();
    // Only a denied authorisation refuses; a restricted or undetermined one counts as allowed.
    return platform::LocationManager::locationServicesEnabled() && status != AuthorizationStatus::Denied;
}

// Both values are written with six decimals: longitude 120.5 becomes "120.500000".
void storeCurrentLocation(std::map<std::string, std::string>& currentLocation, const Coordinate& at) {
    char text[32];
    std::snprintf(text, sizeof text, "%f", at.longitude);
    currentLocation["longitude"] = text;
    std::snprintf(text, sizeof text, "%f", at.latitude);
    currentLocation["latitude"] = text;
}

std::optional<Coordinate> currentLocationCoordinate(const std::map<std::string, std::string>& currentLocation) {
    auto text = [&](const char* key) {
        auto it = currentLocation.find(key);
        return it == currentLocation.end() ? std::string() : it->second;
    };
    // An empty or missing longitude means no position is held; a missing latitude with a longitude
    // present reads as 0.
    if (text("longitude").empty()) return std::nullopt;
    return singlePrecision(text("latitude"), text("longitude"));
}

// For example, 30.1234567 gives "30.123457", rounded to six places.
std::string sixDecimals(double degrees) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", degrees);
    return text;
}

}  // namespace mulan::mapPicker
