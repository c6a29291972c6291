#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/Geometry.h"
#include "platform/ui/View.h"

namespace mulan::ui {

class Window;
class TextInput;
enum class StatusBarStyle;

// The device's main screen.
struct Screen {
    Size size{375, 667};
    double scale = 2;
    bool isPhone = true;
    Rect bounds() const { return {0, 0, size.width, size.height}; }
};

// The application object: the screen, the windows and the key window, the first responder, and touch delivery.
// It is a facility of the installed platform services, made on first use; tests set the screen size on it before
// building windows. Touches are delivered by hit-testing from a point: the visible windows are asked from the
// highest level down (among equal levels the one shown last first), so a covered, hidden, transparent or
// non-interactive view cannot be touched. One finger at a time. The touched view gets the touch, and hands what it
// does not handle up the chain of responders (see Responder), which ends here: the application does nothing with a
// touch.
class Application : public Responder {
public:
    Application();
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The installed services' application, made on first use; find() does not make one.
    static Application& shared();
    static Application* find();

    const Screen& screen() const { return screen_; }
    void setScreen(const Screen& screen) { screen_ = screen; }
    void setScreenSize(Size size) { screen_.size = size; }
    Rect screenBounds() const { return screen_.bounds(); }

    // The living visible windows, lowest first (by level, then by the order they came to the front).
    std::vector<std::shared_ptr<Window>> windows() const;
    std::shared_ptr<Window> keyWindow() const;
    // Keeps a window alive while it is shown by the platform itself (an alert's window); release() lets it go.
    void retainWindow(const std::shared_ptr<Window>& window);
    void releaseWindow(const Window& window);

    // The top view under a point of the screen, if any. While the keyboard is up it takes every touch in the area it
    // covers: the keyboard view is the one hit there, and nothing of the windows beneath.
    std::shared_ptr<View> hitTest(Point point) const;
    // One finger: down, moves, up. Each returns false when there is nothing to deliver to.
    bool touchDown(Point point);
    bool touchMove(Point point);
    bool touchUp(Point point);
    void touchCancel();
    bool isTouching() const { return touch_.has_value(); }
    // A tap: down and up at the same point. Returns the view that took it, or null.
    std::shared_ptr<View> tap(Point point);
    // A drag through the points (at least one): down at the first, moves, up at the last.
    std::shared_ptr<View> drag(const std::vector<Point>& points);

    // Runs pending layout in every window now.
    void layoutIfNeeded();

    std::shared_ptr<View> firstResponder() const { return firstResponder_.lock(); }
    // The text input being edited (the first responder while it edits), for which the keyboard is up; null otherwise.
    TextInput* editingInput() const;
    // While the keyboard is up, a view standing for it ("Keyboard", the bottom kKeyboardHeight points of the screen,
    // in no window) that swallows the touches there; null otherwise.
    std::shared_ptr<View> keyboard() const;
    // The primary language of the keyboard's current input mode: "zh-Hans" for the usual keyboard, "emoji" while
    // the emoji keyboard is up (see TextInput::insertText).
    std::string keyboardPrimaryLanguage = "zh-Hans";
    // The status bar as the main window's top screen asks for it.
    StatusBarStyle statusBarStyle() const;
    bool isStatusBarHidden() const;
    bool isNetworkActivityIndicatorVisible() const { return networkActivityIndicatorVisible_; }
    void setNetworkActivityIndicatorVisible(bool visible) { networkActivityIndicatorVisible_ = visible; }

private:
    friend class View;
    friend class Window;
    friend class TextInput;
    void scheduleLayout();
    void windowVisibilityChanged(Window& window);
    void setKeyWindow(Window* window);
    void setFirstResponder(const std::shared_ptr<View>& responder) { firstResponder_ = responder; }

    void deliver(Touch::Phase phase, Point point);

    struct ActiveTouch {
        Touch touch;
        std::shared_ptr<View> view;
        std::vector<std::shared_ptr<GestureRecognizer>> recognizers;
        bool viewCancelled = false;
    };

    Screen screen_;
    std::vector<std::weak_ptr<Window>> windows_;
    std::vector<std::weak_ptr<Window>> keyHistory_;  // the key window last
    std::vector<std::shared_ptr<Window>> retained_;
    std::weak_ptr<View> firstResponder_;
    std::optional<ActiveTouch> touch_;
    std::shared_ptr<View> keyboard_;
    std::uint64_t windowOrder_ = 0;
    bool layoutScheduled_ = false;
    bool networkActivityIndicatorVisible_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace mulan::ui
