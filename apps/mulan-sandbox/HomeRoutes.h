#pragma once

#include <filesystem>

#include "mulan-sandbox/Api.h"
#include "mulan-sandbox/Fixtures.h"

namespace mulan::sandbox {

class Accounts;

// The home screen's answers, computed per call from home.json of the data folder (banners by area code, scenes and
// car needs by city name, browsing histories by phone) and the demo cars of the car fixtures: cities' banners and
// scenes, recommended cars near a position, the caller's recently viewed cars.
void registerHomeRoutes(Api& api, const Fixtures& fixtures, Accounts& accounts, const std::filesystem::path& dataDir);

}  // namespace mulan::sandbox
