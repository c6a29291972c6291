#pragma once

#include "Services/Network/BaseNetwork.h"
#include "Services/Requests/RequestTypes.h"

namespace mulan {

// Requests of car search: search lists, brand and model dictionaries, hot brands, the hand-over address of a car.
class NWSearch : public BaseNetwork {
public:
    // A GET with the parent category id in the path's query.
    void carCategoryRequestWithCategoryId(const RequestText& categoryId);
    void carCategoryDetailRequestWithCategoryId(const RequestText& categoryId, const RequestText& isLongRent);
    // Every key is sent, a missing value as ""; only the city is required.
    void searchListtRequestWithLongitude(const RequestText& longitude, const RequestText& lat,
                                         const RequestText& orderType, const RequestText& byCarTime,
                                         const RequestText& backCarTime, const RequestText& minMoney,
                                         const RequestText& maxMoney, const RequestText& transmission,
                                         const RequestText& number, const RequestText& page,
                                         const RequestText& pagesize, const RequestText& carType,
                                         const RequestText& address, const RequestText& city,
                                         const RequestText& categoryId, const RequestText& conditionValue,
                                         const RequestText& subCategoryId, const RequestText& carConfig);
    void searchNearByListRequestWithLongitude(const RequestText& longitude, const RequestText& lat,
                                              const RequestText& orderType, const RequestText& byCarTime,
                                              const RequestText& backCarTime, const RequestText& page,
                                              const RequestText& pagesize, const RequestText& city);
    // "id" is left out when the car id is missing or empty; the city name goes out as "city".
    void saveCarAddresstRequestWithCarId(const RequestText& carId, const RequestText& longitude,
                                         const RequestText& latitude, const RequestText& address,
                                         const RequestText& cityName);
    void getHotBrandList();
    void getListCarByMapService(const RequestText& userLongitude, const RequestText& userLatitude,
                                const RequestText& beginLng, const RequestText& endLng, const RequestText& beginLat,
                                const RequestText& endLat, const RequestText& cityName);
    void getBrandByCondition(const RequestText& conditionValue, const RequestText& byCarTime,
                             const RequestText& backCarTime, const RequestText& minMoney, const RequestText& maxMoney,
                             const RequestText& transmission, const RequestText& number, const RequestText& carType,
                             const RequestText& city);
    void getConditionByBrand(const RequestText& categoryId, const RequestText& byCarTime,
                             const RequestText& backCarTime, const RequestText& minMoney, const RequestText& maxMoney,
                             const RequestText& transmission, const RequestText& number, const RequestText& carType,
                             const RequestText& city);
};

}  // namespace mulan
