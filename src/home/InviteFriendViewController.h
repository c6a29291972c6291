#pragma once

#include <string>

#include "screen/AbsViewController.h"

namespace mulan {

// The invitation of friends.
class InviteFriendViewController : public AbsViewController {
public:
    InviteFriendViewController() { setTitle("邀请好友"); }
    std::string className() const override { return "InviteFriendViewController"; }
};

}  // namespace mulan
