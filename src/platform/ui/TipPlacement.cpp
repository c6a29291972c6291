/*
 * Works out where tips stand around the keyboard: tipFloor finds the lowest y a tip may use,
 * tipLift turns a box's screen rect into an upward move, rectOnScreen supplies those screen rects,
 * and observeKeyboardForTips reruns placement when the keyboard shows or hides.
 */
#include "platform/ui/TipPlacement.h"

#include <algorithm>

#include "platform/Services.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/KeyboardManager.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Window.h"

namespace mulan::ui {

double tipFloor() {
    auto* app = Application::find();
    if (app == nullptr) return 0;
    auto keys = app->keyboard();
    if (!keys) return app->screenBounds().height();
    double top = keys->frame().minY();
    if (auto* input = app->editingInput()) {
        const auto& bar = input->inputAccessoryView();
        // The bar counts only while it is in a view hierarchy and not hidden, and it lowers the
        // floor only when its top lies above the keyboard's.
        if (bar && bar->superview() != nullptr && !bar->isHidden()) {
            top = std::min(top, rectOnScreen(*bar, bar->bounds()).minY());
        }
    }
    return top - kTipKeyboardGap;
}

double tipLift(const Rect& boxOnScreen, TipStand stand) {
    const double floor = tipFloor();
    const double over = boxOnScreen.maxY() - floor;
    if (over <= 0) return 0;
    // Middle puts the box's top at (floor - height) / 2, centring it between 0 and the floor: with
    // floor 400, a box at y 500 of height 100 lifts 350 to y 150, while the default lifts it by
    // the overlap, 200, to y 300.
    const double lift = stand == TipStand::Middle ? boxOnScreen.minY() - (floor - boxOnScreen.height()) / 2 : over;
    return std::max(0.0, std::min(lift, boxOnScreen.minY()));
}

Rect rectOnScreen(const View& view, const Rect& rect) {
    Rect onScreen = view.convertRectTo(rect, nullptr);
    if (const Window* window = view.window()) {
        onScreen.origin.x += window->frame().x();
        onScreen.origin.y += window->frame().y();
    }
    return onScreen;
}

void observeKeyboardForTips(const std::shared_ptr<const void>& owner, std::function<void()> moved) {
    if (!platform::Services::isInstalled()) return;
    auto& centre = platform::NotificationCenter::defaultCenter();
    auto shared = std::make_shared<std::function<void()>>(std::move(moved));
    for (const char* name : {kKeyboardDidShowNotification, kKeyboardWillHideNotification}) {
        centre.addObserver(owner, name, [shared](const platform::Notification&) { (*shared)(); });
    }
}

}  // namespace mulan::ui
