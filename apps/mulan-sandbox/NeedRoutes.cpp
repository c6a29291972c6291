/*
 * Keeps renters' car needs and the owners' recommendations for them in one NeedStore. The store is
 * seeded from needs.json and then kept in the sandbox state under the name "needs". Each NeedDesk
 * handler opens a changing() scope on that store, so anything it alters is written back when the
 * handler returns. Whether an owner's car suits a need is decided by carStateFor, from the
 * recommendations, the order store's live orders and not-rentable days, and the car's paused flag;
 * the owner's car picker and the recommend handler both go by it. Times are held in seconds and
 * sent as millisecond text, and day limits use Beijing days.
 */
#include "mulan-sandbox/NeedRoutes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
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
#include "platform/base/Utf16.h"

namespace mulan::sandbox {

using nlohmann::json;

namespace {

// Beijing is eight hours ahead of UTC; subtracting this from a Beijing midnight gives the UTC
// instant.
constexpr long long kNeedBeijingSeconds = 8 * 3600;
// publishRefusal refuses a need whose last day is more than 186 Beijing days after today.
constexpr int kNeedDaysAhead = 186;
// Counted in UTF-16 units of the content, not in bytes.
constexpr std::size_t kNeedContentLimit = 200;
// A need may name at most three car models.
constexpr std::size_t kNeedModelsLimit = 3;

// Text fields are kept as sent or seeded. start, end and published are seconds on the same scale
// as call.now.
struct StoredNeed {
    std::string planId, renterId, city, isFloatTime, transmission, number, content, address, latitude, longitude;
    std::vector<std::string> categoryIds;
    double start = 0, end = 0, published = 0;
};

struct Recommendation {
    std::string id, planId, carId, ownerId;
    // A new recommendation starts unread; readRecommendation clears the flag.
    bool isRed = true;
};

// With defaults, a stored object that lacks some keys still reads, and the missing members keep
// their defaults.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(StoredNeed, planId, renterId, city, isFloatTime, transmission, number,
                                                content, address, latitude, longitude, categoryIds, start, end,
                                                published)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Recommendation, id, planId, carId, ownerId, isRed)

// The needs and recommendations, kept in the sandbox's state.
struct NeedStore : KeptStore<NeedStore> {
    std::vector<StoredNeed> needs;
    std::vector<Recommendation> recommendations;
    // The renter's flags, keyed by phone; publish reports them, and they default to true when
    // absent.
    json profiles = json::object();
    // The next plan id; it is kept with the store, so ids go on rising after a restart.
    long long nextPlan = 50101;
    // The next recommendation id, kept the same way as nextPlan.
    long long nextRecommendation = 80001;

    StoredNeed* find(const std::string& planId) {
        // Returns the first need with this plan id, or null.
        auto it = std::ranges::find(needs, planId, &StoredNeed::planId);
        return it == needs.end() ? nullptr : &*it;
    }
    // The profiles: by phone, the renter's flags.
    bool wellFormed() const {
        // KeptStore::reads asks for this after reading a kept copy, and refuses the copy when it
        // returns false.
        return holdsOnly(profiles, &json::is_object) &&
               std::ranges::all_of(profiles, [](const json& profile) { return holdsOnly(profile, &json::is_boolean); });
    }
    // A car already recommended for this plan is state 1 in carStateFor.
    bool recommended(const std::string& planId, const std::string& carId) const {
        return std::ranges::any_of(recommendations, [&](const Recommendation& r) {
            return r.planId == planId && r.carId == carId;
        });
    }
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(NeedStore, needs, recommendations, profiles, nextPlan,
                                                nextRecommendation)

json needFailure(std::string_view failure, const char* message) { return envelope::failure(failure, message); }
json needMissing() { return needFailure(envelope::kBadParameter, "需求不存在"); }
json needBadParameter() { return needFailure(envelope::kBadParameter, "参数错误"); }

// Cuts to whole seconds and then scales, so 1000.9 seconds gives "1000000".
std::string needMilliseconds(double seconds) { return std::to_string(static_cast<long long>(seconds) * 1000); }

double needMidnight(long long beijingDayNumber) {
    // A Beijing day number times 86400 is that day's midnight on Beijing-shifted seconds;
    // subtracting 28800 gives UTC, so day 1 gives 57600.
    return static_cast<double>(beijingDayNumber * 86400 - kNeedBeijingSeconds);
}

// A "yyyy-MM-dd HH:mm:ss" Beijing time.
std::optional<double> needInstant(const std::string& text) {
    // Needs exactly 19 characters with ':' at index 16. The first 16 go to beijingInstant, and the
    // seconds must be 00 to 59.
    if (text.size() != 19 || text[16] != ':') return std::nullopt;
    auto minute = beijingInstant(text.substr(0, 16));
    const auto seconds = digitsAt(text, 17, 2);
    if (!minute || !seconds || *seconds > 59) return std::nullopt;
    return *minute + *seconds;
}

std::string needCallerPhone(const Accounts& accounts, const std::string& userId) {
    return accounts.userRecord(userId).value("phone", "");
}

// The cars an owner can offer: the approved, online cars of his car list (a paused one too).
std::vector<const CarCatalogue::Entry*> ownersCars(const CarCatalogue& catalogue, const std::string& phone) {
    std::vector<const CarCatalogue::Entry*> cars;
    for (const auto& entry : catalogue.cars()) {
        const bool approved = entry.ownerCar.is_object() && entry.ownerCar.value("carState", "") == "3";
        // A car whose ownerCar is not an object counts as unapproved, and an empty phone matches
        // no car.
        if (!phone.empty() && entry.ownerPhone == phone && approved && entry.field("paltformState") == "1") {
            cars.push_back(&entry);
        }
    }
    return cars;
}

// How a car stands towards a need's span: 1 recommended already, 2 an order in the span, 3 paused by its owner,
// 4 a not-rentable day in the span, 0 free.
int carStateFor(const CarCatalogue::Entry& car, const StoredNeed& need, const NeedStore& store, OrderStore& orders,
                double now) {
    // Checks run in this order, so a car that is both recommended and booked reports 1.
    if (store.recommended(need.planId, car.id)) return 1;
    for (const auto& order : orders.liveOrders(car.id, now)) {
        // Spans are compared half-open: an order [100, 200) and a need [200, 300) do not clash,
        // because 200 < 200 is false.
        if (order.start < need.end && need.start < order.end) return 2;
    }
    if (car.field("state") == "1") return 3;
    // Days compare inclusively on Beijing days, so a not-rentable day that is the need's last day
    // still counts.
    const long long first = beijingDay(need.start), last = beijingDay(need.end);
    for (long long day : notRentDays(car, orders, now)) {
        if (day >= first && day <= last) return 4;
    }
    return 0;
}

json categoryList(const CarCatalogue& catalogue, const std::vector<std::string>& ids) {
    json list = json::array();
    for (const auto& id : ids) {
        // Searches every brand under parent "0" and every model beneath it for each id, so the
        // list follows the order of ids, and an id matching no model is dropped.
        for (const auto& brand : catalogue.categories("0")) {
            const std::string brandId = brand.value("id", "");
            for (const auto& model : catalogue.categories(brandId)) {
                if (model.value("id", "") != id) continue;
                list.push_back({{"id", id},
                                {"parentId", brandId},
                                {"cateName", brand.value("cateName", "") + " " + model.value("cateName", "")}});
            }
        }
    }
    return list;
}

bool isModel(const CarCatalogue& catalogue, const std::string& id) {
    // True only when the id is a model under some brand.
    return !categoryList(catalogue, {id}).empty();
}

std::vector<std::string> splitIds(const std::string& text) {
    std::vector<std::string> ids;
    std::size_t from = 0;
    // Empty text gives no ids. "a,,b" gives "a", "", "b", and "a," gives "a", ""; an empty id then
    // fails isModel when publishing.
    while (from <= text.size() && !text.empty()) {
        const auto comma = text.find(',', from);
        ids.push_back(text.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    return ids;
}

// A need as the lists send it, without the caller's own fields.
json needRecord(const StoredNeed& need, const NeedStore& store, const Accounts& accounts,
                const CarCatalogue& catalogue, double now) {
    const json renter = accounts.userRecord(need.renterId);
    // "counts" is the number of recommendations made for this plan.
    const auto counts = std::ranges::count(store.recommendations, need.planId, &Recommendation::planId);
    return {{"planId", need.planId},
            {"userId", need.renterId},
            {"userName", renter.value("userName", "")},
            {"headpic", renter.value("headPic", "")},
            {"city", need.city},
            {"address", need.address},
            {"latitude", need.latitude},
            {"longitude", need.longitude},
            {"startTime", needMilliseconds(need.start)},
            {"endTime", needMilliseconds(need.end)},
            {"days", std::to_string(static_cast<long long>(std::ceil((need.end - need.start) / 86400.0)))},
            {"isFloatTime", need.isFloatTime},
            {"transmission", need.transmission},
            {"number", need.number},
            {"categoryList", categoryList(catalogue, need.categoryIds)},
            {"content", need.content},
            {"publishTime", needMilliseconds(need.published)},
            {"isExpired", now >= need.start ? "1" : "0"},
            {"isMatching", "0"},
            {"counts", std::to_string(counts)}};
}

// The cars recommended for the need, as its renter sees them.
json recommendedCars(const StoredNeed& need, const NeedStore& store, const Accounts& accounts,
                     const CarCatalogue& catalogue) {
    json cars = json::array();
    // Keeps the order the recommendations were made in; cars no longer in the catalogue are
    // skipped.
    for (const auto& recommendation : store.recommendations) {
        if (recommendation.planId != need.planId) continue;
        const auto* entry = catalogue.find(recommendation.carId);
        if (!entry) continue;
        json car = CarCatalogue::listRecord(*entry);
        const json owner = accounts.userRecord(recommendation.ownerId);
        car["carOwnerName"] = owner.value("userName", "");
        car["headpic"] = owner.value("headPic", "");
        car["isRed"] = recommendation.isRed ? "1" : "0";
        car["recommendId"] = recommendation.id;
        const double km = distanceKm(std::atof(need.latitude.c_str()), std::atof(need.longitude.c_str()),
                                     std::atof(entry->field("latitude").c_str()),
                                     std::atof(entry->field("longitude").c_str()));
        char distance[32];
        // One decimal place, so 12.34 km is sent as "12.3km".
        std::snprintf(distance, sizeof distance, "%.1fkm", km);
        car["distance"] = distance;
        cars.push_back(std::move(car));
    }
    return cars;
}

void seedNeeds(NeedStore& store, const Accounts& accounts, const std::filesystem::path& file, double start) {
    const json data = catalogueObject(file);
    // The profiles are taken whole; wellFormed checks their shape when a kept copy is read.
    store.profiles = data.value("profiles", json::object());
    for (const auto& seed : data.value("needs", json::array())) {
        StoredNeed need;
        need.planId = catalogueText(seed, "planId");
        need.renterId = accounts.userIdForPhone(catalogueText(seed, "renter")).value_or("");
        // Seed times are read against the start time passed in, the sandbox's start, by
        // relativeTime.
        const auto from = relativeTime(catalogueText(seed, "startTime"), start);
        const auto to = relativeTime(catalogueText(seed, "endTime"), start);
        const auto published = relativeTime(catalogueText(seed, "publishTime"), start);
        // A need is skipped with a warning when its plan id or renter account is missing, a time
        // is unreadable, or it does not end after it starts.
        if (need.planId.empty() || need.renterId.empty() || !from || !to || !published || *to <= *from) {
            platform::log::warn("sandbox: needs.json has a need it cannot read: " + need.planId);
            continue;
        }
        need.start = *from;
        need.end = *to;
        need.published = *published;
        // Maps each seed key to the text member it fills.
        static const std::pair<const char*, std::string StoredNeed::*> kSeedFields[] = {
            {"city", &StoredNeed::city},       {"isFloatTime", &StoredNeed::isFloatTime},
            {"transmission", &StoredNeed::transmission}, {"number", &StoredNeed::number},
            {"content", &StoredNeed::content}, {"address", &StoredNeed::address},
            {"latitude", &StoredNeed::latitude}, {"longitude", &StoredNeed::longitude}};
        for (const auto& [key, member] : kSeedFields) need.*member = catalogueText(seed, key);
        // Category ids that are not strings are skipped.
        for (const auto& id : seed.value("categoryIds", json::array())) {
            if (id.is_string()) need.categoryIds.push_back(id.get<std::string>());
        }
        store.needs.push_back(std::move(need));
    }
}

// Returns null when the need may be published, else the envelope of the first check that fails, in
// this order.
json publishRefusal(const ApiCall& call, const CarCatalogue& catalogue, const StoredNeed& need) {
    const double now = call.now;
    // A need must span at least 3600 seconds, one hour.
    if (need.end - need.start < 3600) return needFailure(code::kNeedTooShort, "取还车时间间隔不可以少于1小时");
    // Whatever the time on today's Beijing day d, the need may start no earlier than midnight at
    // the start of day d+2.
    if (need.start < needMidnight(beijingDay(now) + 2)) return needFailure(code::kNeedTooSoon, "请提前两天以上发布需求");
    // With today as day 100, the need's last day may be at most day 286.
    if (beijingDay(need.end) - beijingDay(now) > kNeedDaysAhead) {
        return needFailure(code::kNeedTooFarAhead, "用车时间不能超过186天");
    }
    const std::size_t length = utf16::length(need.content);
    // Empty or all-space content is refused, because find_first_not_of gives npos, and so is
    // content over 200 UTF-16 units.
    if (need.content.find_first_not_of(' ') == std::string::npos || length > kNeedContentLimit) {
        return needFailure(code::kNeedTextLength, "内容须为1到200个字符");
    }
    if (need.address.empty()) return needFailure(code::kNeedWithoutPlace, "请选择取车位置");
    // transmission and number must each be "1", "2" or "3", and isFloatTime must be "0" or "1".
    auto code = [](const std::string& value) { return value == "1" || value == "2" || value == "3"; };
    if (!code(need.transmission) || !code(need.number) || (need.isFloatTime != "0" && need.isFloatTime != "1")) {
        return needBadParameter();
    }
    // More than three ids, or any id that is not a known model, is a bad parameter.
    if (need.categoryIds.size() > kNeedModelsLimit) return needBadParameter();
    for (const auto& id : need.categoryIds) {
        if (!isModel(catalogue, id)) return needBadParameter();
    }
    return nullptr;
}

}  // namespace

namespace {

// Renters' car needs and the owners' recommendations: each a named handler of one operation over the needs.
struct NeedDesk {
    Accounts& accounts;
    const CarCatalogue& catalogue;
    std::shared_ptr<OrderStore> orders;
    std::shared_ptr<NeedStore> store;

    // Type "1" lists the caller's own needs and requires sign-in. Type "0" lists a city's needs
    // for anyone, and an empty city means every need.
    json needList(const ApiCall& call) const {
        const std::string userId = call.userId.value_or("");
        if (call.param("type") == "1" && userId.empty()) {
            return envelope::notSignedIn(!call.param("token").empty());
        }
        const auto paging = call.page(kListPage);
        const std::string type = call.param("type");
        if (!paging || (type != "0" && type != "1")) return needBadParameter();
        const std::string city = call.param("city");
        const auto myCars = ownersCars(catalogue, needCallerPhone(accounts, userId));
        // This scope writes nothing when the store is unchanged, because save compares the dump
        // with the last one saved.
        const auto writeBack = store->changing();
        std::vector<const StoredNeed*> chosen;
        for (const auto& need : store->needs) {
            if (type == "1" ? need.renterId == userId : (city.empty() || need.city == city)) {
                chosen.push_back(&need);
            }
        }
        // Newest published first; the stable sort keeps store order among ties.
        std::ranges::stable_sort(chosen, [](const StoredNeed* a, const StoredNeed* b) {
            return a->published > b->published;
        });
        json list = json::array();
        const auto [page, size] = *paging;
        // Pages count from 1, so page 2 of size 10 covers indexes 10 to 19.
        for (std::size_t i = (page - 1) * size; i < chosen.size() && i < page * size; ++i) {
            const StoredNeed& need = *chosen[i];
            json record = needRecord(need, *store, accounts, catalogue, call.now);
            if (type == "1") {
                record["recommendCarList"] = recommendedCars(need, *store, accounts, catalogue);
            } else {
                // isRecommend: the caller has already recommended some car for this need.
                const bool mine = std::ranges::any_of(store->recommendations, [&](const Recommendation& r) {
                    return !userId.empty() && r.planId == need.planId && r.ownerId == userId;
                });
                bool another = false;
                // another: some car of the caller's is neither recommended for this need nor
                // booked in its span. A paused car or one with a blocked day still counts, because
                // recommend frees it.
                for (const auto* car : myCars) {
                    const int state = carStateFor(*car, need, *store, *orders, call.now);
                    another = another || (state != 1 && state != 2);
                }
                record["isRecommend"] = mine ? "1" : "0";
                record["isRecommendAgain"] = mine && another ? "1" : "0";
            }
            list.push_back(std::move(record));
        }
        return envelope::success({{"list", std::move(list)}});
    }

    json carsToRecommend(const ApiCall& call, const std::string& userId) const {
        const auto cars = ownersCars(catalogue, needCallerPhone(accounts, userId));
        // A caller with no offerable car gets a distinct code with a "codeState" in its data,
        // rather than an empty list.
        if (cars.empty()) {
            return json{{"code", code::kNotAnOwner},
                        {"msg", "您还不是认证车主，不能推荐车辆"},
                        {"data", {{"codeState", "201"}}}};
        }
        const auto writeBack = store->changing();
        const StoredNeed* need = store->find(call.param("planId"));
        if (!need) return needMissing();
        json list = json::array();
        for (const auto* car : cars) {
            json record = CarCatalogue::listRecord(*car);
            // The car's state is carStateFor's number sent as text.
            record["state"] = std::to_string(carStateFor(*car, *need, *store, *orders, call.now));
            list.push_back(std::move(record));
        }
        return envelope::success({{"list", std::move(list)}});
    }

    json recommend(const ApiCall& call, const std::string& userId) const {
        const auto writeBack = store->changing();
        const StoredNeed* need = store->find(call.param("planId"));
        if (!need) return needMissing();
        // Checked in this order: missing need, the caller's own need, a car that is not the
        // caller's, then the car's state.
        if (need->renterId == userId) return needFailure(code::kOwnNeed, "不可以推荐车辆给您自己的计划");
        const auto cars = ownersCars(catalogue, needCallerPhone(accounts, userId));
        auto car = std::ranges::find(cars, call.param("carId"), &CarCatalogue::Entry::id);
        if (car == cars.end()) return needFailure(envelope::kBadParameter, "无权推荐该车辆");
        const int state = carStateFor(**car, *need, *store, *orders, call.now);
        if (state == 1) return needFailure(code::kCarRecommended, "同一辆车不可以重复推荐");
        if (state == 2) return needFailure(code::kCarBusy, "您的车辆在此期间有订单，租客无法再次租用。");
        // Recommending a paused car resets its "state" field to "0", so carStateFor no longer sees
        // it as paused.
        if (state == 3) (*car)->saveFields({{"state", "0"}});
        if (state == 4) {
            // The owner agreed to rent the car in the span: its days there are rentable again.
            auto days = notRentDays(**car, *orders, call.now);
            const long long first = beijingDay(need->start), last = beijingDay(need->end);
            // Only the not-rentable days from the need's first to last day, inclusive, are
            // removed; other blocked days stay.
            std::erase_if(days, [&](long long day) { return day >= first && day <= last; });
            orders->saveDays((*car)->id, std::move(days));
        }
        // The new recommendation takes the next id and starts unread.
        store->recommendations.push_back(
            {std::to_string(store->nextRecommendation++), need->planId, (*car)->id, userId, true});
        return envelope::success(json::object(), "推荐成功");
    }

    json publish(const ApiCall& call, const std::string& userId) const {
        StoredNeed need;
        const auto start = needInstant(call.param("startTime"));
        const auto end = needInstant(call.param("endTime"));
        // Both times are required in the form needInstant reads.
        if (!start || !end) return needFailure(envelope::kBadParameter, "请选择取还车时间");
        need.renterId = userId;
        need.start = *start;
        need.end = *end;
        need.published = call.now;
        need.city = call.param("city");
        need.isFloatTime = call.param("isFloatTime");
        need.transmission = call.param("transmission");
        need.number = call.param("number");
        need.content = call.param("content");
        need.address = call.param("address");
        need.latitude = call.param("latitude");
        need.longitude = call.param("longitude");
        // categoryIds arrive as one comma-separated text.
        need.categoryIds = splitIds(call.param("categoryIds"));
        // Validation runs before the changing scope and before a plan id is taken, so a refused
        // need uses no id and writes nothing.
        if (json refusal = publishRefusal(call, catalogue, need); !refusal.is_null()) return refusal;
        const auto writeBack = store->changing();
        need.planId = std::to_string(store->nextPlan++);
        store->needs.push_back(std::move(need));
        // Looks up the caller's profile by phone; any missing flag defaults to true.
        const json profile = store->profiles.value(needCallerPhone(accounts, userId), json::object());
        json data{{"isHaveHeadPic", profile.value("isHaveHeadPic", true)},
                  {"isZmxyUser", profile.value("isZmxyUser", true)},
                  {"isOccupationUser", profile.value("isOccupationUser", true)}};
        // isPrompt is true when any of the three flags is false.
        data["isPrompt"] = !(data["isHaveHeadPic"].get<bool>() && data["isZmxyUser"].get<bool>() &&
                             data["isOccupationUser"].get<bool>());
        return envelope::success(std::move(data), "发布成功");
    }

    json deleteNeed(const ApiCall& call, const std::string& userId) const {
        const auto writeBack = store->changing();
        const StoredNeed* need = store->find(call.param("id"));
        // Another renter's need is answered as missing, the same as an unknown id.
        if (!need || need->renterId != userId) return needMissing();
        const std::string planId = need->planId;
        std::erase_if(store->needs, [&](const StoredNeed& n) { return n.planId == planId; });
        // The need's recommendations are removed along with it.
        std::erase_if(store->recommendations, [&](const Recommendation& r) { return r.planId == planId; });
        return envelope::success(json::object(), "删除成功");
    }

    json readRecommendation(const ApiCall& call, const std::string& userId) const {
        const auto writeBack = store->changing();
        for (auto& recommendation : store->recommendations) {
            if (recommendation.id != call.param("recommendId")) continue;
            const StoredNeed* need = store->find(recommendation.planId);
            // A recommendation on another renter's need breaks out of the loop and gets the same
            // failure as an unknown id.
            if (!need || need->renterId != userId) break;
            recommendation.isRed = false;
            return envelope::success();
        }
        return needFailure(envelope::kBadParameter, "推荐不存在");
    }
};

}  // namespace

void registerNeedRoutes(Api& api, Accounts& accounts, const CarCatalogue& catalogue,
                        const std::shared_ptr<OrderStore>& orders, SandboxState& sandboxState,
                        const std::filesystem::path& dataDir) {
    auto store = std::make_shared<NeedStore>();
    // The seeds fill the store first. keepIn then replaces them with the state's copy when there
    // is one that reads as a NeedStore.
    seedNeeds(*store, accounts, dataDir / "needs.json", api.now());
    store->keepIn(sandboxState, "needs");
    // Every handler shares this one desk and, through it, one store.
    const auto desk = std::make_shared<const NeedDesk>(NeedDesk{accounts, catalogue, orders, std::move(store)});

    using enum Api::Access;
    // Only needList is Public; it checks sign-in itself for type "1".
    api.handle({
        // Anyone may read the needs of a city; a user's own needs and his recommendations need his token.
        {clientPath("NWNeedRentCar", "getNeedRentCarPlanningListWith:"), handlerOf(desk, &NeedDesk::needList),
         Public},
        {clientPath("NWNeedRentCar", "getMyCarListForRecommend:"), forUser(desk, &NeedDesk::carsToRecommend)},
        {clientPath("NWNeedRentCar", "recommendMyCarToRentPlan:"), forUser(desk, &NeedDesk::recommend)},
        {clientPath("NWNeedRentCar", "postNeedRentCarWithStartTime:"), forUser(desk, &NeedDesk::publish)},
        {clientPath("NWNeedRentCar", "deleteMyNeedRentCarPlan:"), forUser(desk, &NeedDesk::deleteNeed)},
        {clientPath("NWNeedRentCar", "cancelRecommendCarRed:"), forUser(desk, &NeedDesk::readRecommendation)},
    });
}

}  // namespace mulan::sandbox
