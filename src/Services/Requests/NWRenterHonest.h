#pragma once

#include "Services/Network/BaseNetwork.h"
#include "Services/Requests/RequestTypes.h"

namespace mulan {

// The renters' comments of a car.
class NWRenterHonest : public BaseNetwork {
public:
    void startRequestRenterHonestWithCarId(const RequestText& carId, long page, long pageSize);
};

}  // namespace mulan
