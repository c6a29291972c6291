/*
 * Sends the comment, favourite and praise requests of a car: each method resolves its row under
 * "NWCarComment" and hands its arguments, unchanged and in order, to request::run.
 */
#include "Services/Requests/NWCarComment.h"

#include "Services/Requests/RequestCatalog.h"

namespace mulan {

namespace {
consteval const request::Operation& row(std::string_view name) { return request::find("NWCarComment", name); }
using request::run;
}  // namespace

void NWCarComment::startRequestWithCarId(const RequestText& carId, const RequestText& page,
                                         const RequestText& pageSize) {
    // Paging values are text, so the caller formats page and pageSize, and nothing here checks
    // them.
    run(*this, row("startRequestWithCarId:page:pageSize:"), {carId, page, pageSize});
}

void NWCarComment::collectCarListRequestWithUserId(const RequestText& userId, const RequestText& longitude,
                                                   const RequestText& lat, const RequestText& page,
                                                   const RequestText& pageSize) {
    // Five values, with longitude before lat, matching the order of the row string.
    run(*this, row("collectCarListRequestWithUserId:longitude:lat:page:pageSize:"),
        {userId, longitude, lat, page, pageSize});
}

void NWCarComment::collectCarRequestWithCarId(const RequestText& carId, const RequestText& userId,
                                              const RequestText& type) {
    run(*this, row("collectCarRequestWithCarId:withUserId:withType:"), {carId, userId, type});
}

void NWCarComment::praiseCarRequestWithCarId(const RequestText& carId, const RequestText& userId) {
    run(*this, row("praiseCarRequestWithCarId:withUserId:"), {carId, userId});
}

}  // namespace mulan
