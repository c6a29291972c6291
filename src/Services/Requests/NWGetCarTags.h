#pragma once

#include "Services/Network/BaseNetwork.h"

namespace mulan {

// The car label list, fetched at start-up without token, overlay or tip.
class NWGetCarTags : public BaseNetwork {
public:
    void getCarTags();
};

}  // namespace mulan
