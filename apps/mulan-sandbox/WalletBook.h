#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "mulan-sandbox/Api.h"

namespace mulan::sandbox {

class Accounts;
class SandboxState;

// A coupon of a user: from coupons.json or redeemed by a code while the server runs.
struct WalletCoupon {
    std::string id, ownerId, name, state, expiredTime, description, orderId, couponNum;
    std::int64_t moneyFen = 0;
    nlohmann::json record() const;
};

// A wallet: what may be spent (and withdrawn) and what is frozen.
struct Wallet {
    std::int64_t spendable = 0, frozen = 0;
    std::int64_t total() const { return spendable + frozen; }
};

// The money side of every user, shared by the payment, wallet and withdrawal handlers: the wallets (kept in the
// users' records of users.json), the coupons of coupons.json with the codes that redeem new ones, and the bills of
// bills.json with those the server adds, all kept in the sandbox's state (the demo files seed a new state). Each
// member is one transaction of the state, or part of the request's.
class WalletBook {
public:
    // `start`: the server's start, from which the demo bills' times are counted.
    WalletBook(Accounts& accounts, SandboxState& state, const std::filesystem::path& dataDir, double start);

    // ---- Wallets ----
    Wallet wallet(const std::string& userId);
    void setWallet(const std::string& userId, const Wallet& wallet);

    // ---- Coupons ----
    // The user's coupons in id order.
    std::vector<WalletCoupon> coupons(const std::string& userId) const;
    // The coupon bound to an order, if any.
    std::optional<WalletCoupon> boundTo(const std::string& orderId) const;
    // Unused coupons bound to no order.
    std::size_t unusedCount(const std::string& userId) const;
    // "2" binds an unused coupon of the user (or the one already bound) to the order, freeing a former one; "1"
    // frees the bound one. The order is the caller's, checked by the caller. An answer envelope.
    nlohmann::json bindOrUnbind(const std::string& userId, const std::string& orderId, const std::string& couponId,
                                const std::string& actionType);
    // Redeems a code: "1601" unknown, "1602" taken by this user before, else a new coupon.
    nlohmann::json activate(const std::string& userId, const std::string& code, double now);
    // The order was paid: its coupon is used.
    void markUsed(const std::string& orderId);

    // ---- Bills ----
    // type 0 income, 1 expense.
    void addBill(const std::string& userId, const std::string& name, std::int64_t fen, int type, double now);
    // "selectType" "1" income, "2" expense, else all; newest first; page from 1.
    nlohmann::json bills(const std::string& userId, const std::string& selectType, const Page& page) const;

private:
    struct Bill {
        std::string userId, name;
        std::int64_t fen = 0;
        int type = 0;
        double at = 0;
        long serial = 0;
    };

    void loadBills(const nlohmann::json& catalogue, double start);
    std::vector<WalletCoupon> allCoupons() const;
    void keep(const WalletCoupon& coupon);

    Accounts& accounts_;
    SandboxState& state_;
    std::map<std::string, nlohmann::json> codes_;  // the redeeming codes of coupons.json, read once
};

// Times of the sandbox's demo catalogues, counted from the server's start in Beijing time: "D 10:30:00" (the
// start's day) or "M-20 18:30:00" (day 20 of the month before it). Nothing for another form.
std::optional<double> walletTime(const std::string& text, double start);
// "yyyy-MM-dd HH:mm:ss" of an instant in Beijing time.
std::string walletTimeText(double seconds);

}  // namespace mulan::sandbox
