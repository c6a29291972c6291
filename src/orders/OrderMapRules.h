#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Services/Models/OrderModels.h"
#include "platform/outside/Location.h"

namespace mulan::ordermap {

inline constexpr const char* kAppleMaps = "苹果地图";
inline constexpr const char* kBaiduMaps = "百度地图";
inline constexpr const char* kGaodeMaps = "高德地图";

// The hand-over place of the order: its car's latitude and longitude, when both read as numbers other than 0.
std::optional<platform::Coordinate> handOverPlace(const std::optional<OrderDetailModel>& order);

// The entries of the navigation sheet, before its cancel entry: the platform's maps always, then the outside apps
// that are on offer.
std::vector<std::string> sheetEntries(bool baiduMap, bool gaodeMap);

// Driving directions in the outside apps, numbers as "%f".
std::string baiduDirections(const platform::Coordinate& origin, const platform::Coordinate& destination);
// The whole text percent-escaped in UTF-8 (the address is the only part that needs it).
std::string gaodeNavigation(const std::string& address, const platform::Coordinate& destination);

}  // namespace mulan::ordermap
