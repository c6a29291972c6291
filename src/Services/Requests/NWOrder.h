/*
 * Declares the order requests. Each method only forwards its arguments to the catalog row named
 * after it, so the parameter order here is the order in which values are sent.
 */
#pragma once

#include "Services/Network/BaseNetwork.h"
#include "Services/Requests/RequestTypes.h"

namespace mulan {

// Requests of orders: lists and details, accepting, refusing and cancelling, pick-up and return, comments and the
// payment information of an order.
class NWOrder : public BaseNetwork {
public:
    // page and pageSize are ints, while the other request classes mostly take paging as text.
    void orderListRequest(const RequestText& orderState, const RequestText& plateNum, int page, int pageSize,
                          const RequestText& loginType);
    void getOrderDetailWithOrderId(const RequestText& orderId);
    void handleOrderRequestWithOrderId(const RequestText& orderId, const RequestText& orderState,
                                       const RequestText& loginType, const RequestText& orderType,
                                       const RequestText& orderComment, const RequestText& choiceComment);
    void confirmTakeCarRequestWithOrderId(const RequestText& orderId);
    // Also sends loginType, which confirmTakeCarRequestWithOrderId does not.
    void confirmBackCarRequestWithOrderId(const RequestText& orderId, const RequestText& loginType);
    // Takes no arguments, so the row alone defines what is sent.
    void getOrderPlateNumRequest();
    void orderPayInfoRequestWithOrderId(const RequestText& orderId, const RequestText& orderType);
    void commentRequestWithOrderId(const RequestText& orderId, const RequestText& comprehensiveScore,
                                   const RequestText& carScore, const RequestText& userScore,
                                   const RequestText& contentComprehensive, const RequestText& contentCar,
                                   const RequestText& loginType, const RequestText& content,
                                   const RequestText& labels);
    // The order id goes out as "id".
    void getOrderCommentInfoWithOrderId(const RequestText& orderId, const RequestText& type);
    // Separate from getOrderDetailWithOrderId; both take only the order id but use different rows.
    void orderDetailRequestWithOrderId(const RequestText& orderId);
};

}  // namespace mulan
