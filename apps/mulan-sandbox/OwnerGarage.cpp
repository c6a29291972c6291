/*
 * Keeps each car's owner side as one document per car id in the sandbox state: its record,
 * certificate documents, photos, owner phone and list flags. It also keeps the car catalogue in
 * step with the cars that owners added themselves. The constructor checks the kept documents,
 * seeds one for every catalogue car not yet kept, and admits added cars into the catalogue, which
 * it repeats after a rollback. Reads rebuild an OwnerCar from its document. Changes go through
 * save() and withOwnCar(), each a single transaction that checks the owner and writes back.
 */
#include "mulan-sandbox/OwnerGarage.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "mulan-sandbox/CarCatalogue.h"
#include "mulan-sandbox/FailureCodes.h"
#include "mulan-sandbox/SandboxState.h"

namespace mulan::sandbox {

using nlohmann::json;
using carfields::bare;
using carfields::dotted;
using carfields::stringAt;

namespace carfields {

// Any present, non-null value as text: a string as itself and anything else as its JSON, so 3
// gives "3" and true gives "true"; a missing key or null gives "".
std::string text(const json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return {};
    return it->is_string() ? it->get<std::string>() : it->dump();
}

// Unlike text(), only a string counts; a number or a missing key gives "".
std::string stringAt(const json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::string bare(std::string plate) {
    // Removes every occurrence of the two-byte separator, searching again from the start after
    // each erase, so a plate written with or without it compares equal.
    for (auto at = plate.find("\xC2\xB7"); at != std::string::npos; at = plate.find("\xC2\xB7")) plate.erase(at, 2);
    return plate;
}

std::string dotted(const std::string& plate) {
    std::string text = bare(plate);
    // A province is one CJK character, three bytes of UTF-8; a plate too short for the dot stays as it is.
    constexpr std::size_t kProvinceAndLetter = 4;
    // Example: a plate made of one three-byte province character, a letter and five more
    // characters is nine bytes, so the separator goes in after byte 4. A plate of four bytes or
    // fewer comes back bare.
    if (text.size() > kProvinceAndLetter) text.insert(kProvinceAndLetter, "\xC2\xB7");
    return text;
}

}  // namespace carfields

json pictureList(const std::vector<CarPicture>& pictures) {
    json list = json::array();
    // Each picture's record, in the order given; readsAsPictures() checks this shape when the
    // state is read back.
    for (const auto& picture : pictures) list.push_back(picture.record());
    return list;
}

namespace {

// The fields of a row of the owner's car list.
constexpr std::array<std::string_view, 20> kOwnerListFields{
    "carId",        "carName",      "plateNum",      "money",          "imagePic",     "carState",
    "obdState",     "jxbotLocation", "hasInsurance", "insuranceOrderId", "paltformState", "state",
    "notRentDate",  "holidayMoney", "isSetTakeCarPeriod", "byCarPeriod", "backCarPeriod", "isAutoReceived",
    "categoryId",   "carCertificateDesc"};

// The completeness fields that the management answer carries beside "car".
constexpr std::array<std::string_view, 6> kFinishFields{"finishState",     "carBaseInfoState", "carCertificatePicState",
                                                        "carHeadPicState", "carHeadPicDesc",   "carCertificateDesc"};

// The starting number handed to the state's nextNumber() for the ids of cars that owners add.
constexpr long kFirstNewCarId = 20101;

// Each field goes through text(), so a number in the source data becomes its digits.
CarPicture garagePicture(const json& item) {
    return {carfields::text(item, "type"), carfields::text(item, "state"), carfields::text(item, "desc"),
            carfields::text(item, "pic")};
}

// The catalogue's "certificatePics" of an owner's car; a listed car without them has all three passed.
std::vector<CarPicture> catalogueDocuments(const json& ownerCar) {
    std::vector<CarPicture> documents;
    // A catalogue list of documents wins, keeping only its object items. Otherwise a listed car
    // (carState "3") gets three passed documents of types 1, 5 and 4, and any other car gets none.
    if (auto list = ownerCar.find("certificatePics"); list != ownerCar.end() && list->is_array()) {
        for (const auto& item : *list) {
            if (item.is_object()) documents.push_back(garagePicture(item));
        }
    } else if (carfields::text(ownerCar, "carState") == "3") {
        for (const char* type : {"1", "5", "4"}) documents.push_back({type, "1", "", ""});
    }
    return documents;
}

// A car's photos: its entry of car-photos.json; for a listed car without one, the four photos passed, taken from
// the car's pictures in order (its cover picture where it has fewer).
std::vector<CarPicture> cataloguePhotos(const std::string& carId, const json& car, const json& ownerCar,
                                        const json& carPhotos) {
    std::vector<CarPicture> photos;
    if (carPhotos.is_array()) {
        // The first car-photos.json entry for the car decides, even when its photos list is empty
        // or missing; later entries for the same car are never read.
        for (const auto& entry : carPhotos) {
            if (!entry.is_object() || carfields::text(entry, "carId") != carId) continue;
            for (const auto& item : entry.value("photos", json::array())) {
                if (item.is_object()) photos.push_back(garagePicture(item));
            }
            return photos;
        }
    }
    // Without an entry, only a listed car gets generated photos; every other car gets none.
    if (carfields::text(ownerCar, "carState") != "3") return photos;
    const json pictures = car.value("mapImages", json::array());
    // Types 6 to 9, each taken from mapImages[i].imgPath. With two map images, for example, the
    // third and fourth photos use the cover imagePic. A map image without a string imgPath gives
    // an empty pic.
    for (int i = 0; i < 4; ++i) {
        std::string pic = carfields::stringAt(car, "imagePic");
        if (pictures.is_array() && static_cast<std::size_t>(i) < pictures.size()) pic = carfields::stringAt(pictures[i], "imgPath");
        photos.push_back({std::to_string(6 + i), "1", "", pic});
    }
    return photos;
}

}  // namespace

namespace {

constexpr const char* kOwnerCarKind = "ownerCar";

// Anything but an array gives no pictures, and non-object items are skipped, so a damaged list
// reads as shorter instead of failing.
std::vector<CarPicture> picturesOf(const json& list) {
    std::vector<CarPicture> pictures;
    if (list.is_array()) {
        for (const auto& item : list) {
            if (item.is_object()) pictures.push_back(garagePicture(item));
        }
    }
    return pictures;
}

bool isTextRecord(const json& value) { return holdsOnly(value, &json::is_string); }

// The owner's record of car `id`: texts, but for its pictures and not-rentable spans (lists of records of texts)
// and its model (a record of texts).
bool readsAsOwnerRecord(const json& record, const std::string& id) {
    // The carId check ties the record to the key it is kept under. After that, a single member of
    // the wrong type refuses the whole record.
    if (!record.is_object() || stringAt(record, "carId") != id) return false;
    for (const auto& [key, value] : record.items()) {
        const bool readable = key == "mapImages" || key == "notRentTimeMapping"
                                  ? value.is_array() && std::ranges::all_of(value, isTextRecord)
                              : key == "tCarCategory" ? isTextRecord(value)
                                                      : value.is_string();
        if (!readable) return false;
    }
    return true;
}

// A list of pictures as pictureList() writes it.
bool readsAsPictures(const json& list) {
    // An empty list reads. Each item must be a text record carrying type, state, desc and pic.
    return list.is_array() && std::ranges::all_of(list, [](const json& item) {
               return isTextRecord(item) && item.contains("type") && item.contains("state") && item.contains("desc") &&
                      item.contains("pic");
           });
}

// The layout that the constructor's readEach() check expects. `added` is stored beside the car,
// not inside it, so the caller passes it in.
json ownerCarDocument(const OwnerCar& car, bool added) {
    return {{"ownerPhone", car.ownerPhone}, {"onOwnerList", car.onOwnerList}, {"added", added},
            {"record", car.record},         {"documents", pictureList(car.documents)},
            {"photos", pictureList(car.photos)}};
}

// Missing members fall back to empty values: no phone, off the owner list, an empty record and no
// pictures.
OwnerCar ownerCarOf(const json& document) {
    OwnerCar car{stringAt(document, "ownerPhone"), document.value("onOwnerList", false),
                 document.value("record", json::object()), picturesOf(document.value("documents", json())),
                 picturesOf(document.value("photos", json()))};
    oneHourEach(car.record);
    return car;
}

}  // namespace

Garage::Garage(CarCatalogue& catalogue, SandboxState& state, const json& carPhotos)
    : catalogue_(catalogue), state_(state) {
    // Documents are checked against the same layout that ownerCarDocument() writes, and the
    // record's carId must match the key.
    state_.readEach(kOwnerCarKind, [](const std::string& id, const json& document) {
        const auto record = document.find("record");
        return record != document.end() && readsAsOwnerRecord(*record, id) &&
               hasField(document, "ownerPhone", &json::is_string) &&
               hasField(document, "onOwnerList", &json::is_boolean) && hasField(document, "added", &json::is_boolean) &&
               document.contains("documents") && readsAsPictures(document["documents"]) &&
               document.contains("photos") && readsAsPictures(document["photos"]);
    });
    // Every catalogue car has its owner's side in the state; one the state keeps already stays as it was left.
    state_.transaction([&] {
        for (const auto& entry : catalogue.cars()) {
            if (state_.document(kOwnerCarKind, entry.id)) continue;
            // A catalogue car is on its owner's list only when the catalogue gives it an owner
            // entry. Its record starts as the car renters see, and the owner's fields are laid
            // over it.
            OwnerCar car{entry.ownerPhone, !entry.ownerCar.is_null(), entry.car, {}, {}};
            if (!entry.ownerCar.is_null()) {
                car.record.update(entry.ownerCar);
                // The certificate pictures move to `documents`, so the record does not carry them
                // twice.
                car.record.erase("certificatePics");
                car.documents = catalogueDocuments(entry.ownerCar);
                car.photos = cataloguePhotos(entry.id, entry.car, entry.ownerCar, carPhotos);
            }
            // These three are set after the overlay, so they always follow the catalogue entry's
            // id and model, whatever the owner entry held.
            car.record["carId"] = entry.id;
            car.record["categoryId"] = entry.subCategoryId;
            car.record["tCarCategory"] = {{"id", entry.subCategoryId}, {"cateName", modelName(entry.subCategoryId)}};
            // A listed car without its own review states has everything passed, and says so in words.
            for (auto key : kFinishFields) {
                // Each missing finish field gets a passed value, listed car or not: "" for
                // carHeadPicDesc, the passed wording for carCertificateDesc, and "1" for the rest.
                // A field the owner entry already has is kept.
                if (car.record.contains(key)) continue;
                car.record[std::string(key)] = key == "carHeadPicDesc"       ? ""
                                               : key == "carCertificateDesc" ? "证件已通过"
                                                                             : "1";
            }
            // Seeded cars are never marked added, so admitAddedCars() leaves them to the
            // catalogue's own data.
            state_.put(kOwnerCarKind, entry.id, ownerCarDocument(car, false));
        }
        // Runs in the same transaction, after seeding, so owner-added cars kept from earlier reach
        // the catalogue before any request is served.
        admitAddedCars();
    });
    // A request rolled back: the store takes in again the added cars the state kept (it let all of them go first).
    state_.whenRolledBack(this, [this] { admitAddedCars(); });
}

// Passes this to the state's forget(), the counterpart of the whenRolledBack() registration made
// under the same pointer.
Garage::~Garage() { state_.forget(this); }

// Only documents flagged added are passed to the catalogue's admit(), each with its owner phone
// and record.
void Garage::admitAddedCars() {
    for (const auto& document : state_.documents(kOwnerCarKind)) {
        if (!document.value("added", false)) continue;
        const OwnerCar car = ownerCarOf(document);
        catalogue_.admit(car.ownerPhone, car.record);
    }
}

// Cars come in the state's document order, each with its added flag, which list() and
// newestUnlisted() use to tell owner-added cars from catalogue ones.
std::vector<Garage::Kept> Garage::all() const {
    std::vector<Kept> cars;
    for (const auto& document : state_.documents(kOwnerCarKind)) {
        cars.push_back({ownerCarOf(document), document.value("added", false)});
    }
    return cars;
}

std::optional<OwnerCar> Garage::find(const std::string& carId) const {
    auto document = state_.document(kOwnerCarKind, carId);
    if (!document) return std::nullopt;
    return ownerCarOf(*document);
}

void Garage::keep(const OwnerCar& car) {
    const std::string carId = stringAt(car.record, "carId");
    const auto kept = state_.document(kOwnerCarKind, carId);
    // The added flag comes from what is already kept, never from the car, so keeping a catalogue
    // car cannot turn it into an added one; a car not kept before is stored as not added.
    const bool added = kept && kept->value("added", false);
    state_.put(kOwnerCarKind, carId, ownerCarDocument(car, added));
    // An added car's record goes to the catalogue again, so the catalogue's copy follows the edit.
    if (added) catalogue_.admit(car.ownerPhone, car.record);
}

json Garage::list(const std::string& phone, long page, long size) const {
    const std::vector<Kept> cars = all();
    std::vector<const OwnerCar*> mine;
    // Owner-added cars come first, newest first (the reverse of storage order), then catalogue
    // cars on the owner list in storage order.
    for (auto it = cars.rbegin(); it != cars.rend(); ++it) {
        if (it->added && it->car.ownerPhone == phone) mine.push_back(&it->car);
    }
    for (const auto& kept : cars) {
        if (!kept.added && kept.car.onOwnerList && kept.car.ownerPhone == phone) mine.push_back(&kept.car);
    }
    json rows = json::array();
    // Rows start at (page - 1) * size: page 2 with size 10 gives rows 10 to 19. The start is
    // capped at 1,000,000 before the cast.
    const auto first = static_cast<std::size_t>(std::min<long>((page - 1) * size, 1'000'000));
    for (std::size_t i = first; i < mine.size() && i < first + static_cast<std::size_t>(size); ++i) {
        // What the owner saved on the car in the store (its prices…) wins over the record.
        json record = mine[i]->record;
        if (const auto* entry = catalogue_.find(stringAt(record, "carId"))) record.update(entry->savedFields());
        json row = json::object();
        // Only the list fields the record holds are copied, so a row may lack some keys.
        for (auto key : kOwnerListFields) {
            auto it = record.find(key);
            if (it != record.end()) row[std::string(key)] = *it;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

json Garage::detail(const std::string& phone, const std::string& carId) const {
    const auto car = find(carId);
    if (!car) return envelope::failure(envelope::kBadParameter, "车辆不存在");
    if (car->ownerPhone != phone) return envelope::failure(envelope::kBadParameter, "无权修改该车辆");
    json data = json::object();
    json record = car->record;
    // As in list(), the catalogue's saved fields win over the kept record.
    if (const auto* entry = catalogue_.find(carId)) {
        record.update(entry->savedFields());
        // How often the car was rented is one count: the listed car's, which its detail shows to renters.
        if (auto rented = entry->car.find("successRentTimes"); rented != entry->car.end()) {
            record["successRentTimes"] = *rented;
        }
    }
    // The pictures are also given under the lowercase mapimages key, or an empty array when the
    // record has none.
    record["mapimages"] = record.value("mapImages", json::array());
    // Each finish field, period and intention count is a string, or "" when the record lacks it or
    // holds another type.
    for (auto key : kFinishFields) data[std::string(key)] = stringAt(record, std::string(key).c_str());
    for (const char* key : {"byCarPeriod", "backCarPeriod", "carIntentionCount"}) data[key] = stringAt(record, key);
    data["car"] = std::move(record);
    return envelope::success(std::move(data));
}

bool Garage::plateIsTaken(const std::string& plate, const std::string& phone, const std::optional<std::string>& carId) const {
    // Plates are compared without the separator, so the dotted and bare forms of one plate clash.
    const std::string wanted = bare(plate);
    auto clashes = [&](const Kept& kept) {
        if (bare(stringAt(kept.car.record, "plateNum")) != wanted) return false;
        // When editing car carId, any other car with the plate clashes, even one of the same
        // owner's. When adding (no carId), only another owner's car clashes, so re-entering a
        // plate already on one of the owner's own cars is not refused.
        return carId ? stringAt(kept.car.record, "carId") != *carId : kept.car.ownerPhone != phone;
    };
    const auto cars = all();
    return std::any_of(cars.begin(), cars.end(), clashes);
}

json Garage::save(const std::string& phone, const ApiCall& call, const std::string& modelId, const std::string& brandName) {
    return state_.transaction([&] {
        // An empty id param means a new car; otherwise the kept car is edited.
        const std::string id = call.param("id");
        OwnerCar car;
        bool added = true;
        if (!id.empty()) {
            auto kept = find(id);
            if (!kept) return envelope::failure(envelope::kBadParameter, "车辆不存在");
            if (kept->ownerPhone != phone) return envelope::failure(envelope::kBadParameter, "无权修改该车辆");
            const std::string state = stringAt(kept->record, "carState");
            // Only cars in carState 0, 1 or 4 may have their basic fields changed; any other state
            // is refused with kCarLocked.
            if (state != "0" && state != "1" && state != "4") {
                return envelope::failure(code::kCarLocked, "审核中或已上线的车辆不能修改基本信息");
            }
            car = std::move(*kept);
            // The document exists, because find() succeeded within this transaction. A catalogue
            // car keeps added false, so its edits are not admitted to the catalogue.
            added = state_.document(kOwnerCarKind, id)->value("added", false);
        } else {
            // A new car is owner-added and on the owner list, in carState 1, with carBaseInfoState
            // "1" and its other finish states "0".
            const std::string newId = std::to_string(state_.nextNumber(kOwnerCarKind, kFirstNewCarId));
            car = OwnerCar{phone, true, json::object(), {}, {}};
            car.record = {{"carId", newId}, {"id", newId},
                          {"carState", "1"}, {"carBaseInfoState", "1"}, {"finishState", "0"},
                          {"carCertificatePicState", "0"}, {"carHeadPicState", "0"}, {"carHeadPicDesc", ""},
                          {"carCertificateDesc", ""}, {"money", ""}, {"imagePic", ""}, {"obdState", "0"},
                          {"jxbotLocation", ""}, {"hasInsurance", "0"}, {"insuranceOrderId", ""},
                          {"paltformState", "1"}, {"state", "0"}, {"notRentDate", ""}, {"number", ""},
                          {"mapImages", json::array()}};
        }
        const std::string modelName = this->modelName(modelId);
        // These fields are overwritten from the call on every save, new car or not. plateNum is
        // stored with the separator inserted by dotted().
        car.record["plateNum"] = dotted(call.param("plateNum"));
        car.record["categoryId"] = modelId;
        car.record["tCarCategory"] = {{"id", modelId}, {"cateName", modelName}};
        // An unknown model gives an empty model name, so carName then ends in a space.
        car.record["carName"] = brandName + " " + modelName;
        car.record["transmission"] = call.param("transmission");
        car.record["year"] = call.param("year");
        car.record["carEmissions"] = call.param("carEmissions");
        state_.put(kOwnerCarKind, stringAt(car.record, "carId"), ownerCarDocument(car, added));
        if (added) catalogue_.admit(phone, car.record);
        return envelope::success({{"carId", stringAt(car.record, "carId")}});
    });
}

std::optional<json> Garage::documentsProblem(const std::string& phone, const std::string& carId,
                                     bool withoutIdentityCard) const {
    const auto car = find(carId);
    if (!car) return envelope::failure(envelope::kBadParameter, "车辆不存在");
    if (car->ownerPhone != phone) return envelope::failure(envelope::kBadParameter, "无权修改该车辆");
    // A document counts when its type matches and its state is not "4". Types 5 and 4 are always
    // needed, and type 1 too unless withoutIdentityCard.
    auto has = [&car](const char* type) {
        return std::any_of(car->documents.begin(), car->documents.end(),
                           [type](const CarPicture& d) { return d.type == type && d.state != "4"; });
    };
    if (!has("5") || !has("4") || (!withoutIdentityCard && !has("1"))) {
        return envelope::failure(code::kDocumentsIncomplete, "请上传完整的证件照片");
    }
    // Nothing means the documents are complete; otherwise the failure answer is ready to send.
    return std::nullopt;
}

std::optional<std::pair<std::string, std::string>> Garage::newestUnlisted(const std::string& phone) const {
    const auto cars = all();
    // Searches newest first, so it returns the id and state of the owner's most recently stored
    // added car that is not in carState "3".
    for (auto it = cars.rbegin(); it != cars.rend(); ++it) {
        const std::string state = stringAt(it->car.record, "carState");
        if (it->added && it->car.ownerPhone == phone && state != "3") {
            return std::pair{stringAt(it->car.record, "carId"), state};
        }
    }
    return std::nullopt;
}

std::optional<std::pair<std::string, std::string>> Garage::model(const std::string& modelId) const {
    // Brands are the categories under "0", and models are those under each brand's id; the first
    // model with the id wins, giving the brand name and the model name. Each call walks every
    // brand, one categories() lookup per brand.
    for (const auto& brand : catalogue_.categories("0")) {
        for (const auto& model : catalogue_.categories(stringAt(brand, "id"))) {
            if (stringAt(model, "id") == modelId) {
                return std::pair{stringAt(brand, "cateName"), stringAt(model, "cateName")};
            }
        }
    }
    return std::nullopt;
}

json Garage::withOwnCar(const std::string& phone, const std::string& carId,
                        const std::function<json(OwnerCar&)>& action) {
    // A missing car or another owner's car is refused before `action` runs. After that, the car is
    // kept whatever answer `action` returns, so an action that refuses must leave the car as it
    // was.
    return state_.transaction([&] {
        auto car = find(carId);
        if (!car) return envelope::failure(envelope::kBadParameter, "车辆不存在");
        if (car->ownerPhone != phone) return envelope::failure(envelope::kBadParameter, "无权修改该车辆");
        json answer = action(*car);
        keep(*car);
        return answer;
    });
}

// Gives "" for a model id that no brand lists.
std::string Garage::modelName(const std::string& modelId) const {
    auto names = model(modelId);
    return names ? names->second : std::string();
}

}  // namespace mulan::sandbox
