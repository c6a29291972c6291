/*
 * Reads an order's pay information into fen once, then derives from those Amounts every text, row
 * list, request code and outcome the payment screen needs. Marked amounts are drawn as
 * money::kUnreadable instead of a number. amountLines feeds both amountRows and payRows, so the
 * plain rows and the list rows keep one order. Each Outcome is built by brace initialisation in
 * field order (message, reload, returnsHold, queriesServer), so a value's position decides its
 * meaning.
 */
#include "payment/PayRules.h"

#include <algorithm>

#include "Utils/Money.h"
#include "rules/OrderState.h"

namespace mulan::payrules {

namespace {

// The amount as yuan text followed by the unit, e.g. 12345 fen gives money::yuanText(12345) + "元".
std::string payYuan(std::int64_t fen) { return money::yuanText(fen) + "元"; }
// An unreadable amount shows the marker alone, without the unit.
std::string payYuan(std::int64_t fen, bool unreadable) { return unreadable ? money::kUnreadable : payYuan(fen); }

// An amount of the pay information; 0 and marked when it cannot be read (not sent, sent as no text, no amount, or
// negative).
std::int64_t payAmount(const std::optional<std::string>& text, bool& unreadable) {
    const auto fen = money::amount(text);
    // The flag is overwritten on every call, so it only ever tells about the last text read.
    unreadable = !fen;
    return fen.value_or(0);
}

// A fee that may be left out: 0 when not sent; marked when sent and unreadable.
std::int64_t feeAmount(const std::optional<mapping::SentText>& sent, bool& unreadable) {
    // A fee that was not sent leaves its flag as it was, false in a fresh Amounts.
    if (!sent) return 0;
    return payAmount(sent->text, unreadable);
}

}  // namespace

Amounts readAmounts(const OrderPayInfoModel& info) {
    Amounts amounts;
    // A missing record counts as a text that was not sent, so it is marked unreadable.
    amounts.rent = payAmount(info.rent ? info.rent->text : std::nullopt, amounts.rentUnreadable);
    amounts.insurance = payAmount(info.insuranceMoney ? info.insuranceMoney->text : std::nullopt,
                                  amounts.insuranceUnreadable);
    amounts.carDoor = feeAmount(info.carDoorMoney, amounts.carDoorUnreadable);
    amounts.total = payAmount(info.totalMoney ? info.totalMoney->text : std::nullopt, amounts.totalUnreadable);
    // A bound coupon without a name yields no coupon at all: no amount, no coupon row and no
    // unreadable mark.
    if (info.coupon && info.coupon->name) {
        amounts.coupon = payAmount(info.coupon->money, amounts.couponUnreadable);
        amounts.couponName = *info.coupon->name;
    }
    // A balance that cannot be read is no balance: the wallet rows are not offered.
    if (const auto available = money::amount(info.userBalance ? info.userBalance->availableMoney : std::nullopt);
        available && *available > 0) {
        // The server's own text is kept for the wallet row's title; the fen value drives the
        // arithmetic.
        amounts.availableText = *info.userBalance->availableMoney;
        amounts.available = *available;
    }
    return amounts;
}

// With a total of 10000 fen and a balance of 3000, 7000 remains with the switch on; a balance of
// 12000 leaves 0; with the switch off the full 10000 remains.
std::int64_t dueFen(const Amounts& amounts, bool balanceOn) {
    if (!balanceOn) return amounts.total;
    return std::max<std::int64_t>(0, amounts.total - std::max<std::int64_t>(0, amounts.available));
}

// With a total of 10000 and a balance of 3000 the balance pays 3000; with a balance of 12000 it
// pays 10000.
std::int64_t balanceShareFen(const Amounts& amounts) { return std::min(amounts.total, amounts.available); }

namespace {

// The rows carry their PayRowId so that payRows can keep the ids while amountRows drops them.
std::vector<std::pair<PayRowId, AmountRow>> amountLines(const Amounts& amounts, int payType) {
    std::vector<std::pair<PayRowId, AmountRow>> lines{
        {PayRowId::OrderAmount, {"订单金额:", payYuan(amounts.rent, amounts.rentUnreadable)}},
        {PayRowId::InsuranceFee, {"保险费:", "+ " + payYuan(amounts.insurance, amounts.insuranceUnreadable)}}};
    // Renewals and deposits stop after the order amount and the insurance fee.
    if (payType != kPayRent) return lines;
    // An unreadable door fee still gets its row, so the marker is shown instead of the row
    // silently disappearing.
    if (amounts.carDoor > 0 || amounts.carDoorUnreadable) {
        lines.push_back({PayRowId::CarDoorFee, {"送车上门费:", "+ " + payYuan(amounts.carDoor, amounts.carDoorUnreadable)}});
    }
    if (amounts.coupon) {
        lines.push_back({PayRowId::CouponAmount, {"优惠券:", "- " + payYuan(*amounts.coupon, amounts.couponUnreadable)}});
    }
    return lines;
}

}  // namespace

std::vector<AmountRow> amountRows(const Amounts& amounts, int payType) {
    std::vector<AmountRow> rows;
    for (auto& [id, row] : amountLines(amounts, payType)) rows.push_back(std::move(row));
    return rows;
}

AmountRow totalRow(const Amounts& amounts) { return {"总金额:", payYuan(amounts.total, amounts.totalUnreadable)}; }

// No balance above 0 gives no rows; otherwise there are always exactly two, in this order.
std::vector<AmountRow> walletRows(const Amounts& amounts, bool balanceOn) {
    if (amounts.available <= 0) return {};
    return {{"钱包余额(可用" + amounts.availableText + "元)", payYuan(balanceShareFen(amounts))},
            remainingRow(amounts, balanceOn)};
}

AmountRow remainingRow(const Amounts& amounts, bool balanceOn) {
    return {"还需支付:", payYuan(dueFen(amounts, balanceOn))};
}

// Only a rent has a coupon section; the chosen-coupon title follows only when a coupon is bound.
std::vector<std::string> couponTitles(const Amounts& amounts, int payType) {
    if (payType != kPayRent) return {};
    std::vector<std::string> titles{"可用优惠劵:"};
    if (amounts.coupon) titles.push_back("已选: ");
    return titles;
}

// The first part ends in two spaces, unlike the section title from couponTitles, and the count
// sits alone so that the cell can colour it.
CouponCountText couponCountText(std::size_t count) {
    return {"可用优惠劵:  ", std::to_string(count), "张"};
}

// The message quotes the whole total, not what remains after the balance.
std::string balanceConfirmMessage(const Amounts& amounts) {
    return "该订单需支付租金" + money::yuanText(amounts.total) + "，将从您的钱包余额中扣除。";
}

std::string countdownText(long long seconds) { return orderstate::formatTime(seconds); }

namespace {

// Row and header heights of the list; the total's header is a fixed 1 point, set in payRows.
constexpr double kAmountHeight = 33, kWalletHeight = 39, kChannelHeight = 78, kHeaderHeight = 10;

struct ChannelLine {
    PayRowId id;
    const char* icon;
    const char* title;
    const char* description;
};
// Row i of the channel section gets channelAt(i), so this order has to match channelAt's cases.
constexpr ChannelLine kChannels[] = {
    {PayRowId::ApplePay, "pay_apple_icon", "Apple Pay", "Apple Pay支付需要绑定银行卡"},
    {PayRowId::UnionPay, "pay_union_icon", "银联在线", "支持银联储蓄卡、信用卡支付"},
    {PayRowId::Alipay, "pay_ali_icon", "支付宝", "如果您有支付宝账号，推荐使用"},
    {PayRowId::WeChat, "pay_weixin_icon", "微信支付", "微信支付需要绑定银行卡"},
    {PayRowId::BestPay, "pay_yi_icon", "翼支付", "翼支付需要绑定银行卡"},
};

PayRow amountRow(PayRowId id, const AmountRow& amount, double height = kAmountHeight) {
    return {PayRowKind::Amount, id, height, amount.title, amount.money};
}

}  // namespace

// The list always has five sections in a fixed order (amounts, total, coupons, wallet, channels),
// and headerHeights follows the same order, so the screen can index both by section.
PayRows payRows(const Amounts& amounts, int payType, bool balanceOn, const PayRows& previous) {
    std::vector<PayRow> amountSection;
    for (const auto& [id, amount] : amountLines(amounts, payType)) amountSection.push_back(amountRow(id, amount));

    std::vector<PayRow> couponSection;
    const auto titles = couponTitles(amounts, payType);
    // The coupon rows are 39 high and, unlike the amount rows, carry no value text.
    if (!titles.empty()) couponSection.push_back({PayRowKind::CouponCount, PayRowId::CouponCount, 39, titles[0]});
    if (titles.size() > 1) couponSection.push_back({PayRowKind::ChosenCoupon, PayRowId::ChosenCoupon, 39, titles[1]});

    // Without a balance the wallet header is 0 high, matching an empty or zero-height wallet
    // section.
    const bool withBalance = amounts.available > 0;
    std::vector<PayRow> walletSection;
    if (const auto wallet = walletRows(amounts, balanceOn); !wallet.empty()) {
        walletSection = {{PayRowKind::BalanceSwitch, PayRowId::Balance, kWalletHeight, wallet[0].title, wallet[0].money},
                         amountRow(PayRowId::Remaining, wallet[1], kWalletHeight)};
    } else if (previous.sectionCount() > 3) {
        walletSection = previous.sections()[3];
        for (auto& row : walletSection) row.height = 0;
    }

    std::vector<PayRow> channelSection;
    // Every channel row is built whatever the amounts are; the screen decides whether to hide
    // them.
    for (std::size_t i = 0; i < std::size(kChannels); ++i) {
        const auto& line = kChannels[i];
        channelSection.push_back({PayRowKind::Channel, line.id, kChannelHeight, line.title, "", line.icon,
                                  line.description, channelAt(static_cast<long>(i))});
    }

    PayRows rows({std::move(amountSection), {amountRow(PayRowId::Total, totalRow(amounts))}, std::move(couponSection),
                  std::move(walletSection), std::move(channelSection)});
    // The coupon header collapses when there are no coupon titles (renewals and deposits) and the
    // wallet header collapses without a balance.
    rows.headerHeights = {kHeaderHeight, 1, titles.empty() ? 0 : kHeaderHeight, withBalance ? kHeaderHeight : 0,
                          kHeaderHeight};
    return rows;
}

// Every index outside 0 to 3, negatives included, maps to BestPay.
Channel channelAt(long index) {
    switch (index) {
    case 0: return Channel::ApplePay;
    case 1: return Channel::UnionPay;
    case 2: return Channel::Alipay;
    case 3: return Channel::WeChat;
    default: return Channel::BestPay;
    }
}

// Only "0" passes through; every other code, an empty one included, is sent as "2".
std::string applePayType(const std::string& modelPayType) { return modelPayType == "0" ? "0" : "2"; }

std::string unionPayType(const std::string& modelPayType) {
    // "0" and "1" pass through unchanged; every other code becomes "2".
    if (modelPayType == "0" || modelPayType == "1") return modelPayType;
    return "2";
}

std::string alipayOrderType(int payType) { return payType == kPayRent ? "0" : "1"; }

std::string weChatType(int payType) { return payType == kPayRent ? "0" : "2"; }

std::string returnOrderType(int payType) { return std::to_string(payType); }

// Success reloads and keeps the hold, which the screen then spends; failure and cancel give the
// hold back without a reload. Any other text gives an empty Outcome, so nothing happens at all.
Outcome unionPayOutcome(const std::string& result) {
    if (result == "success") return {"付款成功", true, false};
    if (result == "fail") return {"付款失败", false, true};
    if (result == "cancel") return {"支付取消", false, true};
    return {};
}

// Status 1 shows the provider's own error text. Status 3 shows a message but neither reloads nor
// gives back the hold, so the hold stays with the service. An unknown status gives an empty
// Outcome.
Outcome applePayOutcome(int status, const std::string& errorDescription) {
    switch (status) {
    case 0: return {"支付成功", true, false};
    case 1: return {errorDescription, false, true};
    case 2: return {"支付取消", false, true};
    case 3: return {"支付过程中用户取消了，请查询后台确认订单", false, false};
    default: return {};
    }
}

Outcome alipayOutcome(const std::string& resultStatus) {
    // "9000" sets only queriesServer: no alert until the server confirms. Every other status, an
    // empty one included, counts as a failure that gives the hold back.
    if (resultStatus == "9000") return {std::nullopt, false, false, true};
    return {"付款失败", false, true};
}

// 0 goes to the server for confirmation, -2 is a cancel, and every other code is a failure; all
// three give the hold back except the 0 case.
Outcome weChatOutcome(int errorCode) {
    if (errorCode == 0) return {std::nullopt, false, false, true};
    if (errorCode == -2) return {"取消支付", false, true};
    return {"支付失败", false, true};
}

Outcome serverConfirmed(bool confirmed) {
    // A confirmed payment reloads the order screens and keeps the hold, so the screen spends it.
    if (confirmed) return {"付款成功", true, false};
    // The hold goes back to the service, which keeps it while the provider may still take the payment.
    return {std::string(kConfirmingText) + "，请稍后查看订单", true, true};
}

}  // namespace mulan::payrules
