#pragma once

namespace mulan::shell {

// The credit-score service as a person meets it in the shell: an authorisation the client starts shows the sheet
// "芝麻信用授权" over the client with "同意授权" (the service answers with the parameters it was given) and "取消授权"
// (it answers with empty parameters). Installed over the platform services the client runs on.
void installCreditSheet();

}  // namespace mulan::shell
