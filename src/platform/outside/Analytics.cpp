#include "platform/outside/Analytics.h"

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

std::vector<std::string> SimulatedAnalyticsService::eventIds() const {
    std::vector<std::string> ids;
    for (const auto& e : events) ids.push_back(e.id);
    return ids;
}

}  // namespace mulan::platform
