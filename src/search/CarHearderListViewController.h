#pragma once

#include <optional>
#include <string>

#include "screen/AbsViewController.h"

namespace mulan {

// The cars of a hot brand (fromType 0) or of a home scene with its banner (1, 2).
class CarHearderListViewController : public AbsViewController {
public:
    CarHearderListViewController() = default;
    std::string className() const override { return "CarHearderListViewController"; }

    std::optional<std::string> titleStr;  // the bar title
    std::optional<std::string> sceneId;
    int fromType = 0;

    void viewDidLoad() override {
        AbsViewController::viewDidLoad();
        mCustomBar()->addNavigationBarTitle(titleStr.value_or(""));
    }
};

}  // namespace mulan
