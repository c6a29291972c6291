#pragma once

#include <optional>
#include <string>

#include "Services/Models/Mapping.h"
#include "Services/Models/OrderModels.h"
#include "screen/AbsViewController.h"

namespace mulan {

// The payment of an order's rent, deposit or renewal. The opener sets the order, the title, what is paid
// (`payType`: 0 the rent, 2 a renewal's rent) and, for a renewal, an empty payment record.
class PayViewController : public AbsViewController {
public:
    PayViewController() { setTitle("支付"); }
    std::string className() const override { return "PayViewController"; }

    mapping::Text orderId;
    std::optional<std::string> titleStr;
    int payType = 0;
    std::optional<OrderPayInfoModel> orderPayInfoModel;
};

}  // namespace mulan
