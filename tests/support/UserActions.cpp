/*
 * Drives the shared ui::Application the way a user would. Each action lays out the screen and
 * walks the windows or the view tree to find its target. Before tapping, it checks that the target
 * is visible, takes touches and is not covered. Any failure comes back as a gtest AssertionFailure
 * holding the reason and the screen's outline. The text helpers first put a field into editing
 * with that same tap.
 */
#include "support/UserActions.h"

#include "platform/Services.h"
#include "platform/base/Utf16.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Outline.h"
#include "platform/ui/ProgressHUD.h"

namespace mulan::test {

namespace {

ui::Application& app() { return ui::Application::shared(); }

::testing::AssertionResult failure(const std::string& why) {
    // Failure messages end with the current outline, so a failed assertion shows what was on
    // screen.
    return ::testing::AssertionFailure() << why << "\nScreen:\n" << screenOutline();
}

std::string describe(const ui::View& view) {
    std::string text = view.className() + " " + ui::toString(view.frame());
    if (auto description = view.outlineDescription(); !description.empty()) text += " " + description;
    return text;
}

// The text a view shows to a user, if it shows one.
std::string shownText(const ui::View& view) {
    // Only labels and buttons show text here; any other view yields an empty string and never
    // matches.
    if (auto* label = dynamic_cast<const ui::Label*>(&view)) return label->text();
    if (auto* button = dynamic_cast<const ui::Button*>(&view)) return button->currentTitle();
    return {};
}

void collect(const std::shared_ptr<ui::View>& view, std::string_view text, std::vector<std::shared_ptr<ui::View>>& out) {
    // A hidden or nearly transparent view cuts off its whole subtree. An empty text still walks
    // the tree but collects nothing.
    if (view->isHidden() || view->alpha() < 0.01) return;
    if (!text.empty() && shownText(*view) == text) out.push_back(view);
    for (const auto& sub : view->subviews()) collect(sub, text, out);
}

// The screen's point at the centre of the view.
ui::Point centreOnScreen(const ui::View& view) {
    const ui::Window* window = view.window();
    // convertPointTo with nullptr gives window coordinates, and adding the window's origin turns
    // them into screen coordinates. A centre at (50, 20) in a window at (0, 100) is tapped at (50,
    // 120).
    const ui::Point inWindow = view.convertPointTo(view.bounds().center(), nullptr);
    return window != nullptr ? inWindow + window->frame().origin : inWindow;
}

}  // namespace

std::shared_ptr<ui::Window> showInWindow(const std::shared_ptr<ui::ViewController>& root) {
    auto window = std::make_shared<ui::Window>(app().screenBounds());
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    app().layoutIfNeeded();
    return window;
}

::testing::AssertionResult tap(const std::shared_ptr<ui::View>& view) {
    if (!view) return failure("tap: no view");
    app().layoutIfNeeded();
    if (!view->isVisibleOnScreen()) return failure("tap: not on screen: " + describe(*view));
    // Any ancestor that takes no touches blocks the tap, whatever the view itself accepts.
    for (const ui::View* v = view->superview(); v != nullptr; v = v->superview()) {
        if (!v->isUserInteractionEnabled()) return failure("tap: inside a view that takes no touches: " + describe(*view));
    }
    if (dynamic_cast<const ui::Control*>(view.get()) != nullptr && !view->isUserInteractionEnabled()) {
        return failure("tap: the control takes no touches: " + describe(*view));
    }
    // A view that takes no touches itself (a label, an image) passes the tap to its nearest ancestor.
    const ui::View* taker = view.get();
    while (!taker->isUserInteractionEnabled()) taker = taker->superview();
    const ui::Point point = centreOnScreen(*view);
    auto hit = app().hitTest(point);
    if (!hit) return failure("tap: nothing takes a touch at the centre of " + describe(*view));
    // The hit may be the ancestor that takes touches for a non-interactive view, or anything
    // inside the view; any other view counts as covering it.
    if (hit.get() != taker && !hit->isDescendantOf(*view)) {
        return failure("tap: " + describe(*view) + " is covered by " + describe(*hit));
    }
    app().tap(point);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult tapPoint(ui::Point point) {
    if (!app().tap(point)) {
        return failure("tap: nothing takes a touch at (" + ui::formatNumber(point.x) + ", " + ui::formatNumber(point.y) + ")");
    }
    return ::testing::AssertionSuccess();
}

std::vector<std::shared_ptr<ui::View>> viewsWithText(std::string_view text) {
    std::vector<std::shared_ptr<ui::View>> found;
    app().layoutIfNeeded();
    // Windows are visited in the application's order, each walked depth first, so later entries
    // lie further front.
    for (const auto& window : app().windows()) collect(window, text, found);
    return found;
}

::testing::AssertionResult tapText(std::string_view text) {
    auto found = viewsWithText(text);
    if (found.empty()) return failure("tap: no view shows \"" + std::string(text) + "\"");
    // Taps the last match, which is the front-most one in viewsWithText's order.
    return tap(found.back());
}

::testing::AssertionResult drag(const std::vector<ui::Point>& points, double secondsPerStep) {
    if (points.empty()) return failure("drag: no points");
    if (!app().touchDown(points.front())) return failure("drag: nothing takes a touch at the first point");
    auto& loop = platform::RunLoop::main();
    // Three points with the default step advance the clock three times, 0.048 seconds in all: a
    // step before each of the two moves, then a last step before the touch lifts at the final
    // point.
    for (std::size_t i = 1; i < points.size(); ++i) {
        loop.advance(secondsPerStep);
        app().touchMove(points[i]);
    }
    loop.advance(secondsPerStep);
    app().touchUp(points.back());
    return ::testing::AssertionSuccess();
}

namespace {
// Taps the field unless it already edits; the field it turned out to be.
::testing::AssertionResult focus(const std::shared_ptr<ui::View>& field, ui::TextInput*& input) {
    input = dynamic_cast<ui::TextInput*>(field.get());
    if (input == nullptr) return failure("type: not a text field or text view");
    // A field that is already editing is left as it is, with no second tap.
    if (!input->isEditing()) {
        if (auto tapped = tap(field); !tapped) return tapped;
    }
    // A tap can succeed without the field starting to edit; that case is reported here.
    if (!input->isEditing()) return failure("type: the field did not start editing: " + describe(*field));
    return ::testing::AssertionSuccess();
}
}  // namespace

::testing::AssertionResult typeText(const std::shared_ptr<ui::View>& field, std::string_view text) {
    ui::TextInput* input = nullptr;
    if (auto focused = focus(field, input); !focused) return focused;
    // Each step inserts the slice of n bytes that utf16::decode reports for the character at i, so
    // a multi-byte character goes in whole.
    for (std::size_t i = 0, n = 0; i < text.size(); i += n) {
        utf16::decode(text, i, &n);
        input->insertText(text.substr(i, n));
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult pasteText(const std::shared_ptr<ui::View>& field, std::string_view text) {
    ui::TextInput* input = nullptr;
    if (auto focused = focus(field, input); !focused) return focused;
    input->paste(text);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult clearText(const std::shared_ptr<ui::View>& field) {
    ui::TextInput* input = nullptr;
    if (auto focused = focus(field, input); !focused) return focused;
    // Deletes backward until the text is empty; a refused deletion fails instead of looping
    // forever.
    while (!input->text().empty()) {
        if (!input->deleteBackward()) return failure("type: the field refused a backspace: " + describe(*field));
    }
    return ::testing::AssertionSuccess();
}

std::shared_ptr<ui::AlertView> topAlert() {
    auto alerts = ui::visibleAlerts();
    return alerts.empty() ? nullptr : alerts.back();
}

::testing::AssertionResult pressAlertButton(std::string_view title) {
    auto alert = topAlert();
    if (!alert) return failure("alert: none on screen");
    // Taps the first button whose title matches, through tap, so a covered alert button fails like
    // any other view.
    for (long i = 0; i < alert->numberOfButtons(); ++i) {
        if (alert->buttonTitleAtIndex(i) == title) return tap(alert->buttonAtIndex(i));
    }
    return failure("alert \"" + alert->title() + "\": no button \"" + std::string(title) + "\"");
}

std::vector<std::string> tips() {
    std::vector<std::string> texts;
    for (const auto& window : app().windows()) {
        for (const auto& hud : ui::subviewsOfType<ui::ProgressHUD>(*window, true)) {
            if (hud->mode() == ui::ProgressHUD::Mode::Text && hud->isVisibleOnScreen()) texts.push_back(hud->labelText());
        }
    }
    return texts;
}

std::shared_ptr<ui::ViewController> topScreen() {
    auto windows = app().windows();
    // Searches windows from the last one back, skipping those not at the normal level and those
    // without a root.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if ((*it)->windowLevel() != ui::WindowLevel::Normal || !(*it)->rootViewController()) continue;
        auto vc = (*it)->rootViewController();
        // Follows a presented controller first, then a navigation stack's top, until neither leads
        // further. A navigation root that presents nothing yields its top controller.
        for (;;) {
            if (vc->presentedViewController()) {
                vc = vc->presentedViewController();
            } else if (auto nav = std::dynamic_pointer_cast<ui::NavigationController>(vc); nav && nav->topViewController()) {
                vc = nav->topViewController();
            } else {
                return vc;
            }
        }
    }
    return nullptr;
}

std::string screenOutline() {
    app().layoutIfNeeded();
    return ui::outlineOfScreen();
}

}  // namespace mulan::test
