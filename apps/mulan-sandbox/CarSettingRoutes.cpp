#include "mulan-sandbox/CarSettingRoutes.h"

#include <optional>
#include <string>

#include "mulan-sandbox/Accounts.h"
#include "mulan-sandbox/CarCatalogue.h"
#include "mulan-sandbox/FailureCodes.h"
#include "mulan-sandbox/OrderStore.h"
#include "mulan-sandbox/Routes.h"
#include "platform/base/Utf16.h"
#include "rules/OrderState.h"

namespace mulan::sandbox {

using nlohmann::json;

namespace {

constexpr std::size_t kDescriptionLimit = 150;
constexpr int kEquipmentItems = 12;

std::string carSettingText(const json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// "HH:mm" of a real time of day.
bool isTimeOfDay(const std::string& text) {
    if (text.size() != 5 || text[2] != ':' || !isDigit(text[0]) || !isDigit(text[1]) || !isDigit(text[3]) ||
        !isDigit(text[4])) {
        return false;
    }
    return std::stoi(text.substr(0, 2)) < 24 && std::stoi(text.substr(3, 2)) < 60;
}

bool isFlag(const std::string& text) { return text == "1" || text == "0"; }

// Item numbers 1–12 in increasing order joined by ",", or the empty text.
bool isEquipmentList(const std::string& text) {
    if (text.empty()) return true;
    int previous = 0;
    std::size_t start = 0;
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
    for (const std::string mark : {"·", " "}) {
        for (auto at = plate.find(mark); at != std::string::npos; at = plate.find(mark)) plate.erase(at, mark.size());
    }
    return plate;
}

// An order that holds its car now: in use (4) or being renewed (−2, −1).
bool holdsCar(const StoredOrder& order) { return order.state == orderstate::kInUse || order.renewalOpen(); }

}  // namespace

void registerCarSettingRoutes(Api& api, Accounts& accounts, const CarCatalogue& catalogue,
                              std::shared_ptr<OrderStore> orders, const std::filesystem::path& dataDir) {
    const json equipment = catalogueObject(dataDir / "car-equipment.json").value("carConfigList", json::array());
    const json violations = catalogueObject(dataDir / "violations.json");
    const json badParameter = envelope::failure(envelope::kBadParameter, "参数错误");

    auto phoneOf = [&accounts](const ApiCall& call) {
        return call.userId ? carSettingText(accounts.userRecord(*call.userId), "phone") : std::string();
    };
    // The caller's own car, or nothing.
    auto ownCar = [&catalogue, phoneOf](const ApiCall& call) -> const CarCatalogue::Entry* {
        const auto* car = catalogue.find(call.param("id"));
        const std::string phone = phoneOf(call);
        return car && !phone.empty() && car->ownerPhone == phone ? car : nullptr;
    };
    const json notYours = envelope::failure(envelope::kBadParameter, "无权修改该车辆");

    api.handle("jxapi/carapi/setVoiceToOrder.do", [=](const ApiCall& call) {
        const auto* car = ownCar(call);
        if (!car) return notYours;
        const std::string start = call.param("voiceStartTime"), end = call.param("voiceEndTime"),
                          type = call.param("type");
        if (!isTimeOfDay(start) || !isTimeOfDay(end) || !isFlag(type)) return badParameter;
        car->saveFields({{"isVoiceToOrder", type}, {"voiceStartTime", start}, {"voiceEndTime", end}});
        return envelope::success();
    });

    api.handle("jxapi/carapi/saveTakeCarPeriod.do", [=](const ApiCall& call) {
        const auto* car = ownCar(call);
        if (!car) return notYours;
        const std::string on = call.param("isSetTakeCarPeriod"), from = call.param("byCarPeriod"),
                          to = call.param("backCarPeriod");
        if (!isFlag(on) || !isTimeOfDay(from) || !isTimeOfDay(to)) return badParameter;
        car->saveFields({{"isSetTakeCarPeriod", on}, {"byCarPeriod", from}, {"backCarPeriod", to}});
        return envelope::success();
    });

    api.handle("jxapi/carapi/saveConfig.do", [=](const ApiCall& call) {
        const auto* car = ownCar(call);
        if (!car) return notYours;
        const std::string chosen = call.param("carConfig");
        if (!isEquipmentList(chosen)) return badParameter;
        car->saveFields({{"carConfig", chosen}});
        return envelope::success();
    });

    api.handle("jxapi/carapi/saveDesc.do", [=](const ApiCall& call) {
        const auto* car = ownCar(call);
        if (!car) return notYours;
        const std::string description = call.param("carDesc");
        if (utf16::length(description) > kDescriptionLimit) return badParameter;
        car->saveFields({{"carDesc", description}});
        return envelope::success();
    });

    api.handle("jxapi/carapi/setCarState.do", [=](const ApiCall& call) {
        const auto* car = ownCar(call);
        if (!car) return notYours;
        const std::string state = call.param("state");
        if (!isFlag(state)) return badParameter;
        if (state == "1") {
            for (const auto& order : orders->all(call.now)) {
                if (order.carId == car->id && holdsCar(order)) {
                    return envelope::failure(code::kCarHasLiveOrder, "车辆有进行中的订单，不能暂停出租");
                }
            }
        }
        car->saveFields({{"state", state}});
        return envelope::success(json::object(), state == "1" ? "已暂停出租，租客将搜不到您的车辆" : "已恢复出租");
    });

    api.handle("jxapi/carapi/carConfigList.do", [equipment](const ApiCall&) {
        json list = json::array();
        for (const auto& name : equipment) list.push_back({{"carConfig", name}});
        return envelope::success({{"carConfigList", std::move(list)}});
    });

    api.handle("jxapi/carapi/listCarIllegal.do", [=, &catalogue](const ApiCall& call) {
        const std::string phone = phoneOf(call);
        json records = json::array();
        if (call.param("type") == "1") {
            const std::string plate = barePlate(call.param("plateNum"));
            bool mine = false;
            for (const auto& car : catalogue.cars()) {
                mine = mine || (!plate.empty() && car.ownerPhone == phone && barePlate(car.field("plateNum")) == plate);
            }
            if (!mine) return notYours;
            records = violations.value("byPlate", json::object()).value(plate, json::array());
        } else if (call.param("type") == "0") {
            const auto order = orders->find(call.param("id"), call.now);
            const auto* car = order ? catalogue.find(order->carId) : nullptr;
            const bool party = order && ((call.userId && order->renterId == *call.userId) ||
                                         (car && !phone.empty() && car->ownerPhone == phone));
            if (!party) return envelope::failure(envelope::kBadParameter, "无权查看该订单");
            records = violations.value("byOrder", json::object()).value(order->id, json::array());
        } else {
            return badParameter;
        }
        return envelope::success({{"list", std::move(records)}});
    });

    // The owner's car list shows the pause and the hours saved here.
    const Api::Handler list = api.handler("jxapi/carapi/listUserCar.do");
    if (!list) return;
    api.handle("jxapi/carapi/listUserCar.do", [list, &catalogue](const ApiCall& call) {
        json answer = list(call);
        auto data = answer.find("data");
        if (data == answer.end() || !data->is_object() || !data->contains("listcar")) return answer;
        for (auto& row : (*data)["listcar"]) {
            const auto* car = catalogue.find(carSettingText(row, "carId"));
            if (!car) continue;
            const json saved = car->savedFields();
            for (const char* key : {"state", "isSetTakeCarPeriod", "byCarPeriod", "backCarPeriod"}) {
                if (saved.contains(key)) row[key] = saved[key];
            }
        }
        return answer;
    });
}

}  // namespace mulan::sandbox
