/*
 * Implements the simulated credit-score service, which records each authorisation query and keeps
 * its callback as the one pending result. Without onQuery, a consent is scheduled on the run loop
 * after kAnswerDelay; with onQuery, that hook decides when consent() or refuse() reports.
 */
#include "platform/outside/CreditScore.h"

#include <utility>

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
    // A new query replaces any callback still waiting, so the earlier callback never runs.
    pending_ = std::move(result);
    if (onQuery) return onQuery(queries.back());
    Services::current().runLoop().after(kAnswerDelay, [this] { consent(); });
}

bool SimulatedCreditScoreService::consent() {
    // Consent echoes the latest query's params behind kConsentMark: params "x=1" answers
    // {"params": "authorized:x=1"}.
    return !queries.empty() && answer(kConsentMark + queries.back().params);
}

bool SimulatedCreditScoreService::refuse() { return answer(""); }

bool SimulatedCreditScoreService::answer(const std::string& params) {
    // The callback is taken out before it is called, so each authorisation reports at most once.
    auto pending = std::exchange(pending_, nullptr);
    if (!pending) return false;
    pending({{"params", params}});
    return true;
}

}  // namespace mulan::platform
