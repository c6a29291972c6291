/*
 * Holds the single application object of the installed services, with the window state the toolkit
 * shares: a weak list of windows with their show order, strong references for popup windows, and a
 * history of key windows. Touches go touchDown, touchMove, touchUp through hit-testing, then to
 * the gesture recognizers and then to the view itself. Layout runs at most once per posted
 * run-loop task. The status bar follows the front normal window's controller chain.
 */
#include "platform/ui/Application.h"

#include <algorithm>

#include "platform/Services.h"
#include "platform/ui/Control.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/KeyboardManager.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace mulan::ui {

namespace {

// The keyboard as touches find it: a view of the keyboard's area that takes them and does nothing with them.
class KeyboardView : public View {
public:
    using View::View;
    std::string className() const override { return "Keyboard"; }
};

}  // namespace

Application::Application() : keyboard_(std::make_shared<KeyboardView>()) {}

// Marks the application dead first, so a layout already posted to the run loop finds the flag
// false and does nothing.
Application::~Application() {
    *alive_ = false;
    retained_.clear();
}

Application& Application::shared() {
    // Created on first use inside the current services. find() never creates one, and returns null
    // when none exists yet or no services are installed.
    return platform::Services::current().get<Application>([] { return std::make_shared<Application>(); });
}

Application* Application::find() {
    return platform::Services::isInstalled() ? platform::Services::current().find<Application>() : nullptr;
}

std::vector<std::shared_ptr<Window>> Application::windows() const {
    std::vector<std::shared_ptr<Window>> list;
    for (const auto& weak : windows_) {
        if (auto window = weak.lock(); window && !window->isHidden()) list.push_back(window);
    }
    // Lowest level first, then by the stamp given when shown, so the last entry is the front-most
    // window.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        return a->level_ != b->level_ ? a->level_ < b->level_ : a->order_ < b->order_;
    });
    return list;
}

std::shared_ptr<Window> Application::keyWindow() const {
    // Newest first, skipping windows that are gone or hidden, so when the newest key window is
    // hidden the one before it is key again.
    for (auto it = keyHistory_.rbegin(); it != keyHistory_.rend(); ++it) {
        if (auto window = it->lock(); window && !window->isHidden()) return window;
    }
    return nullptr;
}

void Application::retainWindow(const std::shared_ptr<Window>& window) {
    if (window && std::find(retained_.begin(), retained_.end(), window) == retained_.end()) retained_.push_back(window);
}

void Application::releaseWindow(const Window& window) {
    std::erase_if(retained_, [&](const auto& w) { return w.get() == &window; });
}

void Application::windowVisibilityChanged(Window& window) {
    // Registers a window the first time its visibility changes. The list is weak, so a window
    // nothing else keeps drops out.
    std::erase_if(windows_, [](const auto& w) { return w.expired(); });
    const bool known = std::any_of(windows_.begin(), windows_.end(), [&](const auto& w) { return w.lock().get() == &window; });
    if (!known) windows_.push_back(std::static_pointer_cast<Window>(window.shared()));
    if (!window.isHidden()) {
        // Each showing takes a new, higher stamp, which puts the window in front of the others of
        // its level.
        window.order_ = ++windowOrder_;
    } else {
        std::erase_if(keyHistory_, [&](const auto& w) { return w.expired() || w.lock().get() == &window; });
    }
}

void Application::setKeyWindow(Window* window) {
    std::erase_if(keyHistory_, [](const auto& w) { return w.expired(); });
    if (window == nullptr) {
        // Clearing the key window drops only the newest entry, so the one before it becomes key
        // again.
        if (!keyHistory_.empty()) keyHistory_.pop_back();
        return;
    }
    windowVisibilityChanged(*window);
    std::erase_if(keyHistory_, [&](const auto& w) { return w.lock().get() == window; });
    keyHistory_.push_back(std::static_pointer_cast<Window>(window->shared()));
}

TextInput* Application::editingInput() const {
    auto* input = dynamic_cast<TextInput*>(firstResponder().get());
    return input != nullptr && input->isEditing() ? input : nullptr;
}

std::shared_ptr<View> Application::keyboard() const {
    if (editingInput() == nullptr) return nullptr;
    // Pinned to the screen's bottom edge across its full width, and present only while a text
    // input is editing.
    keyboard_->setFrame({0, screen_.size.height - kKeyboardHeight, screen_.size.width, kKeyboardHeight});
    return keyboard_;
}

std::shared_ptr<View> Application::hitTest(Point point) const {
    if (auto keys = keyboard(); keys && keys->frame().contains(point)) return keys;
    auto list = windows();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        const auto& window = *it;
        // Window frames are in screen coordinates, so the point is moved into the window's own
        // coordinates before testing.
        if (auto hit = window->hitTest(point - window->frame().origin)) return hit;
    }
    return nullptr;
}

void Application::scheduleLayout() {
    if (layoutScheduled_ || !platform::Services::isInstalled()) return;
    // Requests are merged until the posted task runs; layoutIfNeeded clears the flag so that later
    // requests post again.
    layoutScheduled_ = true;
    std::weak_ptr<bool> alive = alive_;
    platform::RunLoop::main().post([this, alive] {
        if (auto flag = alive.lock(); flag && *flag) layoutIfNeeded();
    });
}

void Application::layoutIfNeeded() {
    // Cleared first, so a layout that asks for another one schedules it rather than losing it.
    layoutScheduled_ = false;
    for (auto& window : windows()) window->layoutIfNeeded();
}

void Application::deliver(Touch::Phase phase, Point point) {
    auto& active = *touch_;
    Touch& touch = active.touch;
    touch.phase = phase;
    touch.previousLocation = touch.location;
    // Locations stay in the coordinates of the window the touch began in, whichever window the
    // point is now over.
    touch.location = point - (touch.window != nullptr ? touch.window->frame().origin : Point{});
    touch.timestamp = platform::Services::isInstalled() ? platform::RunLoop::main().now() : 0;

    auto recognizers = active.recognizers;
    for (auto& recognizer : recognizers) recognizer->deliver(touch);
    for (auto& recognizer : recognizers) {
        // The first recognizer that claims the touch wins and all the others fail. If it cancels
        // touches in the view, the view gets one Cancelled call and nothing more of this touch.
        if (!recognizer->claims()) continue;
        for (auto& other : recognizers) {
            if (other != recognizer) other->fail();
        }
        if (recognizer->cancelsTouchesInView() && !active.viewCancelled) {
            active.viewCancelled = true;
            Touch cancel = touch;
            cancel.phase = Touch::Phase::Cancelled;
            active.view->touchesCancelled(cancel);
        }
        break;
    }
    if (active.viewCancelled) return;
    switch (phase) {
        case Touch::Phase::Began: active.view->touchesBegan(touch); break;
        case Touch::Phase::Moved: active.view->touchesMoved(touch); break;
        case Touch::Phase::Ended: active.view->touchesEnded(touch); break;
        case Touch::Phase::Cancelled: active.view->touchesCancelled(touch); break;
    }
}

bool Application::touchDown(Point point) {
    // Only one touch is tracked, so one still down is cancelled first.
    if (touch_) touchCancel();
    // Pending layout runs before hit-testing so that frames are current.
    layoutIfNeeded();
    auto hit = hitTest(point);
    if (!hit) return false;
    ActiveTouch active;
    active.view = hit;
    active.touch.window = hit->window();
    active.touch.location = point - (active.touch.window != nullptr ? active.touch.window->frame().origin : Point{});
    const bool onControl = dynamic_cast<Control*>(hit.get()) != nullptr;
    for (View* v = hit.get(); v != nullptr; v = v->superview()) {
        for (const auto& recognizer : v->gestureRecognizers()) {
            if (!recognizer->isEnabled()) continue;
            // On a control, the ancestors' recognizers that yield to controls are left out, so the
            // control keeps the touch; the control's own recognizers stay.
            if (onControl && v != hit.get() && recognizer->yieldsToControls()) continue;
            active.recognizers.push_back(recognizer);
        }
    }
    for (const auto& recognizer : active.recognizers) {
        recognizer->setCompetitors({active.recognizers.begin(), active.recognizers.end()});
    }
    touch_ = std::move(active);
    deliver(Touch::Phase::Began, point);
    return true;
}

bool Application::touchMove(Point point) {
    if (!touch_) return false;
    deliver(Touch::Phase::Moved, point);
    return true;
}

bool Application::touchUp(Point point) {
    if (!touch_) return false;
    deliver(Touch::Phase::Ended, point);
    touch_.reset();
    return true;
}

void Application::touchCancel() {
    if (!touch_) return;
    deliver(Touch::Phase::Cancelled, touch_->touch.location);
    touch_.reset();
}

std::shared_ptr<View> Application::tap(Point point) {
    if (!touchDown(point)) return nullptr;
    auto view = touch_->view;
    touchUp(point);
    return view;
}

std::shared_ptr<View> Application::drag(const std::vector<Point>& points) {
    if (points.empty() || !touchDown(points.front())) return nullptr;
    auto view = touch_->view;
    // Each point after the first is a move, the last one included, and the last one is also the
    // end: {a, b, c} gives down a, move b, move c, up c.
    for (std::size_t i = 1; i < points.size(); ++i) touchMove(points[i]);
    touchUp(points.back());
    return view;
}

namespace {
// The screen that decides the status bar: the main window's root, then what it presents, then the child each
// container names.
ViewController* statusBarController(const std::vector<std::shared_ptr<Window>>& windows) {
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        const auto& window = *it;
        // Windows at other levels and windows without a root never decide the status bar; the
        // front-most normal window with a root does.
        if (window->windowLevel() != WindowLevel::Normal || !window->rootViewController()) continue;
        ViewController* vc = window->rootViewController().get();
        for (;;) {
            if (vc->presentedViewController()) {
                vc = vc->presentedViewController().get();
            } else if (auto* child = vc->childViewControllerForStatusBarStyle()) {
                vc = child;
            } else {
                return vc;
            }
        }
    }
    return nullptr;
}
}  // namespace

StatusBarStyle Application::statusBarStyle() const {
    auto* vc = statusBarController(windows());
    return vc != nullptr ? vc->preferredStatusBarStyle() : StatusBarStyle::Default;
}

bool Application::isStatusBarHidden() const {
    auto* vc = statusBarController(windows());
    return vc != nullptr && vc->prefersStatusBarHidden();
}

}  // namespace mulan::ui
