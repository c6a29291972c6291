#pragma once

#include <memory>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

namespace mulan::ui {

// The platform's own navigation bar: 64 points across the top, the top screen's title in the middle and a back
// button ("返回", pops the stack) while the stack holds two or more screens.
class NavigationBar : public View {
public:
    explicit NavigationBar(const Rect& frame);
    std::string className() const override { return "NavigationBar"; }
    const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<Button>& backButton() const { return backButton_; }

private:
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<Button> backButton_;
};

// A stack of screens of which the top one is shown. Push, pop and replacing the stack change the stack at once;
// the appearance calls ("will" now, "did" when the transition is over, after kTransitionDuration when animated)
// reach the screens while the stack itself is on screen. The top screen decides the status bar.
class NavigationController : public ViewController {
public:
    static constexpr double kBarHeight = 64;

    explicit NavigationController(std::shared_ptr<ViewController> root = nullptr);
    std::string className() const override { return "NavigationController"; }

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }
    std::shared_ptr<ViewController> topViewController() const;
    // The top screen, or what it presents.
    std::shared_ptr<ViewController> visibleViewController() const;
    // The screen of type T (or a type derived from it) nearest the root, or nearest the top; none when the stack
    // holds none.
    template <class T>
    std::shared_ptr<T> firstViewControllerOfType() const {
        for (const auto& controller : stack_) {
            if (auto found = std::dynamic_pointer_cast<T>(controller)) return found;
        }
        return nullptr;
    }
    template <class T>
    std::shared_ptr<T> lastViewControllerOfType() const {
        for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
            if (auto found = std::dynamic_pointer_cast<T>(*it)) return found;
        }
        return nullptr;
    }

    void pushViewController(const std::shared_ptr<ViewController>& controller, bool animated);
    std::shared_ptr<ViewController> popViewControllerAnimated(bool animated);
    std::vector<std::shared_ptr<ViewController>> popToRootViewControllerAnimated(bool animated);
    std::vector<std::shared_ptr<ViewController>> popToViewController(const ViewController& controller, bool animated);
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated);

    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated = false);
    const std::shared_ptr<NavigationBar>& navigationBar();

    void loadView() override;
    ViewController* childViewControllerForStatusBarStyle() const override { return topViewController().get(); }
    void beginAppearanceTransition(bool appearing, bool animated) override;
    void endAppearanceTransition() override;

    // Places the bar and the top screen's view; called by the stack's view on layout.
    void layoutChildren();

private:
    std::vector<std::shared_ptr<ViewController>> replaceStack(std::vector<std::shared_ptr<ViewController>> stack,
                                                              bool animated);
    Rect childFrame() const;

    std::vector<std::shared_ptr<ViewController>> stack_;
    std::shared_ptr<NavigationBar> bar_;
    bool barHidden_ = false;
};

}  // namespace mulan::ui
