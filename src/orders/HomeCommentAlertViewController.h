#pragma once

#include <optional>
#include <string>

#include "screen/AbsViewController.h"

namespace mulan {

// The prompt to comment on a finished order, presented over the current screen.
class HomeCommentAlertViewController : public AbsViewController {
public:
    HomeCommentAlertViewController() { setTitle("评价"); }
    std::string className() const override { return "HomeCommentAlertViewController"; }

    int type = 0;  // the reminder's loginType: 0 renter, 1 owner
    std::optional<std::string> orderId;
};

}  // namespace mulan
