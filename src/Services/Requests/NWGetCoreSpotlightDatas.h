#pragma once

#include "Services/Network/BaseNetwork.h"

namespace mulan {

// The data for the platform's search index, fetched without overlay and tip.
class NWGetCoreSpotlightDatas : public BaseNetwork {
public:
    void getCoreSpotlightDatas();
};

}  // namespace mulan
