#pragma once

#include <optional>
#include <string>

#include "Services/Models/Mapping.h"
#include "screen/AbsViewController.h"

namespace mulan {

// The payment of an order's deposit. The opener sets the title, the order and the deposit's amount.
class PayDepositViewController : public AbsViewController {
public:
    PayDepositViewController() { setTitle("支付押金"); }
    std::string className() const override { return "PayDepositViewController"; }

    std::optional<std::string> titleStr;
    mapping::Text orderId;
    mapping::Text depositMoneyStr;
};

}  // namespace mulan
