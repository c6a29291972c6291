#pragma once

#include <string>

#include "screen/AbsViewController.h"

namespace mulan {

// The precise search: pick-up and return times, place and car conditions.
class SearchViewController : public AbsViewController {
public:
    SearchViewController() { setTitle("精确搜索"); }
    std::string className() const override { return "SearchViewController"; }
};

}  // namespace mulan
