/*
 * Describes each request to open the phone's maps application as one line of phone activity. It
 * keeps the items and options of each accepted request in order. The shared instance comes from
 * the current platform services.
 */
#include "platform/outside/MapsApplication.h"

#include <cstdio>

#include "platform/Services.h"
#include "platform/outside/PhoneActivity.h"

namespace mulan::platform {

namespace {

// The current location is named as such. Any other item reads as its name and a space, then its
// latitude and longitude with six decimals, e.g. "Home (31.230000,121.470000)". With an empty name
// it is just the bracketed pair.
std::string mapItemText(const MapItem& item) {
    if (item.isCurrentLocation) return "the current location";
    char position[64];
    std::snprintf(position, sizeof position, "%f,%f", item.coordinate.latitude, item.coordinate.longitude);
    return (item.name.empty() ? std::string() : item.name + " ") + "(" + position + ")";
}

}  // namespace

MapsApplication& MapsApplication::shared() {
    return Services::current().get<MapsApplication>([] { return std::make_shared<MapsApplication>(); });
}

bool MapsApplication::openMapsWithItems(std::vector<MapItem> items, MapsLaunchOptions options) {
    // An empty list is refused before anything is recorded, so openings_ only ever holds non-empty
    // item lists.
    if (items.empty()) return false;
    std::string line = "opened the maps application";
    if (!options.directionsMode.empty()) line += " with " + options.directionsMode + " directions";
    line += " from " + mapItemText(items.front());
    // With one item only the start is named; middle items are left out of the text, though all of
    // them are kept in the opening.
    if (items.size() > 1) line += " to " + mapItemText(items.back());
    if (options.showsTraffic) line += ", traffic shown";
    PhoneActivity::shared().record(line);
    openings_.push_back({std::move(items), std::move(options)});
    return true;
}

}  // namespace mulan::platform
