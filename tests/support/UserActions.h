#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace mulan::test {

// Helpers that act on the screen as a user does: every touch goes through hit-testing, so a hidden, covered or
// non-interactive view cannot be reached, and a failure says why and shows the screen's outline. They work on the
// application of the installed platform services (an AppHarness).

// A window of the screen's size holding `root`, made key and visible.
std::shared_ptr<ui::Window> showInWindow(const std::shared_ptr<ui::ViewController>& root);

// Taps the centre of the view. Fails when the view is not on screen or another view takes the touch.
::testing::AssertionResult tap(const std::shared_ptr<ui::View>& view);
// Taps a point of the screen; fails when nothing takes it.
::testing::AssertionResult tapPoint(ui::Point point);
// Taps the view that shows exactly this text (a label's text or a button's title): the first one a tap reaches
// in reading order (see ui::user::viewToTap).
::testing::AssertionResult tapText(std::string_view text);
// Drags through points of the screen, moving the virtual clock `secondsPerStep` between them.
::testing::AssertionResult drag(const std::vector<ui::Point>& points, double secondsPerStep = 0.016);

// Taps a text field or text view (so that it edits) and types the text one character at a time, each keystroke
// asking the field's delegate; refused characters are simply not typed. Fails when the field does not start
// editing. pasteText puts the whole text in as one change; clearText empties the field as a user does (its clear
// button when shown, else select-all and delete).
::testing::AssertionResult typeText(const std::shared_ptr<ui::View>& field, std::string_view text);
::testing::AssertionResult pasteText(const std::shared_ptr<ui::View>& field, std::string_view text);
::testing::AssertionResult clearText(const std::shared_ptr<ui::View>& field);

// The top alert on screen, if any; its title, message and button titles.
std::shared_ptr<ui::AlertView> topAlert();
// Presses the top alert's button with that title by tapping it.
::testing::AssertionResult pressAlertButton(std::string_view title);

// The texts of the text tips shown now, in every window, back to front.
std::vector<std::string> tips();
// The screen a user sees in the key normal-level window: the root, what it presents, the top of a stack.
std::shared_ptr<ui::ViewController> topScreen();
// The outline of every visible window.
std::string screenOutline();
// The views (of any type) showing exactly this text, front-most last.
std::vector<std::shared_ptr<ui::View>> viewsWithText(std::string_view text);

// The first view of that type in the tree under `root` (depth first, `root` itself included), if any.
template <class V>
std::shared_ptr<V> firstViewOfType(const std::shared_ptr<ui::View>& root) {
    if (!root) return nullptr;
    if (auto found = std::dynamic_pointer_cast<V>(root)) return found;
    for (const auto& child : root->subviews()) {
        if (auto found = firstViewOfType<V>(child)) return found;
    }
    return nullptr;
}

}  // namespace mulan::test
