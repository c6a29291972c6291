#pragma once

#include "mulan-sandbox/Api.h"

namespace mulan::sandbox {

class Accounts;
class CarCatalogue;

// The map's operation: an owner saves the hand-over place of one of his cars ("saveCarAddress.do"); the car's
// detail and the lists show it there from then on.
void registerMapRoutes(Api& api, Accounts& accounts, const CarCatalogue& catalogue);

}  // namespace mulan::sandbox
