#pragma once

#include <filesystem>
#include <memory>

#include "mulan-sandbox/Api.h"

namespace mulan::sandbox {

class Accounts;
class CarCatalogue;
class OrderStore;
class SandboxState;

// Renters' car needs and the cars owners recommend for them, kept in memory from the demo needs of needs.json
// ({"needs": [{"planId", "renter" (phone), "city", "startTime", "endTime", "publishTime" (times relative to the
// server's start, as orders.json has them), "isFloatTime", "transmission", "number", "categoryIds" (model ids),
// "content", "address", "latitude", "longitude"}], "profiles": {phone: {"isHaveHeadPic", "isZmxyUser",
// "isOccupationUser"}}}): the lists ("needCarPlanList.do", "type" "0" a city's needs, "1" the caller's own with the
// recommended cars), an owner's cars towards a need ("getCarListByPlanId.do"), recommending ("recommendCar.do"),
// publishing ("releaseNeedCarPlan.do"), deleting ("delNeedCarPlan.do") and the renter's reading of a
// recommendation ("cancelRecommendCarRed.do"). The credit-score authorisation of the profile prompt is served by
// registerCreditRoutes.
void registerNeedRoutes(Api& api, Accounts& accounts, const CarCatalogue& catalogue,
                        const std::shared_ptr<OrderStore>& orders, SandboxState& state,
                        const std::filesystem::path& dataDir);

}  // namespace mulan::sandbox
