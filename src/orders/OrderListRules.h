#pragma once

// The rules of the order lists, without a screen: paging by ten, row heights, and the payment or answer countdown
// the rows run between two loads.

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "Services/Models/OrderModels.h"
#include "rules/OrderState.h"

namespace mulan::orderlist {

constexpr int kPageSize = 10;

// Whether pulling up may ask for a further page: rows held, a whole number of pages, and the last page answered
// was not empty (an empty page ends the list rather than being asked for again and again).
bool haveMoreData(std::size_t rows, std::size_t lastPageRows);
// The page a pull-up asks for.
int nextPage(std::size_t rows);

// The facts the state table reads from an order of a list or a detail (absent fields as empty texts).
template <class Order>
orderstate::OrderFacts factsOf(const Order& order) {
    orderstate::OrderFacts facts;
    facts.orderState = order.orderState.value_or("");
    facts.orderType = order.orderType.value_or("");
    facts.byCarTime = order.byCarTime.value_or("");
    facts.backCarTime = order.backCarTime.value_or("");
    facts.rentCommentType = order.rentCommentType.value_or("");
    facts.carCommentType = order.carCommentType.value_or("");
    if constexpr (requires { order.expirationTime; }) facts.expirationTime = order.expirationTime.value_or("");
    if constexpr (requires { order.insuranceMoney; }) facts.insuranceMoney = order.insuranceMoney.value_or("");
    return facts;
}

// A row's height: 130 without buttons, 194 with, 212 with buttons and the countdown strip.
double rowHeight(orderstate::Role role, const OrderListModel& order, double now);
// The card's height inside the row: 120 without buttons, 184 with.
double cardHeight(bool withButtons);

// One list's countdown: the states that count and the strip's label come from the role. Each tick lowers every
// counting row by a second; a row at its last second asks for a reload once per deadline and drops to 0. The
// deadline is the time the row's count ends; one within a minute of a deadline the order already asked for is the
// same one (a server that answers a second or less again), while a later one (a renewal's) asks again.
class Countdown {
public:
    explicit Countdown(orderstate::Role role) : countdown_(orderstate::listCountdown(role)) {}

    const std::string& label() const { return countdown_.label; }
    // The seconds the row shows, 0 when it shows no countdown.
    long long secondsOf(const OrderListModel& order) const;
    // Whether any row counts.
    bool counts(const std::vector<OrderListModel>& rows) const;

    struct Tick {
        bool reload = false;   // post the list's reload
        bool running = false;  // some row still counts
    };
    // `now`: the clock's seconds at this tick.
    Tick tick(std::vector<OrderListModel>& rows, double now);

private:
    orderstate::Countdown countdown_;
    std::map<std::string, double> posted_;  // order id → the deadline it asked a reload for
};

// ---- The owner's list ----

// Pulling up may ask for a further page while the rows are a whole number of pages; after an empty further page
// the same page is asked for again.
bool ownerHaveMoreData(std::size_t rows);
// The seconds of the answer countdown a row shows: state 0 or -2 with seconds above 0; else 0.
long long ownerSeconds(const OrderListModel& order);
bool ownerCounts(const OrderListModel& order);
// A leave message to show: a counting row's message, present and not empty.
bool ownerShowsMessage(const OrderListModel& order);
// 145, 163 for a counting row, 233 for one with a message; 64 more with buttons.
double ownerRowHeight(const OrderListModel& order, bool withButtons);
// "300元", or with a delivery income above 0 "300元        送车收入:50元"; the amounts as sent.
std::string ownerRentLine(const OrderListModel& order);
// "MM-dd HH:mm 至 MM-dd HH:mm": a full "yyyy-MM-dd HH:mm:ss" is cut to its month, day and minute; another text
// shows as sent, an absent one as "".
std::string ownerSpanLine(const OrderListModel& order);
// The renter's line: the name, and "(租车N次)" for N of 1 or more.
std::string ownerRenterLine(const OrderListModel& order, bool withCount);
// The plate filter: "全    部" and the plates; the plate table's height for that many entries (44 each, five at
// most on show).
inline constexpr const char* kAllPlates = "全    部";
std::vector<std::string> plateEntries(const std::vector<std::string>& plates);
double plateTableHeight(std::size_t entries);

}  // namespace mulan::orderlist
