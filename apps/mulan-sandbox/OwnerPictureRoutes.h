#pragma once

#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

#include "mulan-sandbox/Api.h"
#include "mulan-sandbox/Routes.h"

namespace mulan::sandbox {

class Accounts;
class Garage;

// car-photos.json's "carPhotos" (an empty list when the file is missing).
nlohmann::json loadCarPhotos(const std::filesystem::path& dataDir);

// The pictures of an owner's car: its documents ("getCarCertificatePic.do"), its photos ("getCarImg.do") and their
// uploads ("uploadPicture.do" with the caller's "carId"; an upload without a car stays the renter's, so this is
// registered after the renter's handler, which it wraps).
void registerOwnerPictureRoutes(Api& api, Accounts& accounts, std::shared_ptr<Garage> garage,
                                const RouteSettings& settings);

}  // namespace mulan::sandbox
