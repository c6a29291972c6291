#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "rules/OrderState.h"

namespace mulan::sandbox {

class SandboxState;

// One order as the sandbox keeps it. Times are seconds since 1970 (0: none), amounts fen.
struct StoredOrder {
    std::string id, carId, renterId, cityId, leaveMessage, isCarDoor = "0", carDoorAddress, carDoorLatitude,
        carDoorLongitude;
    std::string orderType = "1";  // "2": by the month
    int state = 0;
    double start = 0, end = 0, created = 0;
    // When the party that has to act (owner to answer in 0, renter to pay in 1) runs out of time; 0: no deadline.
    double deadline = 0;
    double renewalEnd = 0;       // the return a renewal (states -2 and -1) asks for
    double returnConfirmed = 0;  // when the renter confirmed the return
    double ownerConfirmed = 0;   // when the owner confirmed it (5 → 6)
    std::string orderComment, choiceComment;  // the owner's reason of a refusal
    std::string rentCommentType = "0", carCommentType = "0";
    std::int64_t rentFen = 0, insuranceFen = 0, carDoorFen = 0, depositFen = 0, totalFen = 0;

    // An order that still holds its car's time: states -2 to 5.
    bool isLive() const { return state >= orderstate::kRenewalAsked && state <= orderstate::kReturned; }
    // A renewal was asked or accepted and is not paid yet.
    bool renewalOpen() const { return state == orderstate::kRenewalAsked || state == orderstate::kRenewalToPay; }
    // Returned and confirmed (commented on by both or not).
    bool isDone() const { return state == orderstate::kFinished || state == orderstate::kCompleted; }
    // The renter has brought the car back: returned (5), confirmed by the owner (6) or completed (9).
    bool carReturned() const { return state == orderstate::kReturned || isDone(); }
    // The end of the time it holds: a renewal asked or accepted (-2, -1) holds the car up to its own end.
    double heldUntil() const { return renewalEnd > end ? renewalEnd : end; }
};

// Every order of the sandbox, the booked ones and the demo ones, and the owners' saved not-rentable days, kept in
// the sandbox's state: one catalogue that every handler reading or moving orders shares. An order whose deadline
// has passed is expired (0 and 1 become 7) whenever it is read. Each member is one transaction of the state (or
// part of the request's), so a check and the change it allows never meet another request's change.
class OrderStore {
public:
    explicit OrderStore(SandboxState& state);

    // The owner's saved not-rentable days of the car (Beijing day numbers), when the owner ever saved.
    std::optional<std::vector<long long>> savedDays(const std::string& carId) const;
    void saveDays(const std::string& carId, std::vector<long long> days);

    // The car's orders that hold its time at `now`.
    std::vector<StoredOrder> liveOrders(const std::string& carId, double now);
    // Stores a new order when its span is free: no live order of the car meets it (up to a renewal's end), and no
    // day of it is one the car is not for rent (the owner's saved days, else `catalogueDays`). Checked and stored
    // in one transaction, so two requests never both take the same time. The new id, or nothing.
    std::optional<std::string> add(StoredOrder order, double now, const std::vector<long long>& catalogueDays);
    // Asks for the renewal of order `id` to `renewalEnd` (state 4 → -2, the owner answering by `deadline`), when
    // the order is still in use with its return at `end` and the time after it is free as for add(); one transaction.
    bool askRenewal(const std::string& id, double end, double renewalEnd, double deadline, double now,
                    const std::vector<long long>& catalogueDays);
    // Stores an order with its own id (demo data); an order of that id already kept stays.
    void seed(StoredOrder order);

    std::optional<StoredOrder> find(const std::string& id, double now);
    // Every order, in the order they were stored.
    std::vector<StoredOrder> all(double now);
    // The renter's rentals (his orders whose car he brought back, whether or not the owner confirmed it yet): the one
    // count every answer about the renter gives.
    std::size_t rentalCount(const std::string& renterId, double now);
    // Runs `change` on the stored order and keeps the result; false when there is no such order.
    bool update(const std::string& id, double now, const std::function<void(StoredOrder&)>& change);

private:
    // Every order, in the order they were stored, after expiring those whose deadline has passed.
    std::vector<StoredOrder> expired(double now);
    // Whether [start, end] of the car meets none of the live `orders` but `exceptId` and no day not for rent.
    bool spanIsFree(const std::vector<StoredOrder>& orders, const std::string& carId, double start, double end,
                    const std::string& exceptId, const std::vector<long long>& catalogueDays) const;

    SandboxState& state_;
};

// The insurance of an order, per day begun.
inline constexpr std::int64_t kInsuranceFenPerDay = 3000;

// What a renewal (from the order's return to the renewal's) costs, at the car's day price, per day begun.
struct RenewalCost {
    std::int64_t rentFen = 0, insuranceFen = 0;
    std::int64_t totalFen() const { return rentFen + insuranceFen; }
};
RenewalCost renewalCost(const StoredOrder& order, std::int64_t dayFen);

// The fen of a yuan text of the catalogue or the accounts ("158", "500", "12.5"); 0 for anything else.
std::int64_t catalogueFen(const std::string& yuan);
// "yyyy-MM-dd HH:mm:ss" of an instant in Beijing time; "" for no time.
std::string orderTimeText(double seconds);
// "316.00" of 31600 fen.
std::string yuanOf(std::int64_t fen);

}  // namespace mulan::sandbox
