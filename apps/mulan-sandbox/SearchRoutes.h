#pragma once

#include <nlohmann/json.hpp>

#include "mulan-sandbox/Api.h"

namespace mulan::sandbox {

class CarCatalogue;

// The answer of "jxapi/carapi/searchCar.do": the listed cars of the catalogue that meet every condition sent
// ("city" "" is every city; "maxMoney" "" no upper price; the times exclude a car with a day not for rent or an
// occupied span inside them), sorted by "orderType" (1 catalogue order, 2 and 7 nearest to the position sent, 4
// cheapest first, 5 highest order rate first) and paged; "sum" counts every match, and when nothing matches
// "recommendCarList" holds the city's first three listed cars.
nlohmann::json searchCars(const CarCatalogue& catalogue, const ApiCall& call);

// The car search and the brand and model dictionary.
void registerSearchRoutes(Api& api, const CarCatalogue& catalogue);

}  // namespace mulan::sandbox
