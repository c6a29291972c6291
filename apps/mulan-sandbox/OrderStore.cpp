/*
 * Keeps the sandbox's orders and each car's saved not-rentable days as JSON documents in the
 * shared state, and supplies the money and time texts that order answers use. Every reading member
 * goes through expired(), which parses each stored order, moves on those past their deadline and
 * writes back only the ones that changed, so callers always see states as of `now`. add() and
 * askRenewal() run expired() and spanIsFree() inside the same transaction as their write, so the
 * check and the booking it permits happen together. One field list drives both directions of
 * conversion, so names and types always agree.
 */
#include "mulan-sandbox/OrderStore.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "mulan-sandbox/SandboxState.h"
#include "rules/OrderState.h"

namespace mulan::sandbox {

namespace {

// Added to an instant before dividing by 86400, so day numbers and clock texts fall on Beijing
// days: 28800 seconds, eight hours.
constexpr long long kStoreBeijingOffset = 8 * 3600;
constexpr const char* kOrderKind = "order";
constexpr const char* kSavedDaysKind = "notRentableDays";

using nlohmann::json;

// The text, number and amount fields of an order, by their names in the state.
template <class Visit>
void eachField(StoredOrder& order, Visit&& visit) {
    visit("id", order.id);
    visit("carId", order.carId);
    visit("renterId", order.renterId);
    visit("cityId", order.cityId);
    visit("leaveMessage", order.leaveMessage);
    visit("isCarDoor", order.isCarDoor);
    visit("carDoorAddress", order.carDoorAddress);
    visit("carDoorLatitude", order.carDoorLatitude);
    visit("carDoorLongitude", order.carDoorLongitude);
    visit("orderType", order.orderType);
    visit("state", order.state);
    visit("start", order.start);
    visit("end", order.end);
    visit("created", order.created);
    visit("deadline", order.deadline);
    visit("renewalEnd", order.renewalEnd);
    visit("returnConfirmed", order.returnConfirmed);
    visit("ownerConfirmed", order.ownerConfirmed);
    visit("orderComment", order.orderComment);
    visit("choiceComment", order.choiceComment);
    visit("rentCommentType", order.rentCommentType);
    visit("carCommentType", order.carCommentType);
    visit("rentFen", order.rentFen);
    visit("insuranceFen", order.insuranceFen);
    visit("carDoorFen", order.carDoorFen);
    visit("depositFen", order.depositFen);
    visit("totalFen", order.totalFen);
}

// Takes the order by value because eachField() needs a mutable order, even though this direction
// only reads it.
json toDocument(StoredOrder order) {
    json document = json::object();
    eachField(order, [&](const char* key, const auto& value) { document[key] = value; });
    return document;
}

// The order a document holds; nothing when it is not an order: a field of the wrong type, or no id, car, renter,
// state or span.
std::optional<StoredOrder> fromDocument(const json& document) {
    StoredOrder order;
    bool reads = true;
    eachField(order, [&](const char* key, auto& value) {
        using Value = std::decay_t<decltype(value)>;
        // A missing key leaves the field at its StoredOrder default; only the keys checked below
        // are required.
        auto it = document.find(key);
        if (it == document.end()) return;
        if constexpr (std::is_same_v<Value, std::string>) {
            reads = reads && it->is_string();
            if (it->is_string()) value = it->template get<std::string>();
        } else {
            // A whole number (a state, an amount in fen) is no fraction; a time is any number.
            const bool number = std::is_integral_v<Value> ? it->is_number_integer() : it->is_number();
            // Example: a state of 2.5 or a total of "100" sets reads to false and rejects the
            // whole document, while a start of 1700000000, an integer, still reads into a double.
            reads = reads && number;
            if (number) value = it->template get<Value>();
        }
    });
    // These keys must be present even though a missing one would leave a usable default, so an
    // order without its state or span is never taken for one in state 0 at time 0.
    for (const char* key : {"id", "carId", "renterId", "state", "start", "end"}) {
        reads = reads && document.contains(key);
    }
    if (!reads || order.id.empty() || order.carId.empty() || order.renterId.empty()) return std::nullopt;
    return order;
}

// True for an empty list as well; false when "days" is missing, is not an array, or holds any
// non-integer.
bool readsAsDays(const json& document) {
    const auto days = document.find("days");
    return days != document.end() && days->is_array() &&
           std::ranges::all_of(*days, [](const json& day) { return day.is_number_integer(); });
}

}  // namespace

OrderStore::OrderStore(SandboxState& state) : state_(state) {
    // The predicates tell the state which kept documents read as orders and which as saved days;
    // an order must also be kept under its own id, so the key and the document's "id" never
    // disagree.
    state_.readEach(kOrderKind, [](const std::string& id, const json& document) {
        const auto order = fromDocument(document);
        return order && order->id == id;
    });
    state_.readEach(kSavedDaysKind, [](const std::string&, const json& document) { return readsAsDays(document); });
}

// Returns nothing both when the owner never saved and when the kept document no longer reads. An
// empty list is a real answer: every day is rentable, and spanIsFree() then ignores the
// catalogue's days.
std::optional<std::vector<long long>> OrderStore::savedDays(const std::string& carId) const {
    auto saved = state_.document(kSavedDaysKind, carId);
    if (!saved || !readsAsDays(*saved)) return std::nullopt;
    std::vector<long long> days;
    for (const auto& day : (*saved)["days"]) {
        if (day.is_number_integer()) days.push_back(day.get<long long>());
    }
    return days;
}

void OrderStore::saveDays(const std::string& carId, std::vector<long long> days) {
    // Replaces the whole list under the car's id; it is not merged with days saved earlier.
    state_.put(kSavedDaysKind, carId, {{"days", std::move(days)}});
}

std::vector<StoredOrder> OrderStore::expired(double now) {
    // Runs as a transaction, so the write-backs of changed orders land together with the read that
    // caused them.
    return state_.transaction([&] {
        std::vector<StoredOrder> orders;
        for (const auto& document : state_.documents(kOrderKind)) {
            auto read = fromDocument(document);
            if (!read) continue;  // refused at start: nothing else writes orders
            StoredOrder order = std::move(*read);
            const int before = order.state;
            const double renewalEnd = order.renewalEnd;
            // Example: an order in kAwaitingOwner with deadline 1000, read at now 1000, becomes
            // kExpired; a deadline of 0 never expires it.
            const bool waiting = order.state == orderstate::kAwaitingOwner || order.state == orderstate::kRentToPay;
            if (waiting && order.deadline > 0 && now >= order.deadline) {
                order.state = orderstate::kExpired;
            }
            // An unanswered or unpaid renewal lapses: the order goes on to its first return.
            if (order.renewalOpen() && order.deadline > 0 && now >= order.deadline) {
                // A lapsed renewal drops back to plain use with its original end. renewalEnd and
                // deadline are cleared, so heldUntil() returns end again and the order stops
                // blocking the renewal's span.
                order.state = orderstate::kInUse;
                order.renewalEnd = 0;
                order.deadline = 0;
            }
            // Writes back only when something moved. The deadline is not compared because it
            // changes only together with the state.
            if (order.state != before || order.renewalEnd != renewalEnd) {
                state_.put(kOrderKind, order.id, toDocument(order));
            }
            // Every readable order is returned, changed or not, in the state's document order.
            orders.push_back(std::move(order));
        }
        return orders;
    });
}

// Calls expired() first, so an order whose deadline has just passed no longer counts as live.
std::vector<StoredOrder> OrderStore::liveOrders(const std::string& carId, double now) {
    std::vector<StoredOrder> found;
    std::ranges::copy_if(expired(now), std::back_inserter(found),
                         [&](const StoredOrder& order) { return order.carId == carId && order.isLive(); });
    return found;
}

bool OrderStore::spanIsFree(const std::vector<StoredOrder>& orders, const std::string& carId, double start,
                            double end, const std::string& exceptId,
                            const std::vector<long long>& catalogueDays) const {
    // Once the owner has saved days, they replace the catalogue's entirely, even when the saved
    // list is empty.
    const auto saved = savedDays(carId);
    const auto& days = saved ? *saved : catalogueDays;
    // Beijing day number of an instant, floor((seconds + 28800) / 86400). For example, 57600
    // (16:00 UTC of day 0) gives day 1, because it is already midnight in Beijing.
    const auto dayOf = [](double seconds) {
        return static_cast<long long>(std::floor((seconds + kStoreBeijingOffset) / 86400.0));
    };
    const long long first = dayOf(start), last = dayOf(end);
    // A blocked day anywhere from the start's day to the end's day, both included, refuses the
    // span.
    if (std::ranges::any_of(days, [&](long long day) { return day >= first && day <= last; })) return false;
    // Spans are closed intervals, so a new start equal to another order's heldUntil() counts as a
    // clash. exceptId stops an order from clashing with itself when its own renewal is checked.
    return std::ranges::none_of(orders, [&](const StoredOrder& other) {
        return other.carId == carId && other.id != exceptId && other.isLive() && start <= other.heldUntil() &&
               end >= other.start;
    });
}

// Any id the caller set is replaced by the state's next order number, counted from 70001; nothing
// is written when the span is taken.
std::optional<std::string> OrderStore::add(StoredOrder order, double now, const std::vector<long long>& catalogueDays) {
    return state_.transaction([&]() -> std::optional<std::string> {
        if (!spanIsFree(expired(now), order.carId, order.start, order.end, "", catalogueDays)) return std::nullopt;
        order.id = std::to_string(state_.nextNumber(kOrderKind, 70001));
        state_.put(kOrderKind, order.id, toDocument(order));
        return order.id;
    });
}

bool OrderStore::askRenewal(const std::string& id, double end, double renewalEnd, double deadline, double now,
                            const std::vector<long long>& catalogueDays) {
    return state_.transaction([&] {
        const auto orders = expired(now);
        auto it = std::ranges::find(orders, id, &StoredOrder::id);
        // The order moved meanwhile.
        if (it == orders.end() || id.empty() || it->state != orderstate::kInUse || it->end != end) return false;
        // Checks only the added time, from the current end to renewalEnd. The order itself is
        // excepted, since its own span touches `end`.
        if (!spanIsFree(orders, it->carId, end, renewalEnd, id, catalogueDays)) return false;
        StoredOrder order = *it;
        order.state = orderstate::kRenewalAsked;
        order.renewalEnd = renewalEnd;
        order.deadline = deadline;
        state_.put(kOrderKind, order.id, toDocument(order));
        return true;
    });
}

void OrderStore::seed(StoredOrder order) {
    // A document already kept under the id wins, so reseeding the demo data never overwrites
    // orders changed since. The id is stored as given, not numbered.
    state_.transaction([&] {
        if (!state_.document(kOrderKind, order.id)) state_.put(kOrderKind, order.id, toDocument(order));
    });
}

std::optional<StoredOrder> OrderStore::find(const std::string& id, double now) {
    // An empty id returns nothing without running expired().
    if (id.empty()) return std::nullopt;
    for (auto& order : expired(now)) {
        if (order.id == id) return std::move(order);
    }
    return std::nullopt;
}

std::vector<StoredOrder> OrderStore::all(double now) { return expired(now); }

// Counts the renter's orders for which carReturned() holds, after expiring, so the count reflects
// states as of `now`.
std::size_t OrderStore::rentalCount(const std::string& renterId, double now) {
    const auto orders = expired(now);
    return static_cast<std::size_t>(std::ranges::count_if(
        orders, [&](const StoredOrder& order) { return order.renterId == renterId && order.carReturned(); }));
}

// find() runs expired() inside this transaction, so `change` sees the order's current state. The
// order is written back whatever `change` did; false only means there is no such order.
bool OrderStore::update(const std::string& id, double now, const std::function<void(StoredOrder&)>& change) {
    return state_.transaction([&] {
        auto order = find(id, now);
        if (!order) return false;
        change(*order);
        state_.put(kOrderKind, order->id, toDocument(*order));
        return true;
    });
}

// Parses by hand into whole yuan and at most two decimals. "12.5" gives whole 12 and cents 5 with
// one decimal, scaled to 50, so 1250; "158" gives 15800 and "12." gives 1200. A second point, a
// third decimal, a sign or any other character gives 0.
std::int64_t catalogueFen(const std::string& yuan) {
    long long whole = 0;
    unsigned cents = 0;
    int decimals = 0;
    bool point = false;
    // At most fifteen characters keep whole * 100 within a long long, since 10^15 * 100 is far
    // below its limit.
    if (yuan.empty() || yuan.size() > 15) return 0;
    for (char c : yuan) {
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9' && !point) {
            whole = whole * 10 + (c - '0');
        } else if (c >= '0' && c <= '9' && decimals < 2) {
            cents = cents * 10 + static_cast<unsigned>(c - '0');
            ++decimals;
        } else {
            return 0;
        }
    }
    if (decimals == 1) cents *= 10;
    return whole * 100 + cents;
}

RenewalCost renewalCost(const StoredOrder& order, std::int64_t dayFen) {
    // Costs nothing when no renewal extends the order or the order has no end.
    if (order.renewalEnd <= order.end || order.end <= 0) return {};
    // Any day begun counts as a whole day: a renewal of 90000 seconds is ceil(1.04) = 2 days, so
    // at 15800 fen a day it costs 31600 in rent and 6000 in insurance.
    const auto days = static_cast<std::int64_t>(std::ceil((order.renewalEnd - order.end) / 86400.0));
    return {dayFen * days, kInsuranceFenPerDay * days};
}

std::string orderTimeText(double seconds) {
    if (seconds <= 0) return "";
    // Seconds are floored and moved to Beijing time. For example, 1 gives local 28801, which is
    // day 0 and 28801 seconds into it, so "1970-01-01 08:00:01".
    const auto local = static_cast<long long>(std::floor(seconds)) + kStoreBeijingOffset;
    // Floor division, so an instant just before a midnight never lands in the following day.
    const long long day = local >= 0 ? local / 86400 : (local - 86399) / 86400;
    const long long within = local - day * 86400;
    // The day count since 1970 becomes a civil date through the standard calendar conversion.
    const std::chrono::year_month_day civil{std::chrono::sys_days{std::chrono::days{day}}};
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02lld:%02lld:%02lld", static_cast<int>(civil.year()),
                  static_cast<unsigned>(civil.month()), static_cast<unsigned>(civil.day()), within / 3600,
                  within % 3600 / 60, within % 60);
    return text;
}

std::string yuanOf(std::int64_t fen) {
    char text[32];
    // Whole yuan and two digits of fen: 31600 gives "316.00", and 1250 gives "12.50".
    std::snprintf(text, sizeof text, "%lld.%02lld", static_cast<long long>(fen / 100), static_cast<long long>(fen % 100));
    return text;
}

}  // namespace mulan::sandbox
