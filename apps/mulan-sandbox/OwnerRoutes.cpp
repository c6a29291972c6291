/*
 * Registers the routes an owner uses to manage his cars. Each handler finds the caller's phone
 * through the accounts and hands the work to the garage. Car lists and management records are
 * enriched with device fields, car settings and the not-rentable days derived from the order
 * store. Adding a car checks the plate, its uniqueness, the model, year, gearbox and emissions in
 * that order before saving. After a successful save it updates the caller's account record, and
 * submitting documents may move the caller's owner type to review.
 */
#include "mulan-sandbox/OwnerRoutes.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "mulan-sandbox/Accounts.h"
#include "mulan-sandbox/BookingRoutes.h"
#include "mulan-sandbox/CarCatalogue.h"
#include "mulan-sandbox/CarSettingRoutes.h"
#include "mulan-sandbox/DeviceRoutes.h"
#include "mulan-sandbox/FailureCodes.h"
#include "mulan-sandbox/OrderStore.h"
#include "mulan-sandbox/OwnerGarage.h"

namespace mulan::sandbox {

using nlohmann::json;

namespace {

using carfields::bare;
using carfields::stringAt;

constexpr std::string_view kProvinces[] = {"粤", "京", "津", "沪", "渝", "冀", "豫", "云", "辽", "黑", "湘",
                                           "皖", "鲁", "新", "苏", "浙", "赣", "鄂", "桂", "甘", "晋", "蒙",
                                           "陕", "吉", "闽", "贵", "青", "藏", "川", "宁", "琼"};
constexpr int kFirstYear = 2006;

// A province character, a letter and five letters or digits (upper case), with or without the middle dot.
bool plateIsWellFormed(const std::string& plate) {
    const std::string p = bare(plate);
    for (auto province : kProvinces) {
        // rfind at position 0 is a prefix test; the first province that matches decides the
        // outcome, and any other start returns false.
        if (p.rfind(province, 0) != 0) continue;
        // Province characters take several bytes, so the cut uses the byte length of the prefix.
        // For "粤B12345" the rest is "B12345": six characters, a letter, then digits, which passes.
        const std::string rest = p.substr(province.size());
        // Lower-case letters fail here, because only 'A' to 'Z' are accepted.
        if (rest.size() != 6 || rest[0] < 'A' || rest[0] > 'Z') return false;
        return std::all_of(rest.begin() + 1, rest.end(),
                           [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
    }
    return false;
}

int beijingYear(double now) {
    // Shifting by eight hours before gmtime_r gives the year on that clock, so 16:00 UTC on the
    // last day of a year already counts as the next year.
    const std::time_t seconds = static_cast<std::time_t>(now) + 8 * 3600;
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    return parts.tm_year + 1900;
}


json badField(const std::string& field) { return envelope::failure(envelope::kBadParameter, field + "参数错误"); }

// The car's not-rentable days as the renter's calendar reads them (the owner's saved ones, else the catalogue's):
// the car list carries them as one comma-separated text, the management record as a list.
void showNotRentDays(json& car, const CarCatalogue& catalogue, const OrderStore& orders, double now, bool asText) {
    // List rows name the car by "carId", while the management record may carry only "id"; a car
    // missing from the catalogue is left untouched.
    const auto* entry = catalogue.find(stringAt(car, "carId").empty() ? stringAt(car, "id") : stringAt(car, "carId"));
    if (!entry) return;
    json days = json::array();
    std::string joined;
    for (long long day : notRentDays(*entry, orders, now)) {
        days.push_back(bookingDayText(day));
        // Days d1 and d2 become "d1,d2" for the list, or ["d1","d2"] for the management record.
        joined += (joined.empty() ? "" : ",") + bookingDayText(day);
    }
    car["notRentDate"] = asText ? json(joined) : days;
}

}  // namespace

void registerOwnerRoutes(Api& api, Accounts& accounts, const CarCatalogue& catalogue,
                         const std::shared_ptr<Garage>& garage, const std::shared_ptr<DeviceService>& devices,
                         const std::shared_ptr<const OrderStore>& orders) {
    auto phoneOf = [&accounts](const ApiCall& call) { return stringAt(accounts.userRecord(*call.userId), "phone"); };

    // The owner's answers show what the device service and the car settings changed.
    api.handle(clientPath("NWCarManage", "ownerCarListRequestWithPage:"),
               [garage, devices, phoneOf, &catalogue, orders](const ApiCall& call) {
        // A missing or invalid page is refused before the garage is queried.
        const auto page = call.page();
        if (!page) return envelope::failure(envelope::kBadParameter, "参数错误");
        json rows = garage->list(phoneOf(call), page->number, page->size);
        for (auto& row : rows) {
            showDeviceFields(*devices, stringAt(row, "carId"), row);
            showCarSettings(row, catalogue);
            showNotRentDays(row, catalogue, *orders, call.now, true);
        }
        return envelope::success({{"listcar", std::move(rows)}});
    });

    api.handle(clientPath("NWCarManage", "carManageDetaiRequestWithCarId:"),
               [garage, devices, phoneOf, &catalogue, orders](const ApiCall& call) {
        const std::string carId = call.param("carId");
        json answer = garage->detail(phoneOf(call), carId);
        // Only a successful answer that actually carries a car is decorated; failures pass through
        // unchanged.
        if (stringAt(answer, "code") == envelope::kSuccess && answer["data"].contains("car")) {
            showDeviceFields(*devices, carId, answer["data"]["car"]);
            showNotRentDays(answer["data"]["car"], catalogue, *orders, call.now, false);
        }
        return answer;
    });

    api.handle(clientPath("NWCarManage", "getPlateNumRequest:"), [garage, phoneOf](const ApiCall& call) {
        const std::string plate = call.param("plateNum");
        if (!plateIsWellFormed(plate)) return envelope::failure(code::kBadPlate, "车牌号格式不正确");
        // No car is passed as the exception here, while the add route passes the request's "id".
        if (garage->plateIsTaken(plate, phoneOf(call), std::nullopt)) {
            return envelope::failure(code::kPlateTaken, "该车牌号已被其他车辆使用");
        }
        return envelope::success();
    });

    api.handle(clientPath("NWCarManage", "addCarRequestWithCarInfo:"),
               [garage, phoneOf, &accounts](const ApiCall& call) {
        const std::string phone = phoneOf(call), plate = call.param("plateNum"), id = call.param("id");
        if (!plateIsWellFormed(plate)) return envelope::failure(code::kBadPlate, "车牌号格式不正确");
        if (garage->plateIsTaken(plate, phone, id)) return envelope::failure(code::kPlateTaken, "该车牌号已被其他车辆使用");
        const auto model = garage->model(call.param("categoryId"));
        if (!model) return envelope::failure(code::kBadModel, "请选择正确的品牌型号");
        const auto year = positiveNumber(call.param("year"));
        // The year must lie between kFirstYear and the current year on the UTC+8 clock, both
        // inclusive, so 2005 is refused as "year".
        if (!year || *year < kFirstYear || *year > beijingYear(call.now)) return badField("year");
        const std::string gearbox = call.param("transmission"), emissions = call.param("carEmissions");
        if (gearbox != "2" && gearbox != "3") return badField("transmission");
        // Emissions must be exactly one character from '2' to '6'; "7" or "10" is refused.
        if (emissions.size() != 1 || emissions[0] < '2' || emissions[0] > '6') return badField("carEmissions");

        json answer = garage->save(phone, call, call.param("categoryId"), model->first);
        // The account is updated only after a successful save.
        if (stringAt(answer, "code") != envelope::kSuccess) return answer;
        std::map<std::string, std::string> fields;
        // An owner type of "0" becomes "1"; any other value is kept.
        if (stringAt(accounts.userRecord(*call.userId), "carownerType") == "0") fields["carownerType"] = "1";
        if (auto newest = garage->newestUnlisted(phone)) {
            fields["carId"] = newest->first;
            fields["carState"] = newest->second;
        }
        // Runs even when fields stayed empty, that is, when the type was not "0" and the garage
        // reported no newest unlisted car.
        accounts.updateRecord(*call.userId, fields);
        return answer;
    });

    // The owner's documents are submitted for review. An authenticated owner ("4") needs no identity card and
    // stays authenticated; anyone else becomes an owner under review ("1").
    api.handle(clientPath("NWPersonCenter", "updateCarownerType:"), [garage, phoneOf, &accounts](const ApiCall& call) {
        const bool authenticated = carfields::text(accounts.userRecord(*call.userId), "carownerType") == "4";
        // Any problem the garage reports is returned as the answer, and the account is left
        // unchanged.
        if (auto problem = garage->documentsProblem(phoneOf(call), call.param("carId"), authenticated)) {
            return *problem;
        }
        if (!authenticated) accounts.updateRecord(*call.userId, {{"carownerType", "1"}});
        return envelope::success(json::object(), "提交成功");
    });
}

}  // namespace mulan::sandbox
