#pragma once

#include <optional>
#include <string>

#include "screen/AbsViewController.h"

namespace mulan {

// The cars of an activity.
class ActivityViewController : public AbsViewController {
public:
    ActivityViewController() = default;
    std::string className() const override { return "ActivityViewController"; }

    std::optional<std::string> titleStr;  // the bar title
    std::optional<std::string> subjectId;

    void viewDidLoad() override {
        AbsViewController::viewDidLoad();
        mCustomBar()->addNavigationBarTitle(titleStr.value_or(""));
    }
};

}  // namespace mulan
