#pragma once

#include "Services/Network/BaseNetwork.h"
#include "Services/Requests/RequestTypes.h"

namespace mulan {

// Requests of the in-car device: monthly statistics, position, driving scores and data, car check and fault codes.
class NWJXBot : public BaseNetwork {
public:
    // A GET with car id, year and month in the path's query.
    void jxbotForMonthRequestWithCarId(const RequestText& carId, int year, int month);
    // A GET with car id and position in the path's query; overlay and failure tip both follow `showLoading`.
    void jxbotGpsRequestWithCarId(const RequestText& carId, const RequestText& longtitude,
                                  const RequestText& latitude, bool showLoading);
    void jxbotRentDriverScoresRequestWithUserId(const RequestText& userId);
    void jxbotRentDriverDataRequestWithUserId(const RequestText& userId, const RequestText& page,
                                              const RequestText& pageSize, const RequestText& type);
    void jxbotGetcarDetectionWithCarId(const RequestText& carId);
    void jxbotGetCarFaultsWithCarId(const RequestText& carId, const RequestText& isPre, const RequestText& page,
                                    const RequestText& pageSize);
};

}  // namespace mulan
