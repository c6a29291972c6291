#pragma once

#include <optional>
#include <string>

#include "Services/Models/OrderModels.h"
#include "screen/AbsViewController.h"

namespace mulan {

// The card payment of the telecom wallet ("翼支付") for an order.
class YiPayViewController : public AbsViewController {
public:
    YiPayViewController() { setTitle("翼支付"); }
    std::string className() const override { return "YiPayViewController"; }

    std::optional<std::string> orderId;
    std::optional<OrderPayInfoModel> payOrderModel;
    int payType = 0;
};

}  // namespace mulan
