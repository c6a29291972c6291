#include "mulan-sandbox/PayRoutes.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <cmath>
#include <mutex>
#include <set>
#include <vector>

#include "mulan-sandbox/CarCatalogue.h"
#include "mulan-sandbox/OrderStore.h"
#include "mulan-sandbox/Routes.h"
#include "mulan-sandbox/WalletBook.h"
#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "platform/crypto/Crypto.h"

namespace mulan::sandbox {

using nlohmann::json;

namespace {

constexpr const char* kPayMissing = "订单不存在";
constexpr const char* kPayChanged = "订单状态已变化，请刷新";
constexpr const char* kRentNotice = "jxapi/alipayapi/callBackAliPay.do";
constexpr const char* kRenewalNotice = "jxapi/alipayapi/callBackAliPayXZ.do";

// What an order asks to be paid: its rent in state 1, its renewal in state -1.
enum class PayKind { Rent, Renewal };

std::optional<PayKind> payKindOf(const StoredOrder& order) {
    if (order.state == 1) return PayKind::Rent;
    if (order.state == -1) return PayKind::Renewal;
    return std::nullopt;
}

// A payment opened by a trade number: the order, what it pays and what remains due through the provider.
struct Attempt {
    std::string orderId, userId;
    PayKind kind = PayKind::Rent;
    std::int64_t dueFen = 0;
};

struct Amounts {
    std::int64_t rent = 0, insurance = 0, carDoor = 0, coupon = 0, total = 0;
    std::optional<WalletCoupon> boundCoupon;
};

std::string percentDecoded(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// The payment desk: holds, open attempts and paid orders, under one lock; wallets, coupons and bills are the
// book's.
class PayDesk {
public:
    PayDesk(const CarCatalogue& catalogue, std::shared_ptr<OrderStore> store, std::shared_ptr<WalletBook> book,
            const std::filesystem::path& dataDir)
        : catalogue_(catalogue), store_(std::move(store)), book_(std::move(book)) {
        publicKey_ = platform::files::read(dataDir / "alipay-merchant-public.pem").value_or("");
    }

    json userMoney(const std::string& userId, double now) {
        std::lock_guard lock(mutex_);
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
        std::lock_guard lock(mutex_);
        auto order = store_->find(orderId, now);
        if (!order || order->renterId != userId) return envelope::failure("1007", kPayMissing);
        json list = json::array();
        const bool renewal = order->state == -2 || order->state == -1;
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
        std::lock_guard lock(mutex_);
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
        std::lock_guard lock(mutex_);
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
        if (wallet.spendable <= 0 && held == 0) return envelope::failure("1020", "钱包余额不足");
        holds_[order->id] = {userId, held + wallet.spendable};
        wallet.frozen += wallet.spendable;
        wallet.spendable = 0;
        setWallet(userId, wallet);
        return envelope::success({}, "余额已冻结，请支付剩余金额");
    }

    json returnMoney(const std::string& userId, const std::string& orderNum) {
        std::lock_guard lock(mutex_);
        const std::string orderId = orderNum.rfind("ML", 0) == 0 ? orderNum.substr(2) : orderNum;
        auto hold = holds_.find(orderId);
        if (hold != holds_.end() && hold->second.userId == userId) release(orderId);
        return envelope::success({}, "操作成功");
    }

    // A trade number for the order (what the channel names "type" or "orderType"), due the total less the hold.
    json openAttempt(const std::string& userId, const std::string& orderId, std::optional<PayKind> kind,
                     const std::string& key, const std::function<json(const std::string&)>& answer, double now) {
        std::lock_guard lock(mutex_);
        releaseLapsed(now);
        std::optional<json> refusal;
        auto order = payable(userId, orderId, kind.value_or(PayKind::Rent), kind.has_value(), now, refusal);
        if (!order) return *refusal;
        const std::string number = key.empty() ? std::to_string(++serial_) + order->id : key;
        attempts_[number] = {order->id, userId, *kind, amountsOf(*order).total - holdOf(order->id)};
        return envelope::success(answer(number));
    }

    json confirmPaid(const std::string& userId, const std::string& orderNum) {
        std::lock_guard lock(mutex_);
        const std::string orderId = orderNum.rfind("ML", 0) == 0 ? orderNum.substr(2) : std::string();
        if (paid_.count(orderId) != 0 && paidBy_[orderId] == userId) return envelope::success({}, "支付成功");
        return envelope::failure("1021", "订单尚未支付");
    }

    // A provider's notice for an attempt: the amount it took must be what was due.
    json notice(const std::string& number, std::optional<std::int64_t> paidFen, std::optional<PayKind> kind,
                double now) {
        std::lock_guard lock(mutex_);
        auto attempt = attempts_.find(number);
        if (attempt == attempts_.end()) return envelope::failure("1022", "交易不存在");
        if ((paidFen && *paidFen != attempt->second.dueFen) || (kind && *kind != attempt->second.kind)) {
            return envelope::failure("1023", "通知校验失败");
        }
        std::optional<json> refusal;
        auto order = payable(attempt->second.userId, attempt->second.orderId, attempt->second.kind, true, now, refusal);
        if (!order) return *refusal;
        if (amountsOf(*order).total - holdOf(order->id) != attempt->second.dueFen) {
            return envelope::failure("1023", "通知校验失败");
        }
        // The provider took what was due; the hold pays the rest.
        const auto hold = holds_.find(order->id);
        if (hold != holds_.end()) {
            Wallet wallet = walletOf(hold->second.userId);
            wallet.frozen -= hold->second.fen;
            setWallet(hold->second.userId, wallet);
            book_->addBill(hold->second.userId, billName(*order), hold->second.fen, 1, now);
            holds_.erase(hold);
        }
        settle(*order, now);
        return envelope::success({}, "success");
    }

    json alipayNotice(const ApiCall& call, PayKind kind) {
        const auto order = readSignedOrder(call.param("order_string"));
        if (!order || call.param("trade_status") != "TRADE_SUCCESS" ||
            !platform::crypto::rsaSha1VerifyBase64(order->signedPart, order->signature, publicKey_)) {
            return envelope::failure("1023", "通知校验失败");
        }
        const auto field = [&](const char* key) {
            auto it = order->fields.find(key);
            return it == order->fields.end() ? std::string() : it->second;
        };
        if (field("out_trade_no") != call.param("out_trade_no") || field("total_fee") != call.param("total_fee")) {
            return envelope::failure("1023", "通知校验失败");
        }
        return notice("alipay:" + call.param("out_trade_no"), catalogueFen(call.param("total_fee")), kind, call.now);
    }

private:
    struct Hold {
        std::string userId;
        std::int64_t fen = 0;
    };

    // The caller's order when it asks for the payment `kind` now (`known`: the code named a kind at all).
    std::optional<StoredOrder> payable(const std::string& userId, const std::string& orderId, PayKind kind, bool known,
                                       double now, std::optional<json>& refusal) {
        auto order = store_->find(orderId, now);
        if (!order || order->renterId != userId) {
            refusal = envelope::failure("1007", kPayMissing);
            return std::nullopt;
        }
        if (!known || payKindOf(*order) != kind) {
            refusal = envelope::failure("1008", kPayChanged);
            return std::nullopt;
        }
        return order;
    }

    Amounts amountsOf(const StoredOrder& order) const {
        Amounts amounts;
        if (order.state == -1) {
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
        return std::string(order.state == -1 ? "支付续租租金-" : "支付租金-") + (car ? car->field("plateNum") : "");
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

    // Holds of orders that no longer wait for payment (they lapsed) go back to their wallets.
    void releaseLapsed(double now) {
        std::vector<std::string> lapsed;
        for (const auto& [orderId, hold] : holds_) {
            auto order = store_->find(orderId, now);
            if (!order || !payKindOf(*order)) lapsed.push_back(orderId);
        }
        for (const auto& orderId : lapsed) release(orderId);
    }

    // The order is paid: a rent goes on to 2, a renewal to 4 with its new return; a bound coupon is used.
    void settle(const StoredOrder& paid, double now) {
        store_->update(paid.id, now, [](StoredOrder& order) {
            if (order.state == 1) {
                order.state = 2;
            } else if (order.state == -1) {
                order.state = 4;
                order.end = order.renewalEnd;
                order.renewalEnd = 0;
            }
            order.deadline = 0;
        });
        book_->markUsed(paid.id);
        std::erase_if(attempts_, [&](const auto& entry) { return entry.second.orderId == paid.id; });
        paid_.insert(paid.id);
        paidBy_[paid.id] = paid.renterId;
    }

    const CarCatalogue& catalogue_;
    std::shared_ptr<OrderStore> store_;
    std::shared_ptr<WalletBook> book_;
    std::mutex mutex_;
    std::map<std::string, Hold> holds_;
    std::map<std::string, Attempt> attempts_;
    std::set<std::string> paid_;
    std::map<std::string, std::string> paidBy_;
    std::string publicKey_;
    long long serial_ = 880000;
};

// The kind a channel's code names: "type" "0" rent, "2" renewal; the expiry's "orderType" "0" and "1"; an account
// payment's "1" and "2".
std::optional<PayKind> kindOfType(const std::string& type, std::string_view rent = "0", std::string_view renewal = "2") {
    if (type == rent) return PayKind::Rent;
    if (type == renewal) return PayKind::Renewal;
    return std::nullopt;
}

}  // namespace

std::optional<SignedOrder> readSignedOrder(const std::string& text) {
    const std::string signMark = "&sign=\"", typeMark = "\"&sign_type=\"RSA\"";
    const auto sign = text.find(signMark);
    if (sign == std::string::npos || text.size() < typeMark.size() ||
        text.compare(text.size() - typeMark.size(), typeMark.size(), typeMark) != 0) {
        return std::nullopt;
    }
    SignedOrder order;
    order.signedPart = text.substr(0, sign);
    const auto signatureStart = sign + signMark.size();
    if (text.size() - typeMark.size() < signatureStart) return std::nullopt;
    order.signature = percentDecoded(text.substr(signatureStart, text.size() - typeMark.size() - signatureStart));
    std::size_t at = 0;
    while (at < order.signedPart.size()) {
        const auto equals = order.signedPart.find("=\"", at);
        if (equals == std::string::npos) return std::nullopt;
        const auto close = order.signedPart.find('"', equals + 2);
        if (close == std::string::npos) return std::nullopt;
        order.fields[order.signedPart.substr(at, equals - at)] = order.signedPart.substr(equals + 2, close - equals - 2);
        at = close + 1;
        if (at < order.signedPart.size()) {
            if (order.signedPart[at] != '&') return std::nullopt;
            ++at;
        }
    }
    return order;
}

AccountPayment registerPayRoutes(Api& api, const CarCatalogue& catalogue, const std::shared_ptr<OrderStore>& store,
                                 const std::shared_ptr<WalletBook>& book, const std::filesystem::path& dataDir) {
    auto desk = std::make_shared<PayDesk>(catalogue, store, book, dataDir);

    api.handle("jxapi/userapi/getUserMoney.do", forUser([desk](const ApiCall& call, const std::string& userId) {
                   return envelope::success(desk->userMoney(userId, call.now));
               }));
    api.handle("jxapi/couponapi/getCouponByOrderId.do",
               forUser([desk](const ApiCall& call, const std::string& userId) {
                   return desk->orderCoupons(userId, call.param("orderId"), call.now);
               }));
    api.handle("jxapi/orderapi/getPayInfo.do", forUser([desk](const ApiCall& call, const std::string& userId) {
                   return desk->payInfo(userId, call.param("orderId"), call.param("orderType"), call.now);
               }));
    api.handle("jxapi/orderapi/balancePay.do", forUser([desk](const ApiCall& call, const std::string& userId) {
                   return desk->balancePay(userId, call.param("orderId"), call.param("type"), call.now);
               }));
    api.handle("jxapi/orderapi/returnUserMoney.do", forUser([desk](const ApiCall& call, const std::string& userId) {
                   return desk->returnMoney(userId, call.param("orderNum"));
               }));

    api.handle("jxapi/applePayApi/getPayNumByOrderId.do",
               forUser([desk](const ApiCall& call, const std::string& userId) {
                   return desk->openAttempt(userId, call.param("orderId"), kindOfType(call.param("type")), "",
                                            [](const std::string& number) { return json{{"tn", "AP" + number}}; },
                                            call.now);
               }));
    api.handle("jxapi/upmpapi/getPayNumByOrderId.do",
               forUser([desk](const ApiCall& call, const std::string& userId) {
                   return desk->openAttempt(userId, call.param("orderId"), kindOfType(call.param("type")), "",
                                            [](const std::string& number) { return json{{"tradeNumer", number}}; },
                                            call.now);
               }));
    api.handle("jxapi/alipayapi/getOrderExpiredTime.do",
               forUser([desk](const ApiCall& call, const std::string& userId) {
                   const std::string orderNum = call.param("orderNum"), type = call.param("orderType");
                   const std::string orderId = orderNum.rfind("ML", 0) == 0 ? orderNum.substr(2) : std::string();
                   const auto kind = kindOfType(type, "0", "1");
                   return desk->openAttempt(userId, orderId, kind, "alipay:" + orderNum,
                                            [](const std::string&) { return json{{"expiredTime", "29m"}}; }, call.now);
               }));
    api.handle("jxapi/wxPayApi/getWxPayInfo.do", forUser([desk](const ApiCall& call, const std::string& userId) {
                   const double now = call.now;
                   return desk->openAttempt(
                       userId, call.param("orderId"), kindOfType(call.param("type")), "",
                       [now](const std::string& number) {
                           return json{{"appId", "wx-sandbox"},
                                       {"partnerId", "1900000109"},
                                       {"prepayId", "wx" + number},
                                       {"nonceStr", platform::crypto::md5Hex(number).substr(0, 16)},
                                       {"timeStamp", std::to_string(static_cast<long long>(now))},
                                       {"paySign", platform::crypto::md5Hex("pay" + number)}};
                       },
                       now);
               }));
    api.handle("jxapi/wxPayApi/getWxOrderInfo.do", forUser([desk](const ApiCall& call, const std::string& userId) {
                   return desk->confirmPaid(userId, call.param("orderNum"));
               }));

    api.handleNotice(kRentNotice, [desk](const ApiCall& call) { return desk->alipayNotice(call, PayKind::Rent); });
    api.handleNotice(kRenewalNotice, [desk](const ApiCall& call) { return desk->alipayNotice(call, PayKind::Renewal); });
    api.handleNotice("provider/unionpay/notify", [desk](const ApiCall& call) {
        std::string tn = call.param("tn");
        // The device-wallet form's numbers carry their own prefix.
        if (tn.rfind("AP", 0) == 0) tn = tn.substr(2);
        return desk->notice(tn, std::nullopt, std::nullopt, call.now);
    });
    api.handleNotice("provider/wxpay/notify", [desk](const ApiCall& call) {
        const std::string prepayId = call.param("prepayId");
        if (prepayId.rfind("wx", 0) != 0) return envelope::failure("1022", "交易不存在");
        return desk->notice(prepayId.substr(2), std::nullopt, std::nullopt, call.now);
    });

    // An account payment is an attempt its channel confirms at once.
    return [desk](const std::string& userId, const std::string& orderId, const std::string& orderType, double now) {
        const auto kind = kindOfType(orderType, "1", "2");
        const std::string number = "account:" + orderId;
        json opened = desk->openAttempt(userId, orderId, kind, number,
                                        [](const std::string&) { return json::object(); }, now);
        if (opened.value("code", "") != "200") return opened;
        json paid = desk->notice(number, std::nullopt, kind, now);
        return paid.value("code", "") == "200" ? envelope::success({}, "支付成功") : paid;
    };
}

}  // namespace mulan::sandbox
