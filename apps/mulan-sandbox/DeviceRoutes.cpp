/*
 * Serves the routes of an owner's in-car device and of driving scores. DeviceService loads the
 * device fixtures from devices.json: per-car fields, device codes, month statistics, detections,
 * faults and tracks. Only the fields changed per car and each car's track position are written
 * back under "devices". Each DeviceDesk handler first checks the car is the caller's, through the
 * garage detail looked up by his phone, with the service's changed fields laid over it. It then
 * either changes fields with set or reads fixtures. Dates in answers are Beijing dates derived
 * from call.now. The step-two fields saved here are what submitForAudit checks before a car goes
 * to review.
 */
#include "mulan-sandbox/DeviceRoutes.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "mulan-sandbox/Accounts.h"
#include "mulan-sandbox/CarCatalogue.h"
#include "mulan-sandbox/FailureCodes.h"
#include "mulan-sandbox/KeptStore.h"
#include "mulan-sandbox/OwnerGarage.h"
#include "mulan-sandbox/RenewalRoutes.h"
#include "mulan-sandbox/Routes.h"

namespace mulan::sandbox {

using nlohmann::json;

namespace {

// Only codes of exactly this many bytes are looked up in the shipped codes.
constexpr std::size_t kDeviceCodeLength = 11;

std::string deviceText(const json& object, const char* key) {
    // Non-objects, missing keys and non-string values all give "", so callers compare with ""
    // rather than handle errors.
    auto it = object.is_object() ? object.find(key) : object.end();
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Characters of a UTF-8 text (code points).
std::size_t characters(const std::string& text) {
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx); for example "中国" is six
    // bytes but two characters.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// The Beijing calendar month of an instant, counted from year 0 (year × 12 + month − 1).
long beijingMonthIndex(double seconds) {
    // Adds eight hours and reads the result as UTC. Consecutive months differ by one even across a
    // year's end, so subtracting two indices gives months apart.
    const std::time_t shifted = static_cast<std::time_t>(seconds) + 8 * 3600;
    std::tm parts{};
    gmtime_r(&shifted, &parts);
    return (parts.tm_year + 1900L) * 12 + parts.tm_mon;
}

std::string beijingDate(double seconds) {
    const std::time_t shifted = static_cast<std::time_t>(seconds) + 8 * 3600;
    std::tm parts{};
    gmtime_r(&shifted, &parts);
    // Sixteen bytes hold the ten characters of "%Y-%m-%d" and the terminator.
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
    return text;
}

}  // namespace

// The device service and the step-two fields of the owners' cars, what changes kept in the sandbox's state.
class DeviceService : public KeptStore<DeviceService> {
public:
    explicit DeviceService(const json& devices) {
        for (const auto& device : devices.value("devices", json::array())) {
            const std::string carId = deviceText(device, "carId");
            // Entries without a carId are skipped. Each kept car starts with its obdState and
            // jxbotLocation from the file, possibly "".
            if (carId.empty()) continue;
            fields_[carId] = {{"obdState", deviceText(device, "obdState")},
                              {"jxbotLocation", deviceText(device, "jxbotLocation")}};
            // A code is mapped only when it is non-empty; a later entry with the same code
            // replaces the car it maps to.
            if (const std::string code = deviceText(device, "code"); !code.empty()) codes_[code] = carId;
        }
        statistics_ = devices.value("statistics", json::array());
        detection_ = devices.value("detection", json::array());
        faults_ = devices.value("faults", json::array());
        tracks_ = devices.value("tracks", json::array());
    }

    // The fields this service changed for a car, laid over a record of the owner's answers.
    void overlay(const std::string& carId, json& record) const {
        auto it = fields_.find(carId);
        // A car with no entry, or a record that is not an object, is left untouched; otherwise
        // each changed field overwrites the record's value.
        if (it == fields_.end() || !record.is_object()) return;
        for (const auto& [key, value] : it->second.items()) record[key] = value;
    }

    void set(const std::string& carId, const json& fields) {
        const auto writeBack = changing();
        // Merges key by key, so earlier keys of the car stay unless this call names them again.
        for (const auto& [key, value] : fields.items()) fields_[carId][key] = value;
    }

    // The car a device code was shipped for, or "" for an unknown code.
    std::string carOfCode(const std::string& code) const {
        auto it = codes_.find(code);
        return it == codes_.end() ? std::string() : it->second;
    }

    json statistics(const std::string& carId, long monthsAgo) const {
        for (const auto& entry : statistics_) {
            // The first entry matching both the car and the month distance wins; an entry without
            // monthsAgo reads as -1.
            if (deviceText(entry, "carId") == carId && entry.value("monthsAgo", -1L) == monthsAgo) {
                return entry.value("obdIndexInfo", json::object());
            }
        }
        // Null tells monthFigures to answer with empty data.
        return nullptr;
    }

    // The entry of a list of devices.json for a car, or null.
    json entryFor(const json& list, const std::string& carId) const {
        for (const auto& entry : list) {
            if (deviceText(entry, "carId") == carId) return entry;
        }
        return nullptr;
    }
    // detection and faults return a car's whole fixture entry, or null when there is none.
    json detection(const std::string& carId) const { return entryFor(detection_, carId); }
    json faults(const std::string& carId) const { return entryFor(faults_, carId); }

    // The next point of the car's track: each call the next, then the last again. Null without a track.
    json nextPoint(const std::string& carId) {
        const json track = entryFor(tracks_, carId);
        const json points = track.is_object() ? track.value("points", json::array()) : json::array();
        if (points.empty()) return nullptr;
        // Taken because the advanced position is kept with the service's saved state.
        const auto writeBack = changing();
        // A car with no saved position starts at 0. With three points, successive calls give
        // points 0, 1, 2, 2, and so on.
        std::size_t& at = trackAt_[carId];
        // The min keeps a saved position within a track that is now shorter.
        const json point = points[std::min(at, points.size() - 1)];
        if (at + 1 < points.size()) ++at;
        return point;
    }

    // Only the changed fields and track positions are serialised; the other fixtures are read from
    // devices.json each time the service is opened.
    NLOHMANN_DEFINE_TYPE_INTRUSIVE(DeviceService, fields_, trackAt_)
    // A car's changed fields are texts, as the owner's answers send them.
    bool wellFormed() const {
        return std::ranges::all_of(fields_,
                                   [](const auto& entry) { return holdsOnly(entry.second, &json::is_string); });
    }

private:
    std::map<std::string, json> fields_;       // car id → changed fields
    std::map<std::string, std::string> codes_;  // device code → the car it was shipped for
    json statistics_, detection_, faults_, tracks_;
    std::map<std::string, std::size_t> trackAt_;
};

namespace {

// Whether the seven pieces an owner gives before the review are all there, as the client checks them.
bool stepTwoComplete(const json& car, const json& finish) {
    auto number = [&](const char* key) -> double {
        const std::string text = deviceText(car, key);
        double value = 0;
        // from_chars parses a leading number, so "3x" reads as 3; an empty or unparsable text
        // counts as 0.
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        return text.empty() || error != std::errc() ? 0 : value;
    };
    const std::string documents = deviceText(finish, "carCertificatePicState");
    const std::string photos = deviceText(finish, "carHeadPicState");
    // The owner relation and fuel grade must be at least 1, the price above 0 and the address and
    // device location non-empty. The certificate state must be "1" or "9", and the photo state any
    // non-empty value but "0" or "2".
    return number("carOwner") >= 1 && number("gasolineNum") >= 1 && number("money") > 0 &&
           !deviceText(car, "address").empty() && (documents == "1" || documents == "9") && !photos.empty() &&
           photos != "0" && photos != "2" && !deviceText(car, "jxbotLocation").empty();
}

}  // namespace

std::shared_ptr<DeviceService> openDeviceService(SandboxState& state, const std::filesystem::path& dataDir) {
    auto service = std::make_shared<DeviceService>(catalogueObject(dataDir / "devices.json"));
    service->keepIn(state, "devices");
    return service;
}

void showDeviceFields(const DeviceService& service, const std::string& carId, json& record) {
    service.overlay(carId, record);
}

namespace {

// A car's device and the driving scores: each a named handler of one operation over the device service.
struct DeviceDesk {
    // Accounts and the catalogue are held by reference, so they must outlive the registered
    // handlers that share this desk.
    Accounts& accounts;
    const CarCatalogue& catalogue;
    std::shared_ptr<DeviceService> service;
    std::shared_ptr<Garage> garage;
    std::shared_ptr<OrderStore> orders;
    json driving;
    // The two failures are built once per desk and copied into each answer.
    json notYours = envelope::failure(envelope::kBadParameter, "无权修改该车辆");
    json badParameter = envelope::failure(envelope::kBadParameter, "参数错误");

    // The caller's car record with what this service changed, or nothing for a car that is unknown or someone
    // else's.
    std::optional<json> callersCar(const ApiCall& call, const std::string& carId) const {
        json answer = garage->detail(deviceText(accounts.userRecord(*call.userId), "phone"), carId);
        // A non-success answer or one without a car means the car is unknown or someone else's;
        // the service's changed fields are then laid over the car.
        if (deviceText(answer, "code") != envelope::kSuccess || !answer["data"].contains("car")) return std::nullopt;
        service->overlay(carId, answer["data"]["car"]);
        return answer["data"];
    }

    // The active device's reports: the caller's own car, else "1003"; success without data while the car has no
    // active device or the service holds nothing for it.
    std::optional<bool> activeCar(const ApiCall& call, const std::string& carId) const {
        const auto car = callersCar(call, carId);
        if (!car) return std::nullopt;
        // True only for obdState "2", which bindDevice sets and saveDeviceLocation resets to "0".
        return deviceText((*car)["car"], "obdState") == "2";
    }

    // The device's position for the car's owner.
    json ownerPosition(const ApiCall& call) const {
        const auto active = activeCar(call, call.param("carId"));
        if (!active) return notYours;
        // Only an active device advances the track; an inactive one answers success without data.
        const json point = *active ? service->nextPoint(call.param("carId")) : json(nullptr);
        if (point.is_null()) return envelope::success();
        char distance[32] = "";
        const auto latitude = call.param("latitude"), longitude = call.param("longtitude");
        char* latEnd = nullptr;
        char* lonEnd = nullptr;
        const double userLat = std::strtod(latitude.c_str(), &latEnd), userLon = std::strtod(longitude.c_str(), &lonEnd);
        // The distance stays "" unless both coordinates are present and parse whole. For example,
        // "31.2" parses but "31.2a" does not, and 3.46 km is shown as "3.5km".
        if (!latitude.empty() && !longitude.empty() && *latEnd == '\0' && *lonEnd == '\0') {
            const double km = distanceKm(userLat, userLon, std::stod(deviceText(point, "latitude")),
                                         std::stod(deviceText(point, "longitude")));
            std::snprintf(distance, sizeof distance, "%.1fkm", km);
        }
        return envelope::success({{"obdUpMain", {{"latitude", deviceText(point, "latitude")},
                                                 {"longitude", deviceText(point, "longitude")},
                                                 {"distance", distance}}}});
    }

    // The driving score of the caller: "userId" must be the caller's own.
    std::optional<json> drivingOf(const ApiCall& call) const {
        // A userId other than the caller's own gives nothing, which both driving handlers answer
        // with badParameter.
        if (call.param("userId") != *call.userId) return std::nullopt;
        const std::string phone = deviceText(accounts.userRecord(*call.userId), "phone");
        // Scores are keyed by the caller's phone; a phone without an entry gives an empty object,
        // so the scores answer has empty data.
        return driving.value(phone, json::object());
    }

    // The renter of one of the car's orders sees what its owner sees.
    json position(const ApiCall& call) const {
        const auto ownerSees = [this](const ApiCall& asked) { return ownerPosition(asked); };
        // When renterDevicePosition gives an answer, that answer is returned; otherwise the caller
        // is treated as the car's owner.
        if (auto asRenter = renterDevicePosition(call, ownerSees, accounts, catalogue, *orders)) return *asRenter;
        return ownerPosition(call);
    }

    json saveDeviceLocation(const ApiCall& call) const {
        if (!callersCar(call, call.param("id"))) return notYours;
        const std::string name = call.param("jxbotUserName"), address = call.param("jxbotLocation");
        const std::size_t nameLength = characters(name), addressLength = characters(address);
        // Lengths are counted in characters: the name must be 1 to 10, the address 1 to 100, and
        // the phone must pass isMobile.
        if (nameLength < 1 || nameLength > 10 || !isMobile(call.param("jxbotPhone")) || addressLength < 1 ||
            addressLength > 100) {
            return badParameter;
        }
        // Saving a location sets obdState "0", so a device bound earlier reads as inactive until
        // it is bound again.
        service->set(call.param("id"), {{"jxbotLocation", address},
                                        {"jxbotUserName", name},
                                        {"jxbotPhone", call.param("jxbotPhone")},
                                        {"obdState", "0"}});
        return envelope::success(json::object(), "提交成功");
    }

    json bindDevice(const ApiCall& call) const {
        if (!callersCar(call, call.param("id"))) return notYours;
        const std::string code = call.param("obdCode");
        // A code of any other length skips the lookup and fails the same way as an unknown code.
        const std::string shippedFor = code.size() == kDeviceCodeLength ? service->carOfCode(code) : std::string();
        if (shippedFor.empty()) return envelope::failure(code::kBadDeviceCode, "JXBot编码无效");
        // A real code shipped for a different car gets its own failure code.
        if (shippedFor != call.param("id")) return envelope::failure(code::kDeviceOfOtherCar, "该JXBot不属于这辆车");
        service->set(shippedFor, {{"obdState", "2"}, {"obdCode", code}});
        return envelope::success(json::object(), "JXBot绑定成功");
    }

    json monthFigures(const ApiCall& call) const {
        const auto car = callersCar(call, call.param("carId"));
        if (!car || deviceText((*car)["car"], "obdState") != "2") {
            return envelope::failure(envelope::kBadParameter, "该车辆未激活JXBot");
        }
        const auto year = wholeNumber(call.param("year")), month = wholeNumber(call.param("month"));
        if (!year || !month || *month < 1 || *month > 12) return badParameter;
        // If call.now falls in the requested month, this is 0; the month before gives 1.
        const long monthsAgo = beijingMonthIndex(call.now) - (*year * 12 + *month - 1);
        json figures = service->statistics(call.param("carId"), monthsAgo);
        // A month with no fixture entry is still a success, with an empty object as its data.
        return envelope::success(figures.is_null() ? json::object() : json{{"obdIndexInfo", figures}});
    }

    json detection(const ApiCall& call) const {
        const auto active = activeCar(call, call.param("carId"));
        if (!active) return notYours;
        const json entry = service->detection(call.param("carId"));
        if (!*active || !entry.is_object()) return envelope::success();
        json detection = entry.value("carDetection", json::object());
        // The detection is dated today in Beijing, at the fixture's time of day, and the separate
        // detectTime field is removed.
        detection["detectGenTime"] = beijingDate(call.now) + " " + deviceText(detection, "detectTime");
        detection.erase("detectTime");
        return envelope::success({{"carDetection", detection}});
    }

    json faults(const ApiCall& call) const {
        const auto active = activeCar(call, call.param("carId"));
        if (!active) return notYours;
        const auto page = call.page();
        const std::string history = call.param("isPre");
        // isPre must be "0" for current faults or "1" for history, and the page must parse.
        if (!page || (history != "0" && history != "1")) return badParameter;
        const json entry = service->faults(call.param("carId"));
        json faults = json::array();
        if (*active && entry.is_object()) {
            const json all = entry.value(history == "1" ? "history" : "current", json::array());
            // Only entries from page->first() up to page->size of them, and within the list, are
            // returned.
            for (std::size_t at = page->first(); at < page->first() + page->size && at < all.size(); ++at) {
                const json& fault = all[at];
                // Each fault is dated daysAgo days before call.now, at a fixed time that depends
                // on whether it is history or current.
                const double day = call.now - fault.value("daysAgo", 0L) * 86400.0;
                faults.push_back({{"faultCode", deviceText(fault, "faultCode")},
                                  {"define", deviceText(fault, "define")},
                                  {"genTime", beijingDate(day) + (history == "1" ? " 18:20:00" : " 08:30:00")}});
            }
        }
        return envelope::success({{"faults", faults}});
    }

    json drivingScores(const ApiCall& call) const {
        const auto mine = drivingOf(call);
        if (!mine) return badParameter;
        json data = json::object();
        if (mine->contains("scores")) data["scores"] = (*mine)["scores"];
        if (mine->contains("shareInfo")) data["shareInfo"] = (*mine)["shareInfo"];
        return envelope::success(data);
    }

    json drivingRecords(const ApiCall& call) const {
        const auto mine = drivingOf(call);
        const std::string type = call.param("type");
        const auto page = call.page();
        if (!mine || (type != "0" && type != "1") || !page) return badParameter;
        json records = json::array();
        // Type "0" gives the renter records as they stand; type "1" gives owner records only once
        // the owner's car has obdState "2".
        if (type == "0") {
            records = mine->value("renterRecords", json::array());
        } else if (const json owner = mine->value("ownerRecords", json::object()); !owner.empty()) {
            // Owner records come once the car's device is bound.
            json car = json::object();
            service->overlay(deviceText(owner, "carId"), car);
            if (deviceText(car, "obdState") == "2") records = owner.value("records", json::array());
        }
        json rows = json::array();
        for (std::size_t at = page->first(); at < page->first() + page->size && at < records.size(); ++at) {
            json row = records[at];
            // Ids follow the row's place in the whole list: place 0 gives "71000" and place 12
            // gives "71012".
            row["id"] = "7" + std::to_string(1000 + at);
            row["byCarTime"] = beijingDate(call.now - row.value("daysAgo", 0L) * 86400.0) + " " + deviceText(row, "at");
            row.erase("daysAgo");
            row.erase("at");
            rows.push_back(std::move(row));
        }
        return envelope::success({{"driveData", rows}});
    }

    json setCarOwner(const ApiCall& call) const {
        if (!callersCar(call, call.param("id"))) return notYours;
        const std::string relation = call.param("carOwner");
        // The relation must be "1" or "2"; saving one clears carOwnerDesc.
        if (relation != "1" && relation != "2") return badParameter;
        service->set(call.param("id"), {{"carOwner", relation}, {"carOwnerDesc", ""}});
        return envelope::success();
    }

    json setFuelGrade(const ApiCall& call) const {
        if (!callersCar(call, call.param("id"))) return notYours;
        const std::string grade = call.param("gasolineNum");
        // Accepts only a single digit from 1 to 6.
        if (grade.size() != 1 || grade[0] < '1' || grade[0] > '6') return badParameter;
        service->set(call.param("id"), {{"gasolineNum", grade}});
        return envelope::success();
    }

    json submitForAudit(const ApiCall& call) const {
        auto data = callersCar(call, call.param("id"));
        if (!data) return notYours;
        // The management record carries what the owner saved on the car (its place, its prices).
        const json& car = (*data)["car"];
        // stepTwoComplete reads the car's fields and the certificate and photo states from the
        // management data around it.
        if (!stepTwoComplete(car, *data)) return envelope::failure(envelope::kBadParameter, "车辆资料不完整");
        // The owner's car list says what the review is at, as it does for the demo car in review.
        service->set(call.param("id"), {{"carState", "2"}, {"carCertificateDesc", "证件审核中"}});
        return envelope::success(json::object(), "提交成功");
    }
};

}  // namespace

void registerDeviceRoutes(Api& api, Accounts& accounts, const CarCatalogue& catalogue,
                          std::shared_ptr<DeviceService> service, std::shared_ptr<Garage> garage,
                          std::shared_ptr<OrderStore> orders, const std::filesystem::path& dataDir) {
    // One const desk is shared by every handler. The "users" object of drive-scores.json is read
    // once, here.
    const auto desk = std::make_shared<const DeviceDesk>(
        DeviceDesk{accounts, catalogue, std::move(service), std::move(garage), std::move(orders),
                   catalogueObject(dataDir / "drive-scores.json").value("users", json::object())});
    // Maps each client path to the desk method that answers it.
    api.handle({
        {clientPath("NWCarManage", "saveJXBotLocationWithCarId:"), handlerOf(desk, &DeviceDesk::saveDeviceLocation)},
        {clientPath("NWCarManage", "carBindJXBot:"), handlerOf(desk, &DeviceDesk::bindDevice)},
        {clientPath("NWJXBot", "jxbotForMonthRequestWithCarId:"), handlerOf(desk, &DeviceDesk::monthFigures)},
        {clientPath("NWJXBot", "jxbotGetcarDetectionWithCarId:"), handlerOf(desk, &DeviceDesk::detection)},
        {clientPath("NWJXBot", "jxbotGetCarFaultsWithCarId:"), handlerOf(desk, &DeviceDesk::faults)},
        {clientPath("NWJXBot", "jxbotGpsRequestWithCarId:"), handlerOf(desk, &DeviceDesk::position)},
        {clientPath("NWJXBot", "jxbotRentDriverScoresRequestWithUserId:"), handlerOf(desk, &DeviceDesk::drivingScores)},
        {clientPath("NWJXBot", "jxbotRentDriverDataRequestWithUserId:"), handlerOf(desk, &DeviceDesk::drivingRecords)},
        {clientPath("NWCarManage", "setCarOwnerById:"), handlerOf(desk, &DeviceDesk::setCarOwner)},
        {clientPath("NWCarManage", "updateGasolineNumById:"), handlerOf(desk, &DeviceDesk::setFuelGrade)},
        {clientPath("NWCarManage", "confirmAuditWithCarId:"), handlerOf(desk, &DeviceDesk::submitForAudit)},
    });
}

}  // namespace mulan::sandbox
