#pragma once

#include <memory>

#include "platform/ui/NavigationController.h"

namespace mulan {

// The navigation controller of every screen stack of the client. Its screens draw their own bar and hide the
// platform's; the top screen decides the status bar's style and visibility.
class AbsNavigationController : public ui::NavigationController {
public:
    explicit AbsNavigationController(std::shared_ptr<ui::ViewController> root = nullptr)
        : ui::NavigationController(std::move(root)) {}
    std::string className() const override { return "AbsNavigationController"; }

    ui::StatusBarStyle preferredStatusBarStyle() const override { return ui::StatusBarStyle::Default; }
    ui::ViewController* childViewControllerForStatusBarStyle() const override { return topViewController().get(); }

    // Kept for screens that lay a view of their own over the stack; the client sets none.
    std::shared_ptr<ui::View> navigationBarView;
};

}  // namespace mulan
