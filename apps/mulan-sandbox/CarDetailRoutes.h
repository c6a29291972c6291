#pragma once

#include <memory>

#include "mulan-sandbox/Api.h"

namespace mulan::sandbox {

class Accounts;
class CarCatalogue;
class FavouriteCars;
class SandboxState;

// The car detail's operations over the catalogue: the car with its owner and its days ("carDetail.do"), its rent
// terms, its comments (newest first, paged), the click count, and the favourites and likes of signed-in users,
// which the car answers reflect. Favourites (shared with the favourites list), likes and counts are kept in `state`.
void registerCarDetailRoutes(Api& api, Accounts& accounts, const CarCatalogue& catalogue,
                             std::shared_ptr<FavouriteCars> favourites, SandboxState& state);

}  // namespace mulan::sandbox
