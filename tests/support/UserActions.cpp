#include "support/UserActions.h"

#include "platform/ui/UserInput.h"

namespace mulan::test {

namespace {

ui::Application& app() { return ui::Application::shared(); }

// A failed action as a test failure, with the screen's outline.
::testing::AssertionResult result(const ui::user::Outcome& outcome) {
    if (outcome) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << outcome.error << "\nScreen:\n" << screenOutline();
}

}  // namespace

std::shared_ptr<ui::Window> showInWindow(const std::shared_ptr<ui::ViewController>& root) {
    auto window = std::make_shared<ui::Window>(app().screenBounds());
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    app().layoutIfNeeded();
    return window;
}

::testing::AssertionResult tap(const std::shared_ptr<ui::View>& view) { return result(ui::user::tap(view)); }

::testing::AssertionResult tapPoint(ui::Point point) { return result(ui::user::tapPoint(point)); }

::testing::AssertionResult tapText(std::string_view text) { return result(ui::user::tapText(text)); }

::testing::AssertionResult drag(const std::vector<ui::Point>& points, double secondsPerStep) {
    return result(ui::user::drag(points, secondsPerStep));
}

::testing::AssertionResult typeText(const std::shared_ptr<ui::View>& field, std::string_view text) {
    return result(ui::user::typeText(field, text));
}

::testing::AssertionResult pasteText(const std::shared_ptr<ui::View>& field, std::string_view text) {
    return result(ui::user::pasteText(field, text));
}

::testing::AssertionResult clearText(const std::shared_ptr<ui::View>& field) {
    return result(ui::user::clearText(field));
}

std::shared_ptr<ui::AlertView> topAlert() { return ui::user::topAlert(); }

::testing::AssertionResult pressAlertButton(std::string_view title) {
    return result(ui::user::pressAlertButton(title));
}

std::vector<std::string> tips() { return ui::user::tips(); }

std::shared_ptr<ui::ViewController> topScreen() { return ui::user::topScreen(); }

std::string screenOutline() { return ui::user::screenOutline(); }

std::vector<std::shared_ptr<ui::View>> viewsWithText(std::string_view text) { return ui::user::viewsWithText(text); }

}  // namespace mulan::test
