#pragma once

#include <functional>
#include <memory>
#include <string>

#include "mulan-sandbox/Api.h"

namespace mulan::sandbox {

class CarCatalogue;
class DepositDesk;
class OrderStore;
class PaymentProvider;
class SandboxState;
class WalletBook;

// Paying orders: the wallets and coupons of the book ("getUserMoney.do", "getCouponByOrderId.do"), the pay information
// of a rent (state 1) or a renewal (-1) to pay, payment from the balance and its holds ("balancePay.do",
// "returnUserMoney.do"), the trade numbers of the four provider channels, the chat-and-pay confirmation, and the
// providers' notices (the order-string provider's to the notify path of the attempt's kind,
// "/provider/unionpay/notify" and "/provider/wxpay/notify"), which count only when the provider signed them: one for
// the amount due pays the order,
// any other amount the provider took goes to the renter's wallet. Every trade number is the provider's. A hold given
// back while a provider may still complete an attempt of its order stays until that attempt is dead. The card
// network's trade numbers and notices also serve the deposits (WalletRoutes.h).
// Answers the payment of an order at once from an account the channel signed (the telecom wallet's cards): the due
// amount (the total less a balance hold, which pays the rest) of the rent, "orderType" "1", in state 1, or of the
// renewal, "2", in state -1; another type or state "1008", not the caller's order "1007".
using AccountPayment = std::function<nlohmann::json(const std::string& userId, const std::string& orderId,
                                                    const std::string& orderType, double now)>;
AccountPayment registerPayRoutes(Api& api, const CarCatalogue& catalogue, const std::shared_ptr<OrderStore>& store,
                                 const std::shared_ptr<WalletBook>& book,
                                 const std::shared_ptr<PaymentProvider>& provider,
                                 const std::shared_ptr<DepositDesk>& deposits, SandboxState& state);

}  // namespace mulan::sandbox
