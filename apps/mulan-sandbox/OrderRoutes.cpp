/*
 * Serves the sandbox's order area. At registration it seeds the order store from orders.json, then
 * answers the client's list, detail, take-car, return and accept/cancel/refuse calls, and serves
 * an order page and a bill page. OrderDesk holds the accounts, the catalogue and the shared store.
 * Each handler first checks that the caller is the order's renter or its car's owner (isParty).
 * For a change, the state table must also offer the action (offers), and changeOrder then moves
 * the order inside store->update. Times are seconds held as doubles, and money is kept in fen and
 * shown in yuan through yuanOf.
 */
#include "mulan-sandbox/OrderRoutes.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "mulan-sandbox/Accounts.h"
#include "mulan-sandbox/CarCatalogue.h"
#include "mulan-sandbox/FailureCodes.h"
#include "mulan-sandbox/OrderStore.h"
#include "mulan-sandbox/Routes.h"
#include "mulan-sandbox/WebPages.h"
#include "platform/base/Log.h"
#include "rules/OrderState.h"

namespace mulan::sandbox {

using nlohmann::json;
namespace os = orderstate;

namespace {

// Insurance is charged for each started day of a rental: 3000 fen a day, so a 26-hour order pays
// two days.
constexpr std::int64_t kOrderInsuranceFenPerDay = 3000;
// The full deposit before any discount. seedOrders subtracts the renter's discountDeposit from it,
// and records show it as beforeDepositeMoney so the client can show the saving.
constexpr std::int64_t kOrderDepositFen = 300000;
// Payment window in seconds: accepting an order or a client-requested renewal sets the deadline to
// now plus 1800.
constexpr double kPayDeadline = 30 * 60.0;
// A quarter hour in seconds; "N" times round the server's start up to this step.
constexpr double kQuarter = 15 * 60.0;
// Beijing is UTC+8. This offset turns the start of a Beijing day back into UTC seconds.
constexpr long long kOrderBeijingOffset = 8 * 3600;
// The order list refuses no page: ten orders when no size is sent, at most fifty.
constexpr PageRule kOrderPage{.largestSize = 50, .defaultSize = 10, .lenient = true};
// Texts of the two common failures, shared by the JSON answers and the HTML pages.
constexpr const char* kOrderMissing = "订单不存在";
constexpr const char* kOrderChanged = "订单状态已变化，请刷新";

// Failure envelopes. A missing order and an order whose state refuses the action get different
// codes, so the client can tell "gone" from "refresh".
json orderMissing() { return envelope::failure(code::kNoSuchOrder, kOrderMissing); }
json orderChanged() { return envelope::failure(code::kOrderStateRefuses, kOrderChanged); }
json badParameter() { return envelope::failure(envelope::kBadParameter, "参数错误"); }

}  // namespace

// A time of orders.json relative to the server's start: "S+6 10:00" (that many days after the start's Beijing day,
// at that clock time) or "N+30m", "N-2h", "N" (the start rounded up to the quarter hour, moved by minutes or hours).
std::optional<double> relativeTime(const std::string& text, double start) {
    // An empty text means the seed gave no time. Callers treat that as absent: they skip the
    // order, or store 0.
    if (text.empty()) return std::nullopt;
    // Parses a signed integer starting at `at` and leaves `at` just past its digits. A leading '+'
    // is skipped by hand because from_chars accepts only '-'.
    auto number = [&](std::size_t& at, long long& value) {
        const char* first = text.data() + at;
        if (*first == '+') ++first;
        auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
        at = static_cast<std::size_t>(end - text.data());
        return error == std::errc();
    };
    // Position 0 holds the form letter, so parsing starts after it.
    std::size_t at = 1;
    long long amount = 0;
    // "S+6 10:00": the lambda reads 6 and stops at the space, then sscanf reads hour 10 and minute
    // 0. A missing clock time or a text that ends after the number gives nullopt.
    if (text[0] == 'S') {
        int hour = 0, minute = 0;
        if (!number(at, amount) || at >= text.size() ||
            std::sscanf(text.c_str() + at, " %2d:%2d", &hour, &minute) != 2) {
            return std::nullopt;
        }
        // Midnight of the start's Beijing day in UTC seconds. "S+6 10:00" then lands at that
        // midnight + 6×86400 + 36000.
        const double midnight = static_cast<double>(beijingDay(start) * 86400 - kOrderBeijingOffset);
        return midnight + static_cast<double>(amount) * 86400 + hour * 3600 + minute * 60;
    }
    // Any other leading letter is unreadable.
    if (text[0] != 'N') return std::nullopt;
    // Rounds the start up to a quarter hour: a start at 10:07 becomes 10:15, and one exactly at
    // 10:15 stays.
    const double quarter = std::ceil(start / kQuarter) * kQuarter;
    if (text.size() == 1) return quarter;
    // Exactly one unit letter must follow the number: "N+30m" passes, while "N+30" and "N+30mm"
    // give nullopt. "N-2h" moves the quarter back 7200 seconds.
    if (!number(at, amount) || at + 1 != text.size()) return std::nullopt;
    if (text[at] == 'h') return quarter + static_cast<double>(amount) * 3600;
    if (text[at] == 'm') return quarter + static_cast<double>(amount) * 60;
    return std::nullopt;
}

namespace {

// The demo orders of orders.json ({"orders": [{"id", "carId", "renter" (phone), "orderState", "byCarTime",
// "backCarTime", "deadline", "renewalTo", "returnConfirmed" (relative times), "rentCommentType", "carCommentType",
// "leaveMessage"}]}), priced as a booking would be.
void seedOrders(OrderStore& store, const Accounts& accounts, const CarCatalogue& catalogue,
                const std::filesystem::path& file, double start) {
    // A file without "orders" seeds nothing.
    const json seeds = catalogueObject(file).value("orders", json::array());
    for (const auto& seed : seeds) {
        StoredOrder order;
        order.id = catalogueText(seed, "id");
        order.carId = catalogueText(seed, "carId");
        // A renter phone with no account leaves the id empty, and that order is skipped below.
        order.renterId = accounts.userIdForPhone(catalogueText(seed, "renter")).value_or("");
        const auto state = os::stateCode(catalogueText(seed, "orderState"));
        const auto* car = catalogue.find(order.carId);
        const auto from = relativeTime(catalogueText(seed, "byCarTime"), start);
        const auto to = relativeTime(catalogueText(seed, "backCarTime"), start);
        // Skips an order that has no id, an unknown car or renter, an unknown state, or unreadable
        // or non-increasing pick-up and return times. One bad order does not stop the rest.
        if (order.id.empty() || !car || order.renterId.empty() || !state || !from || !to || *to <= *from) {
            platform::log::warn("sandbox: orders.json has an order it cannot read: " + order.id);
            continue;
        }
        order.state = *state;
        order.start = *from;
        order.end = *to;
        // The creation time is the server's start, or the pick-up time if that comes earlier, so
        // no order appears created after it begins.
        order.created = std::min(start, *from);
        order.cityId = car->field("cityId");
        // Absent deadline, renewal end and return-confirmation times become 0, which the rest of
        // this file reads as "none".
        order.deadline = relativeTime(catalogueText(seed, "deadline"), start).value_or(0);
        order.renewalEnd = relativeTime(catalogueText(seed, "renewalTo"), start).value_or(0);
        order.returnConfirmed = relativeTime(catalogueText(seed, "returnConfirmed"), start).value_or(0);
        order.leaveMessage = catalogueText(seed, "leaveMessage");
        // Comment types are overwritten only when the seed gives one, so an empty text keeps
        // StoredOrder's default.
        if (auto comment = catalogueText(seed, "rentCommentType"); !comment.empty()) order.rentCommentType = comment;
        if (auto comment = catalogueText(seed, "carCommentType"); !comment.empty()) order.carCommentType = comment;
        // Days are rounded up: 1.1 days of rental is charged as 2 days of the car's daily money
        // plus 2 days of insurance.
        const auto days = static_cast<std::int64_t>(std::ceil((order.end - order.start) / 86400.0));
        order.rentFen = catalogueFen(car->field("money")) * days;
        order.insuranceFen = kOrderInsuranceFenPerDay * days;
        // The renter's deposit discount is clamped to [0, full deposit], so the deposit never goes
        // negative or above the full amount.
        const std::int64_t discount = std::clamp<std::int64_t>(
            catalogueFen(accounts.userRecord(order.renterId).value("discountDeposit", "0")), 0, kOrderDepositFen);
        order.depositFen = kOrderDepositFen - discount;
        // The total covers rent and insurance only. The deposit is shown apart and is not in it.
        order.totalFen = order.rentFen + order.insuranceFen;
        store.seed(std::move(order));
    }
}

// The owner's user id of an order's car, or "".
std::string ownerOf(const StoredOrder& order, const Accounts& accounts, const CarCatalogue& catalogue) {
    // Found through the car's owner phone. An unknown car or an owner phone with no account gives
    // "".
    const auto* car = catalogue.find(order.carId);
    return car ? accounts.userIdForPhone(car->ownerPhone).value_or("") : std::string();
}

// Whether the user is the order's party in the role: "0" its renter, "1" its car's owner.
bool isParty(const StoredOrder& order, const std::string& userId, const std::string& role, const Accounts& accounts,
             const CarCatalogue& catalogue) {
    // Any role other than "0" or "1" is never a party.
    if (role == "0") return order.renterId == userId;
    if (role == "1") return ownerOf(order, accounts, catalogue) == userId;
    return false;
}

// Seconds left until the deadline, rounded up, while the order waits for the owner or for payment.
// A deadline 90.2 s away gives "91". Other states, a past deadline or no deadline (0) give "0".
std::string expirationText(const StoredOrder& order, double now) {
    if ((order.state != orderstate::kAwaitingOwner && order.state != orderstate::kRentToPay) || order.deadline <= now) {
        return "0";
    }
    return std::to_string(static_cast<long long>(std::ceil(order.deadline - now)));
}

// The text form of the order that the state table reads: state code, type, formatted times,
// expiration and comment types.
os::OrderFacts factsOf(const StoredOrder& order, double now) {
    return {std::to_string(order.state), order.orderType,     orderTimeText(order.start),
            orderTimeText(order.end),    expirationText(order, now), order.rentCommentType,
            order.carCommentType,        yuanOf(order.insuranceFen)};
}

// Whether the state table offers the action to the role: as a list button or on the detail's bar.
bool offers(os::Role role, const StoredOrder& order, os::Action action, double now) {
    // The facts are rebuilt at `now`, so an expired deadline changes what is offered. An action
    // counts if either the list row's buttons or the detail bar holds it.
    const auto facts = factsOf(order, now);
    const auto entry = os::listEntry(role, facts, now);
    const auto bar = os::detailBar(role, facts, now);
    return (entry && std::ranges::find(entry->buttons, action) != entry->buttons.end()) ||
           std::ranges::find(bar, action) != bar.end();
}

// Gives null when the car is no longer in the catalogue, and then the record has no "car" field.
json carOf(const StoredOrder& order, const Accounts& accounts, const CarCatalogue& catalogue) {
    const auto* entry = catalogue.find(order.carId);
    if (!entry) return nullptr;
    const json car = entry->record();
    // The order shows its car by the car's own photo, the one its list row and its detail open with: the demo
    // galleries also hold photos of other cars, and the order list reads the first picture, the order the last.
    json images = json::array();
    // A car with a single imagePic shows only that one, marked top. Otherwise each gallery entry
    // with an imgPath is listed, top only where xh is "1".
    if (car.contains("imagePic")) {
        images.push_back({{"imagePic", car["imagePic"]}, {"top", "1"}});
    } else {
        for (const auto& image : car.value("mapImages", json::array())) {
            if (image.is_object() && image.contains("imgPath")) {
                images.push_back({{"imagePic", image["imgPath"]}, {"top", image.value("xh", "") == "1" ? "1" : "0"}});
            }
        }
    }
    // An owner phone with no account gives an empty record, so userName falls back to "".
    const json owner = accounts.userRecord(accounts.userIdForPhone(entry->ownerPhone).value_or(""));
    return {{"id", entry->id},
            {"carName", entry->field("carName")},
            {"plateNum", entry->field("plateNum")},
            {"address", entry->field("address")},
            {"latitude", entry->field("latitude")},
            {"longitude", entry->field("longitude")},
            {"obdCode", entry->field("obdCode")},
            {"ownerAvatar", entry->field("headpic")},
            {"userName", owner.value("userName", "")},
            {"userPhone", entry->ownerPhone},
            {"tCarImages", std::move(images)}};
}

// Null when the renter has no record, and the list record then has no "rentInfo". The score and
// the flags are the same for every renter; only rentalCount varies, taken from the store at the
// call's time.
json renterOf(const StoredOrder& order, const Accounts& accounts, std::size_t rentals) {
    const json user = accounts.userRecord(order.renterId);
    if (!user.is_object() || user.empty()) return nullptr;
    return {{"id", order.renterId},
            {"headPic", user.value("headPic", "")},
            {"phone", user.value("phone", "")},
            {"userName", user.value("userName", "")},
            {"drivingScore", "92"},
            {"occupationState", "0"},
            {"rentalCount", std::to_string(rentals)},
            {"isZmxyUser", "1"},
            {"isOccupationUser", "0"},
            {"isRealNameUser", "1"}};
}

json listRecord(const StoredOrder& order, const Accounts& accounts, const CarCatalogue& catalogue, OrderStore& store,
                double now) {
    // The displayed order number is the id prefixed with "ML". "state" is always "1", and the
    // discount description is always empty.
    json record{{"id", order.id},
                {"orderNum", "ML" + order.id},
                {"orderState", std::to_string(order.state)},
                {"byCarTime", orderTimeText(order.start)},
                {"backCarTime", orderTimeText(order.end)},
                {"rent", yuanOf(order.rentFen)},
                {"depositeMoney", yuanOf(order.depositFen)},
                {"beforeDepositeMoney", yuanOf(kOrderDepositFen)},
                {"rentCommentType", order.rentCommentType},
                {"carCommentType", order.carCommentType},
                {"state", "1"},
                {"expirationTime", expirationText(order, now)},
                {"leaveMessage", order.leaveMessage},
                {"carDoorMoney", yuanOf(order.carDoorFen)},
                {"carDiscountDesc", ""},
                {"orderType", order.orderType}};
    if (json car = carOf(order, accounts, catalogue); !car.is_null()) record["car"] = std::move(car);
    // The renter's rental count is looked up from the store for each record.
    if (json renter = renterOf(order, accounts, store.rentalCount(order.renterId, now)); !renter.is_null()) {
        record["rentInfo"] = std::move(renter);
    }
    return record;
}

json detailRecord(const StoredOrder& order, const Accounts& accounts, const CarCatalogue& catalogue, OrderStore& store,
                  double now) {
    // Extends the list record. The countdown is dropped here, and the detail adds totals, the
    // deposit discount and the creation time.
    json record = listRecord(order, accounts, catalogue, store, now);
    record.erase("expirationTime");
    record["totalMoney"] = yuanOf(order.totalFen);
    record["rentTotalMoney"] = yuanOf(order.totalFen);
    record["insuranceMoney"] = yuanOf(order.insuranceFen);
    // The discount is the difference between the full and the charged deposit: a 3000-yuan deposit
    // charged as 2000 shows 1000.
    record["discountDepositeMoney"] = yuanOf(kOrderDepositFen - order.depositFen);
    record["createTime"] = orderTimeText(order.created);
    // Rental days rounded up, as in pricing. An order with no times yet (start 0) shows "0".
    record["useLongTime"] = order.end > order.start && order.start > 0
                                ? std::to_string(static_cast<long long>(std::ceil((order.end - order.start) / 86400.0)))
                                : "0";
    json renewals = json::array();
    // At most one renewal row, present only while a renewal is open with an end set. It runs from
    // the order's end to the renewal end, and its id is the order id with "1" appended.
    if (order.renewalEnd > 0 && order.renewalOpen()) {
        renewals.push_back({{"id", order.id + "1"},
                            {"xParentId", order.id},
                            {"xOrderStatus", std::to_string(order.state)},
                            {"xStartTime", orderTimeText(order.end)},
                            {"xEndTime", orderTimeText(order.renewalEnd)}});
        // Costs are priced from the car's current daily money, so they are missing when the car
        // has left the catalogue.
        if (const auto* car = catalogue.find(order.carId)) {
            const auto cost = renewalCost(order, catalogueFen(car->field("money")));
            renewals.back()["xRentCost"] = yuanOf(cost.rentFen);
            renewals.back()["xInsuranceCost"] = yuanOf(cost.insuranceFen);
            renewals.back()["xTotalCost"] = yuanOf(cost.totalFen());
        }
    }
    record["xOrders"] = std::move(renewals);
    // A finished order offers its renter a red envelope to share.
    if (order.isDone()) {
        // The share block is copied from the car's shareInfo and needs it to be an object.
        // Finished orders of cars without one show no share button.
        if (const auto* car = catalogue.find(order.carId); car && car->shareInfo.is_object()) {
            json share = car->shareInfo;
            share["shareButtonImg"] = "/upload/share/red-envelope.png";
            share["shareButtonTitle"] = "分享得红包";
            record["shareInfo"] = std::move(share);
        }
    }
    return record;
}

// The list tab of the order for the caller's role ("loginType" "0" renter, "1" owner), as the state table says.
bool inTab(int state, const std::string& role, const std::string& tab) {
    // Only "1" selects the owner's tabs, and anything else reads as the renter's. A state the
    // table puts in no tab is never listed.
    const auto found = orderstate::listTab(role == "1" ? orderstate::Role::Owner : orderstate::Role::Renter, state);
    return found && std::to_string(*found) == tab;
}

// Wraps a body in a minimal mobile HTML document, with the title used both as the page title and
// as its heading.
std::string pageOf(const std::string& title, const std::string& body) {
    return "<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
           title +
           "</title>\n<style>body{font-family:sans-serif;margin:0;padding:16px;color:#333;background:#f6f6f6}"
           "h1{font-size:20px;color:#0069b7}p{font-size:15px;line-height:1.6}a{color:#0069b7}</style>\n"
           "</head>\n<body>\n<h1>" +
           title + "</h1>\n" + body + "</body>\n</html>\n";
}

std::string line(const std::string& label, const std::string& value) {
    // Only the value is HTML-escaped. Labels are the fixed texts passed in by this file.
    return "<p>" + label + "：" + escapeHtml(value) + "</p>\n";
}

// The order's page for its renter ("type" "0") or owner ("1"): its state, times and amounts, and the links the
// state offers to the app.
std::string orderPage(const StoredOrder& order, bool owner, double now) {
    // The status line uses the same list-entry text the app's list shows, so page and list agree.
    const auto role = owner ? os::Role::Owner : os::Role::Renter;
    const auto facts = factsOf(order, now);
    const auto entry = os::listEntry(role, facts, now);
    std::string body = line("订单状态", entry ? entry->text : "") + line("订单编号", "ML" + order.id) +
                       line("取车时间", facts.byCarTime) + line("还车时间", facts.backCarTime) +
                       line("租金", yuanOf(order.rentFen) + "元") + line("保险费", yuanOf(order.insuranceFen) + "元") +
                       line("押金", yuanOf(order.depositFen) + "元");
    if (order.carDoorFen > 0) body += line("送车上门", yuanOf(order.carDoorFen) + "元");
    if (!order.leaveMessage.empty()) body += line("留言", order.leaveMessage);
    if (order.renewalEnd > 0 && order.renewalOpen()) {
        body += line("续租至", orderTimeText(order.renewalEnd));
    }
    const bool done = order.isDone();
    const auto& commentType = owner ? order.carCommentType : order.rentCommentType;
    // The comment link appears only after the order is done, and only while this side (owner: car
    // comment, renter: rent comment) has not commented.
    if (done && !os::hasCommented(commentType)) {
        body += "<p><a href=\"ios://commentOrderWithOrderId?orderId=" + order.id + "\">去评价</a></p>\n";
    }
    // The violations of the rental can be looked up once the car is back, whether or not the order was commented.
    if (order.carReturned()) {
        body += "<p><a href=\"ios://searchHitchWithOrderId?orderId=" + order.id + "\">查询违章记录</a></p>\n";
    }
    // The owner gets pick-up address and car check links only while the car is awaiting pick-up or
    // in use.
    if (owner && (order.state == orderstate::kAwaitingPickUp || order.state == orderstate::kInUse)) {
        body += "<p><a href=\"ios://byCarAddressWithCarId?carId=" + order.carId + "\">取车地点</a></p>\n";
        body += "<p><a href=\"ios://carCheckViewWithCarId?carId=" + order.carId + "\">车辆检测</a></p>\n";
    }
    body += "<p><a href=\"ios://pushH5HtmlDocuments?htmlUrl=https://{{webHost}}/wap/helpCenter/attention.html?from=order\">"
            "用车注意事项</a></p>\n";
    return pageOf("订单详情", body);
}

// The bill lists rent, insurance and any delivery fee, then the total, with the deposit on its own
// line after it.
std::string billPage(const StoredOrder& order) {
    std::string body = line("订单编号", "ML" + order.id) + line("租金", yuanOf(order.rentFen) + "元") +
                       line("保险费", yuanOf(order.insuranceFen) + "元");
    if (order.carDoorFen > 0) body += line("送车上门", yuanOf(order.carDoorFen) + "元");
    body += line("合计", yuanOf(order.totalFen) + "元") + line("押金", yuanOf(order.depositFen) + "元");
    return pageOf("账单详情", body);
}

// The result of a state change made under the store's lock.
struct Change {
    // Starts as "order missing", so an order the store does not find, or one the caller is no
    // party to, answers the same way.
    json answer = orderMissing();
};

void registerOrderPages(Api& api, Accounts& accounts, const CarCatalogue& catalogue,
                        const std::shared_ptr<OrderStore>& store) {
    // The store pointer is copied into each handler. Accounts and catalogue are captured by
    // reference and must outlive the Api.
    auto pageFor = [&accounts, &catalogue, store](bool bill) {
        return [&accounts, &catalogue, store, bill](const ApiCall& call) -> std::optional<std::string> {
            const std::string orderId = call.param("orderId"), type = call.param("type");
            // Without an order id the handler declines, and the general page of the web folder is
            // served.
            if (orderId.empty()) return std::nullopt;  // the web folder's general page
            auto order = store->find(orderId, call.now);
            // A signed-out caller, an unknown order and a caller who is not the party named by
            // "type" all get the same "order missing" page.
            if (!call.userId || !order || !isParty(*order, *call.userId, type, accounts, catalogue)) {
                return pageOf("订单详情", "<p>" + std::string(kOrderMissing) + "</p>\n");
            }
            // "type" "1" shows the owner's view; any other value shows the renter's.
            return bill ? billPage(*order) : orderPage(*order, type == "1", call.now);
        };
    };
    api.handlePage("wap/app/order/index.html", pageFor(false));
    api.handlePage("wap/app/bill/index.html", pageFor(true));
}

// The order area's handlers over the order store: each answers one operation for the signed-in `userId`.
struct OrderDesk {
    // Borrowed references and a shared store. The desk is built once at registration and shared by
    // all handlers.
    Accounts& accounts;
    const CarCatalogue& catalogue;
    std::shared_ptr<OrderStore> store;

    // Each handler takes the call and the signed-in caller's id and returns the whole JSON
    // envelope.
    json list(const ApiCall& call, const std::string& userId) const;
    json detail(const ApiCall& call, const std::string& userId) const;
    json confirmTakeCar(const ApiCall& call, const std::string& userId) const;
    json confirmReturn(const ApiCall& call, const std::string& userId) const;
    json handleOrder(const ApiCall& call, const std::string& userId) const;

    // Moves an order the caller holds in `role` when `allowed` says its state lets them; `move` makes the change.
    template <class Allowed, class Move>
    json changeOrder(const ApiCall& call, const std::string& userId, const std::string& role, Allowed allowed,
                     Move move) const {
        Change change;
        // The check and the move run together inside the store's update, so the state cannot
        // change between them. If the order is not found, the callback is not run and the answer
        // stays "missing".
        store->update(call.param("orderId"), call.now, [&](StoredOrder& order) {
            // A caller who is not the order's party in `role` gets "missing", not "changed", so
            // they cannot learn whether the order exists.
            if (!isParty(order, userId, role, accounts, catalogue)) return;
            if (!allowed(order)) {
                change.answer = orderChanged();
                return;
            }
            move(order);
            change.answer = envelope::success();
        });
        return change.answer;
    }
};

json OrderDesk::list(const ApiCall& call, const std::string& userId) const {
    // Without a role or a tab: the caller's rentals in progress.
    std::string role = call.param("loginType"), tab = call.param("orderState");
    // Missing parameters default to the renter's in-progress tab. Unknown values are refused with
    // a parameter error.
    if (role.empty()) role = "0";
    if (tab.empty()) tab = "0";
    if ((role != "0" && role != "1") || (tab != "0" && tab != "1" && tab != "2")) return badParameter();
    const std::string plate = call.param("plateNum");
    std::vector<StoredOrder> found;
    // Works on the store's list as of the call's time, moving each matching order out of it.
    for (auto& order : store->all(call.now)) {
        if (!inTab(order.state, role, tab) || !isParty(order, userId, role, accounts, catalogue)) continue;
        const auto* car = catalogue.find(order.carId);
        // With a plate filter, orders whose car has left the catalogue are dropped as well.
        if (!plate.empty() && (!car || car->field("plateNum") != plate)) continue;
        found.push_back(std::move(order));
    }
    // Newest pick-up first. The stable sort keeps the store's order between orders that share a
    // start time.
    std::ranges::stable_sort(found, std::greater<>{}, &StoredOrder::start);
    // The page rule is lenient, so it always yields a page: ten rows when no size is sent, at most
    // fifty.
    const Page page = *call.page(kOrderPage);
    json rows = json::array();
    for (std::size_t i = page.first(); i < found.size() && rows.size() < page.size; ++i) {
        rows.push_back(listRecord(found[i], accounts, catalogue, *store, call.now));
    }
    return envelope::success({{"listOrder", std::move(rows)}});
}

json OrderDesk::detail(const ApiCall& call, const std::string& userId) const {
    // Either party may read the detail; anyone else is told the order does not exist.
    auto order = store->find(call.param("orderId"), call.now);
    if (!order || (!isParty(*order, userId, "0", accounts, catalogue) &&
                   !isParty(*order, userId, "1", accounts, catalogue))) {
        return orderMissing();
    }
    json data = detailRecord(*order, accounts, catalogue, *store, call.now);
    // The order carries the owner's reason once refused.
    if (!order->choiceComment.empty()) {
        data["orderComment"] = order->orderComment;
        data["choiceComment"] = order->choiceComment;
    }
    return envelope::success(std::move(data));
}

// The renter has the car. An order booked without times (a reminder's) is in use from now for two days, to
// come back on a whole minute.
json OrderDesk::confirmTakeCar(const ApiCall& call, const std::string& userId) const {
    // The call's time is captured so that the check and the move use the same instant.
    const double now = call.now;
    return changeOrder(
        call, userId, "0",
        [now](const StoredOrder& order) { return offers(os::Role::Renter, order, os::Action::ConfirmTakeCar, now); },
        [now](StoredOrder& order) {
            order.state = orderstate::kInUse;
            // An order without times gets them now: start at now, end two days later floored to
            // the minute. With now = 1000030 the end is floor(1172830/60)×60 = 1172820.
            if (order.end <= 0) {
                order.start = now;
                order.end = std::floor((now + 2 * 86400.0) / 60) * 60;
            }
        });
}

// The renter brings the car back ("4" → "5"); the owner confirms it is back ("5" → "6"), from when the owner's
// comment is due.
json OrderDesk::confirmReturn(const ApiCall& call, const std::string& userId) const {
    // The role must be sent explicitly here, since it decides which of the two steps is taken.
    const std::string role = call.param("loginType");
    if (role != "0" && role != "1") return badParameter();
    const double now = call.now;
    const auto side = role == "0" ? os::Role::Renter : os::Role::Owner;
    return changeOrder(
        call, userId, role,
        [now, side](const StoredOrder& order) { return offers(side, order, os::Action::ConfirmBackCar, now); },
        [now, side](StoredOrder& order) {
            // The renter's step moves to returned and records returnConfirmed. The owner's step
            // moves to finished and records ownerConfirmed.
            order.state = side == os::Role::Renter ? orderstate::kReturned : orderstate::kFinished;
            (side == os::Role::Renter ? order.returnConfirmed : order.ownerConfirmed) = now;
        });
}

// "orderState": "0" accept (owner), "1" cancel (either party), "2" refuse (owner, whose reason the order keeps);
// "orderType": "0" the order, "1" its renewal.
json OrderDesk::handleOrder(const ApiCall& call, const std::string& userId) const {
    // All three parameters are required and checked as exact texts. Anything else is a parameter
    // error.
    const std::string action = call.param("orderState"), role = call.param("loginType"),
                      target = call.param("orderType");
    if ((role != "0" && role != "1") || (target != "0" && target != "1") ||
        (action != "0" && action != "1" && action != "2")) {
        return badParameter();
    }
    const double now = call.now;
    const auto side = role == "0" ? os::Role::Renter : os::Role::Owner;
    const bool renewal = target == "1";
    // Cancelling is allowed when the state table gives this side a cancel title for the state, and
    // when the state's renewal-cancel flag matches the requested target. Cancelling an order with
    // "orderType" "1" therefore needs a renewal state.
    if (action == "1") {
        return changeOrder(
            call, userId, role,
            [side, renewal](const StoredOrder& order) {
                const std::string state = std::to_string(order.state);
                return os::cancelTitle(side, state) && os::cancelsRenewal(state) == renewal;
            },
            [](StoredOrder& order) {
                // Cancelling while a renewal is open drops only the renewal and puts the car back
                // in use. Otherwise the whole order is cancelled.
                if (order.renewalOpen()) {
                    order.state = orderstate::kInUse;
                    order.renewalEnd = 0;
                } else {
                    order.state = orderstate::kCancelled;
                }
            });
    }
    // Accepting and refusing belong to the owner only. A renter who is the order's party passes
    // the party check but fails this check, and gets "state changed".
    const bool accept = action == "0";
    const auto step = renewal ? (accept ? os::Action::AcceptRelet : os::Action::RefuseRelet)
                              : (accept ? os::Action::Accept : os::Action::Refuse);
    return changeOrder(
        call, userId, role,
        [side, step, now](const StoredOrder& order) {
            return side == os::Role::Owner && offers(side, order, step, now);
        },
        [accept, renewal, now, &call](StoredOrder& order) {
            if (renewal) {
                // A refused renewal goes back to in use and loses its end. An accepted one waits
                // for payment.
                order.state = accept ? orderstate::kRenewalToPay : orderstate::kInUse;
                if (!accept) order.renewalEnd = 0;
                // A renewal asked for by the client has the owner's deadline; the renter's follows.
                if (order.deadline > 0) order.deadline = accept ? now + kPayDeadline : 0;
            } else {
                // An accepted order waits for payment for 30 minutes. A refused one is cancelled,
                // its deadline is cleared and the owner's reasons are kept for the detail.
                order.state = accept ? orderstate::kRentToPay : orderstate::kCancelled;
                order.deadline = accept ? now + kPayDeadline : 0;
                if (!accept) {
                    order.orderComment = call.param("orderComment");
                    order.choiceComment = call.param("choiceComment");
                }
            }
        });
}

}  // namespace

void registerOrderRoutes(Api& api, Accounts& accounts, const CarCatalogue& catalogue,
                         const std::shared_ptr<OrderStore>& store, const std::filesystem::path& dataDir) {
    // The store is seeded before any handler is registered, using the Api's current time as the
    // start for relative times.
    seedOrders(*store, accounts, catalogue, dataDir / "orders.json", api.now());
    // One const desk is shared by all five handlers, which reach it through forUser.
    const auto desk = std::make_shared<const OrderDesk>(OrderDesk{accounts, catalogue, store});
    api.handle({
        {clientPath("NWOrder", "orderListRequest:"), forUser(desk, &OrderDesk::list)},
        {clientPath("NWOrder", "getOrderDetailWithOrderId:"), forUser(desk, &OrderDesk::detail)},
        {clientPath("NWOrder", "confirmTakeCarRequestWithOrderId:"), forUser(desk, &OrderDesk::confirmTakeCar)},
        {clientPath("NWOrder", "confirmBackCarRequestWithOrderId:"), forUser(desk, &OrderDesk::confirmReturn)},
        {clientPath("NWOrder", "handleOrderRequestWithOrderId:"), forUser(desk, &OrderDesk::handleOrder)},
    });
    // The two web pages share the same accounts, catalogue and store as the JSON handlers.
    registerOrderPages(api, accounts, catalogue, store);
}

}  // namespace mulan::sandbox
