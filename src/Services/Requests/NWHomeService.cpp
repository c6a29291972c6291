/*
 * Sends the home screen requests. Each method gets its catalog row through row, which runs at
 * compile time. It then gives run this object, the row and the caller's values in the order of the
 * selector's parts. No method keeps state or names a field; a call only forwards its arguments.
 * Only homeSceneRequesWithCity passes a loading flag on to run.
 */
#include "Services/Requests/NWHomeService.h"

#include "Services/Requests/RequestCatalog.h"

namespace mulan {

namespace {
// With consteval, a name that is not a constant expression will not compile, and the lookup costs
// nothing at run time. The name is the full selector, colons included.
consteval const request::Operation& row(std::string_view name) { return request::find("NWHomeService", name); }
using request::run;
}  // namespace

void NWHomeService::startRequestGetCityInfo() { run(*this, row("startRequestGetCityInfo"), {}); }

void NWHomeService::startRequestWithAreaCode(const RequestText& areaCode) {
    run(*this, row("startRequestWithAreaCode:"), {areaCode});
}

void NWHomeService::activityServiceWithLongitude(const RequestText& longitude, const RequestText& lat,
                                                 const RequestText& /*dis*/, const RequestText& /*city*/,
                                                 const RequestText& page, const RequestText& pagesize,
                                                 const RequestText& subjectId, const RequestText& valicode) {
    // The distance and city parameters are unnamed and left out, so the list holds six values for
    // an eight-part selector. Page moves from the fifth part to the third value, and pagesize to
    // the fourth. Putting them back would shift every later value.
    run(*this, row("activityServiceWithLongitude:lat:dis:city:page:pagesize:subjectId:valicode:"),
        {longitude, lat, page, pagesize, subjectId, valicode});
}

void NWHomeService::homeSceneRequesWithCity(const RequestText& city, const RequestText& latitude,
                                            const RequestText& longitude, const RequestText& loginType,
                                            bool showLoading) {
    // showLoading goes to run as its own argument, outside the value list; the other home requests
    // pass no flag.
    run(*this, row("homeSceneRequesWithCity:withLatitude:withLongitude:withLoginType:withShowLoading:"),
        {city, latitude, longitude, loginType}, showLoading);
}

void NWHomeService::homeGetRecommendedVehicle(const RequestText& latitude, const RequestText& longitude) {
    // Latitude comes before longitude here, the reverse of activityServiceWithLongitude and
    // startRequestWithLongitude.
    run(*this, row("homeGetRecommendedVehicle:withLongitude:"), {latitude, longitude});
}

void NWHomeService::homeGetBrowsingHistory(const RequestText& latitude, const RequestText& longitude) {
    run(*this, row("homeGetBrowsingHistory:withLongitude:"), {latitude, longitude});
}

void NWHomeService::getFeatureListRequest(const RequestText& city) {
    run(*this, row("getFeatureListRequest:"), {city});
}

void NWHomeService::getCarListByScene(const RequestText& sceneId, const RequestText& latitude,
                                      const RequestText& longitude, const RequestText& city, const RequestText& page,
                                      const RequestText& pageSize, const RequestText& viewType,
                                      const RequestText& beginLon, const RequestText& endLon,
                                      const RequestText& beginLat, const RequestText& endLat,
                                      const RequestText& mapType) {
    // Twelve values in selector order. The map bounds come as begin and end longitude, then begin
    // and end latitude, so swapping a pair changes which bound is sent.
    run(*this,
        row("getCarListByScene:withLatitude:withLongitude:withCity:withPage:withPageSize:withViewType:withBeginLon:"
            "withEndLon:withBeginLat:withEndLat:withMapType:"),
        {sceneId, latitude, longitude, city, page, pageSize, viewType, beginLon, endLon, beginLat, endLat, mapType});
}

void NWHomeService::getHotBrandCarListWithSceneId(const RequestText& sceneId, const RequestText& latitude,
                                                  const RequestText& longitude, const RequestText& city,
                                                  const RequestText& categoryId, const RequestText& orderType,
                                                  const RequestText& page, const RequestText& pageSize) {
    // Eight values; categoryId sits between city and orderType.
    run(*this,
        row("getHotBrandCarListWithSceneId:withLatitude:withLongitude:withCity:withCategoryId:withOrderType:withPage:"
            "withPageSize:"),
        {sceneId, latitude, longitude, city, categoryId, orderType, page, pageSize});
}

void NWHomeService::getCarListSceneImgWithSceneId(const RequestText& sceneId, const RequestText& latitude,
                                                  const RequestText& longitude, const RequestText& city,
                                                  const RequestText& orderType, const RequestText& page,
                                                  const RequestText& pageSize) {
    // Same order as getHotBrandCarListWithSceneId but without categoryId, so seven values.
    run(*this,
        row("getCarListSceneImgWithSceneId:withLatitude:withLongitude:withCity:withOrderType:withPage:"
            "withPageSize:"),
        {sceneId, latitude, longitude, city, orderType, page, pageSize});
}

// No values; the row alone defines the request.
void NWHomeService::getHomeOrderRemindInfo() { run(*this, row("getHomeOrderRemindInfo"), {}); }

void NWHomeService::startRequestWithLongitude(const RequestText& longitude, const RequestText& lat,
                                              const RequestText& dis, const RequestText& city,
                                              const RequestText& page, const RequestText& pagesize,
                                              const RequestText& orderType) {
    // Unlike activityServiceWithLongitude, this sends dis and city, so all seven parameters appear
    // in order.
    run(*this, row("startRequestWithLongitude:lat:dis:city:page:pagesize:orderType:"),
        {longitude, lat, dis, city, page, pagesize, orderType});
}

}  // namespace mulan
