/*
 * Runs a two-step credit-score authorisation kept in a CreditStore saved under "credit" in the
 * sandbox state. getZmxyParamsAndSign issues a fresh parameter string to the calling user and
 * records who owns it. parseParams takes that string back, with or without the "authorized:" mark.
 * Only when the string was issued to the same caller does it mark him authorised, reduce his
 * deposit in his account record and answer with that record merged with the fixed authorisation
 * fields. creditAuthorisationOf reads the store and falls back on the account record.
 */
#include "mulan-sandbox/CreditRoutes.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "mulan-sandbox/Accounts.h"
#include "mulan-sandbox/KeptStore.h"
#include "mulan-sandbox/OrderStore.h"
#include "mulan-sandbox/Routes.h"

namespace mulan::sandbox {

using json = nlohmann::json;

// The parameters issued so far (to whom) and the users who authorised.
class CreditStore : public KeptStore<CreditStore> {
public:
    // Raised before each issue, so the first string a fresh store hands out ends in "-1" and later
    // ones count on from the saved value.
    int issued = 0;
    std::map<std::string, std::string> ownerOfParams;
    std::map<std::string, json> authorised;  // user id → "zhimaInfo"

    // Each authorised entry must pass holdsOnly with json::is_string, as authorisedInfo's values
    // all do; an empty map passes.
    bool wellFormed() const {
        return std::ranges::all_of(authorised,
                                   [](const auto& entry) { return holdsOnly(entry.second, &json::is_string); });
    }
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(CreditStore, issued, ownerOfParams, authorised)

namespace {

json authorisedInfo() {
    return {{"isAuthorized", "1"}, {"zmScore", "712"},     {"success", "1"},  {"openId", ""},
            {"stateDesc", "已授权"}, {"isReduced", "1"}, {"scoreInterval", "700-750"}};
}

// The credit service hands back the parameters it was given behind its mark of consent; the plain parameters count
// as well.
std::string issuedParams(const std::string& answered) {
    constexpr std::string_view consent = "authorized:";
    // For example, "authorized:zm-u1-3" gives "zm-u1-3", and a plain "zm-u1-3" comes back
    // unchanged.
    return answered.starts_with(consent) ? answered.substr(consent.size()) : answered;
}

}  // namespace

std::shared_ptr<CreditStore> openCreditStore(SandboxState& state) {
    auto store = std::make_shared<CreditStore>();
    store->keepIn(state, "credit");
    return store;
}

std::optional<json> creditAuthorisationOf(const CreditStore& store, const std::string& userId,
                                          const json& userRecord) {
    // An authorisation stored by parseParams wins over anything the account record says.
    const auto found = store.authorised.find(userId);
    if (found != store.authorised.end()) return found->second;
    // Fallback: depositReducedWay "1" with a discountDeposit of "500" counts as authorised, while
    // a discount of 0 or a different reduced way gives nothing.
    if (catalogueText(userRecord, "depositReducedWay") == "1" &&
        catalogueFen(catalogueText(userRecord, "discountDeposit")) > 0) {
        return authorisedInfo();
    }
    return std::nullopt;
}

void registerCreditRoutes(Api& api, Accounts& accounts, std::shared_ptr<CreditStore> store) {
    api.handle(clientPath("NWPersonCenter", "getZmxyParamsAndSign"),
               forUser([store](const ApiCall&, const std::string& userId) {
                   // Taken before the counter and the owner map change.
                   const auto writeBack = store->changing();
                   // For user "u7" with issued at 2, this gives params "zm-u7-3" and sign
                   // "sign-zm-u7-3".
                   const std::string params = "zm-" + userId + "-" + std::to_string(++store->issued);
                   store->ownerOfParams[params] = userId;
                   return envelope::success({{"params", params}, {"sign", "sign-" + params}});
               }));

    api.handle(clientPath("NWPersonCenter", "parseParams:"),
               forUser([store, &accounts](const ApiCall& call, const std::string& userId) {
                   const auto writeBack = store->changing();
                   const auto owner = store->ownerOfParams.find(issuedParams(call.param("params")));
                   // Unknown strings and strings issued to another user fail inside a success
                   // envelope, with success "0" in its data.
                   if (owner == store->ownerOfParams.end() || owner->second != userId) {
                       return envelope::success({{"success", "0"}, {"isAuthorized", "0"}, {"stateDesc", "授权失败"}});
                   }
                   // The reduced deposit written here is what creditAuthorisationOf's fallback
                   // recognises.
                   accounts.updateRecord(userId, {{"depositReducedWay", "1"},
                                                  {"discountDeposit", "500"},
                                                  {"depositReduceDescription", "芝麻信用分700以上，押金减免500元"}});
                   const json info = authorisedInfo();
                   store->authorised[userId] = info;
                   json data = accounts.userRecord(userId);
                   // The authorisation's keys overwrite any same-named fields of the user record
                   // in the answer.
                   for (const auto& [key, value] : info.items()) data[key] = value;
                   return envelope::success(std::move(data));
               }));
}

}  // namespace mulan::sandbox
