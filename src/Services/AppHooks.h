#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mulan {

namespace ui {
class Window;
}

// What the service layer asks of the screens above it. Services/ includes no screen or control: where it must make
// something happen on screen it calls these hooks, which the app frame installs at start-up (tests install
// recording ones). An unset hook does nothing.
struct AppHooks {
    // An alert with a title, a message and its buttons. The cancel button, when given, has index 0 and the other
    // buttons follow in order (without a cancel button the first other button is 0).
    struct Alert {
        std::string title;
        std::string message;
        std::string cancelButton;               // empty: none
        std::vector<std::string> otherButtons;
    };
    using AlertCompletion = std::function<void(int buttonIndex)>;

    // Shows a two-second text tip over the application's key window.
    std::function<void(const std::string& text)> showTip;
    // Shows an alert; `completion`, when given, receives the index of the pressed button.
    std::function<void(const Alert& alert, AlertCompletion completion)> showAlert;
    // Makes a new navigation stack over the login screen the root of the application window (session expired).
    std::function<void()> showLoginRoot;
    // A coach mark over the whole application window: the picture, the image of its button (which closes it) and
    // the button's distance from the bottom. Answers whether it is on a window now.
    std::function<bool(const std::string& image, const std::string& nextImage, double nextBottom)> showCoachMark;
    // The application window, on which the loading overlay sits; null while there is none.
    std::function<std::shared_ptr<ui::Window>()> applicationWindow;

    // The hooks of the installed platform services (one set per run of the client).
    static AppHooks& current();
    static void install(AppHooks hooks);

    // Calls the hook when it is set.
    static void tip(const std::string& text);
    static void alert(const Alert& alert, AlertCompletion completion = {});
    static void loginRoot();
    // Whether the coach mark is shown (false when no hook is set).
    static bool coachMark(const std::string& image, const std::string& nextImage, double nextBottom);
    static std::shared_ptr<ui::Window> window();
};

}  // namespace mulan
