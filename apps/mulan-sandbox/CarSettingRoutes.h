#pragma once

#include <filesystem>
#include <memory>

#include "mulan-sandbox/Api.h"

namespace mulan::sandbox {

class Accounts;
class CarCatalogue;
class OrderStore;

// An owner's further settings of a listed car: the voice reminder of new orders, the pick-up and return hours, the
// equipment (names from car-equipment.json: {"carConfigList": ["GPS导航", …]}, item n is entry n − 1), the
// description and pausing; and the traffic violations of a car or an order (violations.json: {"byPlate": {"<plate
// without its dot>": [records, newest first]}, "byOrder": {"<order id>": [records]}}). What an owner saves is kept on
// the car in the catalogue, so the car detail, the management answer and the owner's car list follow; a paused car
// leaves the searches.
void registerCarSettingRoutes(Api& api, Accounts& accounts, const CarCatalogue& catalogue,
                              std::shared_ptr<OrderStore> orders, const std::filesystem::path& dataDir);

// Lays the pause and the pick-up and return hours an owner saved over a row of his car list.
void showCarSettings(nlohmann::json& row, const CarCatalogue& catalogue);

}  // namespace mulan::sandbox
