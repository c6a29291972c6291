#pragma once

#include <filesystem>

#include "mulan-sandbox/Api.h"

namespace mulan::sandbox {

class Accounts;
class CarCatalogue;
class SandboxState;

// The in-car device service the sandbox plays (devices.json) and the second step of adding a car: the device's
// delivery address, binding a shipped device by its code, the monthly statistics of an active device with its
// check, fault codes and track, the users' driving scores and records (drive-scores.json), the owner relation, the
// fuel grade and the submission for review.
// The owner's car list and a car's management record show what these change; registered after the owner's routes,
// whose answers it wraps.
void registerDeviceRoutes(Api& api, Accounts& accounts, const CarCatalogue& catalogue, SandboxState& state,
                          const std::filesystem::path& dataDir);

}  // namespace mulan::sandbox
