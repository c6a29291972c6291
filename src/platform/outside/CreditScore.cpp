#include "platform/outside/CreditScore.h"

#include "platform/outside/Facility.h"

namespace mulan::platform {

CreditScoreService& CreditScoreService::shared() {
    return sharedFacility<CreditScoreService, SimulatedCreditScoreService>();
}

SimulatedCreditScoreService& SimulatedCreditScoreService::installed() {
    return installedSimulation<CreditScoreService, SimulatedCreditScoreService>();
}

}  // namespace mulan::platform
