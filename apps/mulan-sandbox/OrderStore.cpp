#include "mulan-sandbox/OrderStore.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace mulan::sandbox {

namespace {
constexpr long long kStoreBeijingOffset = 8 * 3600;
}  // namespace

std::optional<std::vector<long long>> OrderStore::savedDays(const std::string& carId) const {
    std::lock_guard lock(mutex_);
    auto it = saved_.find(carId);
    if (it == saved_.end()) return std::nullopt;
    return it->second;
}

void OrderStore::saveDays(const std::string& carId, std::vector<long long> days) {
    std::lock_guard lock(mutex_);
    saved_[carId] = std::move(days);
}

void OrderStore::expire(double now) {
    for (auto& order : orders_) {
        if ((order.state == 0 || order.state == 1) && order.deadline > 0 && now >= order.deadline) order.state = 7;
        // An unanswered or unpaid renewal lapses: the order goes on to its first return.
        if ((order.state == -2 || order.state == -1) && order.deadline > 0 && now >= order.deadline) {
            order.state = 4;
            order.renewalEnd = 0;
            order.deadline = 0;
        }
    }
}

std::vector<StoredOrder> OrderStore::liveOrders(const std::string& carId, double now) {
    std::lock_guard lock(mutex_);
    expire(now);
    std::vector<StoredOrder> found;
    std::ranges::copy_if(orders_, std::back_inserter(found),
                         [&](const StoredOrder& order) { return order.carId == carId && order.isLive(); });
    return found;
}

bool OrderStore::spanIsFree(const std::string& carId, double start, double end, const std::string& exceptId,
                            const std::vector<long long>& catalogueDays) const {
    const auto saved = saved_.find(carId);
    const auto& days = saved != saved_.end() ? saved->second : catalogueDays;
    const auto dayOf = [](double seconds) {
        return static_cast<long long>(std::floor((seconds + kStoreBeijingOffset) / 86400.0));
    };
    const long long first = dayOf(start), last = dayOf(end);
    if (std::ranges::any_of(days, [&](long long day) { return day >= first && day <= last; })) return false;
    return std::ranges::none_of(orders_, [&](const StoredOrder& other) {
        return other.carId == carId && other.id != exceptId && other.isLive() && start <= other.heldUntil() &&
               end >= other.start;
    });
}

std::optional<std::string> OrderStore::add(StoredOrder order, double now, const std::vector<long long>& catalogueDays) {
    std::lock_guard lock(mutex_);
    expire(now);
    if (!spanIsFree(order.carId, order.start, order.end, "", catalogueDays)) return std::nullopt;
    order.id = std::to_string(nextId_++);
    orders_.push_back(order);
    return order.id;
}

bool OrderStore::askRenewal(const std::string& id, double end, double renewalEnd, double deadline, double now,
                            const std::vector<long long>& catalogueDays) {
    std::lock_guard lock(mutex_);
    expire(now);
    auto it = std::ranges::find(orders_, id, &StoredOrder::id);
    if (it == orders_.end() || id.empty() || it->state != 4 || it->end != end) return false;  // moved meanwhile
    if (!spanIsFree(it->carId, end, renewalEnd, id, catalogueDays)) return false;
    it->state = -2;
    it->renewalEnd = renewalEnd;
    it->deadline = deadline;
    return true;
}

void OrderStore::seed(StoredOrder order) {
    std::lock_guard lock(mutex_);
    if (std::ranges::any_of(orders_, [&](const StoredOrder& kept) { return kept.id == order.id; })) return;
    orders_.push_back(std::move(order));
}

std::optional<StoredOrder> OrderStore::find(const std::string& id, double now) {
    std::lock_guard lock(mutex_);
    expire(now);
    auto it = std::ranges::find(orders_, id, &StoredOrder::id);
    if (it == orders_.end() || id.empty()) return std::nullopt;
    return *it;
}

std::vector<StoredOrder> OrderStore::all(double now) {
    std::lock_guard lock(mutex_);
    expire(now);
    return orders_;
}

bool OrderStore::update(const std::string& id, double now, const std::function<void(StoredOrder&)>& change) {
    std::lock_guard lock(mutex_);
    expire(now);
    auto it = std::ranges::find(orders_, id, &StoredOrder::id);
    if (it == orders_.end() || id.empty()) return false;
    change(*it);
    return true;
}

std::int64_t catalogueFen(const std::string& yuan) {
    long long whole = 0;
    unsigned cents = 0;
    int decimals = 0;
    bool point = false;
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
    if (order.renewalEnd <= order.end || order.end <= 0) return {};
    const auto days = static_cast<std::int64_t>(std::ceil((order.renewalEnd - order.end) / 86400.0));
    return {dayFen * days, kInsuranceFenPerDay * days};
}

std::string orderTimeText(double seconds) {
    if (seconds <= 0) return "";
    const auto local = static_cast<long long>(std::floor(seconds)) + kStoreBeijingOffset;
    const long long day = local >= 0 ? local / 86400 : (local - 86399) / 86400;
    const long long within = local - day * 86400;
    const std::chrono::year_month_day civil{std::chrono::sys_days{std::chrono::days{day}}};
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02lld:%02lld:%02lld", static_cast<int>(civil.year()),
                  static_cast<unsigned>(civil.month()), static_cast<unsigned>(civil.day()), within / 3600,
                  within % 3600 / 60, within % 60);
    return text;
}

std::string yuanOf(std::int64_t fen) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%02lld", static_cast<long long>(fen / 100), static_cast<long long>(fen % 100));
    return text;
}

}  // namespace mulan::sandbox
