/*
 * Turns each car-search call into a row of the request table plus its argument values. Every
 * method looks up its row by keyword name under the owner "NWSearch" and hands the values to run()
 * in the row's key order. The key names the service sees differ from the parameter names in
 * places. Each key's Missing rule decides whether an absent value is sent as "", left out, or left
 * out with a warning. Every row here is a read except saveCarAddresstRequestWithCarId, so that one
 * alone is not sent again after a lost answer.
 */
#include "Services/Requests/NWSearch.h"

#include "Services/Requests/RequestCatalog.h"

namespace mulan {

namespace {
// Being consteval, each call with a literal name is resolved while compiling. The owner is fixed
// here, so a name that belongs only to another class's row does not match.
consteval const request::Operation& row(std::string_view name) { return request::find("NWSearch", name); }
using request::run;
}  // namespace

// The row is a GET with QueryInPath: the id goes out as "pid", percent-encoded into the path, and
// nothing is written to params. An absent id is warned about, and the bare path is requested.
void NWSearch::carCategoryRequestWithCategoryId(const RequestText& categoryId) {
    run(*this, row("carCategoryRequestWithCategoryId:"), {categoryId});
}

// This is a GET without QueryInPath, so both keys go to params. "id" is OrEmpty and "isLongRent"
// is Required, so an absent category id is still sent as id="".
void NWSearch::carCategoryDetailRequestWithCategoryId(const RequestText& categoryId, const RequestText& isLongRent) {
    run(*this, row("carCategoryDetailRequestWithCategoryId:withIsLongRent:"), {categoryId, isLongRent});
}

void NWSearch::searchListtRequestWithLongitude(const RequestText& longitude, const RequestText& lat,
                                               const RequestText& orderType, const RequestText& byCarTime,
                                               const RequestText& backCarTime, const RequestText& minMoney,
                                               const RequestText& maxMoney, const RequestText& transmission,
                                               const RequestText& number, const RequestText& page,
                                               const RequestText& pagesize, const RequestText& carType,
                                               const RequestText& address, const RequestText& city,
                                               const RequestText& categoryId, const RequestText& conditionValue,
                                               const RequestText& subCategoryId, const RequestText& carConfig) {
    // This row fills all 18 slots of kMaxKeys. longitude and lat go out as userLongitude and
    // userLatitude, and pagesize as pageSize. With an absent city the other seventeen keys are
    // sent as "" and the city is left out with a warning.
    run(*this,
        row("searchListtRequestWithLongitude:lat:orderType:byCarTime:backCarTime:minMoney:maxMoney:transmission:"
            "number:page:pagesize:carType:address:city:categoryId:conditionValue:subCategoryId:carConfig:"),
        {longitude, lat, orderType, byCarTime, backCarTime, minMoney, maxMoney, transmission, number, page, pagesize,
         carType, address, city, categoryId, conditionValue, subCategoryId, carConfig});
}

void NWSearch::searchNearByListRequestWithLongitude(const RequestText& longitude, const RequestText& lat,
                                                    const RequestText& orderType, const RequestText& byCarTime,
                                                    const RequestText& backCarTime, const RequestText& page,
                                                    const RequestText& pagesize, const RequestText& city) {
    // This uses the same searchCar.do path as the full search, but with eight keys. The city is
    // OrEmpty here too, so each of the eight keys is sent even when every value is absent.
    run(*this, row("searchNearByListRequestWithLongitude:lat:orderType:byCarTime:backCarTime:page:pagesize:city:"),
        {longitude, lat, orderType, byCarTime, backCarTime, page, pagesize, city});
}

void NWSearch::saveCarAddresstRequestWithCarId(const RequestText& carId, const RequestText& longitude,
                                               const RequestText& latitude, const RequestText& address,
                                               const RequestText& cityName) {
    // longitude, latitude and address are Required: a given "" is sent as "", an absent one is
    // left out with a warning. The row has no Read bit, so a lost answer is not resent.
    run(*this, row("saveCarAddresstRequestWithCarId:longitude:latitude:address:cityName:"),
        {carId, longitude, latitude, address, cityName});
}

// The row has no keys, so run() only sets the path and leaves request.params as it was.
void NWSearch::getHotBrandList() { run(*this, row("getHotBrandList"), {}); }

void NWSearch::getListCarByMapService(const RequestText& userLongitude, const RequestText& userLatitude,
                                      const RequestText& beginLng, const RequestText& endLng,
                                      const RequestText& beginLat, const RequestText& endLat,
                                      const RequestText& cityName) {
    // The six coordinate keys are Required. The city goes out under "cityName" here, whereas
    // saveCarAddresstRequestWithCarId uses "city", and it is sent as "" when absent.
    run(*this, row("getListCarByMapService:userLatitude:beginLng:endLng:beginLat:endLat:withCityName:"),
        {userLongitude, userLatitude, beginLng, endLng, beginLat, endLat, cityName});
}

void NWSearch::getBrandByCondition(const RequestText& conditionValue, const RequestText& byCarTime,
                                   const RequestText& backCarTime, const RequestText& minMoney,
                                   const RequestText& maxMoney, const RequestText& transmission,
                                   const RequestText& number, const RequestText& carType, const RequestText& city) {
    // The city is the only Required key; the rest go as "" when absent. NoOverlay and NoTip start
    // the request with no loading overlay and no failure tip.
    run(*this,
        row("getBrandByCondition:byCarTime:backCarTime:minMoney:maxMoney:transmission:number:carType:city:"),
        {conditionValue, byCarTime, backCarTime, minMoney, maxMoney, transmission, number, carType, city});
}

void NWSearch::getConditionByBrand(const RequestText& categoryId, const RequestText& byCarTime,
                                   const RequestText& backCarTime, const RequestText& minMoney,
                                   const RequestText& maxMoney, const RequestText& transmission,
                                   const RequestText& number, const RequestText& carType, const RequestText& city) {
    // This has the same key layout as getBrandByCondition, but categoryId takes the first slot as
    // a Required key where conditionValue was OrEmpty.
    run(*this,
        row("getConditionByBrand:byCarTime:backCarTime:minMoney:maxMoney:transmission:number:carType:city:"),
        {categoryId, byCarTime, backCarTime, minMoney, maxMoney, transmission, number, carType, city});
}

}  // namespace mulan
