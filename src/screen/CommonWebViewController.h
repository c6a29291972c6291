#pragma once

#include <optional>
#include <string>

#include "screen/AbsViewController.h"

namespace mulan {

// The base of the in-app web pages: the caller sets the address and the bar title before the page is shown.
class CommonWebViewController : public AbsViewController {
public:
    CommonWebViewController() = default;
    std::string className() const override { return "CommonWebViewController"; }

    // The page's address.
    std::optional<std::string> urlStr;
    // The bar title.
    std::optional<std::string> titleStr;

    void viewDidLoad() override {
        AbsViewController::viewDidLoad();
        mCustomBar()->addNavigationBarTitle(titleStr.value_or(""));
    }
};

}  // namespace mulan
