#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "mulan-sandbox/Api.h"

namespace mulan::sandbox {

class CarCatalogue;
class SandboxState;

namespace carfields {
// A field of a record as text: "" when absent or null, a non-text value as its JSON.
std::string text(const nlohmann::json& object, const char* key);
// A text field of a record, "" when absent or not a text.
std::string stringAt(const nlohmann::json& object, const char* key);
// The plate without its middle dot "·".
std::string bare(std::string plate);
// The plate as every plate of the service is written: "京A·ML521", the middle dot after the province and the letter.
std::string dotted(const std::string& plate);
}  // namespace carfields

// A picture of a car. Documents: "type" "1" (the owner's identity card), "4" (vehicle licence), "5" (compulsory
// insurance); photos: "6" to "9" (front left, rear right, dashboard, back seats). "state" "2" and "4" are pictures
// the review refused.
struct CarPicture {
    std::string type, state, desc, pic;
    nlohmann::json record() const { return {{"type", type}, {"state", state}, {"desc", desc}, {"pic", pic}}; }
};

// The pictures' records, in order.
nlohmann::json pictureList(const std::vector<CarPicture>& pictures);

struct OwnerCar {
    std::string ownerPhone;
    bool onOwnerList = false;  // a car its owner manages (added here, or with owner fields in the catalogue)
    nlohmann::json record;     // the full record as the owner's answers send it
    std::vector<CarPicture> documents;
    std::vector<CarPicture> photos;
};

// The owners' side of the cars of the car store: the demo cars' and those added by their owners (numbered from
// 20101), with their owner records, documents and photos, kept in the sandbox's state. A car added here goes into
// the store at once (and again when the sandbox starts), so that every handler finds it. Each member is one
// transaction of the state, or part of the request's.
class Garage {
public:
    // `carPhotos`: car-photos.json's "carPhotos" ([{"carId", "photos": [{"type", "state", "desc", "pic"}]}]); a
    // listed car without an entry has its four photos passed, taken from its pictures.
    Garage(CarCatalogue& catalogue, SandboxState& state, const nlohmann::json& carPhotos);
    ~Garage();
    Garage(const Garage&) = delete;
    Garage& operator=(const Garage&) = delete;

    nlohmann::json list(const std::string& phone, long page, long size) const;
    // The management answer's data, or the failure for a car that is unknown or someone else's.
    nlohmann::json detail(const std::string& phone, const std::string& carId) const;
    // "1041" when another owner's car (or, saving car `carId`, any other car) carries the plate.
    bool plateIsTaken(const std::string& plate, const std::string& phone,
                      const std::optional<std::string>& carId) const;
    nlohmann::json save(const std::string& phone, const ApiCall& call, const std::string& modelId,
                        const std::string& brandName);
    // Whether the caller's car has the documents a submission needs, none of them refused: the insurance and the
    // licence, and the identity card unless `withoutIdentityCard`. The failure for a car that is unknown or
    // someone else's, else nothing.
    std::optional<nlohmann::json> documentsProblem(const std::string& phone, const std::string& carId,
                                                   bool withoutIdentityCard) const;
    // The user's newest car that is not listed yet: {"carId", "carState"}, or nothing.
    std::optional<std::pair<std::string, std::string>> newestUnlisted(const std::string& phone) const;
    // The brand and model names of a catalogue model, or nothing.
    std::optional<std::pair<std::string, std::string>> model(const std::string& modelId) const;

    // Runs `action` on the caller's own car, keeps what it changed and answers what it answers; a car that is
    // unknown or someone else's is answered with the failure instead.
    nlohmann::json withOwnCar(const std::string& phone, const std::string& carId,
                              const std::function<nlohmann::json(OwnerCar&)>& action);

private:
    // Takes the cars owners added, as the state keeps them, into the car store.
    void admitAddedCars();
    struct Kept {
        OwnerCar car;
        bool added = false;  // added by its owner, not from the catalogue
    };
    std::string modelName(const std::string& modelId) const;
    // Every car, in the order it came into the state.
    std::vector<Kept> all() const;
    std::optional<OwnerCar> find(const std::string& carId) const;
    void keep(const OwnerCar& car);

    CarCatalogue& catalogue_;
    SandboxState& state_;
};

}  // namespace mulan::sandbox
