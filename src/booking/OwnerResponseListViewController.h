#pragma once

#include <string>

#include "screen/AbsViewController.h"

namespace mulan {

// The owner's list of renters' one-key rent requests; it refreshes itself on "RefreshAkeyOwnerList". Opened with nothing set.
class OwnerResponseListViewController : public AbsViewController {
public:
    OwnerResponseListViewController() { setTitle("租车请求"); }
    std::string className() const override { return "OwnerResponseListViewController"; }
};

}  // namespace mulan
