#pragma once

#include <memory>
#include <optional>
#include <string>

#include "payment/PayRules.h"

namespace mulan {

// The provider's answer to a payment whose screen has gone. A payment screen that leaves while its provider may still
// answer (the payment was handed over and not confirmed paid) hands the payment here; an answer that still comes is
// told once, over whatever screen is up, with the words the screen would have used: a reported success after the
// server has been asked whether the order is paid ("付款成功" and the reloads of the order screens, else
// "支付结果确认中，请稍后查看订单"), a failure or cancellation as itself. A new payment attempt ends the wait.
class LatePaymentAnswers : public std::enable_shared_from_this<LatePaymentAnswers> {
public:
    static LatePaymentAnswers& shared();

    // The payment of this order, through this channel, was left to its provider's answer.
    void await(payrules::Channel channel, std::optional<std::string> orderNum);
    // Waits no more (a new payment starts).
    void forget();
    bool isAwaiting(payrules::Channel channel) const { return awaited_ && *awaited_ == channel; }

    // A provider's answer that no payment screen took: told when it was awaited; whether it was.
    bool alipayResult(const std::string& resultStatus);
    bool weChatResult(int errorCode);

private:
    bool tell(payrules::Channel channel, const payrules::Outcome& outcome);
    void show(const payrules::Outcome& outcome);

    std::optional<payrules::Channel> awaited_;
    std::optional<std::string> orderNum_;
    bool observing_ = false;
};

}  // namespace mulan
