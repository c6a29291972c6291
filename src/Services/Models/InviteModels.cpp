/*
 * Lists the mapped fields of the invitation record and of one invited friend, in their declared
 * order.
 */
#include "Services/Models/InviteModels.h"

namespace mulan {

MULAN_RECORD(UserGetInviteCodeModel,
             MULAN_FIELD(inviteCode), MULAN_FIELD(icon), MULAN_FIELD(title), MULAN_FIELD(desc),
             MULAN_FIELD(messageContent), MULAN_FIELD(url), MULAN_FIELD(explainUrl))

MULAN_RECORD(UserInviteInfoModel, MULAN_FIELD(userName), MULAN_FIELD(state), MULAN_FIELD(award))

}  // namespace mulan
