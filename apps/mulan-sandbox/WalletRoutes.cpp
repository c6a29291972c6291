#include "mulan-sandbox/WalletRoutes.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <mutex>

#include "mulan-sandbox/OrderStore.h"
#include "mulan-sandbox/PaymentProvider.h"
#include "mulan-sandbox/Routes.h"
#include "mulan-sandbox/WalletBook.h"
#include "orders/OrderState.h"

namespace mulan::sandbox {

using nlohmann::json;

namespace {

constexpr const char* kUnionPayTradePath = "jxapi/upmpapi/getPayNumByOrderId.do";
constexpr const char* kUnionPayNoticePath = "provider/unionpay/notify";
constexpr const char* kDepositTradePrefix = "DP";
constexpr double kDepositDay = 86400, kDepositMonth = 20 * 86400;

long walletNumber(const std::string& text, long fallback) {
    long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return text.empty() || error != std::errc() || end != text.data() + text.size() ? fallback : value;
}

json orderMissing() { return envelope::failure("1007", "订单不存在"); }
json orderChanged() { return envelope::failure("1008", "订单状态已变化，请刷新"); }

// The deposits asked for, opened with the card network: the service's trade number → order.
class DepositDesk {
public:
    DepositDesk(std::shared_ptr<OrderStore> store, std::shared_ptr<PaymentProvider> provider)
        : store_(std::move(store)), provider_(std::move(provider)) {}

    json open(const std::string& userId, const std::string& orderId, double now) {
        auto order = store_->find(orderId, now);
        if (!order || order->renterId != userId) return orderMissing();
        if (order->state != 2) return orderChanged();
        const bool monthly = order->orderType == "2";
        if (order->start - now > (monthly ? kDepositMonth : kDepositDay)) {
            return envelope::failure("1008", orderstate::depositWindowTip(monthly));
        }
        std::lock_guard lock(mutex_);
        const std::string number = kDepositTradePrefix + std::to_string(++serial_) + order->id;
        const std::string tradeNo = provider_->open(PaymentProvider::Network::CardNetwork, number, order->depositFen,
                                                    kUnionPayNoticePath, now);
        trades_[number] = {order->id, tradeNo};
        return envelope::success({{"tradeNumer", tradeNo}});
    }

    // The network's signed notice that it took the deposit: the order waits for its pick-up.
    json paid(const ApiCall& call) {
        if (!provider_->signedByProvider(call.request.params) || call.param("trade_status") != "TRADE_SUCCESS") {
            return envelope::failure("1023", "通知校验失败");
        }
        std::string orderId;
        {
            std::lock_guard lock(mutex_);
            auto trade = trades_.find(call.param("out_trade_no"));
            if (trade == trades_.end() || trade->second.tradeNo != call.param("trade_no")) {
                return envelope::failure("1022", "交易不存在");
            }
            orderId = trade->second.orderId;
            trades_.erase(trade);
        }
        const std::int64_t paidFen = catalogueFen(call.param("total_fee"));
        bool moved = false;
        store_->update(orderId, call.now, [&](StoredOrder& order) {
            if (order.state != 2 || order.depositFen != paidFen) return;
            order.state = 3;
            moved = true;
        });
        return moved ? envelope::success({}, "success") : orderChanged();
    }

private:
    struct DepositTrade {
        std::string orderId, tradeNo;
    };
    std::shared_ptr<OrderStore> store_;
    std::shared_ptr<PaymentProvider> provider_;
    std::mutex mutex_;
    std::map<std::string, DepositTrade> trades_;
    long serial_ = 770000;
};

}  // namespace

void registerWalletRoutes(Api& api, const std::shared_ptr<OrderStore>& store, const std::shared_ptr<WalletBook>& book,
                          const std::shared_ptr<PaymentProvider>& provider) {
    api.handle("jxapi/couponapi/getCoupon.do", forUser([book](const ApiCall& call, const std::string& userId) {
                   const auto coupons = book->coupons(userId);
                   const long page = std::max(walletNumber(call.param("page"), 1), 1L);
                   const long size = std::max(walletNumber(call.param("pageSize"), 10), 1L);
                   json list = json::array();
                   for (long at = (page - 1) * size; at < page * size && at < static_cast<long>(coupons.size()); ++at) {
                       list.push_back(coupons[static_cast<std::size_t>(at)].record());
                   }
                   return envelope::success({{"couponList", list}});
               }));

    api.handle("jxapi/couponapi/activateCoupon.do", forUser([book](const ApiCall& call, const std::string& userId) {
                   return book->activate(userId, call.param("couponCode"), call.now);
               }));

    api.handle("jxapi/couponapi/bindOrUnbindCoupon.do",
               forUser([book, store](const ApiCall& call, const std::string& userId) {
                   const std::string orderId = call.param("orderId");
                   auto order = store->find(orderId, call.now);
                   if (!order || order->renterId != userId) return orderMissing();
                   if (order->state != 1) return orderChanged();
                   return book->bindOrUnbind(userId, orderId, call.param("couponId"), call.param("actionType"));
               }));

    api.handle("jxapi/userapi/getUserBillList.do", forUser([book](const ApiCall& call, const std::string& userId) {
                   const long page = walletNumber(call.param("page"), 1);
                   const long size = walletNumber(call.param("pageSize"), 100);
                   return envelope::success(
                       {{"billRecord", book->bills(userId, call.param("selectType"), page, size)}});
               }));

    auto deposits = std::make_shared<DepositDesk>(store, provider);
    const Api::Handler trade = api.handler(kUnionPayTradePath);
    api.handle(kUnionPayTradePath, forUser([deposits, trade](const ApiCall& call, const std::string& userId) {
                   if (call.param("type") == "1") return deposits->open(userId, call.param("orderId"), call.now);
                   return trade ? trade(call) : orderChanged();
               }));
    const Api::Handler notice = api.handler(kUnionPayNoticePath);
    api.handleNotice(kUnionPayNoticePath, [deposits, notice](const ApiCall& call) {
        if (call.param("out_trade_no").rfind(kDepositTradePrefix, 0) == 0) return deposits->paid(call);
        return notice ? notice(call) : envelope::failure("1022", "交易不存在");
    });
}

}  // namespace mulan::sandbox
