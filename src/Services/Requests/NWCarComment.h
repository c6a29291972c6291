/*
 * Declares NWCarComment, a BaseNetwork whose void methods each send one request built from
 * RequestText values.
 */
#pragma once

#include "Services/Network/BaseNetwork.h"
#include "Services/Requests/RequestTypes.h"

namespace mulan {

// Requests of a car's comments, favourites and praise.
class NWCarComment : public BaseNetwork {
public:
    void startRequestWithCarId(const RequestText& carId, const RequestText& page, const RequestText& pageSize);
    void collectCarListRequestWithUserId(const RequestText& userId, const RequestText& longitude,
                                         const RequestText& lat, const RequestText& page,
                                         const RequestText& pageSize);
    // type is passed through untouched; the call makes no decision based on it.
    void collectCarRequestWithCarId(const RequestText& carId, const RequestText& userId, const RequestText& type);
    void praiseCarRequestWithCarId(const RequestText& carId, const RequestText& userId);
};

}  // namespace mulan
