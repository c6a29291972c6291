#pragma once

// What the maps showing the in-car device's position share (the device's own map and the order's map): the
// position sent with the request, the reported position read from the answer, the device pin and the map's release.

#include <memory>
#include <optional>
#include <string>

#include "Services/Models/DeviceModels.h"
#include "platform/outside/Location.h"

namespace mulan {

class ApiAnswer;

namespace ui {
class Annotation;
class AnnotationView;
class MapView;
}  // namespace ui

namespace devicemap {

// The user's position sent with the location request: the map's own fix, else the located position kept in the
// global state, else the selected city's.
struct UserPosition {
    std::string latitude, longitude;
};
UserPosition requestPosition(const std::optional<platform::Location>& mapFix, const std::string& keptLatitude,
                             const std::string& keptLongitude, const std::string& cityLatitude,
                             const std::string& cityLongitude);

// The device's reported position in a location answer, or nothing when the answer failed or carried none.
std::optional<DevicePosition> reportedPosition(const ApiAnswer& answer);
// The point of a reported position; a part that cannot be read is 0.
platform::Coordinate coordinate(const DevicePosition& position);

// The pin view for a point annotation of a device map, showing the named picture; nothing for other annotations.
std::shared_ptr<ui::AnnotationView> pinView(ui::MapView& map, const std::shared_ptr<ui::Annotation>& annotation,
                                            const std::string& portrait);
// Takes the map off the screen and lets it go: the user's location, pins, overlays and delegate with it.
void releaseMap(std::shared_ptr<ui::MapView>& map);

}  // namespace devicemap
}  // namespace mulan
