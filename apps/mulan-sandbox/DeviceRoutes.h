#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "mulan-sandbox/Api.h"

namespace mulan::sandbox {

class Accounts;
class CarCatalogue;
class DeviceService;
class Garage;
class OrderStore;
class SandboxState;

// The device service with the demo devices of devices.json; what changes is kept in `state`.
std::shared_ptr<DeviceService> openDeviceService(SandboxState& state, const std::filesystem::path& dataDir);
// Lays what the device service changed for a car (its device's state, the delivery address) over a car record of
// the owner's answers.
void showDeviceFields(const DeviceService& service, const std::string& carId, nlohmann::json& record);

// The in-car device service the sandbox plays (devices.json) and the second step of adding a car: the device's
// delivery address, binding a shipped device by its code, the monthly statistics of an active device with its
// check, fault codes and track, the users' driving scores and records (drive-scores.json), the owner relation, the
// fuel grade and the submission for review; the device's position also for the renter of an order of the car
// (RenewalRoutes.h). The owner's car list and a car's management record show what these change (OwnerRoutes.h).
void registerDeviceRoutes(Api& api, Accounts& accounts, const CarCatalogue& catalogue,
                          std::shared_ptr<DeviceService> service, std::shared_ptr<Garage> garage,
                          std::shared_ptr<OrderStore> orders, const std::filesystem::path& dataDir);

}  // namespace mulan::sandbox
