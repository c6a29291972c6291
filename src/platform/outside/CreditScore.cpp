#include "platform/outside/CreditScore.h"

#include "platform/Services.h"
#include "platform/outside/Facility.h"

namespace mulan::platform {

CreditScoreService& CreditScoreService::shared() {
    return sharedFacility<CreditScoreService, SimulatedCreditScoreService>();
}

SimulatedCreditScoreService& SimulatedCreditScoreService::installed() {
    return installedSimulation<CreditScoreService, SimulatedCreditScoreService>();
}

void SimulatedCreditScoreService::queryUserAuthReq(const std::string& appId, const std::string& sign,
                                                    const std::string& params,
                                                    const std::map<std::string, std::string>& extParams,
                                                    Result result) {
    queries.push_back({appId, sign, params, extParams});
    if (!result) return;
    Services::current().runLoop().after(kAnswerDelay, [result, params] { result({{"params", "authorized:" + params}}); });
}

}  // namespace mulan::platform
