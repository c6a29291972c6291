/*
 * Sends the in-car device requests through the NWJXBot catalog rows. Integer year and month are
 * wrapped with number so they can sit in the same value list as the text arguments. Only the
 * position request passes a loading flag.
 */
#include "Services/Requests/NWJXBot.h"

#include "Services/Requests/RequestCatalog.h"

namespace mulan {

namespace {
consteval const request::Operation& row(std::string_view name) { return request::find("NWJXBot", name); }
using request::number;
using request::run;
}  // namespace

void NWJXBot::jxbotForMonthRequestWithCarId(const RequestText& carId, int year, int month) {
    // No range check happens here, so whatever month value arrives is sent as given.
    run(*this, row("jxbotForMonthRequestWithCarId:year:month:"), {carId, number(year), number(month)});
}

void NWJXBot::jxbotGpsRequestWithCarId(const RequestText& carId, const RequestText& longtitude,
                                       const RequestText& latitude, bool showLoading) {
    // showLoading is a fourth argument to run, apart from the three values.
    run(*this, row("jxbotGpsRequestWithCarId:longtitude:latitude:withShowLoading:"), {carId, longtitude, latitude},
        showLoading);
}

void NWJXBot::jxbotRentDriverScoresRequestWithUserId(const RequestText& userId) {
    run(*this, row("jxbotRentDriverScoresRequestWithUserId:"), {userId});
}

void NWJXBot::jxbotRentDriverDataRequestWithUserId(const RequestText& userId, const RequestText& page,
                                                   const RequestText& pageSize, const RequestText& type) {
    run(*this, row("jxbotRentDriverDataRequestWithUserId:page:pageSize:type:"), {userId, page, pageSize, type});
}

void NWJXBot::jxbotGetcarDetectionWithCarId(const RequestText& carId) {
    run(*this, row("jxbotGetcarDetectionWithCarId:"), {carId});
}

void NWJXBot::jxbotGetCarFaultsWithCarId(const RequestText& carId, const RequestText& isPre, const RequestText& page,
                                         const RequestText& pageSize) {
    // isPre goes second, before the paging values.
    run(*this, row("jxbotGetCarFaultsWithCarId:withIsPre:withPage:withPageSize:"), {carId, isPre, page, pageSize});
}

}  // namespace mulan
