#include "payment/PayRules.h"

#include <algorithm>

#include "Utils/Money.h"
#include "rules/OrderState.h"

namespace mulan::payrules {

namespace {

std::string payYuan(std::int64_t fen) { return money::yuanText(fen) + "元"; }
std::string payYuan(std::int64_t fen, bool unreadable) { return unreadable ? "--" : payYuan(fen); }

// An amount of the pay information: 0 when absent; 0 and marked when it cannot be read or is negative.
std::int64_t payAmount(const std::optional<std::string>& text, bool& unreadable) {
    if (!text) return 0;
    const auto fen = money::readFen(*text);
    unreadable = !fen || *fen < 0;
    return unreadable ? 0 : *fen;
}

}  // namespace

Amounts readAmounts(const OrderPayInfoModel& info) {
    Amounts amounts;
    amounts.rent = payAmount(info.rent, amounts.rentUnreadable);
    amounts.insurance = payAmount(info.insuranceMoney, amounts.insuranceUnreadable);
    amounts.carDoor = payAmount(info.carDoorMoney, amounts.carDoorUnreadable);
    amounts.total = payAmount(info.totalMoney, amounts.totalUnreadable);
    if (info.coupon && info.coupon->name) {
        amounts.coupon = money::fen(info.coupon->money.value_or(""));
        amounts.couponName = *info.coupon->name;
    }
    bool balanceUnreadable = false;
    if (const auto available = payAmount(info.userBalance ? info.userBalance->availableMoney : std::nullopt,
                                         balanceUnreadable);
        available > 0) {
        amounts.availableText = *info.userBalance->availableMoney;
        amounts.available = available;
    }
    return amounts;
}

std::int64_t dueFen(const Amounts& amounts, bool balanceOn) {
    if (!balanceOn) return amounts.total;
    return std::max<std::int64_t>(0, amounts.total - std::max<std::int64_t>(0, amounts.available));
}

std::int64_t balanceShareFen(const Amounts& amounts) { return std::min(amounts.total, amounts.available); }

std::vector<AmountRow> amountRows(const Amounts& amounts, int payType) {
    std::vector<AmountRow> rows{{"订单金额:", payYuan(amounts.rent, amounts.rentUnreadable)},
                                {"保险费:", "+ " + payYuan(amounts.insurance, amounts.insuranceUnreadable)}};
    if (payType != kPayRent) return rows;
    if (amounts.carDoor > 0 || amounts.carDoorUnreadable) {
        rows.push_back({"送车上门费:", "+ " + payYuan(amounts.carDoor, amounts.carDoorUnreadable)});
    }
    if (amounts.coupon) rows.push_back({"优惠券:", "- " + payYuan(*amounts.coupon)});
    return rows;
}

AmountRow totalRow(const Amounts& amounts) { return {"总金额:", payYuan(amounts.total, amounts.totalUnreadable)}; }

std::vector<AmountRow> walletRows(const Amounts& amounts, bool balanceOn) {
    if (amounts.available <= 0) return {};
    return {{"钱包余额(可用" + amounts.availableText + "元)", payYuan(balanceShareFen(amounts))},
            remainingRow(amounts, balanceOn)};
}

AmountRow remainingRow(const Amounts& amounts, bool balanceOn) {
    return {"还需支付:", payYuan(dueFen(amounts, balanceOn))};
}

std::vector<std::string> couponTitles(const Amounts& amounts, int payType) {
    if (payType != kPayRent) return {};
    std::vector<std::string> titles{"可用优惠劵:"};
    if (amounts.coupon) titles.push_back("已选: ");
    return titles;
}

CouponCountText couponCountText(std::size_t count) {
    return {"可用优惠劵:  ", std::to_string(count), "张"};
}

std::string balanceConfirmMessage(const Amounts& amounts) {
    return "该订单需支付租金" + money::yuanText(amounts.total) + "，将从您的钱包余额中扣除。";
}

std::string countdownText(long long seconds) { return orderstate::formatTime(seconds); }

Channel channelAt(long index) {
    switch (index) {
    case 0: return Channel::ApplePay;
    case 1: return Channel::UnionPay;
    case 2: return Channel::Alipay;
    case 3: return Channel::WeChat;
    default: return Channel::BestPay;
    }
}

std::string applePayType(const std::string& modelPayType) { return modelPayType == "0" ? "0" : "2"; }

std::string unionPayType(const std::string& modelPayType) {
    if (modelPayType == "0" || modelPayType == "1") return modelPayType;
    return "2";
}

std::string alipayOrderType(int payType) { return payType == kPayRent ? "0" : "1"; }

std::string weChatType(int payType) { return payType == kPayRent ? "0" : "2"; }

std::string returnOrderType(int payType) { return std::to_string(payType); }

Outcome unionPayOutcome(const std::string& result) {
    if (result == "success") return {"付款成功", true, false};
    if (result == "fail") return {"付款失败", false, true};
    if (result == "cancel") return {"支付取消", false, true};
    return {};
}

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
    if (resultStatus == "9000") return {std::nullopt, false, false, true};
    return {"付款失败", false, true};
}

Outcome weChatOutcome(int errorCode) {
    if (errorCode == 0) return {std::nullopt, false, false, true};
    if (errorCode == -2) return {"取消支付", false, true};
    return {"支付失败", false, true};
}

Outcome serverConfirmed(bool confirmed) {
    if (confirmed) return {"付款成功", true, false};
    // The hold goes back to the service, which keeps it while the provider may still take the payment.
    return {std::string(kConfirmingText) + "，请稍后查看订单", true, true};
}

}  // namespace mulan::payrules
