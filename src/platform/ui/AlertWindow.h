#pragma once

#include <memory>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace mulan::ui {

// The window of a popup of the platform (an alert, an action sheet): a dimmed window of the screen's size at the
// alert level holding the popup, kept by the application and made key while it is up.
std::weak_ptr<Window> showInAlertWindow(View& popup);
// Takes the popup out of its window and lets the window go.
void closeAlertWindow(std::weak_ptr<Window>& window, View& popup);

// The visible popups of a kind in every window, bottom first.
template <class Popup>
std::vector<std::shared_ptr<Popup>> visiblePopups() {
    std::vector<std::shared_ptr<Popup>> popups;
    auto* app = Application::find();
    if (app == nullptr) return popups;
    for (const auto& window : app->windows()) {
        for (auto& popup : subviewsOfType<Popup>(*window)) {
            if (popup->isVisible()) popups.push_back(popup);
        }
    }
    return popups;
}

}  // namespace mulan::ui
