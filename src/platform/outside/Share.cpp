#include "platform/outside/Share.h"

#include "platform/outside/Facility.h"

namespace mulan::platform {

ShareService& ShareService::shared() { return sharedFacility<ShareService, SimulatedShareService>(); }

SimulatedShareService& SimulatedShareService::installed() {
    return installedSimulation<ShareService, SimulatedShareService>();
}

bool SimulatedShareService::handleOpenURL(const std::string& url) {
    openedUrls.push_back(url);
    return handlesUrls;
}

}  // namespace mulan::platform
