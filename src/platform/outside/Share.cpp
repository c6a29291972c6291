#include "platform/outside/Share.h"

#include "platform/outside/Facility.h"

namespace mulan::platform {

std::string appName(SocialPlatform platform) {
    switch (platform) {
        case SocialPlatform::ChatAndPay: return "the chat-and-pay app";
        case SocialPlatform::InstantMessaging: return "the instant-messaging app";
        case SocialPlatform::Microblog: return "the microblog app";
    }
    return "a social app";
}

ShareService& ShareService::shared() { return sharedFacility<ShareService, SimulatedShareService>(); }

SimulatedShareService& SimulatedShareService::installed() {
    return installedSimulation<ShareService, SimulatedShareService>();
}

bool SimulatedShareService::handleOpenURL(const std::string& url) {
    openedUrls.push_back(url);
    return handlesUrls;
}

}  // namespace mulan::platform
