#pragma once

#include <string>

#include "screen/AbsViewController.h"

namespace mulan {

// The renter's orders.
class OrderListViewController : public AbsViewController {
public:
    OrderListViewController() { setTitle("租车订单"); }
    std::string className() const override { return "OrderListViewController"; }
};

}  // namespace mulan
