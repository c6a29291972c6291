/*
 * Keeps an owner's rent plans, spans of whole Beijing days in which a car is offered, in a plan
 * store seeded from rent-plans.json and then kept in the sandbox state under "rentPlans".
 * RentPlanDesk serves listing, the publish check, publishing and deletion, and each handler
 * resolves the car through ownCar, which matches the car's owner phone to the caller's user id.
 * Publishing consults the order store twice: live orders must not overlap the span, and
 * not-rentable days inside the span are removed before the plan is saved. Plans are stored as day
 * numbers and answered as millisecond timestamps of Beijing midnight.
 */
#include "mulan-sandbox/RentPlanRoutes.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mulan-sandbox/Accounts.h"
#include "mulan-sandbox/BookingRoutes.h"
#include "mulan-sandbox/CarCatalogue.h"
#include "mulan-sandbox/FailureCodes.h"
#include "mulan-sandbox/KeptStore.h"
#include "mulan-sandbox/OrderRoutes.h"
#include "mulan-sandbox/OrderStore.h"
#include "mulan-sandbox/Routes.h"
#include "platform/base/Log.h"

namespace mulan::sandbox {

using nlohmann::json;

namespace {

// Beijing time is eight hours ahead of UTC.
constexpr long long kPlanBeijingOffset = 8 * 3600;
// How many days past today a plan's last day may reach.
constexpr long long kPlanDaysAhead = 90;

struct StoredPlan {
    // carIntentionCount is text defaulting to "0"; seeds may set it, publishing never does.
    std::string id, carId, carIntentionCount = "0";
    long long firstDay = 0, lastDay = 0;  // Beijing day numbers, both included
    // Seconds, on the same clock as call.now.
    double published = 0;
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(StoredPlan, id, carId, carIntentionCount, firstDay, lastDay, published)

// The rent plans, kept in the sandbox's state.
struct PlanStore : KeptStore<PlanStore> {
    std::vector<StoredPlan> plans;
    // Next id for a published plan; seeding raises it past any numeric seed id.
    long long nextId = 70001;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(PlanStore, plans, nextId)

// Milliseconds since 1970 of 00:00 Beijing time of a day, as decimal text.
std::string planMidnightMs(long long day) { return std::to_string((day * 86400 - kPlanBeijingOffset) * 1000); }

// Beijing midnight of day n is 8 hours before UTC midnight, so day 0 gives "-28800000"; days
// counts both ends, so days 100 to 102 give "3", and a plan is expired only once its last day is
// before today.
json planRecord(const StoredPlan& plan, long long today) {
    return {{"id", plan.id},
            {"carId", plan.carId},
            {"startTime", planMidnightMs(plan.firstDay)},
            {"endTime", planMidnightMs(plan.lastDay)},
            {"publishTime", std::to_string(static_cast<long long>(plan.published) * 1000)},
            {"days", std::to_string(plan.lastDay - plan.firstDay + 1)},
            {"carIntentionCount", plan.carIntentionCount},
            {"isExpired", plan.lastDay < today ? "1" : "0"}};
}

void seedPlans(PlanStore& store, const std::filesystem::path& file, double start) {
    // With no "plans" array nothing is seeded.
    for (const auto& seed : catalogueObject(file).value("plans", json::array())) {
        StoredPlan plan;
        plan.id = catalogueText(seed, "id");
        plan.carId = catalogueText(seed, "carId");
        const auto first = relativeTime(catalogueText(seed, "startTime"), start);
        const auto last = relativeTime(catalogueText(seed, "endTime"), start);
        const auto published = relativeTime(catalogueText(seed, "publishTime"), start);
        // A row missing its id, car or any of the three times, or ending before it starts, is
        // logged and skipped.
        if (plan.id.empty() || plan.carId.empty() || !first || !last || !published || *last < *first) {
            platform::log::warn("sandbox: rent-plans.json has a plan it cannot read: " + plan.id);
            continue;
        }
        plan.firstDay = beijingDay(*first);
        plan.lastDay = beijingDay(*last);
        plan.published = *published;
        if (auto count = catalogueText(seed, "carIntentionCount"); !count.empty()) plan.carIntentionCount = count;
        // Only all-digit ids shorter than 12 characters move nextId: seed "70005" makes it at
        // least 70006, so published ids do not repeat a seed's.
        if (plan.id.size() < 12 && plan.id.find_first_not_of("0123456789") == std::string::npos) {
            store.nextId = std::max(store.nextId, wholeNumber(plan.id).value_or(0) + 1);
        }
        store.plans.push_back(std::move(plan));
    }
}

// The day of a plan's "yyyy-MM-dd 00:00:00", else nothing.
std::optional<long long> planDay(const std::string& text) {
    constexpr std::string_view kMidnight = " 00:00:00";
    // The text must be exactly a date followed by midnight; any other time of day or extra text is
    // refused.
    if (text.size() != 10 + kMidnight.size() || !text.ends_with(kMidnight)) return std::nullopt;
    return realDay(text.substr(0, 10));
}

// type 1 means not-rentable days in the span, 2 an overlapping plan, 3 an existing order; 1 and 2
// are asked only when actionType is "1".
json planWarning(int type, const char* msg) {
    json answer = envelope::failure(code::kPlanRefused, msg);  // "data"."type" says why
    answer["data"] = {{"type", type}};
    return answer;
}

}  // namespace

json listedCarsOf(const std::string& userId, const Accounts& accounts, const CarCatalogue& catalogue) {
    json cars = json::array();
    // Only the user's cars with owner data and carState "3" are listed.
    for (const auto& car : catalogue.cars()) {
        if (accounts.userIdForPhone(car.ownerPhone) != userId || !car.ownerCar.is_object() ||
            car.ownerField("carState") != "3") {
            continue;
        }
        cars.push_back({{"id", car.id}, {"carName", car.field("carName")}, {"plateNum", car.field("plateNum")}});
    }
    return cars;
}

namespace {

// An owner's rent plans of his cars: each a named handler of one operation over the plans.
struct RentPlanDesk {
    Accounts& accounts;
    const CarCatalogue& catalogue;
    std::shared_ptr<OrderStore> orders;
    std::shared_ptr<PlanStore> store;
    // Prepared answers, returned as copies.
    json notYours = envelope::failure(envelope::kBadParameter, "无权修改该车辆");
    json badParameter = envelope::failure(envelope::kBadParameter, "参数错误");

    // The caller's own car; with `listed`, only one approved and on his car list.
    const CarCatalogue::Entry* ownCar(const ApiCall& call, const std::string& carId, bool listed) const {
        const auto* car = catalogue.find(carId);
        if (!car || !call.userId || accounts.userIdForPhone(car->ownerPhone) != *call.userId) return nullptr;
        // With listed, the car must also have owner data with carState "3".
        if (listed && (!car->ownerCar.is_object() || car->ownerField("carState") != "3")) return nullptr;
        return car;
    }

    json carPlans(const ApiCall& call) const {
        const auto* car = ownCar(call, call.param("id"), false);
        if (!car) return notYours;
        const auto paging = call.page(kListPage);
        // A call without a valid page is refused before the store is touched.
        if (!paging) return badParameter;
        const auto writeBack = store->changing();
        std::vector<const StoredPlan*> plans;
        for (const auto& plan : store->plans) {
            if (plan.carId == car->id) plans.push_back(&plan);
        }
        // Newest published first; the sort is stable, so plans published at the same time keep
        // store order.
        std::ranges::stable_sort(plans, [](const StoredPlan* a, const StoredPlan* b) { return a->published > b->published; });
        json list = json::array();
        const auto [page, size] = *paging;
        // Pages count from 1: page 2 of size 10 covers indices 10 to 19, and a page past the end
        // gives an empty list.
        for (std::size_t i = (page - 1) * size; i < plans.size() && i < page * size; ++i) {
            list.push_back(planRecord(*plans[i], beijingDay(call.now)));
        }
        return envelope::success({{"list", std::move(list)}});
    }

    json canPlan(const ApiCall& call) const {
        const auto* car = ownCar(call, call.param("id"), true);
        if (!car) return notYours;
        // A car whose state is "1" is refused; publishing sets state back to "0".
        if (car->ownerField("state") == "1") return envelope::failure(code::kCarPaused, "车辆已暂停出租，不能发布出租计划");
        return envelope::success();
    }

    json publish(const ApiCall& call) const {
        const auto* car = ownCar(call, call.param("carId"), true);
        if (!car) return notYours;
        const auto first = planDay(call.param("startTime")), last = planDay(call.param("endTime"));
        const std::string action = call.param("actionType");
        const long long today = beijingDay(call.now);
        // With today d, first d+1 and last d+90 pass; first d or last d+91 fail.
        if (!first || !last || *first <= today || *last < *first || *last > today + kPlanDaysAhead ||
            (action != "1" && action != "2")) {
            return envelope::failure(envelope::kBadParameter, "出租日期有误");
        }
        // The span as a half-open interval in seconds, from Beijing midnight of the first day to
        // Beijing midnight after the last.
        const double from = static_cast<double>(*first * 86400 - kPlanBeijingOffset);
        const double to = static_cast<double>((*last + 1) * 86400 - kPlanBeijingOffset);
        for (const auto& order : orders->liveOrders(car->id, call.now)) {
            // An order overlaps when it starts before the span ends and is held past the span's
            // start.
            if (order.start < to && order.heldUntil() > from) {
                return planWarning(3, "该时段车辆已有订单，不能发布");
            }
        }
        // The car's not-rentable days, as day numbers.
        const auto days = notRentDays(*car, *orders, call.now);
        auto inSpan = [&](long long day) { return day >= *first && day <= *last; };
        const auto writeBack = store->changing();
        auto overlaps = [&](const StoredPlan& plan) {
            return plan.carId == car->id && plan.firstDay <= *last && plan.lastDay >= *first;
        };
        // With "1" the owner is warned first about not-rentable days, then about overlapping
        // plans; sending "2" confirms and skips both.
        if (action == "1") {
            if (std::ranges::any_of(days, inSpan)) {
                return planWarning(1, "该时段包含不可租日期，发布后将变为可租，确定发布吗？");
            }
            if (std::ranges::any_of(store->plans, overlaps)) return planWarning(2, "该时段已有出租计划，确定重新发布吗？");
        }
        // Any plan of this car touching the span is replaced, whether or not the owner was warned.
        std::erase_if(store->plans, overlaps);
        StoredPlan plan;
        plan.id = std::to_string(store->nextId++);
        plan.carId = car->id;
        plan.firstDay = *first;
        plan.lastDay = *last;
        plan.published = call.now;
        store->plans.push_back(std::move(plan));
        // The span becomes rentable: its not-rentable days go, and a paused car is renting again.
        std::vector<long long> kept;
        std::ranges::copy_if(days, std::back_inserter(kept), [&](long long day) { return !inSpan(day); });
        // Saved only when a day was actually removed.
        if (kept.size() != days.size()) orders->saveDays(car->id, kept);
        car->saveFields({{"state", "0"}});
        json dates = json::array();
        std::string joined;
        for (long long day : kept) {
            dates.push_back(bookingDayText(day));
            joined += (joined.empty() ? "" : ",") + bookingDayText(day);
        }
        // Answers the remaining not-rentable days both as a list and as one comma-joined text.
        return envelope::success({{"notRentDate", std::move(dates)}, {"notRentTime", joined}}, "发布成功");
    }

    json deletePlan(const ApiCall& call) const {
        // Plans are found by id across all cars; ownership is checked through the plan's car
        // without requiring it to be listed, so an owner can delete plans of a car no longer
        // listed.
        const auto writeBack = store->changing();
        auto plan = std::ranges::find(store->plans, call.param("id"), &StoredPlan::id);
        if (plan == store->plans.end()) return envelope::failure(envelope::kBadParameter, "出租计划不存在");
        if (!ownCar(call, plan->carId, false)) return envelope::failure(envelope::kBadParameter, "无权删除该出租计划");
        store->plans.erase(plan);
        return envelope::success(json::object(), "删除成功");
    }
};

}  // namespace

void registerRentPlanRoutes(Api& api, Accounts& accounts, const CarCatalogue& catalogue,
                            const std::shared_ptr<OrderStore>& orders, SandboxState& sandboxState,
                            const std::filesystem::path& dataDir) {
    auto store = std::make_shared<PlanStore>();
    // Seeded with the API's current time as the base for relative seed times, before the store is
    // kept in state.
    seedPlans(*store, dataDir / "rent-plans.json", api.now());
    store->keepIn(sandboxState, "rentPlans");
    const auto desk = std::make_shared<const RentPlanDesk>(RentPlanDesk{accounts, catalogue, orders, std::move(store)});
    api.handle({
        {clientPath("NWCarManage", "getMyCarRentPlanningListRequestWithPage:"),
         handlerOf(desk, &RentPlanDesk::carPlans)},
        {clientPath("NWCarManage", "checkIsCarRentPlan:"), handlerOf(desk, &RentPlanDesk::canPlan)},
        {clientPath("NWCarManage", "saveRentPlanningWithCarId:"), handlerOf(desk, &RentPlanDesk::publish)},
        {clientPath("NWCarManage", "deleteMyCarRentPlanningWithRentPlanningId:"),
         handlerOf(desk, &RentPlanDesk::deletePlan)},
    });
}

}  // namespace mulan::sandbox
