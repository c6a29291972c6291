#pragma once

// What the order payment screen shows and decides, without a screen: the amounts of the pay information read once
// into fen, the rows of each section, the balance switch and what remains to pay, the countdown text, and the
// channels with the codes each request sends and what each provider's answer leads to.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Services/Models/OrderModels.h"
#include "Utils/RowSections.h"

namespace mulan::payrules {

inline constexpr int kPayRent = 0;
inline constexpr int kPayRenewal = 2;

// A row of the amount and wallet sections: a title at the left, a value at the right.
struct AmountRow {
    std::string title;
    std::string money;
    bool operator==(const AmountRow&) const = default;
};

// The pay information's amounts, in fen. An amount that was not sent (the door fee excepted, which may be left
// out), cannot be read, or is negative counts 0 and is marked: its row shows "--", and nothing can be paid (a
// balance that cannot be read is no balance).
struct Amounts {
    std::int64_t rent = 0, insurance = 0, carDoor = 0, total = 0, available = 0;
    std::optional<std::int64_t> coupon;  // the bound coupon's amount, when a coupon with a name is bound
    std::string couponName;
    std::string availableText;  // the balance as the server wrote it
    bool rentUnreadable = false, insuranceUnreadable = false, carDoorUnreadable = false, totalUnreadable = false;
    bool couponUnreadable = false;
    bool unreadable() const {
        return rentUnreadable || insuranceUnreadable || carDoorUnreadable || totalUnreadable || couponUnreadable;
    }
    bool operator==(const Amounts&) const = default;
};
Amounts readAmounts(const OrderPayInfoModel& info);
// What the screen says when the amounts cannot be read.
inline constexpr const char* kUnreadableAmountTip = "支付金额无法读取，暂时无法支付";

// What remains to pay through a channel: with the balance switch on, the total less the balance (never below 0);
// with it off, the total.
std::int64_t dueFen(const Amounts& amounts, bool balanceOn);
// The first wallet row's value: what the balance pays, the smaller of the total and the balance.
std::int64_t balanceShareFen(const Amounts& amounts);

// The rows of the amount section: "订单金额:", "保险费:", then for a rent the door fee (when above 0) and the bound
// coupon.
std::vector<AmountRow> amountRows(const Amounts& amounts, int payType);
AmountRow totalRow(const Amounts& amounts);
// The two wallet rows; empty without a balance above 0.
std::vector<AmountRow> walletRows(const Amounts& amounts, bool balanceOn);
// The second wallet row: "还需支付:" with what remains due.
AmountRow remainingRow(const Amounts& amounts, bool balanceOn);
// The titles of the coupon section: none for a renewal; "可用优惠劵:" and, with a bound coupon, its row.
std::vector<std::string> couponTitles(const Amounts& amounts, int payType);
// "可用优惠劵:  2张" in three parts, so that the count's digits can take their own colour.
struct CouponCountText {
    std::string before, count, after;
    std::string text() const { return before + count + after; }
};
CouponCountText couponCountText(std::size_t count);
// The question before a payment from the balance.
std::string balanceConfirmMessage(const Amounts& amounts);

// The balance switch: on at the first answer with a balance; once the renter touched it, rebuilds keep the choice.
struct BalanceSwitch {
    bool on = false;
    bool touched = false;
    // A rebuild over amounts: turns the switch on when there is a balance and the renter has not chosen.
    void rebuild(const Amounts& amounts) {
        if (amounts.available > 0 && !touched) on = true;
    }
    void toggle() {
        on = !on;
        touched = true;
    }
};

// The countdown's text: "mm:ss", total minutes from an hour on (3725 s is "62:04").
std::string countdownText(long long seconds);

// ---- Channels ----

enum class Channel { ApplePay, UnionPay, Alipay, WeChat, BestPay };
// The channel of a channel row's index; every index above 3 is the card-payment screen's.
Channel channelAt(long index);

// ---- The list ----

// What a row of the payment list is drawn as.
enum class PayRowKind {
    Amount,         // a title at the left, its value at the right
    CouponCount,    // how many coupons the order may use; opens them
    ChosenCoupon,   // the bound coupon's name
    BalanceSwitch,  // what the balance pays, with the switch that uses it
    Channel,        // a payment channel
};

// Which row it is; the screen finds its rows by it.
enum class PayRowId {
    OrderAmount,
    InsuranceFee,
    CarDoorFee,
    CouponAmount,
    Total,
    CouponCount,
    ChosenCoupon,
    Balance,
    Remaining,
    ApplePay,
    UnionPay,
    Alipay,
    WeChat,
    BestPay,
};

struct PayRow {
    PayRowKind kind = PayRowKind::Amount;
    PayRowId id = PayRowId::OrderAmount;
    double height = 0;
    std::string title;
    std::string value;                      // an amount's text
    std::string icon, description;          // a channel's picture and the line under its title
    std::optional<Channel> channel;         // a channel row's
    bool operator==(const PayRow&) const = default;
};

// The payment list: the amounts, the total, the coupons (a rent's only), the wallet and the channels, each
// section under a header of its own height.
class PayRows : public RowSections<PayRow> {
public:
    using RowSections::RowSections;
    double headerHeight(long section) const {
        return section >= 0 && section < static_cast<long>(headerHeights.size())
                   ? headerHeights[static_cast<std::size_t>(section)]
                   : 0;
    }
    std::vector<double> headerHeights;
};
// The list of the amounts as they are now. Without a balance the wallet rows of `previous` stay (low and hidden
// under a low header), as the list showed them.
PayRows payRows(const Amounts& amounts, int payType, bool balanceOn, const PayRows& previous);

// The code of what is paid as each request sends it.
std::string applePayType(const std::string& modelPayType);   // "0" for rent, else "2"
std::string unionPayType(const std::string& modelPayType);   // "0", "1" (deposit), else "2"
std::string alipayOrderType(int payType);                    // "0" for rent, else "1"
std::string weChatType(int payType);                         // "0" for rent, else "2"
std::string returnOrderType(int payType);                    // the decimal text of payType

// What a provider's answer leads to.
struct Outcome {
    std::optional<std::string> message;  // the result alert's message; none: no alert
    bool reload = false;                 // "ReloadOrder" and "ReloadOrderList" before the alert
    bool returnsHold = false;            // a balance held for the attempt goes back
    bool queriesServer = false;          // a provider's success: the server confirms it before anything else
};
// What the screen says while the server is asked whether a provider's success was a payment.
inline constexpr const char* kConfirmingText = "支付结果确认中";
Outcome unionPayOutcome(const std::string& result);
Outcome applePayOutcome(int status, const std::string& errorDescription);
Outcome alipayOutcome(const std::string& resultStatus);
Outcome weChatOutcome(int errorCode);
// A provider's success after the server was asked: confirmed, or not (yet) known to the server: the order screens
// reload and show what the server knows, and the hold is given back to the service, which decides.
Outcome serverConfirmed(bool confirmed);

}  // namespace mulan::payrules
