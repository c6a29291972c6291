/*
 * Declares NWAddOrder, a BaseNetwork whose methods each send one booking request built from
 * RequestText values. Every method returns void, so these calls hand no result back to the caller.
 */
#pragma once

#include "Services/Network/BaseNetwork.h"
#include "Services/Requests/RequestTypes.h"

namespace mulan {

// Requests of booking: quotes and submission of daily and monthly orders, renewals, the delivery-to-door area.
// The take-car time goes out as "byCarTime".
class NWAddOrder : public BaseNetwork {
public:
    // Daily quote with both times; getLongRentOrderInfo is its monthly counterpart, which takes a
    // period instead of the back-car time and has no order type.
    void getMoneyRequestWithCarId(const RequestText& carId, const RequestText& takeCarTime,
                                  const RequestText& backCarTime, const RequestText& orderType,
                                  const RequestText& isCarDoor);
    void getLongRentOrderInfo(const RequestText& carId, const RequestText& takeCarTime,
                              const RequestText& longRentPeriod, const RequestText& isCarDoor);
    // Submits a daily order with eleven values; addLongRentOrderRequestWithCarId takes the same
    // list with longRentPeriod in place of backCarTime.
    void addOrderRequestWithCarId(const RequestText& carId, const RequestText& cityId, const RequestText& takeCarTime,
                                  const RequestText& backCarTime, const RequestText& leaveMessage,
                                  const RequestText& latitude, const RequestText& longitude,
                                  const RequestText& isCarDoor, const RequestText& carDoorAddress,
                                  const RequestText& carDoorLatitude, const RequestText& carDoorLongitude);
    void addLongRentOrderRequestWithCarId(const RequestText& carId, const RequestText& cityId,
                                          const RequestText& takeCarTime, const RequestText& longRentPeriod,
                                          const RequestText& leaveMessage, const RequestText& latitude,
                                          const RequestText& longitude, const RequestText& isCarDoor,
                                          const RequestText& carDoorAddress, const RequestText& carDoorLatitude,
                                          const RequestText& carDoorLongitude);
    // The order being renewed goes out as "xParentId", the new end time as "xEndTime".
    void getPreReletOrderRequestWithOrderId(const RequestText& orderId, const RequestText& endTime);
    // Takes the same two values as getPreReletOrderRequestWithOrderId but goes through its own
    // catalog row.
    void orderSaveTxOrderRequestWithOrderId(const RequestText& orderId, const RequestText& endTime);
    void getCarDoorMoneyLimitAreaWithCarId(const RequestText& carId);
};

}  // namespace mulan
