#pragma once

#include <filesystem>
#include <memory>

#include "mulan-sandbox/Api.h"

namespace mulan::sandbox {

class Accounts;
class SandboxState;
class CarCatalogue;
class OrderStore;

// Owners' rent plans: spans of whole days in which a listed car stands idle, kept in memory from the demo plans of
// rent-plans.json ({"plans": [{"id", "carId", "startTime", "endTime" (first and last day, "S+20 00:00" relative to
// the server's start as orders.json has them), "publishTime", "carIntentionCount"}]}). The plans of a car, newest
// first ("searchCarRentPlan.do"), the check before a new plan ("isCarRentPlan.do"), publishing with the owner's
// confirmation of a warning ("setCarRentPlan.do") and deleting ("delCarRentPlan.do").
void registerRentPlanRoutes(Api& api, Accounts& accounts, const CarCatalogue& catalogue,
                            const std::shared_ptr<OrderStore>& orders, SandboxState& state,
                            const std::filesystem::path& dataDir);

// The user's cars approved and on his car list, from which he chooses the car of a rent plan: [{"id", "carName",
// "plateNum"}] in the catalogue's order.
nlohmann::json listedCarsOf(const std::string& userId, const Accounts& accounts, const CarCatalogue& catalogue);

}  // namespace mulan::sandbox
