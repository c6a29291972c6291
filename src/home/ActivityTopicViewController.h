#pragma once

#include <optional>
#include <string>

#include "screen/AbsViewController.h"

namespace mulan {

// The topics of a home scene.
class ActivityTopicViewController : public AbsViewController {
public:
    ActivityTopicViewController() = default;
    std::string className() const override { return "ActivityTopicViewController"; }

    std::optional<std::string> titleStr;  // the bar title


    void viewDidLoad() override {
        AbsViewController::viewDidLoad();
        mCustomBar()->addNavigationBarTitle(titleStr.value_or(""));
    }
};

}  // namespace mulan
