#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Services/Models/CarModels.h"
#include "Services/Models/CityModel.h"
#include "platform/outside/Maps.h"

namespace mulan::mapPicker {

using platform::Coordinate;
using platform::SearchPlace;

// What the picker is for, by the opener's `typeFlag`.
enum Mode { PickUp = 0, HandOver = 1, Delivery = 2, DeliveryArea = 3 };

std::string title(int typeFlag);
// The history table the mode keeps (its `positionFrom`), none for modes 2 and 3.
std::optional<int> historyTable(int typeFlag);

// Where the map starts, and whether the first report of a change is only to be let pass (the one-shot flag): the
// car's place (the flag stays clear, so that the first change searches around it); else, with the flag set, the
// opener's centre point when its latitude is above 0, the last located position, or the selected city.
struct FirstCentre {
    Coordinate centre;
    bool oneShot = false;
};
FirstCentre firstCentre(const std::optional<CarDetailModel>& car, const std::optional<Coordinate>& centerPoint,
                        const std::map<std::string, std::string>& currentLocation,
                        const std::optional<CityModel>& selectedCity);

// A text read as a number the way the phone reads one: leading digits, 0 when there are none.
double number(const std::optional<std::string>& text);
// A coordinate from two texts read as single-precision numbers (the history's stored texts).
Coordinate singlePrecision(const std::string& latitude, const std::string& longitude);

// An answer's places with the first one named `centerName` (after the first) moved to the top by a swap.
void moveCenterNameFirst(std::vector<SearchPlace>& places, const std::optional<std::string>& centerName);

// The delivery area's corners west, north, east, south (missing texts count as 0).
std::vector<Coordinate> areaCorners(const OrderCarDoorLimitAreaModel& area);
// Whether a point of a flat plane lies inside the closed path through the corners, by the non-zero winding rule.
// Fewer than three distinct corners enclose nothing.
struct PlanePoint {
    double x = 0;
    double y = 0;
};
bool insideArea(const std::vector<PlanePoint>& corners, PlanePoint point);

// Whether a place's city is served: it begins with the name of one of the cities.
bool cityServed(const std::string& city, const std::vector<CityModel>& cities);
std::string unservedCityAlert(const std::string& screenTitle, const std::string& city);

// What the confirm button comes to.
struct ConfirmStep {
    enum class Kind { Nothing, Tip, Alert, Deliver, Save };
    Kind kind = Kind::Nothing;
    std::string text;             // the tip or the alert's title
    SearchPlace place;            // the place to deliver or save
    bool writeHistory = false;    // the place goes to the history first
};
struct ConfirmInput {
    int mode = PickUp;
    std::optional<SearchPlace> candidate;
    std::vector<SearchPlace> listed;
    std::vector<CityModel> cities;
    bool hasCompletion = false;
    std::string screenTitle;
    // Whether a coordinate lies in the delivery area (mode 2).
    std::function<bool(const Coordinate&)> inside;
};
ConfirmStep confirm(const ConfirmInput& input);

// Six-decimal texts ("%.6f") and the "%f" texts of the save.
std::string sixDecimals(double degrees);

// Whether the client may locate the user: location services on, and the client not denied (a restricted or
// undetermined authorisation counts as allowed).
bool locatingAllowed();
// The global state's last located position: written as "%f" texts, read back at single precision.
void storeCurrentLocation(std::map<std::string, std::string>& currentLocation, const Coordinate& at);
// None while no position is held (an empty longitude text), rather than the point 0, 0.
std::optional<Coordinate> currentLocationCoordinate(const std::map<std::string, std::string>& currentLocation);

}  // namespace mulan::mapPicker
