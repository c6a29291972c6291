#pragma once

#include <filesystem>

#include "mulan-sandbox/Api.h"

namespace mulan::sandbox {

class Accounts;
class CarCatalogue;

// The home screen's answers, computed per call from home.json of the data folder (banners by area code, scenes and
// car needs by city name, browsing histories by phone) and the car catalogue: cities' banners and scenes, the
// listed cars within 50 km of a position (nearest first), the caller's recently viewed cars, and the one-key rent
// check (nobody has one running).
void registerHomeRoutes(Api& api, Accounts& accounts, const CarCatalogue& cars, const std::filesystem::path& dataDir);

}  // namespace mulan::sandbox
