#pragma once

#include <memory>

#include <nlohmann/json.hpp>

#include "mulan-sandbox/Api.h"

namespace mulan::sandbox {

class Accounts;
class Garage;

// An owner's cars: his car list, a car's management record, the plate check and the car's base information, over
// the garage (the catalogue's cars and those added by their owners), and the submission of a car's documents.
void registerOwnerRoutes(Api& api, Accounts& accounts, const std::shared_ptr<Garage>& garage);

}  // namespace mulan::sandbox
