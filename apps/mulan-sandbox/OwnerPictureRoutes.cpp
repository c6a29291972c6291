/*
 * Checks and stores the pictures an owner uploads for one of his own cars and serves them back.
 * Each operation runs inside the garage's withOwnCar, which hands over the caller's car record. An
 * upload is checked, kept in the uploads store, and swapped in for the car's earlier picture of
 * the same type. After that, the car record's picture state flags are raised once the photo or the
 * documents call for it.
 */
#include "mulan-sandbox/OwnerPictureRoutes.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "mulan-sandbox/Accounts.h"
#include "mulan-sandbox/FailureCodes.h"
#include "mulan-sandbox/OwnerGarage.h"
#include "mulan-sandbox/Uploads.h"

namespace mulan::sandbox {

using nlohmann::json;

namespace {

// Compares by string value; the list holds C strings, so a plain pointer comparison would not
// match.
bool pictureTypeIsOneOf(const std::string& type, std::initializer_list<const char*> types) {
    return std::any_of(types.begin(), types.end(), [&type](const char* t) { return type == t; });
}

bool isDocumentType(const std::string& type) { return pictureTypeIsOneOf(type, {"1", "4", "5"}); }
bool isPhotoType(const std::string& type) { return pictureTypeIsOneOf(type, {"6", "7", "8", "9"}); }

// The new picture of its type, in review's waiting state "0": it replaces the pictures of that type.
void replacePicture(std::vector<CarPicture>& pictures, const std::string& type, const std::string& path) {
    pictures.erase(std::remove_if(pictures.begin(), pictures.end(),
                                  [&type](const CarPicture& picture) { return picture.type == type; }),
                   pictures.end());
    // Fields are filled by position: the type, state "0", an empty third field and the kept path.
    pictures.push_back({type, "0", "", path});
}

// The documents are there, none of them refused: the insurance and the licence, and the identity card unless the
// owner is authenticated (his is on file).
bool documentsAreComplete(const std::vector<CarPicture>& documents, bool withoutIdentityCard) {
    // For example, with withoutIdentityCard set, documents of types "4" and "5" both in state "0"
    // count as complete, and a missing "1" is not required.
    for (const char* type : {"1", "4", "5"}) {
        if (withoutIdentityCard && std::string_view(type) == "1") continue;
        const bool present = std::any_of(documents.begin(), documents.end(),
                                         [type](const CarPicture& picture) { return picture.type == type; });
        if (!present) return false;
    }
    // Presence is not enough: a single document in state "2" or "4" makes the set incomplete, even
    // when all types are present.
    return std::none_of(documents.begin(), documents.end(),
                        [](const CarPicture& picture) { return picture.state == "2" || picture.state == "4"; });
}

}  // namespace

json loadCarPhotos(const std::filesystem::path& dataDir) {
    const json file = catalogueObject(dataDir / "car-photos.json");
    auto photos = file.find("carPhotos");
    // A missing key, or a value that is not an array, also gives an empty list, so callers can
    // always iterate the result.
    return photos != file.end() && photos->is_array() ? *photos : json::array();
}

json uploadCarPicture(const ApiCall& call, const std::string& phone, bool withoutIdentityCard, Garage& garage,
                      Uploads& uploads) {
    const std::string carId = call.param("carId"), type = call.param("type");
    // The type and file checks run inside withOwnCar, so a car the caller does not own is refused
    // before a bad type is reported.
    return garage.withOwnCar(phone, carId, [&](OwnerCar& car) {
        if (!isDocumentType(type) && !isPhotoType(type)) {
            return envelope::failure(envelope::kBadParameter, "参数错误");
        }
        auto file = call.request.files.find("file");
        if (file == call.request.files.end() || !pictureType(file->second)) {
            return envelope::failure(envelope::kBadParameter, "图片格式错误");
        }
        const bool photo = isPhotoType(type);
        // For carId "12" and type "6" the name is "/upload/car/12-6-<n>.jpg", with n supplied by
        // uploads.keep; documents go under "/upload/auth/car-" instead.
        const std::string prefix = std::string(photo ? "/upload/car/" : "/upload/auth/car-") + carId + "-" + type;
        const auto kept = uploads.keep([&](int n) { return prefix + "-" + std::to_string(n) + ".jpg"; },
                                       file->second, call.userId.value_or(""));
        if (!kept) return envelope::failure(code::kServerFailure, "上传失败");
        const std::string& path = *kept;
        replacePicture(photo ? car.photos : car.documents, type, path);
        // Only type "6" raises carHeadPicState; the other photo types change no flag.
        if (type == "6") car.record["carHeadPicState"] = "1";
        // Only a document upload can raise carCertificatePicState, and only once the set is
        // complete; nothing here lowers it again.
        if (!photo && documentsAreComplete(car.documents, withoutIdentityCard)) {
            car.record["carCertificatePicState"] = "1";
        }
        return envelope::success({{"path", path}, {"carId", carId}}, "上传成功");
    });
}

void registerOwnerPictureRoutes(Api& api, Accounts& accounts, std::shared_ptr<Garage> garage) {
    // Holds accounts by reference and dereferences call.userId, so accounts must outlive the
    // routes and each call must carry a user id.
    auto phoneOf = [&accounts](const ApiCall& call) {
        return carfields::stringAt(accounts.userRecord(*call.userId), "phone");
    };

    api.handle(clientPath("NWPersonCenter", "carAuthPictures:"), [garage, phoneOf](const ApiCall& call) {
        return garage->withOwnCar(phoneOf(call), call.param("carId"), [](OwnerCar& car) {
            return envelope::success({{"images", pictureList(car.documents)}});
        });
    });

    api.handle(clientPath("NWCarManage", "carSearchImages:"), [garage, phoneOf](const ApiCall& call) {
        return garage->withOwnCar(phoneOf(call), call.param("carId"), [](OwnerCar& car) {
            return envelope::success({{"images", pictureList(car.photos)}});
        });
    });
}

}  // namespace mulan::sandbox
