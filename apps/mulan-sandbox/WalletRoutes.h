#pragma once

#include <memory>
#include <optional>
#include <string>

#include "mulan-sandbox/Api.h"

namespace mulan::sandbox {

class DepositDesk;
class OrderStore;
class PaymentProvider;
class SandboxState;
class WalletBook;

// The wallet's coupons and bills: the caller's coupons by page ("getCoupon.do"), redeeming a code
// ("activateCoupon.do"), binding a coupon to an order being paid or freeing it ("bindOrUnbindCoupon.do"), the bills
// by kind ("getUserBillList.do").
void registerWalletRoutes(Api& api, const std::shared_ptr<OrderStore>& store, const std::shared_ptr<WalletBook>& book);

// The deposit of an order waiting for it (state 2, from a day before pick-up, twenty days by the month), paid through
// the bank-card network; its trades are kept in `state`.
std::shared_ptr<DepositDesk> openDepositDesk(std::shared_ptr<OrderStore> orders,
                                             std::shared_ptr<PaymentProvider> provider, SandboxState& state);
// The trade number of the renter's deposit ("getPayNumByOrderId.do" with "type" "1"), or the refusal.
nlohmann::json openDeposit(DepositDesk& desk, const std::string& userId, const std::string& orderId, double now);
// The bank-card network's notice of a deposit trade: signed by the network for the whole deposit, it moves the order
// on to 3. Nothing for a notice of another trade.
std::optional<nlohmann::json> depositNotice(DepositDesk& desk, const ApiCall& call);

}  // namespace mulan::sandbox
