/*
 * Makes random platform user ids and runs the simulated social login. The login records each
 * platform asked for, notes the opening in the phone activity and answers later on the main run
 * loop.
 */
#include "platform/outside/SocialLogin.h"

#include <random>

#include "platform/base/RunLoop.h"
#include "platform/outside/Facility.h"
#include "platform/outside/PhoneActivity.h"

namespace mulan::platform {

std::string newPlatformUserId() {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::random_device random;  // the system's generator
    std::string id = "oML";
    // Each of the 24 draws picks one of 16 digits, so every id is 27 characters long with "oML"
    // included.
    for (int i = 0; i < 24; ++i) id.push_back(kDigits[random() % 16]);
    return id;
}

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
    // The response is copied when the answer is posted, so a later change to `response` leaves a
    // queued answer as it was.
    RunLoop::main().post([completion = std::move(completion), answer = response] { completion(answer); });
}

}  // namespace mulan::platform
