#pragma once

#include "Services/Network/BaseNetwork.h"
#include "Services/Requests/RequestTypes.h"

namespace mulan {

// Requests of renters' car needs and the cars that owners recommend for them.
class NWNeedRentCar : public BaseNetwork {
public:
    // The number of people goes out as "number".
    void postNeedRentCarWithStartTime(const RequestText& startTime, const RequestText& endTime,
                                      const RequestText& peopleNumber, const RequestText& transmission,
                                      const RequestText& content, const RequestText& city,
                                      const RequestText& isFloatTime, const RequestText& categoryIds,
                                      const RequestText& address, const RequestText& latitude,
                                      const RequestText& longitude);
    // "city" only when given.
    void getNeedRentCarPlanningListWith(const RequestText& type, const RequestText& page, const RequestText& pageSize,
                                        const RequestText& city);
    void deleteMyNeedRentCarPlan(const RequestText& planId);
    void recommendMyCarToRentPlan(const RequestText& planId, const RequestText& carId, const RequestText& state);
    void getMyCarListForRecommend(const RequestText& planId);
    void cancelRecommendCarRed(const RequestText& recommendId);
};

}  // namespace mulan
