/*
 * Prices and books rentals of a car by the day, and registers the booking routes. bookingQuote
 * runs the shared checks in a fixed order and returns either a refusal envelope or a BookingQuote.
 * The quote route renders that quote through bookingQuoteRecord, and the order route passes it to
 * addBookedOrder, which writes a StoredOrder into the OrderStore. carTakenBetween decides whether
 * a span is free from three sources: the not-rentable days (the owner's saved ones, else the
 * catalogue's offsets from today), the catalogue's occupied hours, and the store's live orders.
 * Times are epoch seconds shifted by eight hours to get Beijing days and clocks, and amounts are
 * whole fen.
 */
#include "mulan-sandbox/BookingRoutes.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "mulan-sandbox/Accounts.h"
#include "mulan-sandbox/CarCatalogue.h"
#include "mulan-sandbox/OrderStore.h"

namespace mulan::sandbox {

using nlohmann::json;

namespace {

// Delivery-to-the-door fee in fen, charged once per order whatever the number of days.
constexpr std::int64_t kCarDoorFen = 5000;
// Full deposit in fen before the renter's reduction; bookingQuote clamps the reduction to this
// amount, so the deposit charged stays between 0 and this amount.
constexpr std::int64_t kDepositFen = 300000;
// Seconds the owner has to answer an order; addBookedOrder adds it to the creation time to get the
// order's deadline.
constexpr double kOwnerDeadline = 30 * 60.0;
// The UTC+8 offset in seconds, added before taking days and clocks and subtracted when turning a
// Beijing midnight back into epoch seconds.
constexpr long long kBeijingSeconds = 8 * 3600;

}  // namespace

// The day number goes through chrono's sys_days to a civil date, e.g. day 1 gives "1970-01-02".
std::string bookingDayText(long long day) {
    const std::chrono::year_month_day civil{std::chrono::sys_days{std::chrono::days{day}}};
    // Sixteen bytes hold the ten characters plus the terminator; snprintf truncates rather than
    // overflows.
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(civil.year()),
                  static_cast<unsigned>(civil.month()), static_cast<unsigned>(civil.day()));
    return text;
}

namespace {

// "HH:mm" of an instant in Beijing time.
std::string bookingClock(double seconds) {
    // Floors to whole seconds, shifts to Beijing time and keeps the remainder within the day; e.g.
    // epoch second 0 becomes 28800, which prints as "08:00".
    const auto within = (static_cast<long long>(std::floor(seconds)) + kBeijingSeconds) % 86400;
    char text[8];
    std::snprintf(text, sizeof text, "%02lld:%02lld", within / 3600, within % 3600 / 60);
    return text;
}
// Date and clock of the same instant, joined as "yyyy-MM-dd HH:mm".
std::string bookingMinuteText(double seconds) { return bookingDayText(beijingDay(seconds)) + " " + bookingClock(seconds); }

}  // namespace

std::optional<long long> realDay(const std::string& text) {
    int y = 0;
    unsigned m = 0, d = 0;
    char tail = 0;
    // The trailing %c makes any input with characters left over convert four fields and be
    // refused; e.g. "24-01-0100" reads 24, 01, 01 and then '0'.
    if (text.size() != 10 || std::sscanf(text.c_str(), "%4d-%2u-%2u%c", &y, &m, &d, &tail) != 3) return std::nullopt;
    const std::chrono::year_month_day civil{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}};
    // ok() refuses dates that don't exist, such as month 13 or February 30.
    if (!civil.ok()) return std::nullopt;
    return std::chrono::sys_days{civil}.time_since_epoch().count();
}

// The car's not-rentable days: the owner's saved ones, else the catalogue's (offsets after today).
std::vector<long long> notRentDays(const CarCatalogue::Entry& entry, const OrderStore& store, double now) {
    // An engaged but empty saved list still replaces the catalogue's days, so an owner can clear
    // them.
    if (auto saved = store.savedDays(entry.id)) return *saved;
    return catalogueNotRentDays(entry, now);
}

std::vector<long long> catalogueNotRentDays(const CarCatalogue::Entry& entry, double now) {
    std::vector<long long> days;
    // Each catalogue offset counts from today's Beijing day; e.g. offset 2 gives today + 2.
    for (int offset : entry.notRentDays) days.push_back(beijingDay(now) + offset);
    return days;
}

namespace {

using Quote = BookingQuote;

// Every refusal here carries the bad-parameter code with a message for the user.
json refusal(const char* msg) { return envelope::failure(envelope::kBadParameter, msg); }

}  // namespace

// The quote of a rent with the checks both the quote and the order make, in order.
std::variant<json, BookingQuote> bookingQuote(const ApiCall& call, const std::string& userId, const Accounts& accounts,
                                              const CarCatalogue& catalogue, OrderStore& store,
                                              const BookingQuoteRules& rules) {
    Quote quote;
    quote.car = catalogue.find(call.param("carId"));
    if (!quote.car) return refusal("车辆不存在");
    const json renter = accounts.userRecord(userId);
    // The owner is found by resolving the car's owner phone to a user id, so renters can't book
    // their own car.
    if (accounts.userIdForPhone(quote.car->ownerPhone) == userId) return refusal("不能租用自己的车辆");
    // Both times must pass the strict 16-character parse and their date parts must also pass
    // realDay before any comparison is made.
    const auto start = beijingInstant(call.param("byCarTime")), end = beijingInstant(call.param("backCarTime"));
    if (!start || !end || !realDay(call.param("byCarTime").substr(0, 10)) ||
        !realDay(call.param("backCarTime").substr(0, 10))) {
        return refusal("时间格式有误");
    }
    if (*end <= *start) return refusal("还车时间必须大于取车时间");
    if (*start < call.now) return refusal("取车时间必须晚于当前时间");
    if (*end - *start > rules.longest) return refusal("用车时间不能超过20天");
    // Renewals can turn the availability check off or skip their own order through exceptOrderId.
    if (rules.checksTaken && carTakenBetween(*quote.car, store, *start, *end, call.now, rules.exceptOrderId)) {
        return refusal("该时段车辆已被预订");
    }
    quote.start = *start;
    quote.end = *end;
    // Every day begun is charged; e.g. 25 hours is ceil(90000 / 86400), which gives 2 days.
    quote.days = static_cast<long long>(std::ceil((*end - *start) / 86400.0));
    // Delivery applies only when the renter asks for it and the car offers it.
    quote.carDoor = call.param("isCarDoor") == "1" && quote.car->field("isCarDoor") == "1";
    quote.rentFen = catalogueFen(quote.car->field("money")) * quote.days;
    quote.insuranceFen = kInsuranceFenPerDay * quote.days;
    quote.carDoorFen = quote.carDoor ? kCarDoorFen : 0;
    quote.discountDeposit = renter.value("discountDeposit", "0");
    // The renter's reduction can't go below 0 or above the full deposit; a reduction larger than
    // the deposit leaves a deposit of 0.
    quote.discountFen = std::clamp<std::int64_t>(catalogueFen(quote.discountDeposit), 0, kDepositFen);
    quote.depositFen = kDepositFen - quote.discountFen;
    // The total is rent, insurance and delivery; the deposit is kept apart from it.
    quote.totalFen = quote.rentFen + quote.insuranceFen + quote.carDoorFen;
    return quote;
}

json addBookedOrder(const ApiCall& call, const std::string& userId, const BookingQuote& quote, OrderStore& store,
                    const std::string& orderType) {
    // A delivery place is required only when delivery was priced into the quote.
    if (quote.carDoor && call.param("carDoorAddress").empty()) return refusal("请选择送车地点");
    StoredOrder order;
    order.orderType = orderType;
    order.carId = quote.car->id;
    order.renterId = userId;
    order.cityId = call.param("cityId");
    order.leaveMessage = call.param("leaveMessage");
    order.isCarDoor = quote.carDoor ? "1" : "0";
    order.carDoorAddress = call.param("carDoorAddress");
    order.carDoorLatitude = call.param("carDoorLatitude");
    order.carDoorLongitude = call.param("carDoorLongitude");
    order.start = quote.start;
    order.end = quote.end;
    order.created = call.now;
    order.deadline = call.now + kOwnerDeadline;
    order.rentFen = quote.rentFen;
    order.insuranceFen = quote.insuranceFen;
    order.carDoorFen = quote.carDoorFen;
    order.depositFen = quote.depositFen;
    order.totalFen = quote.totalFen;
    // The store is given the catalogue's own days along with the order; when it returns no id, the
    // answer is the same "already booked" refusal that the quote gives.
    auto id = store.add(order, call.now, catalogueNotRentDays(*quote.car, call.now));
    if (!id) return refusal("该时段车辆已被预订");
    return envelope::success({{"orderId", *id}}, "订单提交成功");
}

// Public form of the file-local minute text.
std::string beijingMinuteText(double seconds) { return bookingMinuteText(seconds); }

bool carTakenBetween(const CarCatalogue::Entry& car, OrderStore& store, double start, double end, double now,
                     const std::string& exceptOrderId) {
    // Days compare by Beijing day number with both ends included, so one not-rentable day blocks
    // any span that touches it.
    const long long firstDay = beijingDay(start), lastDay = beijingDay(end);
    for (long long day : notRentDays(car, store, now)) {
        if (day >= firstDay && day <= lastDay) return true;
    }
    // Occupied hours are counted from today's Beijing day, the same base the catalogue's offsets
    // use.
    if (meetsOccupiedHours(car, start, end, beijingDay(now))) return true;
    for (const auto& order : store.liveOrders(car.id, now)) {
        if (order.id == exceptOrderId) continue;
        // Closed intervals, running to heldUntil rather than the order's end; a span that starts
        // exactly when another order is held until still counts as taken.
        if (start <= order.heldUntil() && end >= order.start) return true;
    }
    return false;
}

bool meetsOccupiedHours(const CarCatalogue::Entry& car, double start, double end, long long today) {
    for (const auto& day : car.occupyDays) {
        // The Beijing midnight of that day in epoch seconds: (today + offset) × 86400, less the
        // eight-hour shift.
        const double midnight = static_cast<double>((today + day.day) * 86400 - kBeijingSeconds);
        for (const auto& span : day.time) {
            int h1 = 0, m1 = 0, h2 = 0, m2 = 0;
            // A span that doesn't parse as four numbers is ignored rather than refused.
            if (std::sscanf(span.c_str(), "%d:%d-%d:%d", &h1, &m1, &h2, &m2) != 4) continue;
            const double from = midnight + h1 * 3600 + m1 * 60, to = midnight + h2 * 3600 + m2 * 60;
            // Half-open overlap; a rental that ends at 09:00 doesn't meet a "09:00-18:00" span.
            if (from < end && start < to) return true;
        }
    }
    return false;
}

namespace {

// A fixed delivery area given by its four compass points, the same for every car that offers
// delivery.
json limitArea() {
    return {{"id", "1"},
            {"city", "北京"},
            {"areaDesc", "望京及周边"},
            {"eastLongitude", "116.520000"},
            {"eastLatitude", "39.996794"},
            {"northLongitude", "116.480881"},
            {"northLatitude", "40.030000"},
            {"southLongitude", "116.480881"},
            {"southLatitude", "39.960000"},
            {"westLongitude", "116.440000"},
            {"westLatitude", "39.996794"}};
}

}  // namespace

// beforeDeposit is the full deposit, while deposit is what remains after the reduction.
json bookingQuoteRecord(const BookingQuote& quote) {
    return {{"beforeDeposit", yuanOf(kDepositFen)},
            {"discountDeposit", quote.discountDeposit},
            {"deposit", yuanOf(quote.depositFen)},
            {"isCarDoor", quote.carDoor ? "1" : "0"},
            {"carDoorMoney", yuanOf(quote.carDoorFen)},
            {"insuranceMoney", yuanOf(quote.insuranceFen)},
            {"insuranceCompany", "中国人保"},
            {"isActivity", "0"},
            {"rentMoney", yuanOf(quote.rentFen)},
            {"totalMoney", yuanOf(quote.totalFen)},
            {"carDiscountInfo", ""},
            {"carDiscountDesc", ""},
            {"days", std::to_string(quote.days)},
            {"backCarTime", bookingMinuteText(quote.end)}};
}

void showBookings(json& car, const CarCatalogue::Entry& entry, OrderStore& store, double now) {
    // Only when the owner has saved days is notRentDate replaced; otherwise the record's own value
    // is left in place.
    if (store.savedDays(entry.id)) {
        json days = json::array();
        for (long long day : notRentDays(entry, store, now)) days.push_back(bookingDayText(day));
        car["notRentDate"] = std::move(days);
    }
    json occupied = json::array();
    // value() yields a copy, so a single "time" string is wrapped into a one-element array without
    // touching car until it is assigned.
    for (auto& day : car.value("occupyTime", json::array())) {
        if (day.contains("time") && day["time"].is_string()) day["time"] = json::array({day["time"]});
        occupied.push_back(day);
    }
    json mapping = car.contains("notRentTimeMapping") && car["notRentTimeMapping"].is_array()
                       ? car["notRentTimeMapping"] : json::array();
    for (const auto& order : store.liveOrders(entry.id, now)) {
        // Orders without a usable span are left out of both lists.
        if (order.start <= 0 || order.end <= order.start) continue;
        mapping.push_back({{"byCarTime", bookingMinuteText(order.start)}, {"backCarTime", bookingMinuteText(order.end)}});
        const long long first = beijingDay(order.start), last = beijingDay(order.end);
        // Each Beijing day the order touches gets one span; e.g. 10:00 on day N to 12:00 on day
        // N+2 gives "10:00-23:59", "00:00-23:59" and "00:00-12:00".
        for (long long day = first; day <= last; ++day) {
            const std::string from = day == first ? bookingClock(order.start) : "00:00";
            const std::string to = day == last ? bookingClock(order.end) : "23:59";
            occupied.push_back({{"date", bookingDayText(day)}, {"time", json::array({from + "-" + to})}});
        }
    }
    car["occupyTime"] = std::move(occupied);
    car["notRentTimeMapping"] = std::move(mapping);
}

void registerBookingRoutes(Api& api, Accounts& accounts, const CarCatalogue& catalogue,
                           const std::shared_ptr<OrderStore>& store) {
    api.handle(clientPath("NWAddOrder", "getMoneyRequestWithCarId:"),
               forUser([&accounts, &catalogue, store](const ApiCall& call, const std::string& userId) {
                   auto quote = bookingQuote(call, userId, accounts, catalogue, *store);
                   // A refusal goes back as it stands; only a quote reaches bookingQuoteRecord.
                   if (auto* refused = std::get_if<json>(&quote)) return *refused;
                   return envelope::success(bookingQuoteRecord(std::get<Quote>(quote)));
               }));

    api.handle(clientPath("NWAddOrder", "addOrderRequestWithCarId:"),
               forUser([&accounts, &catalogue, store](const ApiCall& call, const std::string& userId) {
                   auto checked = bookingQuote(call, userId, accounts, catalogue, *store);
                   if (auto* refused = std::get_if<json>(&checked)) return *refused;
                   return addBookedOrder(call, userId, std::get<Quote>(checked), *store);
               }));

    // Needs no user: anyone can read a car's delivery fee and area.
    api.handle(clientPath("NWAddOrder", "getCarDoorMoneyLimitAreaWithCarId:"), [&catalogue](const ApiCall& call) {
        const auto* entry = catalogue.find(call.param("id"));
        if (!entry) return refusal("车辆不存在");
        if (entry->field("isCarDoor") != "1") return refusal("该车辆不提供送车上门服务");
        return envelope::success({{"carDoorMoney", yuanOf(kCarDoorFen)}, {"limitArea", limitArea()}});
    });

    api.handle(clientPath("NWCarManage", "setNotRentTimeWithCarId:"),
               forUser([&accounts, &catalogue, store](const ApiCall& call, const std::string& userId) {
                   const auto* entry = catalogue.find(call.param("id"));
                   if (!entry) return refusal("车辆不存在");
                   // Only the user whose phone owns the car may set its days.
                   if (accounts.userIdForPhone(entry->ownerPhone) != userId) return refusal("只有车主可以设置");
                   // A set drops duplicate dates and keeps the saved list sorted.
                   std::set<long long> days;
                   const std::string text = call.param("notRentTime");
                   // Splits on commas; an empty text skips the loop and saves an empty list, which
                   // clears the catalogue's days.
                   for (std::size_t from = 0; from < text.size();) {
                       const std::size_t comma = std::min(text.find(',', from), text.size());
                       // An empty piece between two commas fails realDay and refuses the whole
                       // request.
                       auto day = realDay(text.substr(from, comma - from));
                       if (!day) return refusal("日期格式有误");
                       days.insert(*day);
                       from = comma + 1;
                   }
                   // After a trailing comma the loop stops without parsing the empty last piece,
                   // so this check refuses it separately.
                   if (!text.empty() && text.back() == ',') return refusal("日期格式有误");
                   store->saveDays(entry->id, {days.begin(), days.end()});
                   return envelope::success();
               }));
}

}  // namespace mulan::sandbox
