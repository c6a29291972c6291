#pragma once

#include <string>

#include "screen/AbsViewController.h"

namespace mulan {

// The coupon list.
class CouponViewController : public AbsViewController {
public:
    CouponViewController() { setTitle("优惠券"); }
    std::string className() const override { return "CouponViewController"; }
};

}  // namespace mulan
