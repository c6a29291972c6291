#pragma once

#include "mulan-sandbox/Api.h"

namespace mulan::sandbox {

class Accounts;
class CarCatalogue;

// The car detail's operations over the catalogue: the car with its owner and its days ("carDetail.do"), its rent
// terms, its comments (newest first, paged), the click count, and the favourites and likes of signed-in users,
// which the car answers reflect. Favourites and likes live as long as the server.
void registerCarDetailRoutes(Api& api, Accounts& accounts, const CarCatalogue& catalogue);

}  // namespace mulan::sandbox
