#pragma once

#include <memory>

#include <nlohmann/json.hpp>

#include "mulan-sandbox/Api.h"

namespace mulan::sandbox {

class Accounts;
class CarCatalogue;
class DeviceService;
class Garage;
class OrderStore;

// An owner's cars: his car list, a car's management record, the plate check and the car's base information, over
// the garage (the catalogue's cars and those added by their owners), and the submission of a car's documents. The
// car list and the management record show what the device service (DeviceRoutes.h) and the car settings
// (CarSettingRoutes.h) changed, and the car's not-rentable days of the order store, as the renter's calendar reads
// them.
void registerOwnerRoutes(Api& api, Accounts& accounts, const CarCatalogue& catalogue,
                         const std::shared_ptr<Garage>& garage, const std::shared_ptr<DeviceService>& devices,
                         const std::shared_ptr<const OrderStore>& orders);

}  // namespace mulan::sandbox
