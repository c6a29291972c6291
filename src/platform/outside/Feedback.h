#pragma once

#include <string>

namespace mulan::platform {

// The feedback service (text, photo and voice messages to the service's staff). Start-up gives it its app key and
// says whether voice messages are offered.
class FeedbackService {
public:
    virtual ~FeedbackService() = default;
    static FeedbackService& shared();

    virtual void setAppKey(const std::string& appKey) = 0;
    virtual void setAudioEnabled(bool enabled) = 0;
};

class SimulatedFeedbackService : public FeedbackService {
public:
    static SimulatedFeedbackService& installed();
    void setAppKey(const std::string& key) override { appKey = key; }
    void setAudioEnabled(bool enabled) override { audioEnabled = enabled; }

    std::string appKey;
    bool audioEnabled = true;
};

}  // namespace mulan::platform
