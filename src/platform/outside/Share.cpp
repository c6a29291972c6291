/*
 * Simulates the share service: it keeps configured keys, records posts and logins, and answers
 * each with a preset response posted to the main loop. Posts also write a line to the phone's
 * activity. A return URL is recognised by comparing its scheme, ignoring ASCII case, with the
 * scheme each configured platform would register.
 */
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
    // Reached only for a value outside the three enumerators.
    return "a social app";
}

ShareService& ShareService::shared() { return sharedFacility<ShareService, SimulatedShareService>(); }

SimulatedShareService& SimulatedShareService::installed() {
    return installedSimulation<ShareService, SimulatedShareService>();
}

namespace {

std::string lowercaseAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

}  // namespace

// A platform's app returns to the client with the scheme the service registers for it, made from that platform's
// key: the chat-and-pay app id itself, "tencent" and the instant-messaging app id, "wb" and the microblog key.
bool SimulatedShareService::isReturnUrl(const std::string& url) const {
    const auto end = url.find("://");
    // A URL with no scheme, or one starting with "://", is never a return URL.
    if (end == std::string::npos || end == 0) return false;
    const std::string scheme = lowercaseAscii(url.substr(0, end));
    for (const auto& [platform, keys] : platforms) {
        // Platforms configured without an app key register no scheme and are skipped.
        if (keys.appKey.empty()) continue;
        // The chat-and-pay platform uses its bare app id; e.g. an instant-messaging id 1105 makes
        // "tencent1105", which a URL with scheme "Tencent1105" matches.
        const std::string prefix = platform == SocialPlatform::InstantMessaging ? "tencent"
                                   : platform == SocialPlatform::Microblog      ? "wb"
                                                                                : "";
        if (scheme == lowercaseAscii(prefix + keys.appKey)) return true;
    }
    return false;
}

bool SimulatedShareService::handleOpenURL(const std::string& url) {
    openedUrls.push_back(url);
    // Every URL is recorded, whether it is taken or not.
    return handlesUrls && isReturnUrl(url);
}

void SimulatedShareService::postShare(const SharePost& post, ShareCompletion completion) {
    // Copies the configuration and notice flag now, so later changes leave this record as it was.
    posts.push_back({post, configuration_, completionNotice});
    std::string names;
    for (const auto& name : post.platformNames) names += (names.empty() ? "" : ", ") + name;
    PhoneActivity::shared().record("shared to " + names + ": " + post.text);
    // The response is copied when posting, so changing nextResponse afterwards leaves a pending
    // completion unaffected.
    RunLoop::main().post([completion = std::move(completion), response = nextResponse] {
        if (completion) completion(response);
    });
}

void SimulatedShareService::login(const std::string& platformName, const void*, ShareCompletion completion) {
    logins.push_back(platformName);
    // Only 200 authorises, and nothing removes a platform again, so later failing logins leave it
    // authorised.
    if (loginResponse.responseCode == 200) authorized.insert(platformName);
    RunLoop::main().post([completion = std::move(completion), response = loginResponse] {
        if (completion) completion(response);
    });
}

}  // namespace mulan::platform
