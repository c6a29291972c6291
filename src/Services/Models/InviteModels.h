#pragma once

// Records of inviting friends: the user's invitation and the friends invited so far.

#include "Services/Models/Mapping.h"

namespace mulan {

// The invitation the user shares: the code, the registration link and what goes with it.
struct UserGetInviteCodeModel : mapping::Record<UserGetInviteCodeModel> {
    mapping::Text inviteCode;
    mapping::Text icon;  // the picture address sent with shares
    mapping::Text title;
    mapping::Text desc;
    mapping::Text messageContent;
    mapping::Text url;  // the registration link
    mapping::Text explainUrl;
    MULAN_FIELDS(UserGetInviteCodeModel);
};

// One invited friend, with the state reached ("0" to "3") and the reward earned.
struct UserInviteInfoModel : mapping::Record<UserInviteInfoModel> {
    mapping::Text userName;
    mapping::Text state;
    mapping::Text award;
    MULAN_FIELDS(UserInviteInfoModel);
};

}  // namespace mulan
