/*
 * Handlers are registered for coupon lists, code redemption, coupon binding and bill lists, each
 * delegating to WalletBook. The deposit payment is run by DepositDesk. It opens a card-network
 * trade for an order whose deposit is due and, when the provider's signed notice arrives, moves
 * the order on to awaiting pick-up. Open trades and the serial counter live in the desk and are
 * kept in the sandbox state under "deposits" through KeptStore, with changing() held around each
 * change. depositNotice handles only notices whose trade number carries the deposit prefix.
 */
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

constexpr const char* kUnionPayNoticePath = "provider/unionpay/notify";
constexpr const char* kDepositTradePrefix = "DP";
// A deposit may be opened at most one day before the rental starts, or twenty days before for
// monthly orders. A daily order starting in 30 hours has 108000 > 86400 seconds to go, so it is
// refused.
constexpr double kDepositDay = 86400, kDepositMonth = 20 * 86400;
// The coupon list refuses no page: ten coupons when no size is sent, as many as asked otherwise.
constexpr PageRule kCouponPage{.largestSize = kLargestPageNumber, .defaultSize = 10, .lenient = true};

json noSuchOrder() { return envelope::failure(code::kNoSuchOrder, "订单不存在"); }
json orderStateChanged() { return envelope::failure(code::kOrderStateRefuses, "订单状态已变化，请刷新"); }

}  // namespace

// The deposits asked for, opened with the card network: the service's trade number → order, kept in the sandbox's
// state.
class DepositDesk : public KeptStore<DepositDesk> {
public:
    DepositDesk(std::shared_ptr<OrderStore> store, std::shared_ptr<PaymentProvider> provider)
        : store_(std::move(store)), provider_(std::move(provider)) {}

    json open(const std::string& userId, const std::string& orderId, double now) {
        auto order = store_->find(orderId, now);
        // Another user's order is answered the same way as a missing one.
        if (!order || order->renterId != userId) return noSuchOrder();
        if (order->state != orderstate::kDepositToPay) return orderStateChanged();
        const bool monthly = order->orderType == "2";
        if (order->start - now > (monthly ? kDepositMonth : kDepositDay)) {
            return envelope::failure(code::kOrderStateRefuses, orderstate::depositWindowTip(monthly));
        }
        // The guard is held to the end of open, so it covers both the serial increment and the new
        // trade.
        const auto writeBack = changing();
        // The first number is "DP770001" followed by the order id, since the serial starts at
        // 770000 and is incremented first.
        const std::string number = kDepositTradePrefix + std::to_string(++serial_) + order->id;
        const std::string tradeNo = provider_->open(PaymentProvider::Network::CardNetwork, number, order->depositFen,
                                                    kUnionPayNoticePath, now);
        // Our number maps to the order and to the provider's trade number. A notice must match
        // both.
        trades_[number] = {order->id, tradeNo};
        return envelope::success({{"tradeNumer", tradeNo}});
    }

    // The network's signed notice that it took the deposit: the order waits for its pick-up.
    json paid(const ApiCall& call) {
        // A notice needs both the provider's signature and the "TRADE_SUCCESS" status.
        if (!provider_->signedByProvider(call.request.params) || call.param("trade_status") != "TRADE_SUCCESS") {
            return envelope::failure(code::kNoticeRejected, "通知校验失败");
        }
        std::string orderId;
        {
            // The guard is limited to this block. The trade is erased before the order changes, so
            // a repeated notice finds no trade.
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
            // The order moves only when it still awaits its deposit and the paid fen equals
            // depositFen exactly. Otherwise the answer is that the order state changed.
            if (order.state != orderstate::kDepositToPay || order.depositFen != paidFen) return;
            order.state = orderstate::kAwaitingPickUp;
            moved = true;
        });
        return moved ? envelope::success({}, "success") : orderStateChanged();
    }

    struct DepositTrade {
        std::string orderId, tradeNo;
        // Missing fields take their defaults when read back from the state.
        NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(DepositTrade, orderId, tradeNo)
    };
    // Only the trades and the serial are serialised. The order store and the provider come from
    // the constructor.
    NLOHMANN_DEFINE_TYPE_INTRUSIVE(DepositDesk, trades_, serial_)

private:
    std::shared_ptr<OrderStore> store_;
    std::shared_ptr<PaymentProvider> provider_;
    std::map<std::string, DepositTrade> trades_;
    long serial_ = 770000;
};

std::shared_ptr<DepositDesk> openDepositDesk(std::shared_ptr<OrderStore> orders,
                                             std::shared_ptr<PaymentProvider> provider, SandboxState& state) {
    auto desk = std::make_shared<DepositDesk>(std::move(orders), std::move(provider));
    desk->keepIn(state, "deposits");
    return desk;
}

json openDeposit(DepositDesk& desk, const std::string& userId, const std::string& orderId, double now) {
    return desk.open(userId, orderId, now);
}

std::optional<json> depositNotice(DepositDesk& desk, const ApiCall& call) {
    // Notices without the deposit prefix give nothing, leaving the caller to treat them as a
    // different trade.
    if (call.param("out_trade_no").rfind(kDepositTradePrefix, 0) != 0) return std::nullopt;
    return desk.paid(call);
}

void registerWalletRoutes(Api& api, const std::shared_ptr<OrderStore>& store, const std::shared_ptr<WalletBook>& book) {
    api.handle(clientPath("NWCoupon", "couponListRequestWithPage:"),
               forUser([book](const ApiCall& call, const std::string& userId) {
                   const auto coupons = book->coupons(userId);
                   const Page page = *call.page(kCouponPage);
                   json list = json::array();
                   // Paging is applied to the user's coupons in id order.
                   for (std::size_t at = page.first(); at < page.first() + page.size && at < coupons.size(); ++at) {
                       list.push_back(coupons[at].record());
                   }
                   return envelope::success({{"couponList", list}});
               }));

    api.handle(clientPath("NWCoupon", "activateCouponRequestWithCouponCode:"),
               forUser([book](const ApiCall& call, const std::string& userId) {
                   return book->activate(userId, call.param("couponCode"), call.now);
               }));

    api.handle(clientPath("NWCoupon", "couponBindOrUnbindWithOrderId:"),
               forUser([book, store](const ApiCall& call, const std::string& userId) {
                   const std::string orderId = call.param("orderId");
                   auto order = store->find(orderId, call.now);
                   // Binding is allowed only on the caller's own order while its rent is unpaid.
                   // bindOrUnbind relies on these checks.
                   if (!order || order->renterId != userId) return noSuchOrder();
                   if (order->state != orderstate::kRentToPay) return orderStateChanged();
                   return book->bindOrUnbind(userId, orderId, call.param("couponId"), call.param("actionType"));
               }));

    api.handle(clientPath("NWPersonCenter", "userBillListRequestWithBillType:"),
               forUser([book](const ApiCall& call, const std::string& userId) {
                   // Bills are paged by kRecordPage, and the envelope wraps the list as
                   // "billRecord".
                   return envelope::success(
                       {{"billRecord", book->bills(userId, call.param("selectType"), *call.page(kRecordPage))}});
               }));
}

}  // namespace mulan::sandbox
