#pragma once

#include <string>

#include "screen/AbsViewController.h"

namespace mulan {

// The owner's orders.
class OrderOwnerListViewController : public AbsViewController {
public:
    OrderOwnerListViewController() { setTitle("车主订单"); }
    std::string className() const override { return "OrderOwnerListViewController"; }
};

}  // namespace mulan
