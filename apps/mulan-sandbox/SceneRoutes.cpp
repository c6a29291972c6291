// The car lists of home scenes. scenes.json names the hot brands ("hotBrands") and the scenes with a list of
// their own ("sceneCars": by scene id, a "kind" — "hotBrand" every listed car of the city, "monthly" those offering
// monthly rent priced by the month, "promotion" those with a promotion — with "subjectName" and "bannerImg").
// discover.json's "sceneLists" (scene or topic id → name) list every listed car of the city.

#include "mulan-sandbox/SceneRoutes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "mulan-sandbox/CarCatalogue.h"

namespace mulan::sandbox {

using nlohmann::json;

namespace {

constexpr std::size_t kSceneDefaultPageSize = 10;
constexpr std::size_t kSceneLargestPageSize = 50;

json sceneBadParameter() { return envelope::failure(envelope::kBadParameter, "参数错误"); }

std::optional<double> sceneDecimal(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}


// "page" from 1 to 100,000 and "pageSize" up to 50; an empty size is the default ten.
std::optional<Page> scenePageOf(const ApiCall& call) {
    auto page = call.page({.largestSize = kSceneLargestPageSize, .defaultSize = kSceneDefaultPageSize});
    if (!page || page->number > 100'000) return std::nullopt;
    return page;
}

struct SceneCar {
    const CarCatalogue::Entry* car;
    std::optional<double> km;
};

// A scene's car list: which cars, and the fields shown above them.
struct SceneDefinition {
    std::string kind, subjectName, bannerImg;

    bool takes(const CarCatalogue::Entry& car) const {
        if (kind == "monthly") return car.field("isShowLongRent") == "1" && !car.field("longRentPrice").empty();
        if (kind == "promotion") return car.field("isCarPromotion") == "1";
        return true;
    }
    // The car as the list sends it: monthly lists price it by the month.
    json record(const SceneCar& found) const {
        json car = CarCatalogue::listRecord(*found.car);
        char distance[32] = "";
        if (found.km) std::snprintf(distance, sizeof distance, "%.1fkm", *found.km);
        car["distance"] = distance;
        if (kind == "monthly") car["money"] = found.car->field("longRentPrice");
        return car;
    }
};

// The listed cars of the city ("" any) that the scene takes, with their distance from the call's position.
std::vector<SceneCar> sceneCarsOf(const CarCatalogue& catalogue, const SceneDefinition& scene, const ApiCall& call) {
    const std::string city = call.param("city");
    const auto lat = sceneDecimal(call.param("latitude")), lon = sceneDecimal(call.param("longitude"));
    std::vector<SceneCar> found;
    for (const auto& car : catalogue.cars()) {
        if (!car.isListed() || (!city.empty() && car.city != city) || !scene.takes(car)) continue;
        std::optional<double> km;
        auto carLat = sceneDecimal(car.field("latitude")), carLon = sceneDecimal(car.field("longitude"));
        if (lat && lon && carLat && carLon) km = distanceKm(*lat, *lon, *carLat, *carLon);
        found.push_back({&car, km});
    }
    return found;
}

// Sort codes: "2" nearest first, "4" lowest price first, "5" highest acceptance first; others keep the catalogue's
// order.
void sortSceneCars(std::vector<SceneCar>& cars, const std::string& order) {
    auto number = [](const SceneCar& c, const char* key) { return sceneDecimal(c.car->field(key)).value_or(0); };
    if (order == "2") {
        std::stable_sort(cars.begin(), cars.end(),
                         [](const SceneCar& a, const SceneCar& b) { return a.km.value_or(1e18) < b.km.value_or(1e18); });
    } else if (order == "4") {
        std::stable_sort(cars.begin(), cars.end(),
                         [&](const SceneCar& a, const SceneCar& b) { return number(a, "money") < number(b, "money"); });
    } else if (order == "5") {
        std::stable_sort(cars.begin(), cars.end(), [&](const SceneCar& a, const SceneCar& b) {
            return number(a, "orderRate") > number(b, "orderRate");
        });
    }
}

json scenePageRecords(const SceneDefinition& scene, const std::vector<SceneCar>& cars, const Page& page) {
    json list = json::array();
    for (std::size_t i = page.first(); i < cars.size() && list.size() < page.size; ++i) {
        list.push_back(scene.record(cars[i]));
    }
    return list;
}

// The map region of a call: "minLat"…"maxLat", "minLon"…"maxLon", in either order.
struct SceneRegion {
    double minLat, maxLat, minLon, maxLon;
    bool holds(const CarCatalogue::Entry& car) const {
        auto lat = sceneDecimal(car.field("latitude")), lon = sceneDecimal(car.field("longitude"));
        return lat && lon && *lat >= minLat && *lat <= maxLat && *lon >= minLon && *lon <= maxLon;
    }
};

std::optional<SceneRegion> sceneRegionOf(const ApiCall& call) {
    auto minLat = sceneDecimal(call.param("minLat")), maxLat = sceneDecimal(call.param("maxLat"));
    auto minLon = sceneDecimal(call.param("minLon")), maxLon = sceneDecimal(call.param("maxLon"));
    if (!minLat || !maxLat || !minLon || !maxLon) return std::nullopt;
    return SceneRegion{std::min(*minLat, *maxLat), std::max(*minLat, *maxLat), std::min(*minLon, *maxLon),
                       std::max(*minLon, *maxLon)};
}

}  // namespace

void registerSceneRoutes(Api& api, const CarCatalogue& cars, const RouteSettings& settings) {
    const json data = catalogueObject(settings.dataDir / "scenes.json");
    json hotBrands = data.value("hotBrands", json::array());
    std::map<std::string, SceneDefinition> scenes;
    const json sceneCars = data.value("sceneCars", json::object());
    for (const auto& [id, scene] : sceneCars.items()) {
        if (!scene.is_object()) continue;
        scenes[id] = {catalogueText(scene, "kind"), catalogueText(scene, "subjectName"),
                      catalogueText(scene, "bannerImg")};
    }
    // The scene and topic lists of discover.json list every listed car of the city under their name.
    const json sceneLists = catalogueObject(settings.dataDir / "discover.json").value("sceneLists", json::object());
    for (const auto& [id, name] : sceneLists.items()) {
        if (name.is_string() && !scenes.count(id)) scenes[id] = {"all", name.get<std::string>(), ""};
    }
    auto find = [scenes](const ApiCall& call, const char* kind) -> const SceneDefinition* {
        auto it = scenes.find(call.param("sceneId"));
        if (it == scenes.end() || (kind && it->second.kind != kind)) return nullptr;
        return &it->second;
    };

    api.handle(clientPath("NWSearch", "getHotBrandList"),
               [hotBrands](const ApiCall&) { return envelope::success({{"hotBrandList", hotBrands}}); },
               Api::Access::Public);

    // A hot-brand scene's cars, of one brand ("categoryId") or all.
    api.handle(clientPath("NWHomeService", "getHotBrandCarListWithSceneId:"), [&cars, find](const ApiCall& call) {
        const auto* scene = find(call, "hotBrand");
        auto page = scenePageOf(call);
        if (!scene || !page) return sceneBadParameter();
        auto found = sceneCarsOf(cars, *scene, call);
        if (auto brand = call.param("categoryId"); !brand.empty()) {
            std::erase_if(found, [&](const SceneCar& c) { return c.car->categoryId != brand; });
        }
        sortSceneCars(found, call.param("orderType"));
        return envelope::success({{"listcar", scenePageRecords(*scene, found, *page)},
                                  {"subjectName", scene->subjectName}});
    }, Api::Access::Public);

    // A banner scene's cars with its banner and title.
    api.handle(clientPath("NWHomeService", "getCarListSceneImgWithSceneId:"), [&cars, find](const ApiCall& call) {
        const auto* scene = find(call, nullptr);
        auto page = scenePageOf(call);
        if (!scene || !page) return sceneBadParameter();
        auto found = sceneCarsOf(cars, *scene, call);
        sortSceneCars(found, call.param("orderType"));
        return envelope::success({{"listcar", scenePageRecords(*scene, found, *page)},
                                  {"bannerImg", scene->bannerImg},
                                  {"subjectName", scene->subjectName}});
    }, Api::Access::Public);

    // A scene's cars, paged, or with "isMap" "1" all of them inside the region. An unknown scene lists nothing;
    // on the map it is a bad parameter, as is a bound that is no number.
    api.handle(clientPath("NWHomeService", "getCarListByScene:"), [&cars, find](const ApiCall& call) {
        const auto* scene = find(call, nullptr);
        if (call.param("isMap") == "1") {
            auto region = sceneRegionOf(call);
            if (!scene || !region) return sceneBadParameter();
            auto found = sceneCarsOf(cars, *scene, call);
            json list = json::array();
            for (const auto& car : found) {
                if (region->holds(*car.car)) list.push_back(scene->record(car));
            }
            return envelope::success({{"listcar", std::move(list)}, {"subjectName", scene->subjectName}});
        }
        auto page = scenePageOf(call);
        if (!page) return sceneBadParameter();
        if (!scene) return envelope::success({{"listcar", json::array()}, {"subjectName", ""}});
        auto found = sceneCarsOf(cars, *scene, call);
        return envelope::success(
            {{"listcar", scenePageRecords(*scene, found, *page)}, {"subjectName", scene->subjectName}});
    }, Api::Access::Public);
}

}  // namespace mulan::sandbox
