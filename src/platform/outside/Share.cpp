#include "platform/outside/Share.h"

#include "platform/base/RunLoop.h"
#include "platform/outside/Facility.h"
#include "platform/outside/PhoneActivity.h"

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

void SimulatedShareService::postShare(const SharePost& post, ShareCompletion completion) {
    posts.push_back({post, configuration_, completionNotice});
    std::string names;
    for (const auto& name : post.platformNames) names += (names.empty() ? "" : ", ") + name;
    PhoneActivity::shared().record("shared to " + names + ": " + post.text);
    RunLoop::main().post([completion = std::move(completion), response = nextResponse] {
        if (completion) completion(response);
    });
}

void SimulatedShareService::login(const std::string& platformName, const void*, ShareCompletion completion) {
    logins.push_back(platformName);
    if (loginResponse.responseCode == 200) authorized.insert(platformName);
    RunLoop::main().post([completion = std::move(completion), response = loginResponse] {
        if (completion) completion(response);
    });
}

}  // namespace mulan::platform
