/*
 * Helpers shared by the device maps. They choose the user position sent with a location request,
 * read the device's reported position and turn its text into a coordinate, build the
 * non-interactive device pin, and take a map down.
 */
#include "device/DevicePositionMap.h"

#include <cstdlib>
#include <vector>

#include "Services/Network/ApiAnswer.h"
#include "platform/ui/MapView.h"
#include "search/MapPickerRules.h"
#include "controls/MapPins.h"

namespace mulan::devicemap {

namespace {

constexpr const char* kPinIdentifier = "customReuseIndetifier";

// Missing text gives 0, and so does text strtod cannot read.
double number(const mapping::Text& text) { return text ? std::strtod(text->c_str(), nullptr) : 0; }

}  // namespace

UserPosition requestPosition(const std::optional<platform::Location>& mapFix, const std::string& keptLatitude,
                             const std::string& keptLongitude, const std::string& cityLatitude,
                             const std::string& cityLongitude) {
    if (mapFix) {
        // The map's own fix comes first, formatted by mapPicker::sixDecimals.
        return {mapPicker::sixDecimals(mapFix->coordinate.latitude), mapPicker::sixDecimals(mapFix->coordinate.longitude)};
    }
    // The kept pair is used only when both parts are present; one empty part falls back to the
    // city's pair.
    if (!keptLatitude.empty() && !keptLongitude.empty()) return {keptLatitude, keptLongitude};
    return {cityLatitude, cityLongitude};
}

std::optional<DevicePosition> reportedPosition(const ApiAnswer& answer) {
    if (!answer.ok()) return std::nullopt;
    return answer.record<DevicePosition>("obdUpMain");
}

platform::Coordinate coordinate(const DevicePosition& position) {
    return {number(position.latitude), number(position.longitude)};
}

std::shared_ptr<ui::AnnotationView> pinView(ui::MapView& map, const std::shared_ptr<ui::Annotation>& annotation,
                                            const std::string& portrait) {
    if (!std::dynamic_pointer_cast<ui::PointAnnotation>(annotation)) return nullptr;
    // A reused view of another type casts to null, and a fresh pin is made in its place.
    auto pin = std::dynamic_pointer_cast<CusAnnotationView>(map.dequeueReusableAnnotationViewWithIdentifier(kPinIdentifier));
    if (!pin) pin = std::make_shared<CusAnnotationView>(annotation, kPinIdentifier);
    pin->setAnnotation(annotation);
    pin->setCanShowCallout(false);
    pin->setDraggable(false);
    pin->setCalloutOffset({0, -5});
    pin->setPortrait(ui::imageNamed(portrait));
    pin->setUserInteractionEnabled(false);
    return pin;
}

void releaseMap(std::shared_ptr<ui::MapView>& map) {
    if (!map) return;
    map->setShowsUserLocation(false);
    // A copy of the list is passed, since removing pins changes the map's own list.
    map->removeAnnotations(std::vector<std::shared_ptr<ui::Annotation>>(map->annotations()));
    map->removeOverlays();
    map->removeFromSuperview();
    map->setDelegate({});
    // Clears the caller's pointer, so a second call returns at once.
    map.reset();
}

}  // namespace mulan::devicemap
