#pragma once

#include <memory>
#include <vector>

namespace mulan::ui {

class ScrollView;
class View;

// The keyboard's notifications, posted by the text input that takes or gives up the keyboard, with the input as
// object and the user info {"height": the keyboard's height in points, "duration": its animation in seconds}. The
// keyboard covers the bottom kKeyboardHeight points of the screen while a text input edits: the screen picture
// draws it there, over what it hides, and it takes the touches there (Application::hitTest), so that what it hides
// cannot be tapped until it goes.
inline constexpr const char* kKeyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline constexpr const char* kKeyboardDidShowNotification = "UIKeyboardDidShowNotification";
inline constexpr const char* kKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
inline constexpr double kKeyboardHeight = 216;
inline constexpr double kKeyboardAnimationDuration = 0.25;
// What keyboard avoidance leaves between an input and the keyboard (or its bar).
inline constexpr double kAvoidanceMargin = 10;

// Keyboard avoidance for text fields and text views, a facility of the installed platform services. While enabled,
// an input that starts editing and that the keyboard or its own input accessory bar would cover is brought above
// them, with kAvoidanceMargin points to spare: the scroll views that hold it scroll (their bottom inset grows by
// what the keyboard covers of them), nearest first, as far as their content lets them; what is still covered after
// that moves the screen's content (what the window's view that holds the input shows) up. Everything moves back
// when the input ends editing, before the keyboard's will-hide notification. The input measures after its keyboard
// notifications were delivered, so a screen that moves itself for the keyboard has moved first, and only what it
// left covered is moved here. With the automatic tool bar the keyboard would show previous/next/done buttons; the
// client switches it off.
class KeyboardManager {
public:
    static KeyboardManager& shared();

    bool enable = true;
    bool enableAutoToolbar = true;

    // Called by the text input itself: it began editing (its notifications delivered), with an input accessory
    // bar of that height (0 without one); it is about to end editing.
    void inputDidBeginEditing(View& input, double barHeight);
    void inputWillEndEditing();

private:
    struct Scrolled {
        std::weak_ptr<ScrollView> view;
        double by = 0;
        double insetAdded = 0;
    };
    std::vector<Scrolled> scrolled_;
    std::weak_ptr<View> lifted_;
    double lift_ = 0;
};

}  // namespace mulan::ui
