#pragma once

#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

#include "mulan-sandbox/Api.h"
#include "mulan-sandbox/Routes.h"

namespace mulan::sandbox {

class Accounts;
class Garage;
class Uploads;

// car-photos.json's "carPhotos" (an empty list when the file is missing).
nlohmann::json loadCarPhotos(const std::filesystem::path& dataDir);

// The pictures of an owner's car: its documents ("getCarCertificatePic.do") and its photos ("getCarImg.do").
void registerOwnerPictureRoutes(Api& api, Accounts& accounts, std::shared_ptr<Garage> garage);
// An upload ("uploadPicture.do") with a "carId": a document ("type" 1, 4, 5) or a photo (6 to 9) of the caller's own
// car, kept in `uploads`, which replaces the car's picture of that type. The documents are complete with the
// insurance and the licence, and the identity card unless `withoutIdentityCard` (an authenticated owner's).
nlohmann::json uploadCarPicture(const ApiCall& call, const std::string& phone, bool withoutIdentityCard,
                                Garage& garage, Uploads& uploads);

}  // namespace mulan::sandbox
