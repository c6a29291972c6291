/*
 * Sends the requests about renters' car needs and owners' recommendations. Each method looks up
 * its NWNeedRentCar row at compile time and forwards its text arguments to run in selector order.
 * No method checks a value or fills in a default.
 */
#include "Services/Requests/NWNeedRentCar.h"

#include "Services/Requests/RequestCatalog.h"

namespace mulan {

namespace {
consteval const request::Operation& row(std::string_view name) { return request::find("NWNeedRentCar", name); }
using request::run;
}  // namespace

void NWNeedRentCar::postNeedRentCarWithStartTime(const RequestText& startTime, const RequestText& endTime,
                                                 const RequestText& peopleNumber, const RequestText& transmission,
                                                 const RequestText& content, const RequestText& city,
                                                 const RequestText& isFloatTime, const RequestText& categoryIds,
                                                 const RequestText& address, const RequestText& latitude,
                                                 const RequestText& longitude) {
    // Eleven values, from start time to longitude. Nothing in this code pairs a value with its
    // name, so the list must keep step with the selector's parts.
    run(*this,
        row("postNeedRentCarWithStartTime:endTime:peopleNumber:transmission:content:city:isFloatTime:categoryIds:"
            "address:latitude:longitude:"),
        {startTime, endTime, peopleNumber, transmission, content, city, isFloatTime, categoryIds, address, latitude,
         longitude});
}

void NWNeedRentCar::getNeedRentCarPlanningListWith(const RequestText& type, const RequestText& page,
                                                   const RequestText& pageSize, const RequestText& city) {
    // city comes last and is passed on exactly as the caller gives it.
    run(*this, row("getNeedRentCarPlanningListWith:page:pageSize:city:"), {type, page, pageSize, city});
}

void NWNeedRentCar::deleteMyNeedRentCarPlan(const RequestText& planId) {
    run(*this, row("deleteMyNeedRentCarPlan:"), {planId});
}

void NWNeedRentCar::recommendMyCarToRentPlan(const RequestText& planId, const RequestText& carId,
                                             const RequestText& state) {
    run(*this, row("recommendMyCarToRentPlan:carId:state:"), {planId, carId, state});
}

void NWNeedRentCar::getMyCarListForRecommend(const RequestText& planId) {
    // Takes the plan id, the same key that deleteMyNeedRentCarPlan uses.
    run(*this, row("getMyCarListForRecommend:"), {planId});
}

void NWNeedRentCar::cancelRecommendCarRed(const RequestText& recommendId) {
    // Takes a recommendation id, not a plan id like the other calls here.
    run(*this, row("cancelRecommendCarRed:"), {recommendId});
}

}  // namespace mulan
