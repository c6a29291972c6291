#pragma once

namespace mulan::platform {

// The credit-score authorisation service. The client registers with it at launch; the authorisation itself is
// started by the payment screens with a sign and parameters the server makes.
class CreditScoreService {
public:
    virtual ~CreditScoreService() = default;
    static CreditScoreService& shared();

    virtual void registerApp() = 0;
};

class SimulatedCreditScoreService : public CreditScoreService {
public:
    static SimulatedCreditScoreService& installed();
    void registerApp() override { ++registrations; }

    int registrations = 0;
};

}  // namespace mulan::platform
