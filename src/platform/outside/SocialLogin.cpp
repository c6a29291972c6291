#include "platform/outside/SocialLogin.h"

#include "platform/base/RunLoop.h"
#include "platform/outside/Facility.h"
#include "platform/outside/PhoneActivity.h"

namespace mulan::platform {

SocialLoginService& SocialLoginService::shared() {
    return sharedFacility<SocialLoginService, SimulatedSocialLoginService>();
}

SimulatedSocialLoginService& SimulatedSocialLoginService::installed() {
    return installedSimulation<SocialLoginService, SimulatedSocialLoginService>();
}

void SimulatedSocialLoginService::login(SocialPlatform platform, Completion completion) {
    logins.push_back(platform);
    PhoneActivity::shared().record("opened " + appName(platform) + " to log in");
    if (!completion) return;
    RunLoop::main().post([completion = std::move(completion), answer = response] { completion(answer); });
}

}  // namespace mulan::platform
