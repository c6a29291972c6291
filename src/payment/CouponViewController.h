#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Services/Models/OrderModels.h"
#include "screen/AbsViewController.h"

namespace mulan {

// The coupon list. Opened from an order's payment, it gets the order, the coupons the payment screen holds and the
// coupon bound to the order.
class CouponViewController : public AbsViewController {
public:
    CouponViewController() { setTitle("优惠券"); }
    std::string className() const override { return "CouponViewController"; }

    int appearStyle = 0;  // 1: the coupons of an order being paid
    std::optional<std::string> orderId;
    std::vector<OrderCouponModel> couponListArray;
    std::optional<OrderCouponModel> selectedCouponModel;
};

}  // namespace mulan
