#pragma once

#include <string>

#include "screen/AbsViewController.h"

namespace mulan {

// The car needs renters have published in the selected city, as owners see them. Opened with nothing set.
class AllNeedRentCarViewController : public AbsViewController {
public:
    AllNeedRentCarViewController() { setTitle("租车需求"); }
    std::string className() const override { return "AllNeedRentCarViewController"; }
};

}  // namespace mulan
