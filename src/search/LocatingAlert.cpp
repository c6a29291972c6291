/*
 * Asks the user to switch on location services and centres a map on the user or on the last held
 * position. `showLocatingAlert` builds a two-button `AlertView`. `centreOnUserOrLastPosition`
 * reads and writes the `currentLocation` map through `mapPicker`'s store and read helpers.
 */
#include "search/LocatingAlert.h"

#include <memory>
#include <string>
#include <vector>

#include "controls/BlockAlert.h"
#include "platform/outside/UrlOpener.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/MapView.h"
#include "search/MapPickerRules.h"

namespace mulan {

void showLocatingAlert(std::function<void()> afterSettings) {
    auto alert = AlertView::make("打开“定位服务”来允许“沐岚租车”确定您的位置", "", std::nullopt, {"设置", "取消"});
    AlertView::showWithCompletionHandler(alert, [afterSettings = std::move(afterSettings)](long index) {
        // Any index other than 0 leaves before the settings page opens, so `afterSettings` runs
        // only after the settings URL has been requested.
        if (index != 0) return;
        platform::UrlOpener::shared().openURL("prefs:root=LOCATION_SERVICES");
        if (afterSettings) afterSettings();
    });
}

void centreOnUserOrLastPosition(ui::MapView& map, std::map<std::string, std::string>& currentLocation) {
    // A fix is written back to `currentLocation`, so a later call without a fix falls back to this
    // point.
    if (const auto& you = map.userLocation()) {
        map.setCenterCoordinate(you->coordinate, false);
        mapPicker::storeCurrentLocation(currentLocation, you->coordinate);
    } else if (auto held = mapPicker::currentLocationCoordinate(currentLocation)) {
        // The held point is read back at single precision, so it can differ slightly from the
        // stored "%f" text.
        map.setCenterCoordinate(*held, false);
    }
}

}  // namespace mulan
