/*
 * Binds the push facility to its simulation and plays the platform's part. Registering asks the
 * user once, then reports the granted mask and the device token later on the main loop. setTags
 * changes tags and alias in place and posts a success callback. deliver hands a payload to the
 * receiver at once, through the fetch-result callback or the older one. The other calls only
 * record what the client asked.
 */
#include "platform/outside/Push.h"

#include "platform/outside/Facility.h"
#include "platform/outside/PhoneActivity.h"

namespace mulan::platform {

PushService& PushService::shared() { return sharedFacility<PushService, SimulatedPushService>(); }

SimulatedPushService& SimulatedPushService::installed() {
    return installedSimulation<PushService, SimulatedPushService>();
}

void SimulatedPushService::registerForRemoteNotificationTypes(unsigned types,
                                                              const std::optional<std::vector<std::string>>&) {
    registrations.push_back(types);
    // The phone asks the user once; later registrations get the answer given then.
    if (!notificationsAnswer) {
        notificationsAnswer = userAllowsNotifications;
        PhoneActivity::shared().record(std::string("asked to show notifications: ") +
                                       (*notificationsAnswer ? "allowed" : "denied"));
    }
    // A denial grants an empty mask: asking for Badge|Alert (5) reports 5 when allowed and 0 when
    // denied.
    unsigned granted = *notificationsAnswer ? types : 0;
    // Receiver, mask and token are copied now; both callbacks run in one posted task, settings
    // first, and a receiver released before it runs is skipped.
    RunLoop::main().post([receiver = receiver_, granted, token = deviceToken] {
        if (auto r = receiver.lock()) r->didRegisterUserNotificationSettings(granted);
        if (auto r = receiver.lock()) r->didRegisterForRemoteNotificationsWithDeviceToken(token);
    });
}

void SimulatedPushService::setupWithOption(const nlohmann::json& launchOptions, const std::string& appKey,
                                           const std::string& channel, bool apsForProduction,
                                           const std::string& advertisingIdentifier) {
    setups.push_back({launchOptions, appKey, channel, apsForProduction, advertisingIdentifier});
}

void SimulatedPushService::setTags(const std::optional<std::set<std::string>>& newTags,
                                   const std::optional<std::string>& newAlias, TagsCallback callback) {
    ++tagCalls;
    if (newTags) tags = *newTags;
    if (newAlias) alias = *newAlias;
    // Always answers 0, after the new tags and alias are already in place.
    if (callback) RunLoop::main().post([callback = std::move(callback)] { callback(0); });
}

bool SimulatedPushService::deliver(const nlohmann::json& payload) {
    auto receiver = receiver_.lock();
    if (!receiver) return false;
    if (olderSystem) {
        receiver->didReceiveRemoteNotification(payload);
        return true;
    }
    // The completion appends to this simulation's fetchResults whenever the client calls it,
    // possibly later.
    receiver->didReceiveRemoteNotification(payload, [this](FetchResult result) { fetchResults.push_back(result); });
    return true;
}

}  // namespace mulan::platform
