/*
 * Sends the order requests. Each method finds its NWOrder catalog row at compile time and passes
 * run its values in selector order. The paging values of orderListRequest arrive as ints and go
 * through number; every other value is text forwarded as given.
 */
#include "Services/Requests/NWOrder.h"

#include "Services/Requests/RequestCatalog.h"

namespace mulan {

namespace {
// The name must match the row's selector exactly, colons included, as in
// "getOrderCommentInfoWithOrderId:andType:".
consteval const request::Operation& row(std::string_view name) { return request::find("NWOrder", name); }
using request::number;
using request::run;
}  // namespace

void NWOrder::orderListRequest(const RequestText& orderState, const RequestText& plateNum, int page, int pageSize,
                               const RequestText& loginType) {
    // For page 2 with pageSize 10, both go through number and become the third and fourth of five
    // values.
    run(*this, row("orderListRequest:plateNum:page:pageSize:withLoginType:"),
        {orderState, plateNum, number(page), number(pageSize), loginType});
}

void NWOrder::getOrderDetailWithOrderId(const RequestText& orderId) {
    run(*this, row("getOrderDetailWithOrderId:"), {orderId});
}

void NWOrder::handleOrderRequestWithOrderId(const RequestText& orderId, const RequestText& orderState,
                                            const RequestText& loginType, const RequestText& orderType,
                                            const RequestText& orderComment, const RequestText& choiceComment) {
    // Six values in selector order; the new state is chosen by orderState rather than by separate
    // methods.
    run(*this,
        row("handleOrderRequestWithOrderId:withOrderState:withLoginType:withOrderType:withOrderComment:"
            "withChoiceComment:"),
        {orderId, orderState, loginType, orderType, orderComment, choiceComment});
}

void NWOrder::confirmTakeCarRequestWithOrderId(const RequestText& orderId) {
    run(*this, row("confirmTakeCarRequestWithOrderId:"), {orderId});
}

void NWOrder::confirmBackCarRequestWithOrderId(const RequestText& orderId, const RequestText& loginType) {
    run(*this, row("confirmBackCarRequestWithOrderId:withLoginType:"), {orderId, loginType});
}

void NWOrder::getOrderPlateNumRequest() { run(*this, row("getOrderPlateNumRequest"), {}); }

void NWOrder::orderPayInfoRequestWithOrderId(const RequestText& orderId, const RequestText& orderType) {
    run(*this, row("orderPayInfoRequestWithOrderId:withOrderType:"), {orderId, orderType});
}

void NWOrder::commentRequestWithOrderId(const RequestText& orderId, const RequestText& comprehensiveScore,
                                        const RequestText& carScore, const RequestText& userScore,
                                        const RequestText& contentComprehensive, const RequestText& contentCar,
                                        const RequestText& loginType, const RequestText& content,
                                        const RequestText& labels) {
    // Nine values. The three scores come before the two content texts, then the login type, the
    // general content and the labels.
    run(*this,
        row("commentRequestWithOrderId:withComprehensiveScore:withCarScore:withUserScore:withContentComprehensive:"
            "withContentCar:withLoginType:withContent:withLabels:"),
        {orderId, comprehensiveScore, carScore, userScore, contentComprehensive, contentCar, loginType, content,
         labels});
}

void NWOrder::getOrderCommentInfoWithOrderId(const RequestText& orderId, const RequestText& type) {
    // type is the second value, after the order id.
    run(*this, row("getOrderCommentInfoWithOrderId:andType:"), {orderId, type});
}

void NWOrder::orderDetailRequestWithOrderId(const RequestText& orderId) {
    run(*this, row("orderDetailRequestWithOrderId:"), {orderId});
}

}  // namespace mulan
