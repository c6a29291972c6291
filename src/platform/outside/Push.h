#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace mulan::platform {

// Kinds of user notification the client asks to show; they combine as a mask.
namespace NotificationType {
constexpr unsigned Badge = 1;
constexpr unsigned Sound = 2;
constexpr unsigned Alert = 4;
}  // namespace NotificationType

// What the client tells the platform after handling a message delivered in the background.
enum class FetchResult { NewData, NoData, Failed };

// The client's side of push messaging (the application delegate): the outcome of registering and the messages.
class PushReceiver {
public:
    virtual ~PushReceiver() = default;
    // The user answered the permission prompt (or had answered it before): the kinds now allowed.
    virtual void didRegisterUserNotificationSettings(unsigned types) { (void)types; }
    virtual void didRegisterForRemoteNotificationsWithDeviceToken(const std::string& deviceToken) { (void)deviceToken; }
    // A message arrived while the client runs, or the user opened one from the notification list.
    virtual void didReceiveRemoteNotification(const nlohmann::json& payload,
                                              std::function<void(FetchResult)> completion) = 0;
    // The same on older systems, which deliver a message without asking for a fetch result.
    virtual void didReceiveRemoteNotification(const nlohmann::json& payload) { (void)payload; }
};

// The push service: registration for notifications, the device token, tags and an alias that address the user,
// the application's badge number, and delivery of message payloads to the client's receiver.
class PushService {
public:
    using TagsCallback = std::function<void(int resultCode)>;  // 0: success

    virtual ~PushService() = default;
    static PushService& shared();

    virtual void setReceiver(std::weak_ptr<PushReceiver> receiver) = 0;
    // Asks the user for permission (once per installation) and for a device token; the receiver hears of both later.
    virtual void registerForRemoteNotificationTypes(unsigned types,
                                                    const std::optional<std::vector<std::string>>& categories) = 0;
    virtual void setupWithOption(const nlohmann::json& launchOptions, const std::string& appKey,
                                 const std::string& channel, bool apsForProduction,
                                 const std::string& advertisingIdentifier) = 0;
    virtual void registerDeviceToken(const std::string& deviceToken) = 0;
    // The client hands over every payload it received, for the service's statistics.
    virtual void handleRemoteNotification(const nlohmann::json& payload) = 0;
    // Replaces the tags and/or the alias (an absent value leaves that one as it is; an empty alias clears it).
    virtual void setTags(const std::optional<std::set<std::string>>& tags, const std::optional<std::string>& alias,
                         TagsCallback callback = {}) = 0;
    virtual long applicationIconBadgeNumber() const = 0;
    virtual void setApplicationIconBadgeNumber(long number) = 0;
};

class SimulatedPushService : public PushService {
public:
    struct Setup {
        nlohmann::json launchOptions;
        std::string appKey;
        std::string channel;
        bool apsForProduction = false;
        std::string advertisingIdentifier;
    };
    static SimulatedPushService& installed();

    void setReceiver(std::weak_ptr<PushReceiver> receiver) override { receiver_ = std::move(receiver); }
    void registerForRemoteNotificationTypes(unsigned types,
                                            const std::optional<std::vector<std::string>>& categories) override;
    void setupWithOption(const nlohmann::json& launchOptions, const std::string& appKey, const std::string& channel,
                         bool apsForProduction, const std::string& advertisingIdentifier) override;
    void registerDeviceToken(const std::string& token) override { deviceTokens.push_back(token); }
    void handleRemoteNotification(const nlohmann::json& payload) override { handledPayloads.push_back(payload); }
    void setTags(const std::optional<std::set<std::string>>& tags, const std::optional<std::string>& alias,
                 TagsCallback callback = {}) override;
    long applicationIconBadgeNumber() const override { return badge; }
    void setApplicationIconBadgeNumber(long number) override { badge = number; }

    // Delivers a message to the client's receiver now, as when it arrives or is opened from the list. The fetch
    // result the client reports is appended to fetchResults. False when no receiver is set. With olderSystem the
    // message comes through the older callback, which reports no result.
    bool deliver(const nlohmann::json& payload);
    bool olderSystem = false;

    // What the simulated user and device answer.
    bool userAllowsNotifications = true;
    // The user's answer to the permission prompt, once given: later registrations are not asked again.
    std::optional<bool> notificationsAnswer;
    std::string deviceToken = "5f1e0c3a9b7d4e2f8a6c1b0d3e5f7a9c";

    // What the client asked.
    std::vector<unsigned> registrations;  // the type masks asked for
    std::vector<Setup> setups;
    std::vector<std::string> deviceTokens;
    std::vector<nlohmann::json> handledPayloads;
    std::set<std::string> tags;
    std::string alias;
    int tagCalls = 0;
    long badge = 0;
    std::vector<FetchResult> fetchResults;

private:
    std::weak_ptr<PushReceiver> receiver_;
};

}  // namespace mulan::platform
