#include "mulan-sandbox/FavouriteCars.h"

#include <algorithm>

namespace mulan::sandbox {

void FavouriteCars::start(const std::string& userId, std::vector<std::string> carIds) {
    std::lock_guard lock(mutex_);
    cars_[userId] = std::move(carIds);
}

bool FavouriteCars::contains(const std::string& userId, const std::string& carId) const {
    std::lock_guard lock(mutex_);
    auto it = cars_.find(userId);
    return it != cars_.end() && std::find(it->second.begin(), it->second.end(), carId) != it->second.end();
}

bool FavouriteCars::set(const std::string& userId, const std::string& carId, bool favourite) {
    std::lock_guard lock(mutex_);
    auto& cars = cars_[userId];
    auto found = std::find(cars.begin(), cars.end(), carId);
    if ((found != cars.end()) == favourite) return false;
    if (favourite) {
        cars.insert(cars.begin(), carId);
    } else {
        cars.erase(found);
    }
    return true;
}

std::vector<std::string> FavouriteCars::of(const std::string& userId) const {
    std::lock_guard lock(mutex_);
    auto it = cars_.find(userId);
    return it == cars_.end() ? std::vector<std::string>{} : it->second;
}

}  // namespace mulan::sandbox
