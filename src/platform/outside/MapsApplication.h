#pragma once

#include <string>
#include <vector>

#include "platform/outside/Location.h"

namespace mulan::platform {

// A place handed to the phone's maps application: the user's current location, or a coordinate with a name.
struct MapItem {
    bool isCurrentLocation = false;
    Coordinate coordinate;
    std::string name;
    friend bool operator==(const MapItem&, const MapItem&) = default;
};

// How the maps application opens: the directions mode ("driving") and whether traffic is shown.
struct MapsLaunchOptions {
    std::string directionsMode;
    bool showsTraffic = false;
    friend bool operator==(const MapsLaunchOptions&, const MapsLaunchOptions&) = default;
};

// The phone's own maps application, which a screen opens with its items (for directions: from the first to the
// last) and launch options. The stand-in opens nothing: it records each opening, in order, and tells the phone's
// activity. A facility of the installed platform services.
class MapsApplication {
public:
    struct Opening {
        std::vector<MapItem> items;
        MapsLaunchOptions options;
    };

    static MapsApplication& shared();

    // True when the application takes the items (none: it refuses).
    bool openMapsWithItems(std::vector<MapItem> items, MapsLaunchOptions options);
    const std::vector<Opening>& openings() const { return openings_; }

private:
    std::vector<Opening> openings_;
};

}  // namespace mulan::platform
