#include "platform/outside/Feedback.h"

#include "platform/outside/Facility.h"

namespace mulan::platform {

FeedbackService& FeedbackService::shared() { return sharedFacility<FeedbackService, SimulatedFeedbackService>(); }

SimulatedFeedbackService& SimulatedFeedbackService::installed() {
    return installedSimulation<FeedbackService, SimulatedFeedbackService>();
}

}  // namespace mulan::platform
