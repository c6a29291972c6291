#include "mulan-sandbox/OwnerRoutes.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "mulan-sandbox/Accounts.h"
#include "mulan-sandbox/CarCatalogue.h"

namespace mulan::sandbox {

using nlohmann::json;

namespace {

// A field of a record as text: "" when absent or null, a non-text value as its JSON.
std::string ownerRoutesText(const json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return {};
    return it->is_string() ? it->get<std::string>() : it->dump();
}

// The fields of a row of the owner's car list.
constexpr std::array<std::string_view, 20> kOwnerListFields{
    "carId",        "carName",      "plateNum",      "money",          "imagePic",     "carState",
    "obdState",     "jxbotLocation", "hasInsurance", "insuranceOrderId", "paltformState", "state",
    "notRentDate",  "holidayMoney", "isSetTakeCarPeriod", "byCarPeriod", "backCarPeriod", "isAutoReceived",
    "categoryId",   "carCertificateDesc"};

// The completeness fields that the management answer carries beside "car".
constexpr std::array<std::string_view, 6> kFinishFields{"finishState",     "carBaseInfoState", "carCertificatePicState",
                                                        "carHeadPicState", "carHeadPicDesc",   "carCertificateDesc"};

constexpr std::string_view kProvinces[] = {"粤", "京", "津", "沪", "渝", "冀", "豫", "云", "辽", "黑", "湘",
                                           "皖", "鲁", "新", "苏", "浙", "赣", "鄂", "桂", "甘", "晋", "蒙",
                                           "陕", "吉", "闽", "贵", "青", "藏", "川", "宁", "琼"};
constexpr int kFirstYear = 2006;
constexpr long kFirstNewCarId = 20101;

std::string stringAt(const json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The plate without its middle dot "·".
std::string bare(std::string plate) {
    for (auto at = plate.find("\xC2\xB7"); at != std::string::npos; at = plate.find("\xC2\xB7")) plate.erase(at, 2);
    return plate;
}

// A province character, a letter and five letters or digits (upper case), with or without the middle dot.
bool plateIsWellFormed(const std::string& plate) {
    const std::string p = bare(plate);
    for (auto province : kProvinces) {
        if (p.rfind(province, 0) != 0) continue;
        const std::string rest = p.substr(province.size());
        if (rest.size() != 6 || rest[0] < 'A' || rest[0] > 'Z') return false;
        return std::all_of(rest.begin() + 1, rest.end(),
                           [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
    }
    return false;
}

int beijingYear(double now) {
    const std::time_t seconds = static_cast<std::time_t>(now) + 8 * 3600;
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    return parts.tm_year + 1900;
}

// A document picture of a car: "type" "1" (the owner's identity card), "4" (vehicle licence), "5" (compulsory
// insurance); "state" "4" is a picture the review refused.
struct CarDocument {
    std::string type, state, desc;
};

struct OwnerCar {
    std::string ownerPhone;
    bool onOwnerList = false;  // a car its owner manages (added here, or with owner fields in the catalogue)
    json record;               // the full record as the owner's answers send it
    std::vector<CarDocument> documents;
};

// The catalogue's "certificatePics" of an owner's car; a listed car without them has all three passed.
std::vector<CarDocument> catalogueDocuments(const json& ownerCar) {
    std::vector<CarDocument> documents;
    if (auto list = ownerCar.find("certificatePics"); list != ownerCar.end() && list->is_array()) {
        for (const auto& item : *list) {
            if (item.is_object()) documents.push_back({ownerRoutesText(item, "type"), ownerRoutesText(item, "state"), ownerRoutesText(item, "desc")});
        }
    } else if (ownerRoutesText(ownerCar, "carState") == "3") {
        for (const char* type : {"1", "5", "4"}) documents.push_back({type, "1", ""});
    }
    return documents;
}

// The owners' cars; every member takes the lock.
class Garage {
public:
    explicit Garage(const CarCatalogue& catalogue) : catalogue_(catalogue) {
        for (const auto& entry : catalogue.cars()) {
            OwnerCar car{entry.ownerPhone, !entry.ownerCar.is_null(), entry.car, {}};
            if (!entry.ownerCar.is_null()) {
                car.record.update(entry.ownerCar);
                car.record.erase("certificatePics");
                car.documents = catalogueDocuments(entry.ownerCar);
            }
            car.record["carId"] = entry.id;
            car.record["categoryId"] = entry.subCategoryId;
            car.record["tCarCategory"] = {{"id", entry.subCategoryId}, {"cateName", modelName(entry.subCategoryId)}};
            for (auto key : kFinishFields) {
                if (!car.record.contains(key)) car.record[std::string(key)] = key == "carHeadPicDesc" ? "" : "1";
            }
            cars_.push_back(std::move(car));
        }
    }

    json list(const std::string& phone, long page, long size) const {
        std::lock_guard lock(mutex_);
        std::vector<const OwnerCar*> mine;
        for (auto it = added_.rbegin(); it != added_.rend(); ++it) {
            if (it->ownerPhone == phone) mine.push_back(&*it);
        }
        for (const auto& car : cars_) {
            if (car.onOwnerList && car.ownerPhone == phone) mine.push_back(&car);
        }
        json rows = json::array();
        const auto first = static_cast<std::size_t>(std::min<long>((page - 1) * size, 1'000'000));
        for (std::size_t i = first; i < mine.size() && i < first + static_cast<std::size_t>(size); ++i) {
            json row = json::object();
            for (auto key : kOwnerListFields) {
                auto it = mine[i]->record.find(key);
                if (it != mine[i]->record.end()) row[std::string(key)] = *it;
            }
            rows.push_back(std::move(row));
        }
        return rows;
    }

    // The management answer's data, or the failure for a car that is unknown or someone else's.
    json detail(const std::string& phone, const std::string& carId) const {
        std::lock_guard lock(mutex_);
        const OwnerCar* car = find(carId);
        if (!car) return envelope::failure(envelope::kBadParameter, "车辆不存在");
        if (car->ownerPhone != phone) return envelope::failure(envelope::kBadParameter, "无权修改该车辆");
        json data = json::object();
        json record = car->record;
        if (const auto* entry = catalogue_.find(carId)) record.update(entry->savedFields());
        record["mapimages"] = record.value("mapImages", json::array());
        for (auto key : kFinishFields) data[std::string(key)] = stringAt(record, std::string(key).c_str());
        for (const char* key : {"byCarPeriod", "backCarPeriod", "carIntentionCount"}) data[key] = stringAt(record, key);
        data["car"] = std::move(record);
        return envelope::success(std::move(data));
    }

    // "1041" when another owner's car (or, saving car `carId`, any other car) carries the plate.
    bool plateIsTaken(const std::string& plate, const std::string& phone, const std::optional<std::string>& carId) const {
        std::lock_guard lock(mutex_);
        const std::string wanted = bare(plate);
        auto clashes = [&](const OwnerCar& car) {
            if (bare(stringAt(car.record, "plateNum")) != wanted) return false;
            return carId ? stringAt(car.record, "carId") != *carId : car.ownerPhone != phone;
        };
        return std::any_of(cars_.begin(), cars_.end(), clashes) || std::any_of(added_.begin(), added_.end(), clashes);
    }

    json save(const std::string& phone, const ApiCall& call, const std::string& modelId, const std::string& brandName) {
        std::lock_guard lock(mutex_);
        const std::string id = call.param("id");
        OwnerCar* car = nullptr;
        if (!id.empty()) {
            car = find(id);
            if (!car) return envelope::failure(envelope::kBadParameter, "车辆不存在");
            if (car->ownerPhone != phone) return envelope::failure(envelope::kBadParameter, "无权修改该车辆");
            const std::string state = stringAt(car->record, "carState");
            if (state != "0" && state != "1" && state != "4") {
                return envelope::failure("1043", "审核中或已上线的车辆不能修改基本信息");
            }
        } else {
            OwnerCar fresh{phone, true, json::object(), {}};
            fresh.record = {{"carId", std::to_string(nextId_)}, {"id", std::to_string(nextId_)},
                            {"carState", "1"}, {"carBaseInfoState", "1"}, {"finishState", "0"},
                            {"carCertificatePicState", "0"}, {"carHeadPicState", "0"}, {"carHeadPicDesc", ""},
                            {"carCertificateDesc", ""}, {"money", ""}, {"imagePic", ""}, {"obdState", "0"},
                            {"jxbotLocation", ""}, {"hasInsurance", "0"}, {"insuranceOrderId", ""},
                            {"paltformState", "1"}, {"state", "0"}, {"notRentDate", ""}, {"number", ""},
                            {"mapImages", json::array()}};
            ++nextId_;
            added_.push_back(std::move(fresh));
            car = &added_.back();
        }
        const std::string modelName = this->modelName(modelId);
        car->record["plateNum"] = call.param("plateNum");
        car->record["categoryId"] = modelId;
        car->record["tCarCategory"] = {{"id", modelId}, {"cateName", modelName}};
        car->record["carName"] = brandName + " " + modelName;
        car->record["transmission"] = call.param("transmission");
        car->record["year"] = call.param("year");
        car->record["carEmissions"] = call.param("carEmissions");
        return envelope::success({{"carId", stringAt(car->record, "carId")}});
    }

    // Whether the caller's car has the documents a submission needs, none of them refused: the insurance and the
    // licence, and the identity card unless `withoutIdentityCard`. The failure for a car that is unknown or someone
    // else's, else nothing.
    std::optional<json> documentsProblem(const std::string& phone, const std::string& carId,
                                         bool withoutIdentityCard) const {
        std::lock_guard lock(mutex_);
        const OwnerCar* car = find(carId);
        if (!car) return envelope::failure(envelope::kBadParameter, "车辆不存在");
        if (car->ownerPhone != phone) return envelope::failure(envelope::kBadParameter, "无权修改该车辆");
        auto has = [car](const char* type) {
            return std::any_of(car->documents.begin(), car->documents.end(),
                               [type](const CarDocument& d) { return d.type == type && d.state != "4"; });
        };
        if (!has("5") || !has("4") || (!withoutIdentityCard && !has("1"))) {
            return envelope::failure("1009", "请上传完整的证件照片");
        }
        return std::nullopt;
    }

    // The user's newest car that is not listed yet: {"carId", "carState"}, or nothing.
    std::optional<std::pair<std::string, std::string>> newestUnlisted(const std::string& phone) const {
        std::lock_guard lock(mutex_);
        for (auto it = added_.rbegin(); it != added_.rend(); ++it) {
            const std::string state = stringAt(it->record, "carState");
            if (it->ownerPhone == phone && state != "3") return std::pair{stringAt(it->record, "carId"), state};
        }
        return std::nullopt;
    }

    // The brand and model names of a catalogue model, or nothing.
    std::optional<std::pair<std::string, std::string>> model(const std::string& modelId) const {
        for (const auto& brand : catalogue_.categories("0")) {
            for (const auto& model : catalogue_.categories(stringAt(brand, "id"))) {
                if (stringAt(model, "id") == modelId) {
                    return std::pair{stringAt(brand, "cateName"), stringAt(model, "cateName")};
                }
            }
        }
        return std::nullopt;
    }

private:
    std::string modelName(const std::string& modelId) const {
        auto names = model(modelId);
        return names ? names->second : std::string();
    }
    OwnerCar* find(const std::string& carId) {
        return const_cast<OwnerCar*>(std::as_const(*this).find(carId));
    }
    const OwnerCar* find(const std::string& carId) const {
        for (const auto* list : {&added_, &cars_}) {
            for (const auto& car : *list) {
                if (stringAt(car.record, "carId") == carId) return &car;
            }
        }
        return nullptr;
    }

    const CarCatalogue& catalogue_;
    mutable std::mutex mutex_;
    std::vector<OwnerCar> cars_;
    std::vector<OwnerCar> added_;
    long nextId_ = kFirstNewCarId;
};

std::optional<long> positive(const std::string& value) {
    if (value.empty() || value.size() > 6 || value.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    const long number = std::stol(value);
    return number > 0 ? std::optional(number) : std::nullopt;
}

json badField(const std::string& field) { return envelope::failure(envelope::kBadParameter, field + "参数错误"); }

}  // namespace

void registerOwnerRoutes(Api& api, Accounts& accounts, const CarCatalogue& catalogue) {
    auto garage = std::make_shared<Garage>(catalogue);
    auto phoneOf = [&accounts](const ApiCall& call) { return stringAt(accounts.userRecord(*call.userId), "phone"); };

    api.handle("jxapi/carapi/listUserCar.do", [garage, phoneOf](const ApiCall& call) {
        const auto page = positive(call.param("page"));
        const auto size = positive(call.param("pageSize"));
        if (!page || !size || *size > 50) return envelope::failure(envelope::kBadParameter, "参数错误");
        return envelope::success({{"listcar", garage->list(phoneOf(call), *page, *size)}});
    });

    api.handle("jxapi/carapi/carManageDetail.do", [garage, phoneOf](const ApiCall& call) {
        return garage->detail(phoneOf(call), call.param("carId"));
    });

    api.handle("jxapi/carapi/getPlateNum.do", [garage, phoneOf](const ApiCall& call) {
        const std::string plate = call.param("plateNum");
        if (!plateIsWellFormed(plate)) return envelope::failure("1040", "车牌号格式不正确");
        if (garage->plateIsTaken(plate, phoneOf(call), std::nullopt)) {
            return envelope::failure("1041", "该车牌号已被其他车辆使用");
        }
        return envelope::success();
    });

    api.handle("jxapi/carapi/addCarBaseInfo.do", [garage, phoneOf, &accounts](const ApiCall& call) {
        const std::string phone = phoneOf(call), plate = call.param("plateNum"), id = call.param("id");
        if (!plateIsWellFormed(plate)) return envelope::failure("1040", "车牌号格式不正确");
        if (garage->plateIsTaken(plate, phone, id)) return envelope::failure("1041", "该车牌号已被其他车辆使用");
        const auto model = garage->model(call.param("categoryId"));
        if (!model) return envelope::failure("1042", "请选择正确的品牌型号");
        const auto year = positive(call.param("year"));
        if (!year || *year < kFirstYear || *year > beijingYear(call.now)) return badField("year");
        const std::string gearbox = call.param("transmission"), emissions = call.param("carEmissions");
        if (gearbox != "2" && gearbox != "3") return badField("transmission");
        if (emissions.size() != 1 || emissions[0] < '2' || emissions[0] > '6') return badField("carEmissions");

        json answer = garage->save(phone, call, call.param("categoryId"), model->first);
        if (stringAt(answer, "code") != envelope::kSuccess) return answer;
        std::map<std::string, std::string> fields;
        if (stringAt(accounts.userRecord(*call.userId), "carownerType") == "0") fields["carownerType"] = "1";
        if (auto newest = garage->newestUnlisted(phone)) {
            fields["carId"] = newest->first;
            fields["carState"] = newest->second;
        }
        accounts.updateRecord(*call.userId, fields);
        return answer;
    });

    // The owner's documents are submitted for review. An authenticated owner ("4") needs no identity card and
    // stays authenticated; anyone else becomes an owner under review ("1").
    api.handle("jxapi/userapi/updateCarownerType.do", [garage, phoneOf, &accounts](const ApiCall& call) {
        const bool authenticated = ownerRoutesText(accounts.userRecord(*call.userId), "carownerType") == "4";
        if (auto problem = garage->documentsProblem(phoneOf(call), call.param("carId"), authenticated)) {
            return *problem;
        }
        if (!authenticated) accounts.updateRecord(*call.userId, {{"carownerType", "1"}});
        return envelope::success(json::object(), "提交成功");
    });
}

}  // namespace mulan::sandbox
