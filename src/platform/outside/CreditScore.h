#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace mulan::platform {

// The credit-score authorisation service. The client registers with it at launch; the authorisation itself is
// started with the client's app id at the service and a sign and parameters the server makes. The service shows
// its own pages and reports once, on the main loop, with a result dictionary whose "params" the client hands back
// to the server.
class CreditScoreService {
public:
    using Result = std::function<void(const std::map<std::string, std::string>& result)>;

    virtual ~CreditScoreService() = default;
    static CreditScoreService& shared();

    virtual void registerApp() = 0;
    // Asks the service for the user's authorisation.
    virtual void queryUserAuthReq(const std::string& appId, const std::string& sign, const std::string& params,
                                  const std::map<std::string, std::string>& extParams, Result result) = 0;
};

// Records the registrations and the authorisations asked for. The service's answer on consent is
// {"params": "authorized:" followed by the parameters it was given}; on refusal {"params": ""}. Without onQuery the
// user consents at once and the service reports kAnswerDelay seconds later; with onQuery (the shell's sheet) the
// authorisation waits for consent() or refuse().
class SimulatedCreditScoreService : public CreditScoreService {
public:
    static constexpr double kAnswerDelay = 0.5;
    static constexpr const char* kConsentMark = "authorized:";
    static SimulatedCreditScoreService& installed();
    void registerApp() override { ++registrations; }
    void queryUserAuthReq(const std::string& appId, const std::string& sign, const std::string& params,
                          const std::map<std::string, std::string>& extParams, Result result) override;

    struct Query {
        std::string appId, sign, params;
        std::map<std::string, std::string> extParams;
    };
    // Report the waiting authorisation; false when none waits. Each authorisation reports once.
    bool consent();
    bool refuse();

    int registrations = 0;
    std::vector<Query> queries;
    std::function<void(const Query&)> onQuery;

private:
    bool answer(const std::string& params);
    Result pending_;
};

}  // namespace mulan::platform
