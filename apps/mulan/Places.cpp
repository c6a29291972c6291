/*
 * Answers a reverse geocode from a fixed table of city centres: the nearest centre within kReachKm
 * gives the province and city.
 */
#include "mulan/Places.h"

namespace mulan::shell {

namespace {

struct Place {
    platform::Coordinate centre;
    const char* province;
    const char* city;
};

constexpr double kReachKm = 60;

const Place kPlaces[] = {
    {{39.904030, 116.407526}, "北京市", "北京市"}, {{31.230416, 121.473701}, "上海市", ""},
    {{23.129112, 113.264385}, "广东省", "广州市"}, {{22.543099, 114.057868}, "广东省", "深圳市"},
    {{30.274084, 120.155070}, "浙江省", "杭州市"}, {{30.572269, 104.066541}, "四川省", "成都市"},
    {{32.060255, 118.796877}, "江苏省", "南京市"},
};

}  // namespace

std::optional<platform::ReGeocode> placeNear(const platform::Coordinate& position) {
    const Place* nearest = nullptr;
    // Starting the best distance at the reach both picks the nearest and drops far places; a place
    // exactly 60 km away counts, and on a tie the later table entry wins.
    double nearestKm = kReachKm;
    for (const auto& place : kPlaces) {
        const double km = platform::distanceKm(position, place.centre);
        if (km <= nearestKm) {
            nearest = &place;
            nearestKm = km;
        }
    }
    if (nearest == nullptr) return std::nullopt;
    platform::ReGeocode address;
    address.addressComponent.province = nearest->province;
    address.addressComponent.city = nearest->city;
    // Shanghai's empty city makes the address its province alone, "上海市".
    address.formattedAddress = std::string(nearest->province) + nearest->city;
    return address;
}

}  // namespace mulan::shell
