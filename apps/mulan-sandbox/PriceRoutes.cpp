/*
 * Serves an owner's pricing of his car: the rent range of a car category, the day, holiday and
 * monthly prices, the length discounts, delivery to the door and automatic acceptance. The ranges
 * are read once from the data folder into a map keyed by category id and rent kind, and every
 * price check consults that map. Each setter first resolves the car through ownCar, which compares
 * the car's owner phone with the caller's account phone, then checks the parameters and writes
 * them onto the car with saveFields. withinAutoAcceptLimits caps the acceptance terms as they are
 * read back, with the same limit setAutoAccept enforces on save.
 */
#include "mulan-sandbox/PriceRoutes.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string>

#include "mulan-sandbox/Accounts.h"
#include "mulan-sandbox/CarCatalogue.h"
#include "mulan-sandbox/FailureCodes.h"
#include "platform/base/Files.h"

namespace mulan::sandbox {

using nlohmann::json;

namespace {

// One row of the ranges file in whole units; a field that is missing, not text or negative becomes
// 0.
struct RentRange {
    long rent = 0, minRent = 0, maxRent = 0;
};
// By category id and "isLongRent".
using RentRanges = std::map<std::pair<std::string, std::string>, RentRange>;

// Gives the string at key, or an empty string when the key is absent or holds any non-string value
// such as a JSON number, so rows must hold their numbers as strings.
std::string priceRoutesText(const json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A whole non-negative number of at most nine digits, or nothing.
// A price or a count: a whole number, not negative.
std::optional<long long> priceNumber(const std::string& text) {
    // Only negatives are rejected here; what wholeNumber accepts decides the rest.
    auto value = wholeNumber(text);
    return value && *value >= 0 ? value : std::nullopt;
}

// Any failure gives an empty map: a missing file, text that is not JSON (parsing without
// exceptions yields a discarded value, which is not an object), or no "ranges" array; with an
// empty map every range lookup below refuses.
RentRanges loadRanges(const std::filesystem::path& dataDir) {
    RentRanges ranges;
    auto text = platform::files::read(dataDir / "rent-ranges.json");
    if (!text) return ranges;
    auto data = json::parse(*text, nullptr, false);
    if (!data.is_object() || !data.contains("ranges") || !data["ranges"].is_array()) return ranges;
    for (const auto& row : data["ranges"]) {
        auto number = [&row](const char* key) { return priceNumber(priceRoutesText(row, key)).value_or(0); };
        // A row whose key repeats an earlier one replaces it, and a row without "categoryId" is
        // kept under an empty id.
        ranges[{priceRoutesText(row, "categoryId"), priceRoutesText(row, "isLongRent")}] =
            RentRange{number("rent"), number("minRent"), number("maxRent")};
    }
    return ranges;
}

json refusedWith(std::string_view code, std::string_view msg) { return envelope::failure(code, msg); }

// The terms of automatic acceptance an owner sets.
constexpr std::array<const char*, 5> kAutoKeys{"isAutoReceived", "shortestRentalTime", "longestRentalTime",
                                               "orderIntervalTime", "orderLimitTime"};

// The one discount steps and their order: 3 days, 5 days, a week, 15 days.
constexpr std::array<const char*, 4> kDiscountKeys{"discount3", "discount5", "discount7", "discount15"};
// The only values isDiscountStep accepts besides empty; setDiscounts parses them with stod, so
// each must stay a plain decimal.
constexpr std::array<const char*, 8> kDiscountSteps{"9.5", "9.0", "8.5", "8.0", "7.5", "7.0", "6.5", "6.0"};

// The longest automatic acceptance in seconds for a day choice.
long long longestAutoAccept(const std::string& dayChoice) {
    // Any choice but "1" or "2", including empty or unknown text, gets the 20-day limit.
    constexpr long long kDay = 86400;
    if (dayChoice == "1") return 5 * kDay;
    if (dayChoice == "2") return 2 * kDay;
    return 20 * kDay;
}

bool isDiscountStep(const std::string& value) {
    // An empty value leaves that step unset, so it passes.
    if (value.empty()) return true;
    for (const char* step : kDiscountSteps) {
        if (value == step) return true;
    }
    return false;
}

}  // namespace

// Returns nothing for an unknown car, a call without a user, an account with no phone, or a car
// owned by another phone; otherwise the five terms are copied from the car's owner fields and
// capped before answering.
std::optional<json> ownAutoAcceptTerms(const ApiCall& call, const Accounts& accounts, const CarCatalogue& catalogue) {
    const auto* car = catalogue.find(call.param("id"));
    const std::string phone = call.userId ? priceRoutesText(accounts.userRecord(*call.userId), "phone") : "";
    if (!car || phone.empty() || car->ownerPhone != phone) return std::nullopt;
    json terms = json::object();
    for (const char* key : kAutoKeys) terms[key] = car->ownerField(key);
    return withinAutoAcceptLimits(std::move(terms));
}

json withinAutoAcceptLimits(json terms) {
    // Example: orderLimitTime "2" gives 172800 s, so a stored longest of 864000 becomes "172800",
    // and a shortest of 259200 is lowered to "172800" too, keeping shortest no greater than
    // longest.
    const long long limit = longestAutoAccept(priceRoutesText(terms, "orderLimitTime"));
    const auto longest = priceNumber(priceRoutesText(terms, "longestRentalTime"));
    // An unreadable longest leaves every term as stored, shortest included.
    if (!longest) return terms;
    const long long held = std::min(*longest, limit);
    terms["longestRentalTime"] = std::to_string(held);
    if (const auto shortest = priceNumber(priceRoutesText(terms, "shortestRentalTime")); shortest && *shortest > held) {
        terms["shortestRentalTime"] = std::to_string(held);
    }
    return terms;
}

namespace {

// The rent ranges of car categories and an owner's prices, discounts and terms: each a named handler of one
// operation.
struct PriceDesk {
    Accounts& accounts;
    const CarCatalogue& catalogue;
    // Loaded once at registration and shared read-only; edits to the file are not seen until the
    // routes are registered again.
    std::shared_ptr<const RentRanges> ranges;

    // The caller's own car, or the refusal to answer with.
    std::optional<json> ownCar(const ApiCall& call, const std::string& carId, const CarCatalogue::Entry*& car) const {
        // car is set whenever the id is found; callers read it only when no refusal came back.
        car = catalogue.find(carId);
        if (!car) return refusedWith(envelope::kBadParameter, "车辆不存在");
        const std::string phone = call.userId ? priceRoutesText(accounts.userRecord(*call.userId), "phone") : "";
        if (phone.empty() || car->ownerPhone != phone) return refusedWith(envelope::kBadParameter, "无权修改该车辆");
        return std::nullopt;
    }

    json categoryRange(const ApiCall& call) const {
        // Any value other than "1" selects the daily range.
        const std::string kind = call.param("isLongRent") == "1" ? "1" : "0";
        auto found = ranges->find({call.param("id"), kind});
        // An unknown category or kind is refused rather than answered with zeros.
        if (found == ranges->end()) return refusedWith(envelope::kBadParameter, "参数错误");
        const RentRange& range = found->second;
        return envelope::success({{"rent", std::to_string(range.rent)},
                                  {"minRent", std::to_string(range.minRent)},
                                  {"maxRent", std::to_string(range.maxRent)}});
    }

    json setRent(const ApiCall& call) const {
        const auto money = priceNumber(call.param("money"));
        const auto holiday = priceNumber(call.param("holidayMoney"));
        // Checked against the daily ("0") range of the car's sub-category. Example with minRent
        // 100 and maxRent 300: money 200 with holiday 250 passes; holiday 150 fails for being
        // below money, and holiday 10000 fails the 9999 cap. A missing range or an unreadable
        // number also fails.
        auto outOfRange = [&](const std::string& categoryId) {
            auto range = ranges->find({categoryId, "0"});
            return range == ranges->end() || !money || !holiday || *money < range->second.minRent ||
                   *money > range->second.maxRent || *holiday < *money || *holiday > 9999;
        };
        const CarCatalogue::Entry* car = nullptr;
        // Ownership is checked before the price, so a caller who does not own the car gets the
        // ownership refusal whatever prices he sends.
        if (auto refusal = ownCar(call, call.param("carId"), car)) return *refusal;
        if (outOfRange(car->subCategoryId)) return refusedWith(code::kPriceOutOfRange, "价格超出允许范围");
        car->saveFields({{"money", std::to_string(*money)}, {"holidayMoney", std::to_string(*holiday)}});
        return envelope::success();
    }

    json setLongRent(const ApiCall& call) const {
        const CarCatalogue::Entry* car = nullptr;
        if (auto refusal = ownCar(call, call.param("id"), car)) return *refusal;
        // Only cars whose owner field isLongRent is "2" may set a monthly price, and it is checked
        // against the category's monthly ("1") range.
        if (car->ownerField("isLongRent") != "2") return refusedWith(code::kNoLongRent, "该车辆未开通长租");
        auto range = ranges->find({car->subCategoryId, "1"});
        const auto price = priceNumber(call.param("longRentPrice"));
        if (range == ranges->end() || !price || *price < range->second.minRent || *price > range->second.maxRent) {
            return refusedWith(code::kLongRentPriceOutOfRange, "长租价格不在允许范围内");
        }
        const std::string state = call.param("longRentState");
        // Nothing is saved unless both the price and the state pass.
        if (state != "1" && state != "0") return refusedWith(envelope::kBadParameter, "参数错误");
        car->saveFields({{"longRentPrice", std::to_string(*price)}, {"longRentState", state}});
        return envelope::success();
    }

    json discounts(const ApiCall& call) const {
        const CarCatalogue::Entry* car = nullptr;
        if (auto refusal = ownCar(call, call.param("id"), car)) return *refusal;
        json data = json::object();
        // Values come back as stored, empty for an unset step.
        for (const char* key : kDiscountKeys) data[key] = car->ownerField(key);
        return envelope::success(std::move(data));
    }

    json setDiscounts(const ApiCall& call) const {
        const CarCatalogue::Entry* car = nullptr;
        if (auto refusal = ownCar(call, call.param("id"), car)) return *refusal;
        json fields = json::object();
        // Empty steps are skipped in the comparison: "9.0", "", "9.5" fails at discount7 because
        // 9.5 > 9.0, while "9.5", "", "8.0", "" passes; starting at 10 lets any first step
        // through.
        double previous = 10;  // the set values never rise with the length
        for (const char* key : kDiscountKeys) {
            const std::string value = call.param(key);
            if (!isDiscountStep(value)) return refusedWith(code::kBadDiscount, "折扣设置不符合规则");
            if (!value.empty()) {
                const double number = std::stod(value);
                if (number > previous) return refusedWith(code::kBadDiscount, "折扣设置不符合规则");
                previous = number;
            }
            // Empty values are saved too, which clears that step.
            fields[key] = value;
        }
        // All four keys are written together, and only after every one has passed.
        car->saveFields(fields);
        return envelope::success(json::object(), "保存成功");
    }

    json setCarDoor(const ApiCall& call) const {
        const CarCatalogue::Entry* car = nullptr;
        if (auto refusal = ownCar(call, call.param("id"), car)) return *refusal;
        const std::string value = call.param("isCarDoor");
        if (value != "1" && value != "0") return refusedWith(envelope::kBadParameter, "参数错误");
        car->saveFields({{"isCarDoor", value}});
        return envelope::success();
    }

    json setAutoAccept(const ApiCall& call) const {
        const CarCatalogue::Entry* car = nullptr;
        if (auto refusal = ownCar(call, call.param("carId"), car)) return *refusal;
        const auto shortest = priceNumber(call.param("shortestRentalTime"));
        const auto longest = priceNumber(call.param("longestRentalTime"));
        const auto gap = priceNumber(call.param("orderIntervalTime"));
        const std::string on = call.param("isAutoReceived"), days = call.param("orderLimitTime");
        // Refused unless isAutoReceived is "1" or "0", all three numbers read, shortest is not
        // above longest, orderLimitTime is "0", "1" or "2", and longest is within that choice's
        // limit; with "1", a longest of 432000 passes and 432001 fails.
        if ((on != "1" && on != "0") || !shortest || !longest || !gap || *longest < *shortest ||
            (days != "0" && days != "1" && days != "2") || *longest > longestAutoAccept(days)) {
            return refusedWith(envelope::kBadParameter, "参数错误");
        }
        json fields = json::object();
        // The raw parameter texts are saved, so stored terms match what was sent.
        for (const char* key : kAutoKeys) fields[key] = call.param(key);
        car->saveFields(fields);
        return envelope::success();
    }
};

}  // namespace

void registerPriceRoutes(Api& api, Accounts& accounts, const CarCatalogue& catalogue,
                         const std::filesystem::path& dataDir) {
    // One desk, holding the ranges loaded here, is passed to every handler below.
    const auto desk = std::make_shared<const PriceDesk>(
        PriceDesk{accounts, catalogue, std::make_shared<const RentRanges>(loadRanges(dataDir))});
    api.handle({
        {clientPath("NWSearch", "carCategoryDetailRequestWithCategoryId:"),
         handlerOf(desk, &PriceDesk::categoryRange)},
        {clientPath("NWCarManage", "setRentMoneyRequestWithCarId:"), handlerOf(desk, &PriceDesk::setRent)},
        {clientPath("NWCarManage", "setLongRentMoney:"), handlerOf(desk, &PriceDesk::setLongRent)},
        {clientPath("NWCarManage", "getCarDiscount:"), handlerOf(desk, &PriceDesk::discounts)},
        {clientPath("NWCarManage", "setCarDiscount:"), handlerOf(desk, &PriceDesk::setDiscounts)},
        {clientPath("NWCarManage", "saveCarDoorConfig:"), handlerOf(desk, &PriceDesk::setCarDoor)},
        {clientPath("NWCarManage", "isAutoReceivedRequestWithCarId:"), handlerOf(desk, &PriceDesk::setAutoAccept)},
    });
}

}  // namespace mulan::sandbox
