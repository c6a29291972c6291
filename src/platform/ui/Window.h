#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace mulan::ui {

class ViewController;

// Window levels: a window of a higher level lies above every window of a lower one.
namespace WindowLevel {
constexpr double Normal = 0;
constexpr double StatusBar = 1000;
constexpr double Alert = 2000;
}  // namespace WindowLevel

// A window: the root of a view tree on the screen. A window starts hidden; makeKeyAndVisible shows it and makes it
// the key window (the one that takes typing and is asked first). The application knows its windows without owning
// them: a window goes when its owner drops it. A window may hold a root screen, whose view fills the window.
class Window : public View {
public:
    explicit Window(const Rect& frame);
    ~Window() override;

    std::string className() const override { return "Window"; }
    std::string outlineDescription() const override;

    double windowLevel() const { return level_; }
    void setWindowLevel(double level);

    void makeKeyAndVisible();
    void makeKeyWindow();
    void resignKeyWindow();
    bool isKeyWindow() const;

    const std::shared_ptr<ViewController>& rootViewController() const { return root_; }
    void setRootViewController(std::shared_ptr<ViewController> controller);

    std::shared_ptr<View> hitTest(Point point) override;
    void layoutSubviews() override;
    // The application: the last in the chain of responders.
    Responder* nextResponder() const override;

private:
    friend class View;
    friend class Application;
    void visibilityChanged();

    double level_ = WindowLevel::Normal;
    std::uint64_t order_ = 0;  // when it was last put in front among windows of its level
    std::shared_ptr<ViewController> root_;
};

}  // namespace mulan::ui
