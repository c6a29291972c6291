#pragma once

#include <string>

#include "screen/AbsViewController.h"

namespace mulan {

// The result of the credit-score authorisation: the user's score. Opened with nothing set.
class ZhiMaViewController : public AbsViewController {
public:
    ZhiMaViewController() { setTitle("芝麻信用分数"); }
    std::string className() const override { return "ZhiMaViewController"; }
};

}  // namespace mulan
