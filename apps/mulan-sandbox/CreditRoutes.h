#pragma once

#include <memory>
#include <optional>
#include <string>

#include "mulan-sandbox/Api.h"

namespace mulan::sandbox {

class Accounts;
class CreditStore;
class SandboxState;

// The credit authorisations, kept in `state`.
std::shared_ptr<CreditStore> openCreditStore(SandboxState& state);
// The user's authorisation as the side menu's user detail shows it ("zhimaInfo"), or nothing before one. A user
// whose record already has his deposit reduced by the credit service ("depositReducedWay" "1" with a
// "discountDeposit" above 0) has authorised, as his personal centre says.
std::optional<nlohmann::json> creditAuthorisationOf(const CreditStore& store, const std::string& userId,
                                                    const nlohmann::json& userRecord);

// The credit-score authorisation: the parameters and sign a user's authorisation starts with
// ("zmxyapi/getZmxyParamsAndSign.do", "params" "zm-<user>-<n>"), the reading of the credit service's answer
// ("zmxyapi/parseParams.do": parameters issued to the caller authorise with the score 712 and reduce the deposit
// by 500 yuan; others fail).
void registerCreditRoutes(Api& api, Accounts& accounts, std::shared_ptr<CreditStore> store);

}  // namespace mulan::sandbox
