/*
 * Gives each popup its own dimmed, screen-sized window at the alert level; the application keeps
 * that window until the popup closes, and callers get only a weak reference.
 */
#include "platform/ui/AlertWindow.h"

namespace mulan::ui {

std::weak_ptr<Window> showInAlertWindow(View& popup) {
    auto& app = Application::shared();
    auto window = std::make_shared<Window>(app.screenBounds());
    window->setWindowLevel(WindowLevel::Alert);
    window->setBackgroundColor(Color::dimmingCover());
    window->addSubview(popup.shared());
    app.retainWindow(window);
    window->makeKeyAndVisible();
    return window;
}

void closeAlertWindow(std::weak_ptr<Window>& window, View& popup) {
    if (auto shown = window.lock()) {
        shown->resignKeyWindow();
        shown->setHidden(true);
        popup.removeFromSuperview();
        Application::shared().releaseWindow(*shown);
    }
    // Reset even when the window had already gone, so a later close does nothing.
    window.reset();
}

}  // namespace mulan::ui
