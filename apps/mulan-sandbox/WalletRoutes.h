#pragma once

#include <memory>

#include "mulan-sandbox/Api.h"

namespace mulan::sandbox {

class OrderStore;
class PaymentProvider;
class WalletBook;

// The wallet's coupons and bills: the caller's coupons by page ("getCoupon.do"), redeeming a code
// ("activateCoupon.do"), binding a coupon to an order being paid or freeing it ("bindOrUnbindCoupon.do"), the bills
// by kind ("getUserBillList.do"); and the deposit of an order waiting for it (state 2, from a day before pick-up,
// twenty days by the month): its trade number ("getPayNumByOrderId.do" with "type" "1") and the bank-card network's
// notice, signed by the network for the whole deposit, which moves the order on to 3. Registered after the payment
// routes, whose trade numbers and notices it wraps.
void registerWalletRoutes(Api& api, const std::shared_ptr<OrderStore>& store, const std::shared_ptr<WalletBook>& book,
                          const std::shared_ptr<PaymentProvider>& provider);

}  // namespace mulan::sandbox
