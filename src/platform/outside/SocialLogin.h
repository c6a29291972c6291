#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/outside/Share.h"

namespace mulan::platform {

// The account of a social platform that a social login hands the client.
struct SocialAccount {
    std::string userName;
    std::string usid;     // the platform's id of the user
    std::string iconURL;  // the head picture's address; may be empty
    nlohmann::json profile = nlohmann::json::object();  // the platform's own user profile ("sex", …)
};

// How a social login ended.
struct SocialLoginResponse {
    static constexpr int kSuccess = 200;
    int responseCode = 0;  // kSuccess, or the share service's code of a cancelled or failed login
    std::optional<SocialAccount> account;  // with kSuccess
};

// Social login through the share service: the platform's app asks the user, then returns to the client, and the
// share service reports the platform account. Also tells whether a platform's app is installed on the phone.
class SocialLoginService {
public:
    using Completion = std::function<void(const SocialLoginResponse&)>;

    virtual ~SocialLoginService() = default;
    static SocialLoginService& shared();

    virtual bool isAppInstalled(SocialPlatform platform) const = 0;
    // Starts the platform's login; `completion` runs once, later on the main loop, when the platform has answered.
    virtual void login(SocialPlatform platform, Completion completion) = 0;
};

// A new platform user id as a social platform gives one: "oML" and 24 random hexadecimal digits, which nobody can
// guess or make from what they know of the user.
std::string newPlatformUserId();

// Answers every login with the response set here; records the logins asked for. The account it answers with is a
// guest of the platform, without a phone, whose id is drawn for a new phone (the phone's state keeps it).
class SimulatedSocialLoginService : public SocialLoginService {
public:
    static SimulatedSocialLoginService& installed();

    bool isAppInstalled(SocialPlatform platform) const override { return installedApps.count(platform) > 0; }
    void login(SocialPlatform platform, Completion completion) override;

    std::set<SocialPlatform> installedApps{SocialPlatform::ChatAndPay};
    SocialLoginResponse response{SocialLoginResponse::kSuccess,
                                 SocialAccount{"沐岚用户", newPlatformUserId(), "", {{"sex", "1"}}}};
    std::vector<SocialPlatform> logins;
};

}  // namespace mulan::platform
