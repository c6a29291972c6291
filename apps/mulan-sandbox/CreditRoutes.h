#pragma once

#include "mulan-sandbox/Api.h"

namespace mulan::sandbox {

class Accounts;
class SandboxState;

// The credit-score authorisation: the parameters and sign a user's authorisation starts with
// ("zmxyapi/getZmxyParamsAndSign.do", "params" "zm-<user>-<n>"), the reading of the credit service's answer
// ("zmxyapi/parseParams.do": parameters issued to the caller authorise with the score 712 and reduce the deposit
// by 500 yuan; others fail), and the caller's authorisation in the side menu's user detail ("zhimaInfo" of
// "userapi/getUserDetail.do", wrapped, so registered after it).
void registerCreditRoutes(Api& api, Accounts& accounts, SandboxState& state);

}  // namespace mulan::sandbox
