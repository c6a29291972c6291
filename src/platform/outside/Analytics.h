#pragma once

#include <map>
#include <string>
#include <vector>

namespace mulan::platform {

// The analytics service: named events with optional attributes, reported by every part of the client through one
// call, timed events that run from their begin to their end, plus its start-up configuration.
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
    // A timed event: it runs from its begin to the end of the same id, and is reported with its duration then. A
    // second begin starts the running one again; an end without a begin reports nothing.
    virtual void beginEvent(const std::string& eventId) = 0;
    virtual void endEvent(const std::string& eventId) = 0;
};

// Records the configuration and every event in order.
class SimulatedAnalyticsService : public AnalyticsService {
public:
    struct Event {
        std::string id;
        Attributes attributes;
    };
    // A timed event that has ended: its begin on the platform clock and how long it ran, in seconds.
    struct TimedEvent {
        std::string id;
        double began = 0;
        double duration = 0;
    };
    static SimulatedAnalyticsService& installed();

    void setCrashReportEnabled(bool enabled) override { crashReportEnabled = enabled; }
    void setAppVersion(const std::string& version) override { appVersion = version; }
    void startWithAppkey(const std::string& key, int policy, const std::string& channel) override;
    void updateOnlineConfig() override { ++onlineConfigRequests; }
    void event(const std::string& eventId, const Attributes& attributes = {}) override;
    void beginEvent(const std::string& eventId) override;
    void endEvent(const std::string& eventId) override;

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
    std::vector<TimedEvent> timedEvents;     // ended, in the order they ended
    std::map<std::string, double> running;  // begun and not ended: id → begin
};

}  // namespace mulan::platform
