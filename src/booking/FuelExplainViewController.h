#pragma once

#include <string>

#include "screen/AbsViewController.h"

namespace mulan {

// The page that explains how fuel is paid for. Opened with nothing set.
class FuelExplainViewController : public AbsViewController {
public:
    FuelExplainViewController() { setTitle("油费说明"); }
    std::string className() const override { return "FuelExplainViewController"; }
};

}  // namespace mulan
