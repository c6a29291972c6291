/*
 * Turns an order's car position into a coordinate and builds the map app choices and the deep
 * links for directions. mapPart reads one coordinate text; handOverPlace needs both parts of the
 * car's position. sheetEntries always lists Apple Maps, adding the others only for the flags
 * given. The links print coordinates with six decimals.
 */
#include "orders/OrderMapRules.h"

#include <cstdio>
#include <cstdlib>

#include "Services/Network/BaseNetwork.h"

namespace mulan::ordermap {

namespace {

std::optional<double> mapPart(const mapping::Text& text) {
    if (!text || text->empty()) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text->c_str(), &end);
    // A text with no leading number, or one reading exactly 0, is taken as absent. So "0" or "abc"
    // gives no place, while trailing characters after a number are ignored, e.g. "31.2x" reads
    // 31.2.
    if (end == text->c_str() || value == 0) return std::nullopt;
    return value;
}

std::string sixDecimalsOf(double value) {
    char text[32];
    // "%f" prints six decimals, e.g. 31.2 becomes "31.200000".
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

}  // namespace

std::optional<platform::Coordinate> handOverPlace(const std::optional<OrderDetailModel>& order) {
    if (!order || !order->car) return std::nullopt;
    const auto latitude = mapPart(order->car->latitude), longitude = mapPart(order->car->longitude);
    // One missing or zero part is enough to give no place at all.
    if (!latitude || !longitude) return std::nullopt;
    return platform::Coordinate{*latitude, *longitude};
}

std::vector<std::string> sheetEntries(bool baiduMap, bool gaodeMap) {
    std::vector<std::string> entries{kAppleMaps};
    if (baiduMap) entries.emplace_back(kBaiduMaps);
    if (gaodeMap) entries.emplace_back(kGaodeMaps);
    return entries;
}

std::string baiduDirections(const platform::Coordinate& origin, const platform::Coordinate& destination) {
    return "baidumap://map/direction?origin=" + sixDecimalsOf(origin.latitude) + "," + sixDecimalsOf(origin.longitude) +
           "&destination=" + sixDecimalsOf(destination.latitude) + "," + sixDecimalsOf(destination.longitude) +
           "&mode=driving";
}

std::string gaodeNavigation(const std::string& address, const platform::Coordinate& destination) {
    // The whole link, the address included, is escaped in one pass by escapePath.
    return BaseNetwork::escapePath("iosamap://navi?sourceApplication=沐岚租车&backScheme=com.merivane.Tessaro&poiname=" +
                                   address + "&lat=" + sixDecimalsOf(destination.latitude) +
                                   "&lon=" + sixDecimalsOf(destination.longitude) + "&dev=1&style=2");
}

}  // namespace mulan::ordermap
