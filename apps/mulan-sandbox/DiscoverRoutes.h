#pragma once

#include <memory>

#include "mulan-sandbox/Api.h"
#include "mulan-sandbox/Fixtures.h"
#include "mulan-sandbox/Routes.h"

namespace mulan::sandbox {

class Accounts;
class CarCatalogue;
class FavouriteCars;

// Favourites (the list of the shared favourite cars), the discover and topic lists, the car lists of scenes, topics and activities, the invitation of
// friends and the password reset and change (DiscoverRoutes.cpp; demo data in discover.json).
void registerDiscoverRoutes(Api& api, const Fixtures& fixtures, Accounts& accounts, const CarCatalogue& cars,
                            const RouteSettings& settings, const std::shared_ptr<FavouriteCars>& favourites);

}  // namespace mulan::sandbox
