#pragma once

#include <optional>
#include <string>

#include "screen/AbsViewController.h"

namespace mulan {

// The help centre page.
class HelpViewController : public AbsViewController {
public:
    HelpViewController() { setTitle("帮助中心"); }
    std::string className() const override { return "HelpViewController"; }

    // The tab to open; unset for the first.
    std::optional<std::string> paramStr;
};

}  // namespace mulan
