/*
 * A window view that starts hidden, tells the shared Application when its visibility changes, and
 * hosts one root view controller whose view it keeps at its own bounds. Key status is not stored
 * here: it is read back from the application's key window on each call. Appearance transitions on
 * the root controller run only while the window is shown and already owned by a shared_ptr.
 */
#include "platform/ui/Window.h"

#include "platform/ui/Application.h"
#include "platform/ui/ViewController.h"

namespace mulan::ui {

// visibilityChanged returns at once while weak_from_this is expired, as it is during construction.
Window::Window(const Rect& frame) : View(frame) { setHidden(true); }

Window::~Window() = default;

std::string Window::outlineDescription() const {
    // Thresholds, not exact matches: a level of 1500 reads as statusBar.
    std::string text = level_ >= WindowLevel::Alert       ? "level=alert"
                       : level_ >= WindowLevel::StatusBar ? "level=statusBar"
                                                          : "level=normal";
    if (isKeyWindow()) text += " key";
    return text;
}

void Window::setWindowLevel(double level) { level_ = level; }

void Window::visibilityChanged() {
    if (weak_from_this().expired()) return;  // still being made
    Application::shared().windowVisibilityChanged(*this);
    if (root_) {
        root_->beginAppearanceTransition(!isHidden(), false);
        root_->endAppearanceTransition();
    }
}

void Window::makeKeyAndVisible() {
    setHidden(false);
    makeKeyWindow();
}

void Window::makeKeyWindow() { Application::shared().setKeyWindow(this); }

void Window::resignKeyWindow() {
    // Resigning a window that is not key leaves the current key window alone.
    if (isKeyWindow()) Application::shared().setKeyWindow(nullptr);
}

bool Window::isKeyWindow() const {
    // With no application, no window is key.
    auto* app = Application::find();
    return app != nullptr && app->keyWindow().get() == this;
}

void Window::setRootViewController(std::shared_ptr<ViewController> controller) {
    if (root_ == controller) return;
    auto old = root_;
    const bool visible = !isHidden() && !weak_from_this().expired();
    if (old) {
        if (old->presentedViewController()) old->dismissViewControllerAnimated(false);
        if (visible) old->beginAppearanceTransition(false, false);
        if (old->isViewLoaded() && old->view()->superview() == this) old->view()->removeFromSuperview();
    }
    root_ = std::move(controller);
    if (root_) {
        const auto& rootView = root_->view();
        rootView->setFrame(bounds());
        addSubview(rootView);
        if (visible) root_->beginAppearanceTransition(true, false);
    }
    // Both end calls follow both begin calls, so the old root's disappearance and the new root's
    // appearance overlap.
    if (visible) {
        if (old) old->endAppearanceTransition();
        if (root_) root_->endAppearanceTransition();
    }
}

std::shared_ptr<View> Window::hitTest(Point point) {
    if (isHidden()) return nullptr;
    return View::hitTest(point);
}

Responder* Window::nextResponder() const { return Application::find(); }

void Window::layoutSubviews() {
    if (root_ && root_->isViewLoaded() && root_->view()->superview() == this) root_->view()->setFrame(bounds());
}

}  // namespace mulan::ui
