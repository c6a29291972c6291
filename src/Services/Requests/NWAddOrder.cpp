/*
 * Builds the booking requests: each NWAddOrder method resolves its row in the request catalog
 * under "NWAddOrder" and passes its arguments, unchanged and in parameter order, to request::run
 * on this network object. Daily and monthly variants share a shape. The monthly order submission
 * puts the rent period where the daily one puts the back-car time. The monthly quote also has no
 * order type.
 */
#include "Services/Requests/NWAddOrder.h"

#include "Services/Requests/RequestCatalog.h"

namespace mulan {

namespace {
// The lookup runs during compilation, since consteval forbids a call at run time.
consteval const request::Operation& row(std::string_view name) { return request::find("NWAddOrder", name); }
using request::run;
}  // namespace

void NWAddOrder::getMoneyRequestWithCarId(const RequestText& carId, const RequestText& takeCarTime,
                                          const RequestText& backCarTime, const RequestText& orderType,
                                          const RequestText& isCarDoor) {
    run(*this, row("getMoneyRequestWithCarId:withTakeCarTime:withBackCarTime:withOrderType:withIsCarDoor:"),
        {carId, takeCarTime, backCarTime, orderType, isCarDoor});
}

void NWAddOrder::getLongRentOrderInfo(const RequestText& carId, const RequestText& takeCarTime,
                                      const RequestText& longRentPeriod, const RequestText& isCarDoor) {
    // Four values: the period takes the third slot, where getMoneyRequestWithCarId sends the
    // back-car time, and no order type is sent.
    run(*this, row("getLongRentOrderInfo:withTakeCarTime:withLongRentPeriod:withIsCarDoor:"),
        {carId, takeCarTime, longRentPeriod, isCarDoor});
}

void NWAddOrder::addOrderRequestWithCarId(const RequestText& carId, const RequestText& cityId,
                                          const RequestText& takeCarTime, const RequestText& backCarTime,
                                          const RequestText& leaveMessage, const RequestText& latitude,
                                          const RequestText& longitude, const RequestText& isCarDoor,
                                          const RequestText& carDoorAddress, const RequestText& carDoorLatitude,
                                          const RequestText& carDoorLongitude) {
    // Eleven values; latitude and longitude in slots six and seven are sent separately from the
    // car-door address and coordinates in the last three slots.
    run(*this,
        row("addOrderRequestWithCarId:cityId:withTakeCarTime:withBackCarTime:withLeaveMessage:withLatitude:"
            "withLongitude:withIsCarDoor:withCarDoorAddress:withCarDoorLatitude:withCarDoorLongitude:"),
        {carId, cityId, takeCarTime, backCarTime, leaveMessage, latitude, longitude, isCarDoor, carDoorAddress,
         carDoorLatitude, carDoorLongitude});
}

void NWAddOrder::addLongRentOrderRequestWithCarId(const RequestText& carId, const RequestText& cityId,
                                                  const RequestText& takeCarTime, const RequestText& longRentPeriod,
                                                  const RequestText& leaveMessage, const RequestText& latitude,
                                                  const RequestText& longitude, const RequestText& isCarDoor,
                                                  const RequestText& carDoorAddress,
                                                  const RequestText& carDoorLatitude,
                                                  const RequestText& carDoorLongitude) {
    run(*this,
        row("addLongRentOrderRequestWithCarId:cityId:withTakeCarTime:withLongRentPeriod:withLeaveMessage:"
            "withLatitude:withLongitude:withIsCarDoor:withCarDoorAddress:withCarDoorLatitude:withCarDoorLongitude:"),
        {carId, cityId, takeCarTime, longRentPeriod, leaveMessage, latitude, longitude, isCarDoor, carDoorAddress,
         carDoorLatitude, carDoorLongitude});
}

void NWAddOrder::getPreReletOrderRequestWithOrderId(const RequestText& orderId, const RequestText& endTime) {
    // Sends the same two values as orderSaveTxOrderRequestWithOrderId; the two methods differ only
    // in their catalog rows.
    run(*this, row("getPreReletOrderRequestWithOrderId:withEndTime:"), {orderId, endTime});
}

void NWAddOrder::orderSaveTxOrderRequestWithOrderId(const RequestText& orderId, const RequestText& endTime) {
    // This row's name has "endTime:" without the "with" prefix used in the quote's row, and the
    // lookup needs exactly that spelling.
    run(*this, row("orderSaveTxOrderRequestWithOrderId:endTime:"), {orderId, endTime});
}

void NWAddOrder::getCarDoorMoneyLimitAreaWithCarId(const RequestText& carId) {
    run(*this, row("getCarDoorMoneyLimitAreaWithCarId:"), {carId});
}

}  // namespace mulan
