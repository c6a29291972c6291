#pragma once

#include <memory>

#include <nlohmann/json.hpp>

#include "mulan-sandbox/Api.h"

namespace mulan::sandbox {

class Accounts;
class CarCatalogue;
class Garage;

// An owner's cars: his car list, a car's management record, the plate check and the car's base information, over
// the catalogue's cars and the cars added while the server runs (kept in memory, numbered from 20101), and the
// submission of a car's documents. Returns the garage, for the handlers of the cars' pictures.
std::shared_ptr<Garage> registerOwnerRoutes(Api& api, Accounts& accounts, const CarCatalogue& catalogue,
                                            const nlohmann::json& carPhotos);

}  // namespace mulan::sandbox
