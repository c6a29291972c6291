#pragma once

#include <optional>
#include <string>

namespace mulan {

// The wallet balance the service holds for one payment of an order ("balancePay.do" before a channel). Its one owner
// ends it exactly once: spent when the payment went through, or given back ("returnUserMoney.do") when the payment
// ended otherwise or when the owner goes away first. The service keeps a hold given back while a provider may still
// take the payment, so giving back early never loses a late payment.
class BalanceHold {
public:
    BalanceHold(std::optional<std::string> orderNum, int payType)
        : orderNum_(std::move(orderNum)), payType_(payType) {}
    ~BalanceHold();
    BalanceHold(const BalanceHold&) = delete;
    BalanceHold& operator=(const BalanceHold&) = delete;

    // Sends the return, unless the hold was spent or given back already.
    void giveBack();
    // The payment went through: the hold paid its part and is never given back.
    void spend() { ended_ = true; }
    bool ended() const { return ended_; }

private:
    std::optional<std::string> orderNum_;
    int payType_ = 0;
    bool ended_ = false;
};

}  // namespace mulan
