#include "payment/BalanceHold.h"

#include "Services/Requests/NWPay.h"
#include "payment/PayRules.h"
#include "platform/Services.h"

namespace mulan {

BalanceHold::~BalanceHold() {
    // At shutdown the platform is gone before the last screens: the service then releases the hold with its order.
    if (platform::Services::isInstalled()) giveBack();
}

void BalanceHold::giveBack() {
    if (ended_) return;
    ended_ = true;
    auto request = std::make_shared<NWPay>();
    request->payReturnUserMoney(orderNum_, payrules::returnOrderType(payType_));
}

}  // namespace mulan
