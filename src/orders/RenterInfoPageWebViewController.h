#pragma once

#include <optional>
#include <string>

#include "screen/AbsViewController.h"

namespace mulan {

// A renter's profile page of the web site, shown to an owner. The opener sets urlStr before pushing it.
class RenterInfoPageWebViewController : public AbsViewController {
public:
    RenterInfoPageWebViewController() { setTitle("租客信息"); }
    std::string className() const override { return "RenterInfoPageWebViewController"; }

    std::optional<std::string> urlStr;
};

}  // namespace mulan
