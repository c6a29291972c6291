#pragma once

#include <string>

#include "screen/AbsViewController.h"

namespace mulan {

// The payment of an order's rent, deposit or renewal.
class PayViewController : public AbsViewController {
public:
    PayViewController() { setTitle("支付"); }
    std::string className() const override { return "PayViewController"; }
};

}  // namespace mulan
