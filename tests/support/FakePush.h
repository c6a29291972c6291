#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/outside/Push.h"

namespace mulan::test {

// A push service whose tag and alias calls answer `resultCode` (0: success) later on the main loop; it records
// every such call and ignores the rest. Installed with `services().set<platform::PushService>(fake)`.
class FakePush : public platform::PushService {
public:
    struct TagsCall {
        std::optional<std::set<std::string>> tags;
        std::optional<std::string> alias;
    };
    int resultCode = 6002;
    std::vector<TagsCall> calls;

    // The aliases asked for, in order (absent where a call left the alias alone).
    std::vector<std::optional<std::string>> aliases() const;

    void setReceiver(std::weak_ptr<platform::PushReceiver>) override {}
    void registerForRemoteNotificationTypes(unsigned, const std::optional<std::vector<std::string>>&) override {}
    void setupWithOption(const nlohmann::json&, const std::string&, const std::string&, bool,
                         const std::string&) override {}
    void registerDeviceToken(const std::string&) override {}
    void handleRemoteNotification(const nlohmann::json&) override {}
    void setTags(const std::optional<std::set<std::string>>& tags, const std::optional<std::string>& alias,
                 TagsCallback callback) override;
    long applicationIconBadgeNumber() const override { return 0; }
    void setApplicationIconBadgeNumber(long) override {}
};

// The client's side of push messaging as a recorder: what registration told it and the payloads it received,
// each answered with `fetchResult`.
struct RecordingPushReceiver : platform::PushReceiver {
    std::vector<unsigned> settings;
    std::vector<std::string> tokens;
    std::vector<nlohmann::json> payloads;
    platform::FetchResult fetchResult = platform::FetchResult::NewData;

    void didRegisterUserNotificationSettings(unsigned types) override { settings.push_back(types); }
    void didRegisterForRemoteNotificationsWithDeviceToken(const std::string& token) override {
        tokens.push_back(token);
    }
    void didReceiveRemoteNotification(const nlohmann::json& payload,
                                      std::function<void(platform::FetchResult)> done) override;
};

}  // namespace mulan::test
