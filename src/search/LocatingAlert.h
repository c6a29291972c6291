#pragma once

#include <functional>

namespace mulan {

// The location-services alert of the map screens: "设置" (first) opens the phone's location settings and then runs
// `afterSettings`; "取消" only closes the alert.
void showLocatingAlert(std::function<void()> afterSettings);

}  // namespace mulan
