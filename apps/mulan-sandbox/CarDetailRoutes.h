#pragma once

#include <memory>

#include "mulan-sandbox/Api.h"

namespace mulan::sandbox {

class Accounts;
class CarCatalogue;
class FavouriteCars;
class OrderStore;
class SandboxState;

// The car detail's operations over the catalogue: the car with its owner, its days and the spans of its live orders
// ("carDetail.do"), its rent terms (the owner's own with automatic acceptance, PriceRoutes.h), its comments (newest first, paged), the click count, and the favourites and likes of signed-in users,
// which the car answers reflect. Favourites (shared with the favourites list), likes and counts are kept in `state`.
void registerCarDetailRoutes(Api& api, Accounts& accounts, const CarCatalogue& catalogue,
                             std::shared_ptr<FavouriteCars> favourites, std::shared_ptr<OrderStore> orders,
                             SandboxState& state);

}  // namespace mulan::sandbox
