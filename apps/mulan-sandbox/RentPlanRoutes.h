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
// confirmation of a warning ("setCarRentPlan.do") and deleting ("delCarRentPlan.do"); the owner's order plates
// ("getCheckedPlateNum.do", registered before) gain his listed cars under "carList".
void registerRentPlanRoutes(Api& api, Accounts& accounts, const CarCatalogue& catalogue,
                            const std::shared_ptr<OrderStore>& orders, SandboxState& state,
                            const std::filesystem::path& dataDir);

}  // namespace mulan::sandbox
