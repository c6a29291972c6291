/*
 * Sends the one-key rent requests: each NWAKeyRent method looks up its catalog row by the class
 * name and an operation string, then hands this network object, that row and the caller's values
 * to request::run. The methods keep no state of their own, so they can be called in any order. The
 * defaults the header describes, such as the coordinate fallback, are not applied in these
 * methods; the values pass through unchanged.
 */
#include "Services/Requests/NWAKeyRent.h"

#include "Services/Requests/RequestCatalog.h"

namespace mulan {

namespace {
// consteval makes every lookup a constant expression, so each operation string below must be a
// literal known at compile time, and the row is resolved before the program runs. The class name
// is fixed here, so each method supplies only its operation string.
consteval const request::Operation& row(std::string_view name) { return request::find("NWAKeyRent", name); }
using request::run;
}  // namespace

void NWAKeyRent::aKeyRentClickSmartRentCarRequest(const RequestText& longitude, const RequestText& latitude) {
    run(*this, row("aKeyRentClickSmartRentCarRequest:withLatitude:"), {longitude, latitude});
}

void NWAKeyRent::aKeyRentSearchCarRequest(const RequestText& byCarTime, const RequestText& backCarTime,
                                          const RequestText& latitude, const RequestText& longitude,
                                          const RequestText& transmission, const RequestText& seatNum,
                                          const RequestText& requestNum, const RequestText& batchId,
                                          const RequestText& requestId, const RequestText& city) {
    // Ten values in the order of the operation string's parts; latitude comes before longitude
    // here, the reverse of the click request above, which passes longitude first.
    run(*this,
        row("aKeyRentSearchCarRequest:withBackCarTime:withLatitude:withLongitude:withTransmission:withSeatNum:"
            "withRequestNum:withBatchId:withRequestId:withCity:"),
        {byCarTime, backCarTime, latitude, longitude, transmission, seatNum, requestNum, batchId, requestId, city});
}

void NWAKeyRent::aKeyRentCarRequest(const RequestText& transitId, const RequestText& byCarTime,
                                    const RequestText& backCarTime, const RequestText& carId,
                                    const RequestText& cityId, const RequestText& batchId) {
    run(*this, row("aKeyRentCarRequest:withByCarTime:withbackCarTime:withCarId:withCityId:withBatchId:"),
        {transitId, byCarTime, backCarTime, carId, cityId, batchId});
}

void NWAKeyRent::aKeyCancelRequest(const RequestText& batchId) { run(*this, row("aKeyCancelRequest:"), {batchId}); }

void NWAKeyRent::aKeyRentResponseListRequest(const RequestText& userId, const RequestText& page,
                                             const RequestText& pageSize) {
    run(*this, row("aKeyRentResponseListRequest:withPage:withPageSize:"), {userId, page, pageSize});
}

void NWAKeyRent::aKeyRentCarRentalRequest(const RequestText& transitId) {
    run(*this, row("aKeyRentCarRentalRequest:"), {transitId});
}

void NWAKeyRent::aKeyRentOwnerResponseRequest(const RequestText& transitId) {
    run(*this, row("aKeyRentOwnerResponseRequest:"), {transitId});
}

void NWAKeyRent::aKeyGiveUpRequest(const RequestText& transitId) {
    run(*this, row("aKeyGiveUpRequest:"), {transitId});
}

}  // namespace mulan
