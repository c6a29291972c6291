/*
 * Handles the owner's car settings and the violations of cars and orders. Registration builds one
 * immutable `CarSettingDesk`. The desk holds the equipment names and the violation records from
 * the data folder, with the violation times fixed to dates once from the server's start time. Each
 * save handler checks that the signed-in caller's phone owns the car. It then validates every
 * parameter and writes through the entry's `saveFields`, so every later answer carries the new
 * value. `showCarSettings` lets other routes overlay the saved pause state and hand-over hours on
 * rows they build.
 */
#include "mulan-sandbox/CarSettingRoutes.h"

#include <optional>
#include <string>

#include "mulan-sandbox/Accounts.h"
#include "mulan-sandbox/CarCatalogue.h"
#include "mulan-sandbox/FailureCodes.h"
#include "mulan-sandbox/OrderRoutes.h"
#include "mulan-sandbox/OrderStore.h"
#include "mulan-sandbox/Routes.h"
#include "platform/base/Log.h"
#include "platform/base/Utf16.h"
#include "rules/OrderState.h"

namespace mulan::sandbox {

using nlohmann::json;

namespace {

constexpr std::size_t kDescriptionLimit = 150;
constexpr int kEquipmentItems = 12;

// Gives "" for a missing key and also for a value that is not a string.
std::string carSettingText(const json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// "HH:mm" of a real time of day.
bool isTimeOfDay(const std::string& text) {
    // Only exactly five characters pass, so "9:30" fails. "23:59" passes and "24:00" fails.
    if (text.size() != 5 || text[2] != ':' || !isDigit(text[0]) || !isDigit(text[1]) || !isDigit(text[3]) ||
        !isDigit(text[4])) {
        return false;
    }
    return std::stoi(text.substr(0, 2)) < 24 && std::stoi(text.substr(3, 2)) < 60;
}

bool isFlag(const std::string& text) { return text == "1" || text == "0"; }

// Item numbers 1–12 in increasing order joined by ",", or the empty text.
bool isEquipmentList(const std::string& text) {
    // Takes one piece per comma, so "1,3,12" passes. "3,1" and "2,2" fail the increase, "01" fails
    // the leading zero, "13" fails the range, and "1," or "1,,2" fail on an empty piece.
    if (text.empty()) return true;
    int previous = 0;
    std::size_t start = 0;
    // Reaching the end sets `comma` to the text's size, so `start` becomes size+1 and the loop
    // ends after the last piece.
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string piece = text.substr(start, comma - start);
        if (piece.empty() || piece.size() > 2 || piece.front() == '0' ||
            piece.find_first_not_of("0123456789") != std::string::npos) {
            return false;
        }
        const int number = std::stoi(piece);
        if (number > kEquipmentItems || number <= previous) return false;
        previous = number;
        start = comma + 1;
    }
    return true;
}

// A plate without its middle dot or spaces, for comparing "京B·8M063" with "京B8M063".
std::string barePlate(std::string plate) {
    // "·" is a multi-byte UTF-8 sequence, so each match is erased by the mark's byte length. The
    // search restarts from the front after each erase.
    for (const std::string mark : {"·", " "}) {
        for (auto at = plate.find(mark); at != std::string::npos; at = plate.find(mark)) plate.erase(at, mark.size());
    }
    return plate;
}

// An order that holds its car now: in use (4) or being renewed (−2, −1).
bool holdsCar(const StoredOrder& order) { return order.state == orderstate::kInUse || order.renewalOpen(); }

// violations.json with its times ("wDate", "createTime", "wLastUpdate", "wChuliDate", relative to the server's start
// as the demo orders' are: "S-19 09:30") made "yyyy-MM-dd HH:mm:ss", so that a record falls within its order.
json datedViolations(json violations, double start) {
    // Skips a group that is not an object and a record list that is not an array. An unreadable
    // time is logged and stored as "".
    for (const char* group : {"byPlate", "byOrder"}) {
        auto found = violations.find(group);
        if (found == violations.end() || !found->is_object()) continue;
        for (auto& records : *found) {
            if (!records.is_array()) continue;
            for (auto& record : records) {
                for (const char* key : {"wDate", "createTime", "wLastUpdate", "wChuliDate"}) {
                    const std::string text = carSettingText(record, key);
                    if (text.empty()) continue;
                    const auto when = relativeTime(text, start);
                    if (!when) platform::log::warn("sandbox: violations.json has a time it cannot read: " + text);
                    record[key] = when ? orderTimeText(*when) : std::string();
                }
            }
        }
    }
    return violations;
}

}  // namespace

// A row whose "carId" is not in the catalogue is left as it is. Only the four keys the owner has
// saved are copied over the row.
void showCarSettings(json& row, const CarCatalogue& catalogue) {
    const auto* car = catalogue.find(carSettingText(row, "carId"));
    if (!car) return;
    const json saved = car->savedFields();
    for (const char* key : {"state", "isSetTakeCarPeriod", "byCarPeriod", "backCarPeriod"}) {
        if (saved.contains(key)) row[key] = saved[key];
    }
}

namespace {

// An owner's car settings and the violations of a car or an order: each a named handler of one operation.
struct CarSettingDesk {
    Accounts& accounts;
    const CarCatalogue& catalogue;
    std::shared_ptr<OrderStore> orders;
    json equipment;
    json violations;
    // Both failure answers are built once and returned as copies by every handler.
    json badParameter = envelope::failure(envelope::kBadParameter, "参数错误");
    json notYours = envelope::failure(envelope::kBadParameter, "无权修改该车辆");

    // A caller who is not signed in has no phone, which makes `ownCar` fail for them.
    std::string phoneOf(const ApiCall& call) const {
        return call.userId ? carSettingText(accounts.userRecord(*call.userId), "phone") : std::string();
    }
    // The caller's own car, or nothing.
    const CarCatalogue::Entry* ownCar(const ApiCall& call) const {
        const auto* car = catalogue.find(call.param("id"));
        const std::string phone = phoneOf(call);
        // The non-empty check keeps a car with an empty owner phone from matching a caller without
        // a phone.
        return car && !phone.empty() && car->ownerPhone == phone ? car : nullptr;
    }

    json saveVoiceReminder(const ApiCall& call) const {
        const auto* car = ownCar(call);
        if (!car) return notYours;
        const std::string start = call.param("voiceStartTime"), end = call.param("voiceEndTime"),
                          type = call.param("type");
        if (!isTimeOfDay(start) || !isTimeOfDay(end) || !isFlag(type)) return badParameter;
        // The "type" flag is saved as "isVoiceToOrder". The pair of times is saved only when both
        // are real times of day.
        car->saveFields({{"isVoiceToOrder", type}, {"voiceStartTime", start}, {"voiceEndTime", end}});
        return envelope::success();
    }

    json saveHandOverHours(const ApiCall& call) const {
        const auto* car = ownCar(call);
        if (!car) return notYours;
        const std::string on = call.param("isSetTakeCarPeriod"), from = call.param("byCarPeriod"),
                          to = call.param("backCarPeriod");
        if (!isFlag(on) || !isTimeOfDay(from) || !isTimeOfDay(to)) return badParameter;
        // These are the hours that `showCarSettings` later copies onto rows.
        car->saveFields({{"isSetTakeCarPeriod", on}, {"byCarPeriod", from}, {"backCarPeriod", to}});
        return envelope::success();
    }

    json saveEquipment(const ApiCall& call) const {
        const auto* car = ownCar(call);
        if (!car) return notYours;
        const std::string chosen = call.param("carConfig");
        if (!isEquipmentList(chosen)) return badParameter;
        car->saveFields({{"carConfig", chosen}});
        return envelope::success();
    }

    json saveDescription(const ApiCall& call) const {
        const auto* car = ownCar(call);
        if (!car) return notYours;
        const std::string description = call.param("carDesc");
        // Counts UTF-16 units, so 150 Chinese characters pass while 151 do not.
        if (utf16::length(description) > kDescriptionLimit) return badParameter;
        car->saveFields({{"carDesc", description}});
        return envelope::success();
    }

    json pauseRenting(const ApiCall& call) const {
        const auto* car = ownCar(call);
        if (!car) return notYours;
        const std::string state = call.param("state");
        if (!isFlag(state)) return badParameter;
        // Only pausing ("1") is refused while an order is in use or being renewed; resuming ("0")
        // always saves.
        if (state == "1") {
            for (const auto& order : orders->all(call.now)) {
                if (order.carId == car->id && holdsCar(order)) {
                    return envelope::failure(code::kCarHasLiveOrder, "车辆有进行中的订单，不能暂停出租");
                }
            }
        }
        car->saveFields({{"state", state}});
        return envelope::success(json::object(), state == "1" ? "已暂停出租，租客将搜不到您的车辆" : "已恢复出租");
    }

    json equipmentList(const ApiCall&) const {
        json list = json::array();
        // Wraps each configured name as {"carConfig": name} in file order.
        for (const auto& name : equipment) list.push_back({{"carConfig", name}});
        return envelope::success({{"carConfigList", std::move(list)}});
    }

    json violationsOf(const ApiCall& call) const {
        const std::string phone = phoneOf(call);
        json records = json::array();
        if (call.param("type") == "1") {
            // The plate is compared without dots or spaces. It is also looked up in "byPlate" in
            // that bare form, so the file's keys must be bare plates.
            const std::string plate = barePlate(call.param("plateNum"));
            bool mine = false;
            for (const auto& car : catalogue.cars()) {
                // The plate counts as the caller's only if it matches a car that the caller's
                // phone owns.
                mine = mine || (!plate.empty() && car.ownerPhone == phone && barePlate(car.field("plateNum")) == plate);
            }
            if (!mine) return notYours;
            records = violations.value("byPlate", json::object()).value(plate, json::array());
        } else if (call.param("type") == "0") {
            const auto order = orders->find(call.param("id"), call.now);
            const auto* car = order ? catalogue.find(order->carId) : nullptr;
            // Either the order's renter or the owner of the order's car may read its violations.
            // Anyone else, or an unknown order, is refused.
            const bool party = order && ((call.userId && order->renterId == *call.userId) ||
                                         (car && !phone.empty() && car->ownerPhone == phone));
            if (!party) return envelope::failure(envelope::kBadParameter, "无权查看该订单");
            records = violations.value("byOrder", json::object()).value(order->id, json::array());
        } else {
            return badParameter;
        }
        return envelope::success({{"list", std::move(records)}});
    }
};

}  // namespace

void registerCarSettingRoutes(Api& api, Accounts& accounts, const CarCatalogue& catalogue,
                              std::shared_ptr<OrderStore> orders, const std::filesystem::path& dataDir) {
    // Equipment names and violations are read once here, with violation times dated from
    // `api.now()`. A change to those files takes effect only on the next registration.
    const auto desk = std::make_shared<const CarSettingDesk>(
        CarSettingDesk{accounts, catalogue, std::move(orders),
                       catalogueObject(dataDir / "car-equipment.json").value("carConfigList", json::array()),
                       datedViolations(catalogueObject(dataDir / "violations.json"), api.now())});
    api.handle({
        {clientPath("NWCarManage", "saveVoiceRemindWithCarId:"), handlerOf(desk, &CarSettingDesk::saveVoiceReminder)},
        {clientPath("NWCarManage", "saveTakeCarPeriodWithCarID:"), handlerOf(desk, &CarSettingDesk::saveHandOverHours)},
        {clientPath("NWCarManage", "saveConfig:"), handlerOf(desk, &CarSettingDesk::saveEquipment)},
        {clientPath("NWCarManage", "saveDesc:"), handlerOf(desk, &CarSettingDesk::saveDescription)},
        {clientPath("NWCarManage", "saveCarTemporarilyNotRentWithCarID:"),
         handlerOf(desk, &CarSettingDesk::pauseRenting)},
        {clientPath("NWCarManage", "getCarConfigListRequest"), handlerOf(desk, &CarSettingDesk::equipmentList)},
        {clientPath("NWCarManage", "carIllegalRequestWithId:"), handlerOf(desk, &CarSettingDesk::violationsOf)},
    });
}

}  // namespace mulan::sandbox
