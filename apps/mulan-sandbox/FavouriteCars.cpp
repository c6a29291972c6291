/*
 * Keeps each user's favourite car ids in the sandbox state as one document of kind "favourites"
 * per user, holding a "cars" array. The constructor passes readEach a check that holds only when a
 * kept document has a "cars" array made wholly of strings. start writes a list only when the user
 * has none, and set rewrites the whole list inside a transaction. contains and set both read
 * through of, which skips any entry that is not a string.
 */
#include "mulan-sandbox/FavouriteCars.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "mulan-sandbox/SandboxState.h"

namespace mulan::sandbox {

namespace {
constexpr const char* kFavouritesKind = "favourites";
}  // namespace

FavouriteCars::FavouriteCars(SandboxState& state) : state_(state) {
    state_.readEach(kFavouritesKind, [](const std::string&, const nlohmann::json& document) {
        const auto cars = document.find("cars");
        return cars != document.end() && cars->is_array() &&
               std::ranges::all_of(*cars, [](const nlohmann::json& car) { return car.is_string(); });
    });
}

void FavouriteCars::start(const std::string& userId, std::vector<std::string> carIds) {
    state_.transaction([&] {
        if (!state_.document(kFavouritesKind, userId)) state_.put(kFavouritesKind, userId, {{"cars", carIds}});
    });
}

bool FavouriteCars::contains(const std::string& userId, const std::string& carId) const {
    const auto cars = of(userId);
    return std::find(cars.begin(), cars.end(), carId) != cars.end();
}

bool FavouriteCars::set(const std::string& userId, const std::string& carId, bool favourite) {
    return state_.transaction([&] {
        auto cars = of(userId);
        auto found = std::find(cars.begin(), cars.end(), carId);
        // The find result equals the request when there is nothing to do: adding a car already
        // listed, or removing one that is absent. Either way the call returns false and nothing is
        // written.
        if ((found != cars.end()) == favourite) return false;
        if (favourite) {
            // A new favourite goes first: with [a, b] kept, adding c gives [c, a, b].
            cars.insert(cars.begin(), carId);
        } else {
            cars.erase(found);
        }
        state_.put(kFavouritesKind, userId, {{"cars", cars}});
        return true;
    });
}

std::vector<std::string> FavouriteCars::of(const std::string& userId) const {
    std::vector<std::string> cars;
    if (auto kept = state_.document(kFavouritesKind, userId)) {
        for (const auto& car : kept->value("cars", nlohmann::json::array())) {
            if (car.is_string()) cars.push_back(car.get<std::string>());
        }
    }
    return cars;
}

}  // namespace mulan::sandbox
