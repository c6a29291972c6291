#pragma once

#include <string>

#include "screen/AbsViewController.h"

namespace mulan {

// The user's coupons; it reloads on "RefreshCoupon". Opened with nothing set.
class CouponViewController : public AbsViewController {
public:
    CouponViewController() { setTitle("优惠券"); }
    std::string className() const override { return "CouponViewController"; }
};

}  // namespace mulan
