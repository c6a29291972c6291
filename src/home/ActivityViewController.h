#pragma once

#include <optional>
#include <string>

#include "screen/AbsViewController.h"

namespace mulan {

// The car list of an activity subject. The caller sets subjectId and titleStr before pushing it.
class ActivityViewController : public AbsViewController {
public:
    ActivityViewController() = default;
    std::string className() const override { return "ActivityViewController"; }

    std::optional<std::string> subjectId;
    // The bar title.
    std::optional<std::string> titleStr;

    void viewDidLoad() override {
        AbsViewController::viewDidLoad();
        mCustomBar()->addNavigationBarTitle(titleStr.value_or(""));
    }
};

}  // namespace mulan
