/*
 * Prices and places renewals of an order in use, and books monthly rentals, over the shared order
 * store. renewalAsk checks the order and the new return time, then prices the added span by
 * calling bookingQuote with a request rebuilt from the order. The preview route answers that
 * quote, and the save route asks the store again to record the renewal with an owner deadline.
 * monthlyQuote rebuilds a daily booking request spanning whole 30-day months, lets bookingQuote
 * check it, then replaces rent, insurance and total with monthly figures. renterDevicePosition
 * lets a renter of a car see its device position by asking on the owner's behalf.
 */
#include "mulan-sandbox/RenewalRoutes.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <variant>

#include "mulan-sandbox/Accounts.h"
#include "mulan-sandbox/BookingRoutes.h"
#include "mulan-sandbox/CarCatalogue.h"
#include "mulan-sandbox/OrderStore.h"
#include "rules/OrderState.h"

namespace mulan::sandbox {

using nlohmann::json;

namespace {

constexpr double kRenewalDay = 86400;
constexpr double kLongestRenewal = 20 * kRenewalDay;
// Example: an order returning 3000 s from now is refused, while one 4000 s away may be renewed.
constexpr double kRenewalGate = 3600;             // a renewal is asked for while the return is over an hour away
constexpr double kRenewalOwnerDeadline = 30 * 60.0;
constexpr double kMonthDays = 30;
// Charged per quoted day of a monthly booking.
constexpr std::int64_t kMonthlyInsuranceFenPerDay = 2000;

json renewalRefusal(const char* msg) { return envelope::failure(envelope::kBadParameter, msg); }

// A renewal asked of an order: the order and the return it would move to, or the refusal.
struct RenewalAsk {
    StoredOrder order;
    double end = 0;
    BookingQuote quote;
};

std::variant<json, RenewalAsk> renewalAsk(const ApiCall& call, const std::string& userId, const Accounts& accounts,
                                          const CarCatalogue& catalogue, OrderStore& store) {
    // Refused alike for a missing order, another user's order, one not in use, a monthly order
    // (type "2", as addLongRentOrder creates), or one returning within the hour.
    const auto order = store.find(call.param("xParentId"), call.now);
    if (!order || order->renterId != userId || order->state != orderstate::kInUse || order->orderType == "2" ||
        order->end - call.now <= kRenewalGate) {
        return renewalRefusal("当前订单不能续租");
    }
    const auto end = beijingInstant(call.param("xEndTime"));
    if (!end) return renewalRefusal("时间格式有误");
    if (*end <= order->end) return renewalRefusal("续租时间必须晚于原还车时间");
    // A return moved by exactly 20 days passes; 20 days and one second is refused.
    if (*end - order->end > kLongestRenewal) return renewalRefusal("用车时间不能超过20天");
    // Priced as a daily rent from the current return, on the car's time less the order's own.
    ApiRequest priced{call.request.path,
                      {{"carId", order->carId},
                       {"byCarTime", beijingMinuteText(order->end)},
                       {"backCarTime", beijingMinuteText(*end)}},
                      {}, std::nullopt, std::nullopt};
    // The rebuilt request keeps the call's path but carries only these three parameters; the
    // order's id and the 20-day cap go along as options.
    auto quote = bookingQuote(ApiCall{priced, call.userId, call.now}, userId, accounts, catalogue, store,
                              {kLongestRenewal, order->id, true});
    if (auto* refused = std::get_if<json>(&quote)) return *refused;
    return RenewalAsk{*order, *end, std::get<BookingQuote>(quote)};
}

json renewalRecord(const BookingQuote& quote) {
    json record = bookingQuoteRecord(quote);
    // The renewal answer drops the deposit lines of a booking quote and keeps the rest as quoted.
    for (const char* key : {"beforeDeposit", "discountDeposit", "deposit"}) record.erase(key);
    return record;
}

// A monthly rent: "longRentPeriod" months of 30 days from "byCarTime" at the car's monthly price, insurance per
// day; delivery and deposit as by the day. The order also checks the car is free.
std::variant<json, BookingQuote> monthlyQuote(const ApiCall& call, const std::string& userId,
                                              const Accounts& accounts, const CarCatalogue& catalogue,
                                              OrderStore& store, bool checksTaken) {
    const std::string period = call.param("longRentPeriod");
    int months = 0;
    // from_chars must consume the whole text: "3" gives 3 months, while "3a", " 3", "" or "13" are
    // refused.
    const auto [end, error] = std::from_chars(period.data(), period.data() + period.size(), months);
    if (period.empty() || error != std::errc() || end != period.data() + period.size() || months < 1 || months > 12) {
        return renewalRefusal("租用月数有误");
    }
    const auto* car = catalogue.find(call.param("carId"));
    // An unknown car skips this check and is left for bookingQuote to refuse.
    if (car && catalogueFen(car->field("longRentPrice")) <= 0) return renewalRefusal("该车辆暂不支持月租");
    const auto start = beijingInstant(call.param("byCarTime"));
    // Example: 3 months give a back time 3 * 30 * 86400 s after the start; an unreadable start
    // sends an empty back time to bookingQuote.
    ApiRequest priced{call.request.path,
                      {{"carId", call.param("carId")},
                       {"byCarTime", call.param("byCarTime")},
                       {"backCarTime", start ? beijingMinuteText(*start + months * kMonthDays * kRenewalDay) : ""},
                       {"isCarDoor", call.param("isCarDoor")}},
                      {}, std::nullopt, std::nullopt};
    // Capped at 12 months of 30 days; checksTaken is false for the preview and true when the order
    // is placed.
    auto checked = bookingQuote(ApiCall{priced, call.userId, call.now}, userId, accounts, catalogue, store,
                                {12 * kMonthDays * kRenewalDay, {}, checksTaken});
    if (auto* refused = std::get_if<json>(&checked)) return *refused;
    auto quote = std::get<BookingQuote>(checked);
    // Rent becomes the monthly price times the months, insurance 2000 fen per quoted day (90 days
    // give 180000 fen), and the total is rebuilt from just rent, insurance and door delivery.
    quote.rentFen = catalogueFen(quote.car->field("longRentPrice")) * months;
    quote.insuranceFen = kMonthlyInsuranceFenPerDay * quote.days;
    quote.totalFen = quote.rentFen + quote.insuranceFen + quote.carDoorFen;
    return quote;
}

}  // namespace

std::optional<json> renterDevicePosition(const ApiCall& call, const std::function<json(const ApiCall&)>& ownerPosition,
                                         Accounts& accounts, const CarCatalogue& catalogue, OrderStore& store) {
    const std::string carId = call.param("carId");
    const auto* car = catalogue.find(carId);
    const std::string ownerId = car ? accounts.userIdForPhone(car->ownerPhone).value_or("") : std::string();
    // Any stored order of this car by the caller counts, whatever its state.
    const auto orders = store.all(call.now);
    const bool renter = call.userId && std::ranges::any_of(orders, [&](const StoredOrder& order) {
        return order.carId == carId && order.renterId == *call.userId;
    });
    // Nothing also when the car or its owner's account is unknown, or when the caller owns the
    // car, so the caller's own answer applies.
    if (!renter || ownerId.empty() || ownerId == *call.userId) return std::nullopt;
    // Asked as the owner, on the same request.
    const json answer = ownerPosition(ApiCall{call.request, ownerId, call.now});
    // Only a success answer whose data holds "obdUpMain" passes through; any other answer,
    // including the owner's own refusals, becomes the no-device refusal.
    if (answer.value("code", "") == envelope::kSuccess && answer.contains("data") && answer["data"].is_object() &&
        answer["data"].contains("obdUpMain")) {
        return answer;
    }
    return renewalRefusal("该车辆未安装车载设备");
}

void registerRenewalRoutes(Api& api, Accounts& accounts, const CarCatalogue& catalogue,
                           const std::shared_ptr<OrderStore>& store) {
    api.handle(clientPath("NWAddOrder", "getPreReletOrderRequestWithOrderId:"),
               forUser([&accounts, &catalogue, store](const ApiCall& call, const std::string& userId) {
                   auto ask = renewalAsk(call, userId, accounts, catalogue, *store);
                   if (auto* refused = std::get_if<json>(&ask)) return *refused;
                   return envelope::success(renewalRecord(std::get<RenewalAsk>(ask).quote));
               }));

    api.handle(clientPath("NWAddOrder", "orderSaveTxOrderRequestWithOrderId:"),
               forUser([&accounts, &catalogue, store](const ApiCall& call, const std::string& userId) {
                   auto ask = renewalAsk(call, userId, accounts, catalogue, *store);
                   if (auto* refused = std::get_if<json>(&ask)) return *refused;
                   // The store gets the return the check saw, an owner deadline 30 minutes from
                   // now, and the car's not-rent days.
                   const auto& renewal = std::get<RenewalAsk>(ask);
                   // Asked again under the store's lock: a booking since the check may have taken the time.
                   if (!store->askRenewal(renewal.order.id, renewal.order.end, renewal.end,
                                          call.now + kRenewalOwnerDeadline, call.now,
                                          catalogueNotRentDays(*renewal.quote.car, call.now))) {
                       return renewalRefusal("当前订单不能续租");
                   }
                   return envelope::success({{"xParentId", renewal.order.id}}, "续租申请已提交");
               }));

    api.handle(clientPath("NWAddOrder", "getLongRentOrderInfo:"),
               forUser([&accounts, &catalogue, store](const ApiCall& call, const std::string& userId) {
                   auto quote = monthlyQuote(call, userId, accounts, catalogue, *store, false);
                   if (auto* refused = std::get_if<json>(&quote)) return *refused;
                   return envelope::success(bookingQuoteRecord(std::get<BookingQuote>(quote)));
               }));

    api.handle(clientPath("NWAddOrder", "addLongRentOrderRequestWithCarId:"),
               forUser([&accounts, &catalogue, store](const ApiCall& call, const std::string& userId) {
                   auto checked = monthlyQuote(call, userId, accounts, catalogue, *store, true);
                   if (auto* refused = std::get_if<json>(&checked)) return *refused;
                   // Placed with type "2", which renewalAsk refuses, so a monthly order cannot be
                   // renewed.
                   return addBookedOrder(call, userId, std::get<BookingQuote>(checked), *store, "2");
               }));
}

}  // namespace mulan::sandbox
