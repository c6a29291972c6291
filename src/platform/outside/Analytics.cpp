/*
 * Implements the simulated analytics service, which keeps its start-up configuration, plain events
 * and timed events in public fields for inspection. beginEvent stores the platform clock's time
 * under the id in running, and endEvent moves that entry into timedEvents with its elapsed time.
 */
#include "platform/outside/Analytics.h"

#include "platform/base/Clock.h"
#include "platform/outside/Facility.h"

namespace mulan::platform {

AnalyticsService& AnalyticsService::shared() { return sharedFacility<AnalyticsService, SimulatedAnalyticsService>(); }

SimulatedAnalyticsService& SimulatedAnalyticsService::installed() {
    return installedSimulation<AnalyticsService, SimulatedAnalyticsService>();
}

void SimulatedAnalyticsService::startWithAppkey(const std::string& key, int policy, const std::string& channel) {
    appKey = key;
    reportPolicy = policy;
    channelId = channel;
    started = true;
}

void SimulatedAnalyticsService::event(const std::string& eventId, const Attributes& attributes) {
    events.push_back({eventId, attributes});
}

void SimulatedAnalyticsService::beginEvent(const std::string& eventId) {
    // Assigning over an entry that is already there restarts a running timed event: begun at 10
    // and again at 12, it measures from 12.
    running[eventId] = Services::current().clock().now();
}

void SimulatedAnalyticsService::endEvent(const std::string& eventId) {
    auto found = running.find(eventId);
    if (found == running.end()) return;
    // The duration is the end time minus the begin time: begun at 10.0 and ended at 12.5 gives
    // 2.5.
    timedEvents.push_back({eventId, found->second, Services::current().clock().now() - found->second});
    running.erase(found);
}

std::vector<std::string> SimulatedAnalyticsService::eventIds() const {
    std::vector<std::string> ids;
    for (const auto& e : events) ids.push_back(e.id);
    return ids;
}

}  // namespace mulan::platform
