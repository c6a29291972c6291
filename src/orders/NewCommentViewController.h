#pragma once

#include <string>

#include "Services/Models/Mapping.h"
#include "screen/AbsViewController.h"

namespace mulan {

// The comment on a finished order. The opener sets the order and the commenting role (`type`: 0 renter, 1 owner).
class NewCommentViewController : public AbsViewController {
public:
    NewCommentViewController() { setTitle("发表评价"); }
    std::string className() const override { return "NewCommentViewController"; }

    mapping::Text orderId;
    int type = 0;
};

}  // namespace mulan
