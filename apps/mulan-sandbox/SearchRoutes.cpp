/*
 * Answers the car search: matches() checks each catalogue car against the call's city, price,
 * gearbox, seats, type, brand, model, equipment and rental span, and searchCars() adds distances
 * from the user's position, sorts, pages and wraps what passes. When nothing matches, up to three
 * listed cars of the city are offered instead. Both routes are public and hold the catalogue by
 * reference, so it must outlive the Api.
 */
#include "mulan-sandbox/SearchRoutes.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <set>
#include <sstream>
#include <vector>

#include "mulan-sandbox/BookingRoutes.h"
#include "mulan-sandbox/CarCatalogue.h"

namespace mulan::sandbox {

using nlohmann::json;

namespace {

constexpr std::size_t kLargestPage = 50;
constexpr int kRecommended = 3;

// The whole text must parse: "12.5" gives 12.5, while "12.5x" or "" gives nothing.
std::optional<double> decimal(const std::string& text) {
    if (text.empty()) return std::nullopt;
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Empty pieces are dropped: "3,,5," gives {"3", "5"} and "" gives none.
std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ',');) {
        if (!part.empty()) parts.push_back(part);
    }
    return parts;
}

// Whether [from, to) meets a day not for rent or an occupied span of the car.
bool isTaken(const CarCatalogue::Entry& car, double from, double to, long long today) {
    // Half-open spans: a rental that ends exactly when a closed day starts does not meet it.
    auto overlaps = [&](double start, double end) { return start < to && from < end; };
    // Midnight at UTC+8 of day `today + offset`, in epoch seconds: the UTC midnight moved back
    // eight hours, so day 0 starts at -28800.
    auto dayStart = [&](int offset) { return static_cast<double>((today + offset) * 86400) - 8 * 3600.0; };
    for (int offset : car.notRentDays) {
        if (overlaps(dayStart(offset), dayStart(offset) + 86400)) return true;
    }
    return meetsOccupiedHours(car, from, to, today);
}

bool matches(const CarCatalogue::Entry& car, const ApiCall& call) {
    if (!car.isListed()) return false;
    const std::string city = call.param("city");
    if (!city.empty() && car.city != city) return false;

    // A car whose price cannot be read counts as 0, so any lower bound above 0 drops it.
    const double money = decimal(car.field("money")).value_or(0);
    if (money < decimal(call.param("minMoney")).value_or(0)) return false;
    // The nearby search's conditions carry an upper price of "1", which no precise search sends: no limit.
    if (auto most = decimal(call.param("maxMoney")); most && *most != 1 && money > *most) return false;

    const std::string gearbox = call.param("transmission"), own = car.field("transmission");
    if (gearbox == "2" && own != "2") return false;
    // Gearbox "3" also takes cars coded "1".
    if (gearbox == "3" && own != "3" && own != "1") return false;

    // Seat codes of the car record: 2 two, 3 four, 4 five, 5 seven, 6 more than seven.
    const long long seats = positiveNumber(car.field("number")).value_or(0);
    const std::string wanted = call.param("number");
    // Wanted "2" keeps seat codes up to 4 (five seats or fewer), "3" codes from 5 (seven or more);
    // a car without a code reads 0, kept by "2" and dropped by "3".
    if (wanted == "2" && seats > 4) return false;
    if (wanted == "3" && seats < 5) return false;

    const auto types = split(call.param("carType"));
    // A type list holding "1" takes every type.
    if (!types.empty() && std::find(types.begin(), types.end(), "1") == types.end() &&
        std::find(types.begin(), types.end(), car.carType) == types.end()) {
        return false;
    }
    if (auto brand = call.param("categoryId"); !brand.empty() && brand != car.categoryId) return false;
    if (auto model = call.param("subCategoryId"); !model.empty() && model != car.subCategoryId) return false;
    const auto equipment = split(car.field("carConfig"));
    // Every requested equipment code must be among the car's own.
    for (const auto& code : split(call.param("carConfig"))) {
        if (std::find(equipment.begin(), equipment.end(), code) == equipment.end()) return false;
    }

    auto from = beijingInstant(call.param("byCarTime")), to = beijingInstant(call.param("backCarTime"));
    if (from || to) {
        // With only one of the two times, the span starts there; a span shorter than a minute, or
        // reversed, is stretched to a minute from its start: from 1000 to 1020 checks [1000,
        // 1060).
        const double start = from.value_or(to.value_or(0)), end = to.value_or(start + 60);
        if (isTaken(car, start, std::max(end, start + 60), beijingDay(call.now))) return false;
    }
    return true;
}

}  // namespace

json searchCars(const CarCatalogue& catalogue, const ApiCall& call) {
    // No page when its parameters are out of range, which is a bad parameter.
    const auto page = call.page({.largestSize = kLargestPage});
    if (!page) return envelope::failure(envelope::kBadParameter, "参数错误");

    struct Found {
        const CarCatalogue::Entry* car;
        std::optional<double> km;
    };
    const auto lat = decimal(call.param("userLatitude")), lon = decimal(call.param("userLongitude"));
    std::vector<Found> found;
    for (const auto& car : catalogue.cars()) {
        if (!matches(car, call)) continue;
        std::optional<double> km;
        auto carLat = decimal(car.field("latitude")), carLon = decimal(car.field("longitude"));
        if (lat && lon && carLat && carLon) km = distanceKm(*lat, *lon, *carLat, *carLon);
        found.push_back({&car, km});
    }

    const std::string order = call.param("orderType");
    auto number = [](const Found& f, const char* key) { return decimal(f.car->field(key)).value_or(0); };
    // "2" and "7" both sort nearest first; cars without a distance sort last at 1e18, and the
    // stable sort keeps catalogue order among ties.
    if (order == "2" || order == "7") {
        std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
            return a.km.value_or(1e18) < b.km.value_or(1e18);
        });
    } else if (order == "4") {
        // Unreadable prices sort as 0, that is, first.
        std::stable_sort(found.begin(), found.end(),
                         [&](const Found& a, const Found& b) { return number(a, "money") < number(b, "money"); });
    } else if (order == "5") {
        std::stable_sort(found.begin(), found.end(), [&](const Found& a, const Found& b) {
            return number(a, "orderRate") > number(b, "orderRate");
        });
    }

    json list = json::array();
    // Only the requested slice, from first() for `size` cars, cut short at the end of the matches.
    for (std::size_t i = page->first(); i < found.size() && i < page->first() + page->size; ++i) {
        json record = CarCatalogue::listRecord(*found[i].car);
        char distance[32] = "";
        if (found[i].km) std::snprintf(distance, sizeof distance, "%.1fkm", *found[i].km);
        record["distance"] = distance;
        list.push_back(std::move(record));
    }
    // "sum" counts every match, not only those of this page.
    json data{{"carList", std::move(list)}, {"sum", found.size()}};
    // Recommendations come only when nothing matched at all; a page past the end of some matches
    // gets an empty list without them.
    if (found.empty()) {
        json recommended = json::array();
        const std::string city = call.param("city");
        for (const auto& car : catalogue.cars()) {
            if (recommended.size() == kRecommended) break;
            if (car.isListed() && (city.empty() || car.city == city)) {
                json record = CarCatalogue::listRecord(car);
                record["distance"] = "";
                recommended.push_back(std::move(record));
            }
        }
        data["recommendCarList"] = std::move(recommended);
    }
    return envelope::success(std::move(data));
}

void registerSearchRoutes(Api& api, const CarCatalogue& catalogue) {
    api.handle(clientPath("NWSearch", "searchListtRequestWithLongitude:"),
               [&catalogue](const ApiCall& call) { return searchCars(catalogue, call); }, Api::Access::Public);
    // The categories under the parent "pid", as the catalogue gives them.
    api.handle(clientPath("NWSearch", "carCategoryRequestWithCategoryId:"), [&catalogue](const ApiCall& call) {
        return envelope::success({{"carCategory", catalogue.categories(call.param("pid"))}});
    }, Api::Access::Public);
}

}  // namespace mulan::sandbox
