#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "mulan-sandbox/Api.h"

namespace mulan::sandbox {

class CarCatalogue;
class OrderStore;
class SandboxState;
class WalletBook;

// Paying orders: the wallets and coupons of the book ("getUserMoney.do", "getCouponByOrderId.do"), the pay information
// of a rent (state 1) or a renewal (-1) to pay, payment from the balance and its holds ("balancePay.do",
// "returnUserMoney.do"), the trade numbers of the four provider channels, the chat-and-pay confirmation, and the
// providers' notices (the order-string provider's signed notice to its notify_url, "/provider/unionpay/notify" and
// "/provider/wxpay/notify"), an accepted one paying the order.
// Answers the payment of an order at once from an account the channel signed (the telecom wallet's cards): the due
// amount (the total less a balance hold, which pays the rest) of the rent, "orderType" "1", in state 1, or of the
// renewal, "2", in state -1; another type or state "1008", not the caller's order "1007".
using AccountPayment = std::function<nlohmann::json(const std::string& userId, const std::string& orderId,
                                                    const std::string& orderType, double now)>;
AccountPayment registerPayRoutes(Api& api, const CarCatalogue& catalogue, const std::shared_ptr<OrderStore>& store,
                                 const std::shared_ptr<WalletBook>& book, SandboxState& state,
                                 const std::filesystem::path& dataDir);

// A signed order string of the order-string provider read back: its fields, the part that was signed and the
// signature (percent-escapes undone). Nothing for a string of another shape.
struct SignedOrder {
    std::map<std::string, std::string> fields;
    std::string signedPart;
    std::string signature;
};
std::optional<SignedOrder> readSignedOrder(const std::string& text);

}  // namespace mulan::sandbox
