#pragma once

#include "Services/Network/BaseNetwork.h"
#include "Services/Requests/RequestTypes.h"

namespace mulan {

// Requests of the home screen: cities, banners, scenes, recommended and recently viewed cars, feature topics, scene
// and activity car lists, order reminders. A missing or empty coordinate marked so in the table goes out as "1".
class NWHomeService : public BaseNetwork {
public:
    void startRequestGetCityInfo();
    // A GET with the area code in the path's query.
    void startRequestWithAreaCode(const RequestText& areaCode);
    // The distance and the city are taken but not sent.
    void activityServiceWithLongitude(const RequestText& longitude, const RequestText& lat, const RequestText& dis,
                                      const RequestText& city, const RequestText& page, const RequestText& pagesize,
                                      const RequestText& subjectId, const RequestText& valicode);
    // The loading overlay only when `showLoading` holds; a missing login type goes out as "0".
    void homeSceneRequesWithCity(const RequestText& city, const RequestText& latitude, const RequestText& longitude,
                                 const RequestText& loginType, bool showLoading);
    void homeGetRecommendedVehicle(const RequestText& latitude, const RequestText& longitude);
    void homeGetBrowsingHistory(const RequestText& latitude, const RequestText& longitude);
    void getFeatureListRequest(const RequestText& city);
    // The map bounds go out as "minLon", "maxLon", "minLat", "maxLat" and the map type as "isMap".
    void getCarListByScene(const RequestText& sceneId, const RequestText& latitude, const RequestText& longitude,
                           const RequestText& city, const RequestText& page, const RequestText& pageSize,
                           const RequestText& viewType, const RequestText& beginLon, const RequestText& endLon,
                           const RequestText& beginLat, const RequestText& endLat, const RequestText& mapType);
    void getHotBrandCarListWithSceneId(const RequestText& sceneId, const RequestText& latitude,
                                       const RequestText& longitude, const RequestText& city,
                                       const RequestText& categoryId, const RequestText& orderType,
                                       const RequestText& page, const RequestText& pageSize);
    void getCarListSceneImgWithSceneId(const RequestText& sceneId, const RequestText& latitude,
                                       const RequestText& longitude, const RequestText& city,
                                       const RequestText& orderType, const RequestText& page,
                                       const RequestText& pageSize);
    void getHomeOrderRemindInfo();
    void startRequestWithLongitude(const RequestText& longitude, const RequestText& lat, const RequestText& dis,
                                   const RequestText& city, const RequestText& page, const RequestText& pagesize,
                                   const RequestText& orderType);
};

}  // namespace mulan
