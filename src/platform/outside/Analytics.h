#pragma once

#include <map>
#include <string>
#include <vector>

namespace mulan::platform {

// The analytics service: named events with optional attributes, reported by every part of the client through one
// call, plus its start-up configuration.
class AnalyticsService {
public:
    using Attributes = std::map<std::string, std::string>;

    virtual ~AnalyticsService() = default;
    static AnalyticsService& shared();

    virtual void setCrashReportEnabled(bool enabled) = 0;
    virtual void setAppVersion(const std::string& version) = 0;
    virtual void startWithAppkey(const std::string& appKey, int reportPolicy, const std::string& channelId) = 0;
    // Asks the service for its online configuration (the client reads none of it).
    virtual void updateOnlineConfig() = 0;
    virtual void event(const std::string& eventId, const Attributes& attributes = {}) = 0;
};

// Records the configuration and every event in order.
class SimulatedAnalyticsService : public AnalyticsService {
public:
    struct Event {
        std::string id;
        Attributes attributes;
    };
    static SimulatedAnalyticsService& installed();

    void setCrashReportEnabled(bool enabled) override { crashReportEnabled = enabled; }
    void setAppVersion(const std::string& version) override { appVersion = version; }
    void startWithAppkey(const std::string& key, int policy, const std::string& channel) override;
    void updateOnlineConfig() override { ++onlineConfigRequests; }
    void event(const std::string& eventId, const Attributes& attributes = {}) override;

    // The ids of the events reported so far, in order.
    std::vector<std::string> eventIds() const;

    bool crashReportEnabled = false;
    std::string appVersion;
    std::string appKey;
    int reportPolicy = -1;
    std::string channelId;
    bool started = false;
    int onlineConfigRequests = 0;
    std::vector<Event> events;
};

}  // namespace mulan::platform
