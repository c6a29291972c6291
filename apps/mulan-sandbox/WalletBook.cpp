/*
 * Users' money lives here as four document kinds in SandboxState: wallets, coupons, redeemed-code
 * marks and bills. Each kind is checked for shape when read, and coupons and bills are seeded from
 * the demo catalogues. A wallet falls back to the user's record until setWallet stores one, and
 * setWallet also mirrors the amounts into that record. Coupons are read in full from the state on
 * each query and written back one at a time through keep. Bills take serial numbers from the
 * state's counter, and the serial breaks ties in the newest-first listing.
 */
#include "mulan-sandbox/WalletBook.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>

#include "mulan-sandbox/Accounts.h"
#include "mulan-sandbox/Api.h"
#include "mulan-sandbox/FailureCodes.h"
#include "mulan-sandbox/OrderStore.h"
#include "mulan-sandbox/Routes.h"
#include "mulan-sandbox/SandboxState.h"
#include "platform/base/Log.h"

namespace mulan::sandbox {

using nlohmann::json;

namespace {

constexpr long kWalletBeijingOffset = 8 * 3600;
// activate asks nextNumber for coupon numbers starting here. Seeding reserves one below it and
// each seeded id before any code is redeemed.
constexpr long kFirstRedeemedCoupon = 60005;

// Gives "" for a non-object, a missing key or a non-string value, so a number stored under the key
// reads as empty.
std::string walletText(const json& object, const char* key) {
    auto it = object.is_object() ? object.find(key) : object.end();
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::tm walletBeijingParts(double seconds) {
    // Fractions of a second are dropped before the Beijing shift.
    const std::time_t shifted = static_cast<std::time_t>(seconds) + kWalletBeijingOffset;
    std::tm parts{};
    gmtime_r(&shifted, &parts);
    return parts;
}

}  // namespace

std::optional<double> walletTime(const std::string& text, double start) {
    std::tm parts = walletBeijingParts(start);
    int day = 0, hour = 0, minute = 0, second = 0;
    // In the "D" form the day comes from start's Beijing day. With start on day 5, "D 10:30:00"
    // means 10:30 Beijing on day 5, which is 02:30 UTC.
    if (std::sscanf(text.c_str(), "D %2d:%2d:%2d", &hour, &minute, &second) == 3 && text[0] == 'D') {
        day = parts.tm_mday;
    } else if (std::sscanf(text.c_str(), "M-%2d %2d:%2d:%2d", &day, &hour, &minute, &second) == 4 && text[0] == 'M') {
        // In the "M-" form the day is taken from the text and the month steps back one. January
        // steps back to December of the year before.
        parts.tm_mon -= 1;
        if (parts.tm_mon < 0) {
            parts.tm_mon = 11;
            parts.tm_year -= 1;
        }
    } else {
        return std::nullopt;
    }
    // A day of 31 passes this check in any month, and timegm carries a day the month lacks into
    // the month after.
    if (day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    // timegm reads the fields as UTC. Subtracting the offset turns the Beijing wall time into the
    // real instant.
    return static_cast<double>(timegm(&parts) - kWalletBeijingOffset);
}

std::string walletTimeText(double seconds) {
    const std::tm parts = walletBeijingParts(seconds);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

// money is shown in yuan from the fen amount, and the owner is reported as "userId".
json WalletCoupon::record() const {
    return {{"id", id},
            {"name", name},
            {"money", yuanOf(moneyFen)},
            {"couponState", state},
            {"expiredTime", expiredTime},
            {"description", description},
            {"userId", ownerId},
            {"orderId", orderId},
            {"couponNum", couponNum}};
}

namespace {

// These are the four kinds of document this class keeps in SandboxState.
constexpr const char* kWalletKind = "wallet";
constexpr const char* kCouponKind = "coupon";
constexpr const char* kRedeemedKind = "redeemedCode";
constexpr const char* kBillKind = "bill";
// The text fields of a coupon's document (beside "moneyFen").
constexpr std::array<const char*, 8> kCouponTexts{"id",          "ownerId",     "name",    "state",
                                                  "expiredTime", "description", "orderId", "couponNum"};

// couponDocument and couponOf are inverses over the nine fields. A field that is missing on read
// becomes "" or 0.
json couponDocument(const WalletCoupon& coupon) {
    return {{"id", coupon.id},
            {"ownerId", coupon.ownerId},
            {"name", coupon.name},
            {"state", coupon.state},
            {"expiredTime", coupon.expiredTime},
            {"description", coupon.description},
            {"orderId", coupon.orderId},
            {"couponNum", coupon.couponNum},
            {"moneyFen", coupon.moneyFen}};
}

WalletCoupon couponOf(const json& document) {
    WalletCoupon coupon{walletText(document, "id"),          walletText(document, "ownerId"),
                        walletText(document, "name"),        walletText(document, "state"),
                        walletText(document, "expiredTime"), walletText(document, "description"),
                        walletText(document, "orderId"),     walletText(document, "couponNum")};
    coupon.moneyFen = document.value("moneyFen", std::int64_t{0});
    return coupon;
}

}  // namespace

WalletBook::WalletBook(Accounts& accounts, SandboxState& state, const std::filesystem::path& dataDir, double start)
    : accounts_(accounts), state_(state) {
    state_.readEach(kWalletKind, [](const std::string&, const json& document) {
        return hasField(document, "spendable", &json::is_number_integer) &&
               hasField(document, "frozen", &json::is_number_integer);
    });
    // A coupon document must carry its own key as "id", with every text field a string and an
    // integer "moneyFen".
    state_.readEach(kCouponKind, [](const std::string& id, const json& document) {
        const auto isText = [&document](const char* key) { return hasField(document, key, &json::is_string); };
        return walletText(document, "id") == id && std::ranges::all_of(kCouponTexts, isText) &&
               hasField(document, "moneyFen", &json::is_number_integer);
    });
    // A code redeemed is only marked.
    state_.readEach(kRedeemedKind, [](const std::string&, const json& document) { return document.empty(); });
    state_.readEach(kBillKind, [](const std::string&, const json& document) {
        return hasField(document, "userId", &json::is_string) && hasField(document, "name", &json::is_string) &&
               hasField(document, "fen", &json::is_number_integer) &&
               hasField(document, "type", &json::is_number_integer) && hasField(document, "at", &json::is_number) &&
               hasField(document, "serial", &json::is_number_integer);
    });
    const json catalogue = catalogueObject(dataDir / "coupons.json");
    for (const auto& code : catalogue.value("codes", json::array())) {
        // Codes with an empty "code" are ignored. When a code appears twice, the later entry
        // replaces the earlier one.
        if (!walletText(code, "code").empty()) codes_[walletText(code, "code")] = code;
    }
    state_.seedOnce(kCouponKind, [&] {
        state_.reserveNumber(kCouponKind, kFirstRedeemedCoupon - 1);
        for (const auto& entry : catalogue.value("coupons", json::array())) {
            WalletCoupon coupon;
            coupon.id = walletText(entry, "id");
            coupon.ownerId = accounts.userIdForPhone(walletText(entry, "owner")).value_or("");
            coupon.name = walletText(entry, "name");
            coupon.moneyFen = catalogueFen(walletText(entry, "money"));
            coupon.state = walletText(entry, "couponState");
            coupon.expiredTime = walletText(entry, "expiredTime");
            coupon.description = walletText(entry, "description");
            coupon.orderId = walletText(entry, "orderId");
            // Seeded coupons are numbered "ML" plus their id, while a redeemed coupon takes its
            // code as couponNum.
            coupon.couponNum = "ML" + coupon.id;
            // A coupon with no id, or whose owner phone is unknown to accounts, is skipped with a
            // warning.
            if (coupon.id.empty() || coupon.ownerId.empty()) {
                platform::log::warn("sandbox: coupons.json has a coupon it cannot read: " + coupon.id);
                continue;
            }
            // A non-numeric id reserves 0.
            state_.reserveNumber(kCouponKind, wholeNumber(coupon.id).value_or(0));
            state_.put(kCouponKind, coupon.id, couponDocument(coupon));
        }
    });
    state_.seedOnce(kBillKind, [&] { loadBills(catalogueObject(dataDir / "bills.json"), start); });
}

// Each accepted bill takes the next serial in file order. Two bills with the same time therefore
// list in reverse file order, because bills sorts higher serials first.
void WalletBook::loadBills(const json& catalogue, double start) {
    for (const auto& entry : catalogue.value("bills", json::array())) {
        const auto userId = accounts_.userIdForPhone(walletText(entry, "owner"));
        const auto at = walletTime(walletText(entry, "createTime"), start);
        const int type = entry.value("type", -1);
        // A bill is kept only when its owner's phone is known, its createTime has a walletTime
        // form and its type is 0 or 1.
        if (!userId || !at || (type != 0 && type != 1)) {
            platform::log::warn("sandbox: bills.json has a bill it cannot read: " + walletText(entry, "billName"));
            continue;
        }
        addBill(*userId, walletText(entry, "billName"), catalogueFen(walletText(entry, "billMoney")), type, *at);
    }
}

// ---- Wallets ----

Wallet WalletBook::wallet(const std::string& userId) {
    // A stored wallet document takes precedence over the user record.
    if (auto kept = state_.document(kWalletKind, userId)) {
        return {kept->value("spendable", std::int64_t{0}), kept->value("frozen", std::int64_t{0})};
    }
    // Until money moves, a user's wallet is what the user's record says.
    const json record = accounts_.userRecord(userId);
    return {catalogueFen(record.value("withdrawalAmount", "")), catalogueFen(record.value("unfreeMoney", ""))};
}

void WalletBook::setWallet(const std::string& userId, const Wallet& wallet) {
    // One transaction covers the wallet document and the record's three amounts. Spendable 1000
    // fen and frozen 250 fen give userMoney 12.5 yuan, withdrawalAmount 10 and unfreeMoney 2.5.
    state_.transaction([&] {
        state_.put(kWalletKind, userId, {{"spendable", wallet.spendable}, {"frozen", wallet.frozen}});
        accounts_.updateRecord(userId, {{"userMoney", yuanOf(wallet.total())},
                                        {"withdrawalAmount", yuanOf(wallet.spendable)},
                                        {"unfreeMoney", yuanOf(wallet.frozen)}});
    });
}

// ---- Coupons ----

std::vector<WalletCoupon> WalletBook::allCoupons() const {
    std::vector<WalletCoupon> all;
    // Every coupon of every user is read on each call, so the cost grows with all coupons kept.
    for (const auto& document : state_.documents(kCouponKind)) all.push_back(couponOf(document));
    return all;
}

void WalletBook::keep(const WalletCoupon& coupon) { state_.put(kCouponKind, coupon.id, couponDocument(coupon)); }

std::vector<WalletCoupon> WalletBook::coupons(const std::string& userId) const {
    std::vector<WalletCoupon> mine;
    for (auto& coupon : allCoupons()) {
        if (coupon.ownerId == userId) mine.push_back(std::move(coupon));
    }
    std::ranges::sort(mine, [](const WalletCoupon& a, const WalletCoupon& b) {
        // Ids compare as numbers, so "9" sorts before "60005", and non-numeric ids count as 0.
        // ranges::sort is not stable, so equal ids may come in any order.
        return std::atol(a.id.c_str()) < std::atol(b.id.c_str());
    });
    return mine;
}

std::optional<WalletCoupon> WalletBook::boundTo(const std::string& orderId) const {
    for (auto& coupon : allCoupons()) {
        // An empty orderId gives nothing. Otherwise every unbound coupon, whose orderId is empty,
        // would match.
        if (!orderId.empty() && coupon.orderId == orderId) return std::move(coupon);
    }
    return std::nullopt;
}

std::size_t WalletBook::unusedCount(const std::string& userId) const {
    return static_cast<std::size_t>(std::ranges::count_if(allCoupons(), [&](const WalletCoupon& coupon) {
        // A coupon counts only when it is the user's, in state "1" and bound to no order.
        return coupon.ownerId == userId && coupon.state == "1" && coupon.orderId.empty();
    }));
}

json WalletBook::bindOrUnbind(const std::string& userId, const std::string& orderId, const std::string& couponId,
                              const std::string& actionType) {
    return state_.transaction([&] {
        const json refused = envelope::failure(code::kCouponUnusable, "该优惠券不可用");
        std::vector<WalletCoupon> coupons = allCoupons();
        // bound is the first coupon of any user that already carries this order.
        auto bound =
            std::ranges::find_if(coupons, [&](const WalletCoupon& coupon) { return coupon.orderId == orderId; });
        // Freeing a coupon returns it to state "1" with no order.
        auto release = [&](WalletCoupon& coupon) {
            coupon.orderId.clear();
            coupon.state = "1";
            keep(coupon);
        };
        if (actionType == "1") {
            // Unbinding an order that holds no coupon is refused.
            if (bound == coupons.end()) return refused;
            release(*bound);
            return envelope::success(json::object(), "操作成功");
        }
        if (actionType != "2") return refused;
        // The chosen coupon must be the user's and either free or already on this order. Choosing
        // the coupon already bound leaves bound == chosen, so nothing is released and it is simply
        // stored again.
        auto chosen = std::ranges::find_if(coupons, [&](const WalletCoupon& coupon) {
            return coupon.id == couponId && coupon.ownerId == userId &&
                   ((coupon.state == "1" && coupon.orderId.empty()) || coupon.orderId == orderId);
        });
        if (chosen == coupons.end()) return refused;
        // Releasing the coupon previously bound keeps an order to at most one coupon.
        if (bound != coupons.end() && bound != chosen) release(*bound);
        chosen->orderId = orderId;
        // State "2" marks a coupon bound to an order, and markUsed sets the same value once the
        // order is paid.
        chosen->state = "2";
        keep(*chosen);
        return envelope::success(json::object(), "操作成功");
    });
}

json WalletBook::activate(const std::string& userId, const std::string& code, double now) {
    auto known = codes_.find(code);
    // An unknown code is refused before any transaction starts.
    if (known == codes_.end()) return envelope::failure(code::kBadCouponCode, "优惠券码无效");
    return state_.transaction([&] {
        // The mark is keyed by user and code, so several users may each redeem the same code once.
        const std::string redeemed = userId + "\n" + code;
        if (state_.document(kRedeemedKind, redeemed)) return envelope::failure(code::kCouponRedeemed, "该优惠券已兑换");
        state_.put(kRedeemedKind, redeemed, json::object());
        // validDays defaults to 30 when the code gives none.
        const long days = known->second.value("validDays", 30L);
        WalletCoupon coupon;
        coupon.id = std::to_string(state_.nextNumber(kCouponKind, kFirstRedeemedCoupon));
        coupon.ownerId = userId;
        coupon.name = walletText(known->second, "name");
        coupon.moneyFen = catalogueFen(walletText(known->second, "money"));
        coupon.state = "1";
        // Expiry is the Beijing date of now plus validDays days, at 23:59:59. Redeemed at 22:00 on
        // day D with 30 days, the coupon expires at the end of day D+30.
        coupon.expiredTime = walletTimeText(now + static_cast<double>(days) * 86400).substr(0, 10) + " 23:59:59";
        coupon.description = walletText(known->second, "description");
        coupon.couponNum = code;
        keep(coupon);
        return envelope::success(json::object(), "兑换成功");
    });
}

void WalletBook::markUsed(const std::string& orderId) {
    // An empty orderId is ignored, because it would match every unbound coupon.
    if (orderId.empty()) return;
    state_.transaction([&] {
        for (auto& coupon : allCoupons()) {
            if (coupon.orderId != orderId) continue;
            coupon.state = "2";
            keep(coupon);
        }
    });
}

// ---- Bills ----

void WalletBook::addBill(const std::string& userId, const std::string& name, std::int64_t fen, int type, double now) {
    state_.transaction([&] {
        // Serials start at 1, and the serial in text form is also the document key.
        const auto serial = state_.nextNumber(kBillKind, 1);
        state_.put(kBillKind, std::to_string(serial),
                   {{"userId", userId}, {"name", name}, {"fen", fen}, {"type", type}, {"at", now}, {"serial", serial}});
    });
}

json WalletBook::bills(const std::string& userId, const std::string& selectType, const Page& page) const {
    std::vector<Bill> mine;
    for (const auto& document : state_.documents(kBillKind)) {
        Bill bill{walletText(document, "userId"), walletText(document, "name"),
                  document.value("fen", std::int64_t{0}), document.value("type", 0), document.value("at", 0.0),
                  document.value("serial", 0L)};
        if (bill.userId != userId) continue;
        // selectType "1" keeps income (type 0) and "2" keeps expenses (type 1). Any other value
        // keeps all.
        if ((selectType == "1" && bill.type != 0) || (selectType == "2" && bill.type != 1)) continue;
        mine.push_back(std::move(bill));
    }
    // Newest first; bills with the same time put the higher serial first.
    std::ranges::sort(mine, [](const Bill& a, const Bill& b) { return a.at != b.at ? a.at > b.at : a.serial > b.serial; });
    json list = json::array();
    // The range starts at page.first() and holds at most page.size bills. A page past the end is
    // empty.
    for (std::size_t at = page.first(); at < page.first() + page.size && at < mine.size(); ++at) {
        const Bill& bill = mine[at];
        list.push_back({{"createTime", walletTimeText(bill.at)},
                        {"billName", bill.name},
                        {"billMoney", static_cast<double>(bill.fen) / 100.0},
                        {"type", bill.type}});
    }
    return list;
}

}  // namespace mulan::sandbox
