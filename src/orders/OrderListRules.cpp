#include "orders/OrderListRules.h"

namespace mulan::orderlist {

bool haveMoreData(std::size_t rows, std::size_t lastPageRows) {
    return rows > 0 && rows % kPageSize == 0 && lastPageRows > 0;
}

int nextPage(std::size_t rows) { return static_cast<int>(rows / kPageSize) + 1; }

double cardHeight(bool withButtons) { return withButtons ? 184 : 120; }

double rowHeight(orderstate::Role role, const OrderListModel& order, double now) {
    const auto facts = factsOf(order);
    const auto entry = orderstate::listEntry(role, facts, now);
    if (!entry || entry->buttons.empty()) return 130;
    return orderstate::countdownSeconds(orderstate::listCountdown(role), facts) > 0 ? 212 : 194;
}

long long Countdown::secondsOf(const OrderListModel& order) const {
    return orderstate::countdownSeconds(countdown_, factsOf(order));
}

bool Countdown::counts(const std::vector<OrderListModel>& rows) const {
    for (const auto& row : rows) {
        if (secondsOf(row) > 0) return true;
    }
    return false;
}

Countdown::Tick Countdown::tick(std::vector<OrderListModel>& rows) {
    Tick tick;
    for (auto& row : rows) {
        const long long seconds = secondsOf(row);
        if (seconds <= 0) continue;
        if (seconds == 1) {
            if (posted_.insert(row.id.value_or("")).second) tick.reload = true;
            row.expirationTime = "0";
            continue;
        }
        row.expirationTime = std::to_string(seconds - 1);
        tick.running = true;
    }
    return tick;
}

}  // namespace mulan::orderlist
