/*
 * Registers the home screen's handlers. home.json is read once, at registration, and its banner,
 * scene and history objects are captured by value, while the catalogue and accounts are captured
 * by reference and read on each call. Handlers that take a position go through positionOf, which
 * checks latitude and then longitude and hands back the failure envelope for the first bad one.
 * Distances come from platform::distanceKm and are sent with one decimal. A missing home.json, or
 * one that is not an object, leaves every lookup empty.
 */
#include "mulan-sandbox/HomeRoutes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "mulan-sandbox/Accounts.h"
#include "mulan-sandbox/CarCatalogue.h"
#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "platform/outside/Location.h"

namespace mulan::sandbox {

using nlohmann::json;

namespace {

// The radius is inclusive: a car exactly 50 km away is still recommended.
constexpr double kRecommendRadiusKm = 50;

// A decimal number, the whole text; nothing for anything else.
std::optional<double> number(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    // strtod may stop before the end, as in "12.5x", where it stops at 'x', so the text is
    // refused. "inf" and "nan" parse but fail isfinite.
    const double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

json missing(const std::string& field) { return envelope::failure(envelope::kBadParameter, "缺少参数" + field); }
json notANumber(const std::string& field) {
    return envelope::failure(envelope::kBadParameter, "参数" + field + "不是有效的数字");
}

using Position = platform::Coordinate;

// The call's "latitude" and "longitude", or the failure that names the first one missing or not a number.
std::optional<Position> positionOf(const ApiCall& call, json& failure) {
    Position position;
    // Each pair points at the field its value fills. Latitude is checked first, so a call missing
    // both reports latitude.
    for (auto [field, slot] : {std::pair{"latitude", &position.latitude}, std::pair{"longitude", &position.longitude}}) {
        // Presence is checked apart from parsing, so an absent field is reported as missing, while
        // an empty or malformed one is reported as not a number.
        if (!call.request.params.count(field)) {
            failure = missing(field);
            return std::nullopt;
        }
        auto value = number(call.param(field));
        if (!value) {
            failure = notANumber(field);
            return std::nullopt;
        }
        *slot = *value;
    }
    return position;
}

std::optional<Position> carPosition(const CarCatalogue::Entry& entry) {
    auto latitude = number(entry.field("latitude")), longitude = number(entry.field("longitude"));
    // A car without readable coordinates has no position: recommendations skip it and lists send
    // it without "distance".
    if (!latitude || !longitude) return std::nullopt;
    return Position{*latitude, *longitude};
}

std::string distanceText(double km) {
    char text[32];
    // One decimal place, so 3.46 km is sent as "3.5km".
    std::snprintf(text, sizeof text, "%.1fkm", km);
    return text;
}

// The car as lists send it, with its "distance" from the position.
json withDistance(const CarCatalogue::Entry& entry, const Position& from) {
    json car = CarCatalogue::listRecord(entry);
    if (auto at = carPosition(entry)) car["distance"] = distanceText(platform::distanceKm(from, *at));
    return car;
}

}  // namespace

void registerHomeRoutes(Api& api, Accounts& accounts, const CarCatalogue& cars, const std::filesystem::path& dataDir) {
    json home = json::object();
    if (auto text = platform::files::read(dataDir / "home.json")) {
        home = json::parse(*text, nullptr, false);
        if (!home.is_object()) {
            platform::log::warn("sandbox: home.json is not a JSON object; the home answers are empty");
            home = json::object();
        }
    }
    const json banners = home.value("bannersByAreaCode", json::object());
    const json scenes = home.value("scenesByCity", json::object());
    const json histories = home.value("browsingHistory", json::object());

    // Banners of a city by its id; an unknown or empty one has none.
    api.handle(clientPath("NWHomeService", "startRequestWithAreaCode:"), [banners](const ApiCall& call) {
        // An area code that is not in home.json gets an empty "imgUrls" array.
        return envelope::success({{"imgUrls", banners.value(call.param("areaCode"), json::array())}});
    }, Api::Access::Public);

    // Templates, the discovery flag and car needs of a city by its name.
    api.handle(clientPath("NWHomeService", "homeSceneRequesWithCity:"), [scenes](const ApiCall& call) {
        // The city is checked before the position, so a call missing both reports "city". The
        // position is validated but does not shape the answer.
        if (!call.request.params.count("city")) return missing("city");
        json failure;
        if (!positionOf(call, failure)) return failure;
        json data = scenes.value(call.param("city"), json::object());
        // Both arrays are always present, even for a city that has no entry.
        if (!data.contains("scene")) data["scene"] = json::array();
        if (!data.contains("needPlanList")) data["needPlanList"] = json::array();
        return envelope::success(std::move(data));
    }, Api::Access::Public);

    // The listed cars within 50 km of the position, nearest first.
    api.handle(clientPath("NWHomeService", "homeGetRecommendedVehicle:"), [&cars](const ApiCall& call) {
        json failure;
        auto from = positionOf(call, failure);
        if (!from) return failure;
        std::vector<std::pair<double, const CarCatalogue::Entry*>> near;
        for (const auto& entry : cars.cars()) {
            auto at = carPosition(entry);
            // Unlisted cars and cars without a position are left out.
            if (!entry.isListed() || !at) continue;
            const double km = platform::distanceKm(*from, *at);
            if (km <= kRecommendRadiusKm) near.emplace_back(km, &entry);
        }
        // A stable sort keeps catalogue order among cars at the same distance.
        std::stable_sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        json list = json::array();
        for (const auto& [km, entry] : near) list.push_back(withDistance(*entry, *from));
        return envelope::success({{"tCars", std::move(list)}});
    }, Api::Access::Public);

    // The caller's recently viewed cars, newest first.
    api.handle(clientPath("NWHomeService", "homeGetBrowsingHistory:"),
               [&cars, histories, &accounts](const ApiCall& call) {
        // This handler checks sign-in itself; the flag tells notSignedIn whether a token was sent
        // at all.
        if (!call.userId) return envelope::notSignedIn(!call.param("token").empty());
        json failure;
        auto from = positionOf(call, failure);
        if (!from) return failure;
        // Histories are keyed by the phone in the caller's account record.
        const std::string phone = accounts.userRecord(*call.userId).value("phone", "");
        json list = json::array();
        for (const auto& id : histories.value(phone, json::array())) {
            if (!id.is_string()) continue;
            // Non-string ids and ids the catalogue does not know are skipped; the rest keep the
            // stored order.
            if (const auto* entry = cars.find(id.get<std::string>())) list.push_back(withDistance(*entry, *from));
        }
        return envelope::success({{"tCars", std::move(list)}});
    });
}

}  // namespace mulan::sandbox
