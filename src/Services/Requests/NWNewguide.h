#pragma once

#include "Services/Network/BaseNetwork.h"
#include "Services/Requests/RequestTypes.h"

namespace mulan {

// The launch boot pages of a city.
class NWNewguide : public BaseNetwork {
public:
    void startRequestGetlistBootPageWithCity(const RequestText& city);
};

}  // namespace mulan
