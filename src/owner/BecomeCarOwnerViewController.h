#pragma once

#include <string>

#include "misc/CommonWebViewController.h"

namespace mulan {

// The become-an-owner web page; the caller sets urlStr and titleStr.
class BecomeCarOwnerViewController : public CommonWebViewController {
public:
    BecomeCarOwnerViewController() = default;
    std::string className() const override { return "BecomeCarOwnerViewController"; }
};

}  // namespace mulan
