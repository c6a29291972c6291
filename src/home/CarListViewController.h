#pragma once

#include <optional>
#include <string>

#include "screen/AbsViewController.h"

namespace mulan {

// The cars of a home scene.
class CarListViewController : public AbsViewController {
public:
    CarListViewController() = default;
    std::string className() const override { return "CarListViewController"; }

    std::optional<std::string> titleStr;  // the bar title
    std::optional<std::string> sceneId;
    std::optional<std::string> viewType;

    void viewDidLoad() override {
        AbsViewController::viewDidLoad();
        mCustomBar()->addNavigationBarTitle(titleStr.value_or(""));
    }
};

}  // namespace mulan
