#pragma once

#include <map>
#include <string>
#include <vector>

namespace mulan::platform {

// The social platforms the share service reaches.
enum class SocialPlatform { ChatAndPay, InstantMessaging, Microblog };
// The platform's app as a person calls it ("the chat-and-pay app").
std::string appName(SocialPlatform platform);

// The share service: sharing to social platforms and social login through them. It is configured at launch with
// its own app key and each platform's keys, and it reads the URLs with which those platforms return to the client.
class ShareService {
public:
    struct PlatformKeys {
        std::string appKey;     // the platform's app id or app key
        std::string appSecret;  // the platform's app secret or app key, as that platform names it
        std::string url;        // the link shown with shares, or the microblog's redirect address
    };

    virtual ~ShareService() = default;
    static ShareService& shared();

    virtual void setAppKey(const std::string& appKey) = 0;
    virtual void setPlatformKeys(SocialPlatform platform, const PlatformKeys& keys) = 0;
    // A URL with which a social platform returned to the client; true when the service took it.
    virtual bool handleOpenURL(const std::string& url) = 0;
    // The application became active (the service finishes a login or share left half-way).
    virtual void applicationDidBecomeActive() = 0;
};

class SimulatedShareService : public ShareService {
public:
    static SimulatedShareService& installed();

    void setAppKey(const std::string& key) override { appKey = key; }
    void setPlatformKeys(SocialPlatform platform, const PlatformKeys& keys) override { platforms[platform] = keys; }
    bool handleOpenURL(const std::string& url) override;
    void applicationDidBecomeActive() override { ++becameActive; }

    std::string appKey;
    std::map<SocialPlatform, PlatformKeys> platforms;
    std::vector<std::string> openedUrls;
    bool handlesUrls = true;  // what handleOpenURL answers
    int becameActive = 0;
};

}  // namespace mulan::platform
