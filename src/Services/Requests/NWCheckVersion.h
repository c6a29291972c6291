#pragma once

#include "Services/Network/BaseNetwork.h"
#include "Services/Requests/RequestTypes.h"

namespace mulan {

// The version check and the upload of the advertising identifier.
class NWCheckVersion : public BaseNetwork {
public:
    // Sends the running client's short version as "iosVersion".
    void checkVersionRequest();
    // A POST with the identifier in the path's query ("idfa=" when there is none).
    void startRequestToSaveIFA(const RequestText& idfa);
};

}  // namespace mulan
