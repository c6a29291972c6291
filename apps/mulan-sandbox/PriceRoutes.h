#pragma once

#include <filesystem>
#include <memory>

#include "mulan-sandbox/Api.h"

namespace mulan::sandbox {

class Accounts;
class CarCatalogue;

// An owner's prices and rent settings of his car: the price ranges of a car model (rent-ranges.json of the
// data folder: {"ranges": [{"categoryId", "isLongRent" ("0" by day, "1" by month), "rent" (the suggestion),
// "minRent", "maxRent"}]}), the day and holiday prices, monthly rent, the length discounts, delivery to the door,
// automatic acceptance. What an owner saves is kept on the car in the car store, a demo car or
// one he added, so the car's detail, the owner's car list and management answer follow.
void registerPriceRoutes(Api& api, Accounts& accounts, const CarCatalogue& catalogue,
                         const std::filesystem::path& dataDir);

// The automatic acceptance an owner set on his car "id" of the call: "isAutoReceived", "shortestRentalTime",
// "longestRentalTime", "orderIntervalTime", "orderLimitTime"; nothing when the car is not the caller's.
std::optional<nlohmann::json> ownAutoAcceptTerms(const ApiCall& call, const Accounts& accounts,
                                                 const CarCatalogue& catalogue);
// Automatic-acceptance terms as answered: the longest rent held to what the day choice allows ("orderLimitTime" "0"
// any day 20 days, "1" weekdays 5, "2" weekends 2), the shortest to the longest. Saving refuses more than that
// limit, so a car's stored terms and the answers about them agree.
nlohmann::json withinAutoAcceptLimits(nlohmann::json terms);

}  // namespace mulan::sandbox
