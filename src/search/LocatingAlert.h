#pragma once

#include <functional>
#include <map>
#include <string>

namespace mulan::ui {
class MapView;
}

namespace mulan {

// The location-services alert of the map screens: "设置" (first) opens the phone's location settings and then runs
// `afterSettings`; "取消" only closes the alert.
void showLocatingAlert(std::function<void()> afterSettings);

// Centres `map` on the user's fix, kept as the last located position in `currentLocation`; without a fix, on the
// last position held; with neither the map stays where it is, rather than going to the point 0, 0.
void centreOnUserOrLastPosition(ui::MapView& map, std::map<std::string, std::string>& currentLocation);

}  // namespace mulan
