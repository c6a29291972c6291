/*
 * Sends the coupon requests. Each method looks up its catalog row by class and selector text, then
 * hands run this object, the row and the caller's values in selector order.
 */
#include "Services/Requests/NWCoupon.h"

#include "Services/Requests/RequestCatalog.h"

namespace mulan {

namespace {
// Because row is consteval, each lookup happens during compilation, so every name given here must
// be a constant expression.
consteval const request::Operation& row(std::string_view name) { return request::find("NWCoupon", name); }
using request::run;
}  // namespace

void NWCoupon::couponListRequestWithPage(const RequestText& page, const RequestText& pageSize) {
    run(*this, row("couponListRequestWithPage:withPageSize:"), {page, pageSize});
}

void NWCoupon::getOrderCouponListRequestWithPage(const RequestText& page, const RequestText& pageSize,
                                                 const RequestText& orderId) {
    // The order id comes third, after the two paging values, matching the selector's parts.
    run(*this, row("getOrderCouponListRequestWithPage:withPageSize:withOrderId:"), {page, pageSize, orderId});
}

void NWCoupon::activateCouponRequestWithCouponCode(const RequestText& couponCode) {
    run(*this, row("activateCouponRequestWithCouponCode:"), {couponCode});
}

void NWCoupon::couponBindOrUnbindWithOrderId(const RequestText& orderId, const RequestText& couponId,
                                             const RequestText& actionType) {
    run(*this, row("couponBindOrUnbindWithOrderId:withCouponId:withActionType:"), {orderId, couponId, actionType});
}

}  // namespace mulan
