/*
 * Requests a page of a car's renter comments without the session token, sending page numbers as
 * decimal text; an absent car id sends nothing.
 */
#include "Services/Requests/NWRenterHonest.h"

#include "Services/Requests/RequestCatalog.h"

namespace mulan {

void NWRenterHonest::startRequestRenterHonestWithCarId(const RequestText& carId, long page, long pageSize) {
    request::run(*this, request::find("NWRenterHonest", "startRequestRenterHonestWithCarId:page:pageSize:"),
                 {carId, request::number(page), request::number(pageSize)});
}

}  // namespace mulan
