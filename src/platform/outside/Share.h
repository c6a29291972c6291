#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace mulan::platform {

// The social platforms the share service reaches.
enum class SocialPlatform { ChatAndPay, InstantMessaging, Microblog };
// The platform's app as a person calls it ("the chat-and-pay app").
std::string appName(SocialPlatform platform);

// A resource a share points at: its address and kind (1: an image).
struct ShareUrlResource {
    std::string url;
    int resourceType = 1;
};

// One share as the client posts it. The image is a bundle asset or an address.
struct SharePost {
    std::vector<std::string> platformNames;  // "wxsession", "wxtimeline", "sina", "qq", "sms"
    std::string text;
    std::string imageAsset;
    std::string imageUrl;
    std::optional<ShareUrlResource> urlResource;
    const void* presenter = nullptr;  // the screen the service presents its own screens over
};

// What the service answers a share or a login with: 200 done, 5052 cancelled by the user, else a failure.
struct ShareResponse {
    int responseCode = 200;
    std::string message;
};

// The service's shared configuration, read when it posts: the WeChat message kind, the page addresses of the
// WeChat chat, WeChat moments and QQ platforms, the title shown with them, and the text of a text-message share.
struct ShareConfiguration {
    int wxMessageType = 0;
    std::optional<std::string> wxsessionUrl;
    std::optional<std::string> wxtimelineUrl;
    std::optional<std::string> qqUrl;
    std::optional<std::string> title;
    std::optional<std::string> smsText;
};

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

    using ShareCompletion = std::function<void(const ShareResponse& response)>;
    // Posts a share; the completion runs once, later, on the main loop.
    virtual void postShare(const SharePost& post, ShareCompletion completion) = 0;
    virtual ShareConfiguration& configuration() = 0;
    // Whether the service shows its own notice when a share completes.
    virtual void setCompletionNoticeEnabled(bool enabled) = 0;
    // Whether the platform's account is authorised with a token that has not expired ("sina").
    virtual bool isAuthorized(const std::string& platformName) const = 0;
    // The platform's own login over the presenter; the completion runs once, later, on the main loop.
    virtual void login(const std::string& platformName, const void* presenter, ShareCompletion completion) = 0;
};

class SimulatedShareService : public ShareService {
public:
    static SimulatedShareService& installed();

    void setAppKey(const std::string& key) override { appKey = key; }
    void setPlatformKeys(SocialPlatform platform, const PlatformKeys& keys) override { platforms[platform] = keys; }
    bool handleOpenURL(const std::string& url) override;
    void applicationDidBecomeActive() override { ++becameActive; }
    void postShare(const SharePost& post, ShareCompletion completion) override;
    ShareConfiguration& configuration() override { return configuration_; }
    void setCompletionNoticeEnabled(bool enabled) override { completionNotice = enabled; }
    bool isAuthorized(const std::string& platformName) const override { return authorized.count(platformName) > 0; }
    void login(const std::string& platformName, const void* presenter, ShareCompletion completion) override;

    // A post as the service received it, with its configuration at that moment.
    struct Posted {
        SharePost post;
        ShareConfiguration configuration;
        bool completionNotice = true;
    };
    std::vector<Posted> posts;
    std::vector<std::string> logins;
    ShareResponse nextResponse;           // what every post answers
    ShareResponse loginResponse;          // what every login answers; 200 authorises the platform
    std::set<std::string> authorized;     // platforms authorised with a valid token
    bool completionNotice = true;

    std::string appKey;
    std::map<SocialPlatform, PlatformKeys> platforms;
    std::vector<std::string> openedUrls;
    bool handlesUrls = true;  // false: handleOpenURL takes no URL, not even a configured platform's
    // Whether the URL comes back from one of the configured platforms (by its scheme).
    bool isReturnUrl(const std::string& url) const;
    int becameActive = 0;

private:
    ShareConfiguration configuration_;
};

}  // namespace mulan::platform
