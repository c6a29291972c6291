#pragma once

#include <optional>
#include <string>

#include "screen/AbsViewController.h"

namespace mulan {

// A car's discounts by order length; the opener sets the car's id.
class PromotionToolsViewController : public AbsViewController {
public:
    PromotionToolsViewController() { setTitle("优惠设置"); }
    std::string className() const override { return "PromotionToolsViewController"; }

    std::optional<std::string> carId;
};

}  // namespace mulan
