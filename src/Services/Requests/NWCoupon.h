/*
 * Declares the coupon requests; each method only forwards its arguments, so the parameter order
 * here is the order in which the values are sent.
 */
#pragma once

#include "Services/Network/BaseNetwork.h"
#include "Services/Requests/RequestTypes.h"

namespace mulan {

// Requests of coupons.
class NWCoupon : public BaseNetwork {
public:
    // Both paging values are text, so callers format page numbers themselves.
    void couponListRequestWithPage(const RequestText& page, const RequestText& pageSize);
    void getOrderCouponListRequestWithPage(const RequestText& page, const RequestText& pageSize,
                                           const RequestText& orderId);
    void activateCouponRequestWithCouponCode(const RequestText& couponCode);
    void couponBindOrUnbindWithOrderId(const RequestText& orderId, const RequestText& couponId,
                                       const RequestText& actionType);
};

}  // namespace mulan
