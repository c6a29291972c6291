#pragma once

#include <optional>
#include <string>

#include "screen/AbsViewController.h"

namespace mulan {

// A car's or an order's traffic violations; the opener sets the bar title and the plate (a car) or the order.
class PeccancyListViewController : public AbsViewController {
public:
    PeccancyListViewController() = default;
    std::string className() const override { return "PeccancyListViewController"; }
    void viewDidLoad() override {
        AbsViewController::viewDidLoad();
        mCustomBar()->addNavigationBarTitle(titleName.value_or(""));
    }

    std::optional<std::string> titleName;
    std::optional<std::string> plateNum;
    std::optional<std::string> orderId;
    bool carOrderFlag = false;
};

}  // namespace mulan
