/*
 * Plain helpers for the order lists: paging, row and card heights that match `OrderListCell`'s
 * layout, and a `Countdown` that ticks rows' `expirationTime` down each second and asks for one
 * reload per order as it ends. It also provides the owner list's text lines and heights and the
 * plate filter's entries. Only `Countdown` keeps state, in `posted_`.
 */
#include "orders/OrderListRules.h"

#include "Utils/Money.h"

namespace mulan::orderlist {

// More data is possible only after full pages and a non-empty last page; a short page leaves a
// remainder.
bool haveMoreData(std::size_t rows, std::size_t lastPageRows) {
    return rows > 0 && rows % kPageSize == 0 && lastPageRows > 0;
}

// Pages are 1-based: 0 rows asks for page 1, one full page asks for page 2.
int nextPage(std::size_t rows) { return static_cast<int>(rows / kPageSize) + 1; }

// The extra 64 is the cell's button area height.
double cardHeight(bool withButtons) { return withButtons ? 184 : 120; }

double rowHeight(orderstate::Role role, const OrderListModel& order, double now) {
    const auto facts = factsOf(order);
    const auto entry = orderstate::listEntry(role, facts, now);
    if (!entry || entry->buttons.empty()) return 130;
    // 212 is the counting card at y 28 plus 184, and 194 is 10 plus 184. 130 is 10 plus the
    // 120-point card without buttons.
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

// A row at 1 second is set to "0" and asks for a reload. A row without an id uses the key "". The
// same order asks again only when its new deadline is more than 60 seconds after the last one
// asked. Rows above 1 go down by one and keep `running` set.
Countdown::Tick Countdown::tick(std::vector<OrderListModel>& rows, double now) {
    constexpr double kSameDeadline = 60;
    Tick tick;
    for (auto& row : rows) {
        const long long seconds = secondsOf(row);
        if (seconds <= 0) continue;
        if (seconds == 1) {
            const double deadline = now + 1;
            const auto [asked, first] = posted_.try_emplace(row.id.value_or(""), deadline);
            if (first || deadline > asked->second + kSameDeadline) {
                asked->second = deadline;
                tick.reload = true;
            }
            row.expirationTime = "0";
            continue;
        }
        row.expirationTime = std::to_string(seconds - 1);
        tick.running = true;
    }
    return tick;
}

// Unlike `haveMoreData`, this does not check the last page.
bool ownerHaveMoreData(std::size_t rows) { return rows > 0 && rows % kPageSize == 0; }

long long ownerSeconds(const OrderListModel& order) {
    return orderstate::countdownSeconds(orderstate::listCountdown(orderstate::Role::Owner), factsOf(order));
}

bool ownerCounts(const OrderListModel& order) { return ownerSeconds(order) > 0; }

bool ownerShowsMessage(const OrderListModel& order) {
    return ownerCounts(order) && !order.leaveMessage.value_or("").empty();
}

double ownerRowHeight(const OrderListModel& order, bool withButtons) {
    // For example, a counting row with a message and buttons is 233 + 64 = 297.
    const double base = ownerShowsMessage(order) ? 233 : ownerCounts(order) ? 163 : 145;
    return base + (withButtons ? 64 : 0);
}

std::string ownerRentLine(const OrderListModel& order) {
    const std::string rent = money::sentAmountText(order.rent, "", "元");
    // The delivery income is left out when it is missing or its amount is 0 or less; an amount
    // that cannot be read is still shown.
    if (!order.carDoorMoney) return rent;
    const auto carDoor = money::amount(order.carDoorMoney);
    if (carDoor && *carDoor <= 0) return rent;
    return rent + "        送车收入:" + money::sentAmountText(order.carDoorMoney, "", "元");
}

namespace {
std::string ownerShortTime(const std::optional<std::string>& time) {
    const std::string text = time.value_or("");
    if (!orderstate::beijingSeconds(text)) return text;
    // Drops the first 5 and last 3 characters of a time `beijingSeconds` can read; other text
    // stays whole.
    return text.substr(5, text.size() - 8);
}
}  // namespace

std::string ownerSpanLine(const OrderListModel& order) {
    return ownerShortTime(order.byCarTime) + " 至 " + ownerShortTime(order.backCarTime);
}

std::string ownerRenterLine(const OrderListModel& order, bool withCount) {
    const OrderUserModel renter = order.rentInfo.value_or(OrderUserModel{});
    std::string line = renter.userName.value_or("");
    const std::string count = renter.rentalCount.value_or("");
    if (withCount && !count.empty() && money::fen(count) >= 100) line += "(租车" + count + "次)";
    return line;
}

std::vector<std::string> plateEntries(const std::vector<std::string>& plates) {
    std::vector<std::string> entries{kAllPlates};
    entries.insert(entries.end(), plates.begin(), plates.end());
    return entries;
}

// 44 points per entry, capped at 220 from 6 entries on: 3 entries give 132, 6 give 220.
double plateTableHeight(std::size_t entries) { return entries < 6 ? 44.0 * static_cast<double>(entries) : 220; }

}  // namespace mulan::orderlist
