#pragma once

#include <optional>
#include <string>

#include "Services/Models/Mapping.h"
#include "screen/AbsViewController.h"

namespace mulan {

// The traffic violations of an order's car. The opener sets the order, `carOrderFlag` 1 (by order) and the title.
class PeccancyListViewController : public AbsViewController {
public:
    PeccancyListViewController() { setTitle("违章记录"); }
    std::string className() const override { return "PeccancyListViewController"; }

    mapping::Text orderId;
    int carOrderFlag = 0;
    std::optional<std::string> titleName;
};

}  // namespace mulan
