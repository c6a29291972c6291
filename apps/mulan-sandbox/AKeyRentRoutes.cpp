/*
 * Serves one-key rent. A renter posts a time span and a position, and the request is offered to
 * nearby cars that fit it. Owners answer, and the renter turns one timely answer into an order.
 * All requests live in one AKeyRentStore kept in the sandbox state: each Batch is a renter's
 * request and each Transit is one owner's copy of it, linked by batchId. The AKeyRentDesk handlers
 * change the store while holding the guard from changing(). searchCars must open a request before
 * owners can answer it, and an owner must answer a copy before rentCar can use it. Times are held
 * as seconds and sent as milliseconds.
 */
#include "mulan-sandbox/AKeyRentRoutes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "mulan-sandbox/Accounts.h"
#include "mulan-sandbox/BookingRoutes.h"
#include "mulan-sandbox/CarCatalogue.h"
#include "mulan-sandbox/KeptStore.h"
#include "mulan-sandbox/OrderStore.h"

namespace mulan::sandbox {

using nlohmann::json;

namespace {

// searchCars never offers the request to a car farther than this many kilometres from the renter's
// position, as measured by distanceKm.
constexpr double kOfferRadiusKm = 50;
constexpr double kOwnerWindow = 30 * 60.0;   // an owner may answer for 30 minutes after the request
constexpr double kRenterWindow = 10 * 60.0;  // a renter may rent an answering car for 10 minutes
constexpr double kPayWindow = 30 * 60.0;     // the order made waits 30 minutes for payment
// The one-key deposit in fen before the renter's discount; rentCar subtracts the discount after
// clamping it into 0 to this value.
constexpr std::int64_t kAKeyDepositFen = 300000;
// The owner's list of requests: ten a page, whatever size is asked; a bad page number is the first page.
constexpr PageRule kAKeyPage{.defaultSize = 10, .sizeKey = nullptr, .lenient = true};

// One owner's copy of a request. States: 1 awaiting the owner, 2 answered, 3 another car chosen (or the request
// ended), 4 this car chosen, 5 given up.
struct Transit {
    // Every id comes from the store's shared counter with prefix T; batchId ties the copy to its
    // Batch.
    std::string id, batchId, carId, ownerId;
    int state = 1;
    // Both are in seconds. offered is when the request reached the owner and starts the 30-minute
    // answer window. answered stays 0 until the owner answers, and searchCars uses answered > 0 to
    // find answered copies.
    double offered = 0, answered = 0;
    // Set once searchCars has sent this answer to the renter, so each answer is reported in one
    // round only.
    bool reported = false;
};

// A renter's request: start and end give the rental span in seconds, and created is when it was
// made. open turns false for good once close runs on it.
struct Batch {
    std::string batchId, requestId, renterId;
    double start = 0, end = 0, created = 0;
    bool open = true;
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Transit, id, batchId, carId, ownerId, state, offered, answered,
                                                reported)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Batch, batchId, requestId, renterId, start, end, created, open)

json aKeyRefusal(const char* msg) { return envelope::failure(envelope::kBadParameter, msg); }

// Converts whole seconds to milliseconds as text and drops the fraction: 12.9 seconds gives
// "12000".
std::string msText(double seconds) { return std::to_string(static_cast<long long>(std::floor(seconds)) * 1000); }
// Returns the milliseconds left until until, rounded, and goes negative once that time has passed:
// until 100.5 with now 100 gives "500".
std::string leftMs(double until, double now) { return std::to_string(static_cast<long long>(std::llround((until - now) * 1000))); }

// Reads the whole string as a finite number. Empty text, trailing characters such as "31.2x",
// infinity and NaN all give nullopt.
std::optional<double> coordinate(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Counts rental days rounded up, with at least one. 25 hours is 90000/86400 = 1.04, so it gives 2
// days; a span of zero or less counts as 1.
long long rentDays(const Batch& batch) {
    return std::max<long long>(1, static_cast<long long>(std::ceil((batch.end - batch.start) / 86400.0)));
}

// Whether the car fits the gearbox and seat codes of a request ("1" any; gearbox "2" automatic, "3" manual; seats
// "2" five or fewer, "3" six or more, on the catalogue's seat codes 2 two, 3 four, 4 five, 5 seven, 6 more).
bool fitsRequest(const CarCatalogue::Entry& car, const std::string& gearbox, const std::string& seats) {
    const std::string own = car.field("transmission");
    // A gearbox code other than "2" or "3", "1" included, lets every car through.
    if (gearbox == "2" && own != "2") return false;
    if (gearbox == "3" && own != "3") return false;
    const int seatCode = std::atoi(car.field("number").c_str());
    // Seats "2" keeps seat codes 1 to 4. A missing or unreadable code reads as 0 through atoi and
    // fails both seat filters.
    if (seats == "2" && (seatCode <= 0 || seatCode > 4)) return false;
    if (seats == "3" && seatCode < 5) return false;
    return true;
}

// An 11-character phone keeps its first three and last four characters, so "12345678901" gives
// "123****8901"; a phone of any other length is returned whole.
std::string maskedPhone(const std::string& phone) {
    return phone.size() == 11 ? phone.substr(0, 3) + "****" + phone.substr(7) : phone;
}

// The one-key store: requests and their copies, kept in the sandbox's state.
class AKeyRentStore : public KeptStore<AKeyRentStore> {
public:
    // Both vectors grow in creation order, so the last batch is the newest and the transits follow
    // the order they were offered in.
    std::vector<Batch> batches;
    std::vector<Transit> transits;
    // One counter serves every prefix. A new request takes B and R numbers in turn and its copies
    // follow, e.g. B1, R2, then T3, T4.
    long long next = 1;

    std::string newId(const char* prefix) { return prefix + std::to_string(next++); }
    // Returns the renter's first open request. An empty batchId matches any of them, so callers
    // that need a named request check for empty themselves.
    Batch* openBatch(const std::string& renterId, const std::string& batchId) {
        for (auto& batch : batches) {
            if (batch.renterId == renterId && batch.open && (batchId.empty() || batch.batchId == batchId)) return &batch;
        }
        return nullptr;
    }
    // Finds the renter's request by id whether it is open or not, so later search rounds can still
    // read a request that has ended.
    Batch* ownBatch(const std::string& renterId, const std::string& batchId) {
        for (auto& one : batches) {
            if (one.renterId == renterId && one.batchId == batchId) return &one;
        }
        return nullptr;
    }
    // Finds any request by id whoever the renter is; the owner handlers check ownership on the
    // copy instead.
    const Batch* batch(const std::string& batchId) const {
        for (const auto& one : batches) {
            if (one.batchId == batchId) return &one;
        }
        return nullptr;
    }
    Transit* transit(const std::string& id) {
        for (auto& one : transits) {
            if (one.id == id) return &one;
        }
        return nullptr;
    }
    // Ends a request: its copies not yet decided go to 3.
    void close(Batch& batch, const std::string& chosen = {}) {
        // The chosen copy goes to 4 whatever its state. Copies in 1 or 2 go to 3, and copies
        // already in 3, 4 or 5 stay as they are.
        batch.open = false;
        for (auto& one : transits) {
            if (one.batchId != batch.batchId) continue;
            if (one.id == chosen) {
                one.state = 4;
            } else if (one.state == 1 || one.state == 2) {
                one.state = 3;
            }
        }
    }
    // The batch's answers a renter may still rent, newest answer first.
    std::vector<Transit*> timelyAnswers(const std::string& batchId, double now) {
        std::vector<Transit*> found;
        for (auto& one : transits) {
            // An answer counts as timely while answered plus 600 seconds is later than now. A copy
            // answered at 1000 is kept at now 1599 and dropped at 1600.
            if (one.batchId == batchId && one.state == 2 && one.answered + kRenterWindow > now) found.push_back(&one);
        }
        // The sort is stable, so answers given at the same second keep the store's order.
        std::stable_sort(found.begin(), found.end(), [](auto* a, auto* b) { return a->answered > b->answered; });
        return found;
    }
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(AKeyRentStore, batches, transits, next)

// An answering car as the renter sees it.
json answerRecord(const CarCatalogue& catalogue, const Transit& transit, const Batch& batch, double now,
                  std::optional<std::pair<double, double>> from) {
    // A car gone from the catalogue still yields a record carrying the ids and times, just without
    // the catalogue fields.
    const auto* entry = catalogue.find(transit.carId);
    json car = entry ? CarCatalogue::listRecord(*entry) : json::object();
    if (entry && from) {
        auto latitude = coordinate(entry->field("latitude")), longitude = coordinate(entry->field("longitude"));
        if (latitude && longitude) {
            char text[32];
            // Gives the distance from the renter's position to one decimal, so 3.46 becomes
            // "3.5km". It is left out when no position was sent or the car's coordinates do not
            // read.
            std::snprintf(text, sizeof text, "%.1fkm", distanceKm(from->first, from->second, *latitude, *longitude));
            car["distance"] = text;
        }
    }
    car["carId"] = transit.carId;
    car["transitId"] = transit.id;
    // Counts down the renter's 10-minute window on this answer; the value is negative once the
    // window has passed.
    car["surplusTime"] = leftMs(transit.answered + kRenterWindow, now);
    car["byCarTime"] = msText(batch.start);
    car["backCarTime"] = msText(batch.end);
    return car;
}

// A request as its owner sees it, with the renter's completed rentals.
json requestRecord(const CarCatalogue& catalogue, const Accounts& accounts, const Transit& transit, const Batch& batch,
                   std::size_t rentals) {
    const auto* entry = catalogue.find(transit.carId);
    // An unknown renter gives an empty record, so the name and head picture fall back to empty
    // text.
    const json renter = accounts.userRecord(batch.renterId);
    return {{"transitId", transit.id},
            {"carId", transit.carId},
            {"carName", entry ? entry->field("carName") : ""},
            {"plateNum", entry ? entry->field("plateNum") : ""},
            {"imagePic", entry ? entry->field("imagePic") : ""},
            {"byCarTime", msText(batch.start)},
            {"backCarTime", msText(batch.end)},
            {"useLongTime", std::to_string(rentDays(batch)) + "天"},
            {"renterName", renter.value("userName", "")},
            {"renterDesc", "已租车" + std::to_string(rentals) + "次，驾龄5年"},
            {"renterHead", renter.value("headPic", "")},
            {"state", std::to_string(transit.state)}};
}

}  // namespace

namespace {

// One-key rent: the renter's request and the owners' answers, each a named handler of one operation over the
// requests.
struct AKeyRentDesk {
    Accounts& accounts;
    const CarCatalogue& catalogue;
    // The handlers are const but change the stores through these shared pointers.
    std::shared_ptr<OrderStore> orders;
    std::shared_ptr<AKeyRentStore> keys;

    json searchCars(const ApiCall& call, const std::string& renterId) const {
        const auto latitude = coordinate(call.param("latitude")), longitude = coordinate(call.param("longitude"));
        std::optional<std::pair<double, double>> from;
        if (latitude && longitude) from.emplace(*latitude, *longitude);
        // Held until the handler returns; every change to the store below happens while it lives.
        const auto writeBack = keys->changing();
        Batch* batch = nullptr;
        // A new request is opened only when requestNum is "1" and no batchId is sent; any other
        // call reads a round of an existing request.
        if (call.param("requestNum") == "1" && call.param("batchId").empty()) {
            const auto start = beijingInstant(call.param("byCarTime"));
            const auto end = beijingInstant(call.param("backCarTime"));
            // The checks run in this order: unreadable times, end not after start, start in the
            // past, then a missing position. The first one that fails gives the refusal.
            if (!start || !end) return aKeyRefusal("时间格式有误");
            if (*end <= *start) return aKeyRefusal("还车时间必须大于取车时间");
            if (*start < call.now) return aKeyRefusal("取车时间必须晚于当前时间");
            if (!from) return aKeyRefusal("请选择取车位置");
            // A renter has one request open at a time: a new one ends the earlier one.
            if (auto* earlier = keys->openBatch(renterId, "")) keys->close(*earlier);
            Batch made;
            made.batchId = keys->newId("B");
            made.requestId = keys->newId("R");
            made.renterId = renterId;
            made.start = *start;
            made.end = *end;
            made.created = call.now;
            // A car gets a copy only if it is listed, has readable coordinates within 50 km,
            // belongs to a known owner who is not the renter, fits the gearbox and seats, and is
            // free over the span. Each such car gets one copy in state 1, offered now.
            for (const auto& car : catalogue.cars()) {
                auto carLatitude = coordinate(car.field("latitude"));
                auto carLongitude = coordinate(car.field("longitude"));
                if (!car.isListed() || !carLatitude || !carLongitude) continue;
                if (distanceKm(from->first, from->second, *carLatitude, *carLongitude) > kOfferRadiusKm) continue;
                const auto ownerId = accounts.userIdForPhone(car.ownerPhone);
                if (!ownerId || *ownerId == renterId) continue;
                if (!fitsRequest(car, call.param("transmission"), call.param("seatNum"))) continue;
                if (carTakenBetween(car, *orders, made.start, made.end, call.now)) continue;
                keys->transits.push_back({keys->newId("T"), made.batchId, car.id, *ownerId, 1, call.now, 0, false});
            }
            keys->batches.push_back(made);
            // The batch is appended after its copies, and this pointer is used before anything
            // else is added to batches.
            batch = &keys->batches.back();
        } else {
            // A later round of an ended request (rented or cancelled) reports what is left to report.
            batch = keys->ownBatch(renterId, call.param("batchId"));
            if (!batch) return aKeyRefusal("该请求不存在");
        }
        // Collects every answered copy not yet reported, whatever its state now, so answers given
        // before the request ended still reach the renter. Setting reported keeps each one from
        // repeating in a later round.
        std::vector<Transit*> fresh;
        for (auto& one : keys->transits) {
            if (one.batchId == batch->batchId && one.answered > 0 && !one.reported) fresh.push_back(&one);
        }
        std::stable_sort(fresh.begin(), fresh.end(), [](auto* a, auto* b) { return a->answered > b->answered; });
        json list = json::array();
        for (auto* one : fresh) {
            one->reported = true;
            list.push_back(answerRecord(catalogue, *one, *batch, call.now, from));
        }
        return envelope::success(
            {{"batchId", batch->batchId}, {"requestId", batch->requestId}, {"listCar", std::move(list)}});
    }

    json openRequest(const ApiCall& call, const std::string& renterId) const {
        // The client sends "1" for a coordinate it does not know.
        const auto latitude = coordinate(call.param("latitude")), longitude = coordinate(call.param("longitude"));
        std::optional<std::pair<double, double>> from;
        // Only latitude is compared with "1"; when it matches, the records are built without a
        // distance.
        if (latitude && longitude && call.param("latitude") != "1") from.emplace(*latitude, *longitude);
        const auto writeBack = keys->changing();
        const auto* batch = keys->openBatch(renterId, "");
        json list = json::array();
        if (batch) {
            for (auto* one : keys->timelyAnswers(batch->batchId, call.now)) {
                list.push_back(answerRecord(catalogue, *one, *batch, call.now, from));
            }
        }
        // With no timely answers, the reply carries empty ids even if a request is open.
        if (list.empty()) return envelope::success({{"listCar", json::array()}, {"requestId", ""}, {"batchId", ""}});
        return envelope::success(
            {{"batchId", batch->batchId}, {"requestId", batch->requestId}, {"listCar", std::move(list)}});
    }

    json ownerRequests(const ApiCall& call, const std::string& ownerId) const {
        const Page page = *call.page(kAKeyPage);
        const auto writeBack = keys->changing();
        // Newest request first; one request's cars in the catalogue's order.
        std::vector<const Transit*> mine;
        // Walks the requests newest first and collects the copies sent to this owner, in every
        // state.
        for (auto batch = keys->batches.rbegin(); batch != keys->batches.rend(); ++batch) {
            for (const auto& one : keys->transits) {
                if (one.ownerId == ownerId && one.batchId == batch->batchId) mine.push_back(&one);
            }
        }
        json list = json::array();
        // Takes at most page.size copies starting at page.first(); a start past the end gives an
        // empty list.
        for (std::size_t i = page.first(); i < mine.size() && i < page.first() + page.size; ++i) {
            // A copy whose request cannot be found is skipped, so a page can hold fewer entries
            // than its size.
            if (const auto* batch = keys->batch(mine[i]->batchId)) {
                list.push_back(requestRecord(catalogue, accounts, *mine[i], *batch,
                                             orders->rentalCount(batch->renterId, call.now)));
            }
        }
        return envelope::success({{"listCar", std::move(list)}});
    }

    json ownerRequest(const ApiCall& call, const std::string& ownerId) const {
        const auto writeBack = keys->changing();
        const auto* transit = keys->transit(call.param("transitId"));
        const Batch* batch = transit ? keys->batch(transit->batchId) : nullptr;
        // A missing copy, a missing request and another owner's copy all get the same refusal.
        if (!batch || transit->ownerId != ownerId) return aKeyRefusal("该请求不存在");
        json record =
            requestRecord(catalogue, accounts, *transit, *batch, orders->rentalCount(batch->renterId, call.now));
        // The time left of the owner's 30-minute window, counted from the offer; it is negative
        // after the window ends.
        record["surplusTime"] = leftMs(transit->offered + kOwnerWindow, call.now);
        const auto* entry = catalogue.find(transit->carId);
        // The car's price read through catalogueFen, times the rental days, then passed to yuanOf.
        // A car gone from the catalogue prices an empty field.
        record["money"] = yuanOf(catalogueFen(entry ? entry->field("money") : "") * rentDays(*batch));
        record["renterPhone"] = maskedPhone(accounts.userRecord(batch->renterId).value("phone", ""));
        return envelope::success({{"listCar", std::move(record)}});
    }

    json answer(const ApiCall& call, const std::string& ownerId) const {
        const auto writeBack = keys->changing();
        auto* transit = keys->transit(call.param("transitId"));
        if (!transit || transit->ownerId != ownerId) return aKeyRefusal("该请求不存在");
        const auto* batch = keys->batch(transit->batchId);
        // Only a copy still awaiting the owner, whose request is open, can be answered inside the
        // window. With offered at 0, an answer at 1799 is accepted and one at 1800 is refused.
        if (transit->state != 1 || !batch || !batch->open || call.now >= transit->offered + kOwnerWindow) {
            return aKeyRefusal("该请求已失效");
        }
        transit->state = 2;
        transit->answered = call.now;
        return envelope::success(json::object(), "响应成功");
    }

    json giveUp(const ApiCall& call, const std::string& ownerId) const {
        const auto writeBack = keys->changing();
        auto* transit = keys->transit(call.param("transitId"));
        if (!transit || transit->ownerId != ownerId) return aKeyRefusal("该请求不存在");
        // Only an undecided copy can be given up. There is no window check, so a copy past its
        // answer window can still move to 5.
        if (transit->state != 1) return aKeyRefusal("该请求已失效");
        transit->state = 5;
        return envelope::success();
    }

    json rentCar(const ApiCall& call, const std::string& renterId) const {
        const auto writeBack = keys->changing();
        auto* batch = keys->openBatch(renterId, call.param("batchId"));
        // The batchId must be sent, because openBatch would match any open request for an empty
        // id.
        if (!batch || call.param("batchId").empty()) return aKeyRefusal("该请求已结束");
        auto* transit = keys->transit(call.param("transitId"));
        // The copy must belong to this request, be answered, and still be inside the renter's 10
        // minutes.
        if (!transit || transit->batchId != batch->batchId || transit->state != 2 ||
            transit->answered + kRenterWindow <= call.now) {
            return aKeyRefusal("车主的响应已失效");
        }
        const auto* entry = catalogue.find(transit->carId);
        if (!entry) return aKeyRefusal("车辆不存在");
        const long long days = rentDays(*batch);
        StoredOrder order;
        order.carId = entry->id;
        order.renterId = renterId;
        order.cityId = call.param("cityId");
        order.state = orderstate::kRentToPay;
        order.start = batch->start;
        order.end = batch->end;
        order.created = call.now;
        order.deadline = call.now + kPayWindow;
        order.rentFen = catalogueFen(entry->field("money")) * days;
        order.insuranceFen = kInsuranceFenPerDay * days;
        const auto discount = catalogueFen(accounts.userRecord(renterId).value("discountDeposit", "0"));
        // The discount is clamped first. A discount of 100000 leaves a deposit of 200000, 500000
        // leaves 0, and a negative discount leaves the full 300000.
        order.depositFen = kAKeyDepositFen - std::clamp<std::int64_t>(discount, 0, kAKeyDepositFen);
        // The deposit is not included in the total.
        order.totalFen = order.rentFen + order.insuranceFen;
        // A refused add leaves the request open and the copy answered, so the renter can try
        // another answer.
        auto id = orders->add(order, call.now, catalogueNotRentDays(*entry, call.now));
        if (!id) return aKeyRefusal("该时段车辆已被预订");
        // The request is closed only after the order exists, which moves the chosen copy to 4 and
        // every other undecided copy to 3.
        keys->close(*batch, transit->id);
        return envelope::success({{"orderId", *id}}, "租车成功");
    }

    json cancel(const ApiCall& call, const std::string& renterId) const {
        const auto writeBack = keys->changing();
        auto* batch = keys->openBatch(renterId, call.param("batchId"));
        if (!batch || call.param("batchId").empty()) return aKeyRefusal("该请求已结束");
        // Every undecided copy goes to 3. Answers not yet reported can still be read through
        // searchCars with this batchId.
        keys->close(*batch);
        return envelope::success(json::object(), "已结束");
    }
};

}  // namespace

void registerAKeyRentRoutes(Api& api, Accounts& accounts, const CarCatalogue& catalogue,
                            const std::shared_ptr<OrderStore>& orders, SandboxState& state) {
    // The store is kept in the sandbox state under "oneKeyRent", and one desk serves all eight
    // routes, so every route sees the same requests.
    auto keys = std::make_shared<AKeyRentStore>();
    keys->keepIn(state, "oneKeyRent");
    const auto desk = std::make_shared<const AKeyRentDesk>(AKeyRentDesk{accounts, catalogue, orders, std::move(keys)});
    api.handle({
        {clientPath("NWAKeyRent", "aKeyRentSearchCarRequest:"), forUser(desk, &AKeyRentDesk::searchCars)},
        {clientPath("NWAKeyRent", "aKeyRentClickSmartRentCarRequest:"), forUser(desk, &AKeyRentDesk::openRequest)},
        {clientPath("NWAKeyRent", "aKeyRentResponseListRequest:"), forUser(desk, &AKeyRentDesk::ownerRequests)},
        {clientPath("NWAKeyRent", "aKeyRentCarRentalRequest:"), forUser(desk, &AKeyRentDesk::ownerRequest)},
        {clientPath("NWAKeyRent", "aKeyRentOwnerResponseRequest:"), forUser(desk, &AKeyRentDesk::answer)},
        {clientPath("NWAKeyRent", "aKeyGiveUpRequest:"), forUser(desk, &AKeyRentDesk::giveUp)},
        {clientPath("NWAKeyRent", "aKeyRentCarRequest:"), forUser(desk, &AKeyRentDesk::rentCar)},
        {clientPath("NWAKeyRent", "aKeyCancelRequest:"), forUser(desk, &AKeyRentDesk::cancel)},
    });
}

}  // namespace mulan::sandbox
