#include "mulan-sandbox/WalletRoutes.h"

#include <algorithm>
#include <map>

#include "mulan-sandbox/FailureCodes.h"
#include "mulan-sandbox/KeptStore.h"
#include "mulan-sandbox/OrderStore.h"
#include "mulan-sandbox/PaymentProvider.h"
#include "mulan-sandbox/Routes.h"
#include "mulan-sandbox/WalletBook.h"
#include "rules/OrderState.h"

namespace mulan::sandbox {

using nlohmann::json;

namespace {

constexpr const char* kUnionPayTradePath = "jxapi/upmpapi/getPayNumByOrderId.do";
constexpr const char* kUnionPayNoticePath = "provider/unionpay/notify";
constexpr const char* kDepositTradePrefix = "DP";
constexpr double kDepositDay = 86400, kDepositMonth = 20 * 86400;

json orderMissing() { return envelope::failure(code::kNoSuchOrder, "订单不存在"); }
json orderChanged() { return envelope::failure(code::kOrderStateRefuses, "订单状态已变化，请刷新"); }

// The deposits asked for, opened with the card network: the service's trade number → order, kept in the sandbox's
// state.
class DepositDesk : public KeptStore<DepositDesk> {
public:
    DepositDesk(std::shared_ptr<OrderStore> store, std::shared_ptr<PaymentProvider> provider)
        : store_(std::move(store)), provider_(std::move(provider)) {}

    json open(const std::string& userId, const std::string& orderId, double now) {
        auto order = store_->find(orderId, now);
        if (!order || order->renterId != userId) return orderMissing();
        if (order->state != orderstate::kDepositToPay) return orderChanged();
        const bool monthly = order->orderType == "2";
        if (order->start - now > (monthly ? kDepositMonth : kDepositDay)) {
            return envelope::failure(code::kOrderStateRefuses, orderstate::depositWindowTip(monthly));
        }
        const auto writeBack = changing();
        const std::string number = kDepositTradePrefix + std::to_string(++serial_) + order->id;
        const std::string tradeNo = provider_->open(PaymentProvider::Network::CardNetwork, number, order->depositFen,
                                                    kUnionPayNoticePath, now);
        trades_[number] = {order->id, tradeNo};
        return envelope::success({{"tradeNumer", tradeNo}});
    }

    // The network's signed notice that it took the deposit: the order waits for its pick-up.
    json paid(const ApiCall& call) {
        if (!provider_->signedByProvider(call.request.params) || call.param("trade_status") != "TRADE_SUCCESS") {
            return envelope::failure(code::kNoticeRejected, "通知校验失败");
        }
        std::string orderId;
        {
            const auto writeBack = changing();
            auto trade = trades_.find(call.param("out_trade_no"));
            if (trade == trades_.end() || trade->second.tradeNo != call.param("trade_no")) {
                return envelope::failure(code::kNoSuchTrade, "交易不存在");
            }
            orderId = trade->second.orderId;
            trades_.erase(trade);
        }
        const std::int64_t paidFen = catalogueFen(call.param("total_fee"));
        bool moved = false;
        store_->update(orderId, call.now, [&](StoredOrder& order) {
            if (order.state != orderstate::kDepositToPay || order.depositFen != paidFen) return;
            order.state = orderstate::kAwaitingPickUp;
            moved = true;
        });
        return moved ? envelope::success({}, "success") : orderChanged();
    }

    struct DepositTrade {
        std::string orderId, tradeNo;
        NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(DepositTrade, orderId, tradeNo)
    };
    NLOHMANN_DEFINE_TYPE_INTRUSIVE(DepositDesk, trades_, serial_)

private:
    std::shared_ptr<OrderStore> store_;
    std::shared_ptr<PaymentProvider> provider_;
    std::map<std::string, DepositTrade> trades_;
    long serial_ = 770000;
};

}  // namespace

void registerWalletRoutes(Api& api, const std::shared_ptr<OrderStore>& store, const std::shared_ptr<WalletBook>& book,
                          const std::shared_ptr<PaymentProvider>& provider, SandboxState& state) {
    api.handle("jxapi/couponapi/getCoupon.do", forUser([book](const ApiCall& call, const std::string& userId) {
                   const auto coupons = book->coupons(userId);
                   const long long page = std::max(wholeNumber(call.param("page")).value_or(1), 1LL);
                   const long long size = std::max(wholeNumber(call.param("pageSize")).value_or(10), 1LL);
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
                   if (order->state != orderstate::kRentToPay) return orderChanged();
                   return book->bindOrUnbind(userId, orderId, call.param("couponId"), call.param("actionType"));
               }));

    api.handle("jxapi/userapi/getUserBillList.do", forUser([book](const ApiCall& call, const std::string& userId) {
                   const long page = wholeNumber(call.param("page")).value_or(1);
                   const long size = wholeNumber(call.param("pageSize")).value_or(100);
                   return envelope::success(
                       {{"billRecord", book->bills(userId, call.param("selectType"), page, size)}});
               }));

    auto deposits = std::make_shared<DepositDesk>(store, provider);
    deposits->keepIn(state, "deposits");
    const Api::Handler trade = api.handler(kUnionPayTradePath);
    api.handle(kUnionPayTradePath, forUser([deposits, trade](const ApiCall& call, const std::string& userId) {
                   if (call.param("type") == "1") return deposits->open(userId, call.param("orderId"), call.now);
                   return trade ? trade(call) : orderChanged();
               }));
    const Api::Handler notice = api.handler(kUnionPayNoticePath);
    api.handleNotice(kUnionPayNoticePath, [deposits, notice](const ApiCall& call) {
        if (call.param("out_trade_no").rfind(kDepositTradePrefix, 0) == 0) return deposits->paid(call);
        return notice ? notice(call) : envelope::failure(code::kNoSuchTrade, "交易不存在");
    });
}

}  // namespace mulan::sandbox
