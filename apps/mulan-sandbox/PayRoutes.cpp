#include "mulan-sandbox/PayRoutes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "mulan-sandbox/CarCatalogue.h"
#include "mulan-sandbox/FailureCodes.h"
#include "mulan-sandbox/KeptStore.h"
#include "mulan-sandbox/OrderStore.h"
#include "mulan-sandbox/PaymentProvider.h"
#include "mulan-sandbox/Routes.h"
#include "mulan-sandbox/WalletBook.h"
#include "mulan-sandbox/WalletRoutes.h"
#include "rules/OrderState.h"
#include "platform/crypto/Crypto.h"
#include "rules/OrderState.h"

namespace mulan::sandbox {

using nlohmann::json;

namespace {

constexpr const char* kPayMissing = "订单不存在";
constexpr const char* kPayChanged = "订单状态已变化，请刷新";
// The provider's notices of paid order strings, at the paths the client names in them.
constexpr std::string_view kRentNotice = servedPath(request::kRentNotifyPath);
constexpr std::string_view kRenewalNotice = servedPath(request::kRenewalNotifyPath);
// Where the sandbox's payment provider sends the notices of a network's trades.
std::string providerNoticePath(PaymentProvider::Network network) {
    return "provider/" + PaymentProvider::networkName(network) + "/notify";
}

constexpr const char* kReturnWaits = "支付结果确认中，余额将在交易关闭后退回";

// What an order asks to be paid: its rent in state 1, its renewal in state -1.
enum class PayKind { Rent, Renewal };

std::optional<PayKind> payKindOf(const StoredOrder& order) {
    if (order.state == orderstate::kRentToPay) return PayKind::Rent;
    if (order.state == orderstate::kRenewalToPay) return PayKind::Renewal;
    return std::nullopt;
}

using Network = PaymentProvider::Network;

// A payment opened with a provider: the order, what it pays, what remained due through the provider, and the
// provider's trade. A provider's notice settles it once; an attempt is kept after its order was paid, so that a
// late notice for it is still honoured.
struct Attempt {
    std::string orderId, userId;
    PayKind kind = PayKind::Rent;
    std::int64_t dueFen = 0;
    std::optional<Network> network;  // none: an account payment the service makes itself
    std::string providerTradeNo;
    bool noticed = false;
};

void to_json(json& out, const Attempt& attempt) {
    out = {{"orderId", attempt.orderId},   {"userId", attempt.userId},
           {"kind", attempt.kind},         {"dueFen", attempt.dueFen},
           {"providerTradeNo", attempt.providerTradeNo}, {"noticed", attempt.noticed}};
    if (attempt.network) out["network"] = *attempt.network;
}

void from_json(const json& in, Attempt& attempt) {
    attempt.orderId = in.value("orderId", "");
    attempt.userId = in.value("userId", "");
    attempt.kind = in.value("kind", PayKind::Rent);
    attempt.dueFen = in.value("dueFen", std::int64_t{0});
    attempt.providerTradeNo = in.value("providerTradeNo", "");
    attempt.noticed = in.value("noticed", false);
    if (in.contains("network")) attempt.network = in["network"].get<Network>();
}

struct Amounts {
    std::int64_t rent = 0, insurance = 0, carDoor = 0, coupon = 0, total = 0;
    std::optional<WalletCoupon> boundCoupon;
};

// The payment desk: holds, open attempts and paid orders, kept in the sandbox's state; wallets, coupons and bills
// are the book's.
class PayDesk : public KeptStore<PayDesk> {
public:
    PayDesk(const CarCatalogue& catalogue, std::shared_ptr<OrderStore> store, std::shared_ptr<WalletBook> book,
            std::shared_ptr<PaymentProvider> provider)
        : catalogue_(catalogue), store_(std::move(store)), book_(std::move(book)), provider_(std::move(provider)) {}

    json userMoney(const std::string& userId, double now) {
        const auto writeBack = changing();
        releaseLapsed(now);
        const Wallet wallet = walletOf(userId);
        const std::string count = std::to_string(book_->unusedCount(userId));
        return {{"userBalance",
                 {{"userMoney", yuanOf(wallet.total())},
                  {"availableMoney", yuanOf(wallet.spendable)},
                  {"unfreeMoney", yuanOf(wallet.frozen)},
                  {"couponCount", count}}},
                {"couponCount", count}};
    }

    json orderCoupons(const std::string& userId, const std::string& orderId, double now) {
        const auto writeBack = changing();
        auto order = store_->find(orderId, now);
        if (!order || order->renterId != userId) return envelope::failure(code::kNoSuchOrder, kPayMissing);
        json list = json::array();
        const bool renewal = order->state == orderstate::kRenewalAsked || order->state == orderstate::kRenewalToPay;
        for (const auto& coupon : book_->coupons(userId)) {
            if (renewal) continue;
            if (coupon.orderId == orderId) {
                json record = coupon.record();
                record["couponState"] = "2";
                list.push_back(std::move(record));
            } else if (coupon.state == "1" && coupon.orderId.empty()) {
                list.push_back(coupon.record());
            }
        }
        return envelope::success({{"couponList", std::move(list)}});
    }

    json payInfo(const std::string& userId, const std::string& orderId, const std::string& orderType, double now) {
        const auto writeBack = changing();
        releaseLapsed(now);
        std::optional<json> refusal;
        auto order = payable(userId, orderId, orderType == "0" ? PayKind::Rent : PayKind::Renewal,
                             orderType == "0" || orderType == "2", now, refusal);
        if (!order) return *refusal;
        const Amounts amounts = amountsOf(*order);
        const Wallet wallet = walletOf(userId);
        json info{{"id", order->id},
                  {"orderNum", "ML" + order->id},
                  {"rent", yuanOf(amounts.rent)},
                  {"insuranceMoney", yuanOf(amounts.insurance)},
                  {"carDoorMoney", yuanOf(amounts.carDoor)},
                  {"totalMoney", yuanOf(amounts.total)},
                  {"expirationTime", std::to_string(static_cast<long long>(std::max(0.0, std::ceil(order->deadline - now))))},
                  {"userMoney", yuanOf(wallet.total())},
                  {"availableMoney", yuanOf(wallet.spendable + holdOf(order->id))},
                  {"unfreeMoney", yuanOf(wallet.frozen)},
                  {"couponCount", std::to_string(book_->unusedCount(userId))}};
        if (amounts.boundCoupon) info["coupon"] = amounts.boundCoupon->record();
        return envelope::success({{"orderPayInfo", std::move(info)}});
    }

    json balancePay(const std::string& userId, const std::string& orderId, const std::string& type, double now) {
        const auto writeBack = changing();
        releaseLapsed(now);
        std::optional<json> refusal;
        auto order = payable(userId, orderId, type == "0" ? PayKind::Rent : PayKind::Renewal, type == "0" || type == "2",
                             now, refusal);
        if (!order) return *refusal;
        const std::int64_t total = amountsOf(*order).total, held = holdOf(order->id);
        Wallet wallet = walletOf(userId);
        if (wallet.spendable + held >= total) {
            wallet.spendable -= total - held;
            wallet.frozen -= held;
            holds_.erase(order->id);
            setWallet(userId, wallet);
            settle(*order, now);
            book_->addBill(userId, billName(*order), total, 1, now);
            return envelope::success({}, "支付成功");
        }
        // A hold already made for the order stands (and grows by what became spendable since).
        if (wallet.spendable <= 0 && held == 0) return envelope::failure(code::kBalanceTooLow, "钱包余额不足");
        holds_[order->id] = {userId, held + wallet.spendable, false};
        wallet.frozen += wallet.spendable;
        wallet.spendable = 0;
        setWallet(userId, wallet);
        return envelope::success({}, "余额已冻结，请支付剩余金额");
    }

    // The client gives a hold back. While a provider may still complete an attempt of the order the hold stays
    // (the notice would find it spent otherwise); it goes back when the last such attempt is dead.
    json returnMoney(const std::string& userId, const std::string& orderNum, double now) {
        const auto writeBack = changing();
        const std::string orderId = orderNum.rfind("ML", 0) == 0 ? orderNum.substr(2) : orderNum;
        auto hold = holds_.find(orderId);
        if (hold == holds_.end() || hold->second.userId != userId) return envelope::success({}, "操作成功");
        hold->second.returnAsked = true;
        releaseLapsed(now);
        if (holds_.count(orderId) != 0) return envelope::success({}, kReturnWaits);
        return envelope::success({}, "操作成功");
    }

    // Opens an attempt of the order with a provider (what the channel names "type" or "orderType"), due the total
    // less the hold; `answer` gets the provider's trade number. An order-string attempt is named by the order's
    // number (the client writes it into the order string); the others get a number of their own.
    json openAttempt(const std::string& userId, const std::string& orderId, std::optional<PayKind> kind,
                     Network network, const std::function<json(const std::string&)>& answer, double now) {
        const auto writeBack = changing();
        releaseLapsed(now);
        std::optional<json> refusal;
        auto order = payable(userId, orderId, kind.value_or(PayKind::Rent), kind.has_value(), now, refusal);
        if (!order) return *refusal;
        const std::string number =
            network == Network::OrderString ? "ML" + order->id : "MT" + std::to_string(++serial_) + order->id;
        const std::int64_t due = amountsOf(*order).total - holdOf(order->id);
        const std::string noticePath = network == Network::OrderString
                                           ? std::string(*kind == PayKind::Rent ? kRentNotice : kRenewalNotice)
                                           : providerNoticePath(network);
        Attempt opened{order->id, userId, *kind, due, network, provider_->open(network, number, due, noticePath, now)};
        attempts_[number] = opened;
        return envelope::success(answer(opened.providerTradeNo));
    }

    // A payment the service takes itself from an account the channel signed: settled at once.
    json accountPayment(const std::string& userId, const std::string& orderId, std::optional<PayKind> kind,
                        double now) {
        const auto writeBack = changing();
        releaseLapsed(now);
        std::optional<json> refusal;
        auto order = payable(userId, orderId, kind.value_or(PayKind::Rent), kind.has_value(), now, refusal);
        if (!order) return *refusal;
        Attempt attempt{order->id, userId, *kind, amountsOf(*order).total - holdOf(order->id)};
        settleAttempt(attempt, attempt.dueFen, now);
        return envelope::success({}, "支付成功");
    }

    // Whether the order was paid, and waits for no payment now (the chat-and-pay road's confirmation, and the
    // client's check of a provider's success).
    json confirmPaid(const std::string& userId, const std::string& orderNum, double now) {
        const auto writeBack = changing();
        const std::string orderId = orderNum.rfind("ML", 0) == 0 ? orderNum.substr(2) : std::string();
        const auto paid = paidBy_.find(orderId);
        const auto order = paid != paidBy_.end() ? store_->find(orderId, now) : std::nullopt;
        if (order && paid->second == userId && !payKindOf(*order)) return envelope::success({}, "支付成功");
        return envelope::failure(code::kNotPaid, "订单尚未支付");
    }

    // A provider's notice: signed by the provider, for an attempt opened with it on that network (and, for the
    // order-string notices, of the kind its path names).
    json providerNotice(const ApiCall& call, Network network, std::optional<PayKind> kind) {
        if (!provider_->signedByProvider(call.request.params) ||
            call.param("network") != PaymentProvider::networkName(network) ||
            call.param("trade_status") != "TRADE_SUCCESS") {
            return envelope::failure(code::kNoticeRejected, "通知校验失败");
        }
        const auto writeBack = changing();
        auto attempt = attempts_.find(call.param("out_trade_no"));
        if (attempt == attempts_.end()) return envelope::failure(code::kNoSuchTrade, "交易不存在");
        if (attempt->second.network != network || attempt->second.providerTradeNo != call.param("trade_no") ||
            (kind && *kind != attempt->second.kind)) {
            return envelope::failure(code::kNoticeRejected, "通知校验失败");
        }
        settleAttempt(attempt->second, catalogueFen(call.param("total_fee")), call.now);
        return envelope::success({}, "success");
    }

private:
    struct Hold {
        std::string userId;
        std::int64_t fen = 0;
        bool returnAsked = false;  // the client gave it back while an attempt could still complete
        NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(Hold, userId, fen, returnAsked)
    };

    // The provider took `paidFen` for the attempt (once; a repeated notice changes nothing). When the order still
    // waits for that payment and the amount is what is due, the hold pays the rest and the order is paid;
    // otherwise the money goes to the renter's wallet: the service keeps nothing it did not ask for.
    void settleAttempt(Attempt& attempt, std::int64_t paidFen, double now) {
        if (attempt.noticed) return;
        attempt.noticed = true;
        const auto order = store_->find(attempt.orderId, now);
        if (order && payKindOf(*order) == attempt.kind && amountsOf(*order).total - holdOf(order->id) == paidFen) {
            const auto hold = holds_.find(order->id);
            if (hold != holds_.end()) {
                Wallet wallet = walletOf(hold->second.userId);
                wallet.frozen -= hold->second.fen;
                setWallet(hold->second.userId, wallet);
                book_->addBill(hold->second.userId, billName(*order), hold->second.fen, 1, now);
                holds_.erase(hold);
            }
            return settle(*order, now);
        }
        if (paidFen <= 0) return;
        Wallet wallet = walletOf(attempt.userId);
        wallet.spendable += paidFen;
        setWallet(attempt.userId, wallet);
        const auto* car = order ? catalogue_.find(order->carId) : nullptr;
        book_->addBill(attempt.userId, std::string("订单退款-") + (car ? car->field("plateNum") : ""), paidFen, 0, now);
    }

    // Whether a provider may still complete an attempt of the order: its trade waits (or was paid and its notice
    // is on the way).
    bool attemptMayComplete(const std::string& orderId, double now) const {
        for (const auto& [number, attempt] : attempts_) {
            if (attempt.orderId != orderId || attempt.noticed || !attempt.network) continue;
            const auto state = provider_->state(*attempt.network, number, now);
            if (state == PaymentProvider::TradeState::Waiting || state == PaymentProvider::TradeState::Paid) {
                return true;
            }
        }
        return false;
    }

    // The caller's order when it asks for the payment `kind` now (`known`: the code named a kind at all).
    std::optional<StoredOrder> payable(const std::string& userId, const std::string& orderId, PayKind kind, bool known,
                                       double now, std::optional<json>& refusal) {
        auto order = store_->find(orderId, now);
        if (!order || order->renterId != userId) {
            refusal = envelope::failure(code::kNoSuchOrder, kPayMissing);
            return std::nullopt;
        }
        if (!known || payKindOf(*order) != kind) {
            refusal = envelope::failure(code::kOrderStateRefuses, kPayChanged);
            return std::nullopt;
        }
        return order;
    }

    Amounts amountsOf(const StoredOrder& order) const {
        Amounts amounts;
        if (order.state == orderstate::kRenewalToPay) {
            const auto* car = catalogue_.find(order.carId);
            const auto cost = renewalCost(order, car ? catalogueFen(car->field("money")) : 0);
            amounts.rent = cost.rentFen;
            amounts.insurance = cost.insuranceFen;
            amounts.total = cost.totalFen();
            return amounts;
        }
        amounts.rent = order.rentFen;
        amounts.insurance = order.insuranceFen;
        amounts.carDoor = order.carDoorFen;
        amounts.boundCoupon = book_->boundTo(order.id);
        if (amounts.boundCoupon) amounts.coupon = amounts.boundCoupon->moneyFen;
        amounts.total = std::max<std::int64_t>(0, amounts.rent + amounts.insurance + amounts.carDoor - amounts.coupon);
        return amounts;
    }

    Wallet walletOf(const std::string& userId) { return book_->wallet(userId); }
    void setWallet(const std::string& userId, const Wallet& wallet) { book_->setWallet(userId, wallet); }

    // The expense a payment from the wallet adds: what was paid and the car's plate.
    std::string billName(const StoredOrder& order) const {
        const auto* car = catalogue_.find(order.carId);
        return std::string(order.state == orderstate::kRenewalToPay ? "支付续租租金-" : "支付租金-") +
               (car ? car->field("plateNum") : "");
    }

    std::int64_t holdOf(const std::string& orderId) const {
        auto it = holds_.find(orderId);
        return it == holds_.end() ? 0 : it->second.fen;
    }

    void release(const std::string& orderId) {
        auto hold = holds_.find(orderId);
        if (hold == holds_.end()) return;
        Wallet wallet = walletOf(hold->second.userId);
        wallet.frozen -= hold->second.fen;
        wallet.spendable += hold->second.fen;
        setWallet(hold->second.userId, wallet);
        holds_.erase(hold);
    }

    // Holds of orders that no longer wait for payment (they lapsed), and holds the client gave back once no
    // provider can complete an attempt of their order, go back to their wallets.
    void releaseLapsed(double now) {
        std::vector<std::string> lapsed;
        for (const auto& [orderId, hold] : holds_) {
            auto order = store_->find(orderId, now);
            if (!order || !payKindOf(*order) || (hold.returnAsked && !attemptMayComplete(orderId, now))) {
                lapsed.push_back(orderId);
            }
        }
        for (const auto& orderId : lapsed) release(orderId);
    }

    // The order is paid: a rent goes on to 2, a renewal to 4 with its new return; a bound coupon is used.
    void settle(const StoredOrder& paid, double now) {
        store_->update(paid.id, now, [](StoredOrder& order) {
            if (order.state == orderstate::kRentToPay) {
                order.state = orderstate::kDepositToPay;
            } else if (order.state == orderstate::kRenewalToPay) {
                order.state = orderstate::kInUse;
                order.end = order.renewalEnd;
                order.renewalEnd = 0;
            }
            order.deadline = 0;
        });
        book_->markUsed(paid.id);
        paidBy_[paid.id] = paid.renterId;
    }

    const CarCatalogue& catalogue_;
    std::shared_ptr<OrderStore> store_;
    std::shared_ptr<WalletBook> book_;
    std::map<std::string, Hold> holds_;
    std::shared_ptr<PaymentProvider> provider_;
    std::map<std::string, Attempt> attempts_;  // by the merchant's trade number
    std::map<std::string, std::string> paidBy_;
    long long serial_ = 880000;

public:
    NLOHMANN_DEFINE_TYPE_INTRUSIVE(PayDesk, holds_, attempts_, paidBy_, serial_)
};

// The kind a channel's code names: "type" "0" rent, "2" renewal; the expiry's "orderType" "0" and "1"; an account
// payment's "1" and "2".
std::optional<PayKind> kindOfType(const std::string& type, std::string_view rent = "0", std::string_view renewal = "2") {
    if (type == rent) return PayKind::Rent;
    if (type == renewal) return PayKind::Renewal;
    return std::nullopt;
}

// The pay routes: each a named handler of one operation over the pay desk and the deposits.
struct PayCounter {
    std::shared_ptr<PayDesk> desk;
    std::shared_ptr<DepositDesk> deposits;

    json userMoney(const ApiCall& call, const std::string& userId) const {
        return envelope::success(desk->userMoney(userId, call.now));
    }
    json orderCoupons(const ApiCall& call, const std::string& userId) const {
        return desk->orderCoupons(userId, call.param("orderId"), call.now);
    }
    json payInfo(const ApiCall& call, const std::string& userId) const {
        return desk->payInfo(userId, call.param("orderId"), call.param("orderType"), call.now);
    }
    json balancePay(const ApiCall& call, const std::string& userId) const {
        return desk->balancePay(userId, call.param("orderId"), call.param("type"), call.now);
    }
    json returnMoney(const ApiCall& call, const std::string& userId) const {
        return desk->returnMoney(userId, call.param("orderNum"), call.now);
    }

    json applePayTrade(const ApiCall& call, const std::string& userId) const {
        return desk->openAttempt(userId, call.param("orderId"), kindOfType(call.param("type")), Network::CardNetwork,
                                 [](const std::string& number) { return json{{"tn", number}}; }, call.now);
    }
    // The card network also takes deposits ("type" "1").
    json cardTrade(const ApiCall& call, const std::string& userId) const {
        if (call.param("type") == "1") return openDeposit(*deposits, userId, call.param("orderId"), call.now);
        return desk->openAttempt(userId, call.param("orderId"), kindOfType(call.param("type")), Network::CardNetwork,
                                 [](const std::string& number) { return json{{"tradeNumer", number}}; }, call.now);
    }
    json orderStringTrade(const ApiCall& call, const std::string& userId) const {
        const std::string orderNum = call.param("orderNum"), type = call.param("orderType");
        const std::string orderId = orderNum.rfind("ML", 0) == 0 ? orderNum.substr(2) : std::string();
        const auto kind = kindOfType(type, "0", "1");
        return desk->openAttempt(userId, orderId, kind, Network::OrderString,
                                 [](const std::string&) { return json{{"expiredTime", "29m"}}; }, call.now);
    }
    json chatPayTrade(const ApiCall& call, const std::string& userId) const {
        const double now = call.now;
        return desk->openAttempt(
            userId, call.param("orderId"), kindOfType(call.param("type")), Network::ChatPay,
            [now](const std::string& number) {
                return json{{"appId", "wx-sandbox"},
                            {"partnerId", "1900000109"},
                            {"prepayId", number},
                            {"nonceStr", platform::crypto::md5Hex(number).substr(0, 16)},
                            {"timeStamp", std::to_string(static_cast<long long>(now))},
                            {"paySign", platform::crypto::md5Hex("pay" + number)}};
            },
            now);
    }
    json chatPayConfirmation(const ApiCall& call, const std::string& userId) const {
        return desk->confirmPaid(userId, call.param("orderNum"), call.now);
    }

    json rentNotice(const ApiCall& call) const {
        return desk->providerNotice(call, Network::OrderString, PayKind::Rent);
    }
    json renewalNotice(const ApiCall& call) const {
        return desk->providerNotice(call, Network::OrderString, PayKind::Renewal);
    }
    json cardNetworkNotice(const ApiCall& call) const {
        if (auto deposit = depositNotice(*deposits, call)) return *deposit;
        return desk->providerNotice(call, Network::CardNetwork, {});
    }
    json chatPayNotice(const ApiCall& call) const { return desk->providerNotice(call, Network::ChatPay, {}); }
};

}  // namespace

AccountPayment registerPayRoutes(Api& api, const CarCatalogue& catalogue, const std::shared_ptr<OrderStore>& store,
                                 const std::shared_ptr<WalletBook>& book,
                                 const std::shared_ptr<PaymentProvider>& provider,
                                 const std::shared_ptr<DepositDesk>& deposits, SandboxState& state) {
    auto desk = std::make_shared<PayDesk>(catalogue, store, book, provider);
    desk->keepIn(state, "payments");
    const auto counter = std::make_shared<const PayCounter>(PayCounter{desk, deposits});

    api.handle({
        {clientPath("NWPersonCenter", "getUserMoneyRequestWithToken"), forUser(counter, &PayCounter::userMoney)},
        {clientPath("NWCoupon", "getOrderCouponListRequestWithPage:"), forUser(counter, &PayCounter::orderCoupons)},
        {clientPath("NWOrder", "orderPayInfoRequestWithOrderId:"), forUser(counter, &PayCounter::payInfo)},
        {clientPath("NWPay", "balancePayWithOrderId:"), forUser(counter, &PayCounter::balancePay)},
        {clientPath("NWPay", "payReturnUserMoney:"), forUser(counter, &PayCounter::returnMoney)},
        {clientPath("NWPay", "applePayPurchaseRequestWithOrderId:"), forUser(counter, &PayCounter::applePayTrade)},
        {clientPath("NWPay", "purchaseRequestWithOrderId:"), forUser(counter, &PayCounter::cardTrade)},
        {clientPath("NWPay", "aliayAliExpiredTimeWithOrderNum:"), forUser(counter, &PayCounter::orderStringTrade)},
        {clientPath("NWPay", "getWxPayInfo:"), forUser(counter, &PayCounter::chatPayTrade)},
        {clientPath("NWPay", "getWxOrderInfo:"), forUser(counter, &PayCounter::chatPayConfirmation)},
    });

    api.handleNotice(kRentNotice, handlerOf(counter, &PayCounter::rentNotice));
    api.handleNotice(kRenewalNotice, handlerOf(counter, &PayCounter::renewalNotice));
    api.handleNotice(providerNoticePath(Network::CardNetwork), handlerOf(counter, &PayCounter::cardNetworkNotice));
    api.handleNotice(providerNoticePath(Network::ChatPay), handlerOf(counter, &PayCounter::chatPayNotice));

    return [desk](const std::string& userId, const std::string& orderId, const std::string& orderType, double now) {
        const auto kind = kindOfType(orderType, "1", "2");
        return desk->accountPayment(userId, orderId, kind, now);
    };
}

}  // namespace mulan::sandbox
