#pragma once

namespace mulan::ui {

// The keyboard's notifications, posted by the text input that takes or gives up the keyboard, with the input as
// object and the user info {"height": the keyboard's height in points, "duration": its animation in seconds}. The
// keyboard covers the bottom kKeyboardHeight points of the screen while a text input edits: the screen picture
// draws it there, over what it hides. Touches still reach what lies under it, so that a script can go on without
// putting it away first.
inline constexpr const char* kKeyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline constexpr const char* kKeyboardDidShowNotification = "UIKeyboardDidShowNotification";
inline constexpr const char* kKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
inline constexpr double kKeyboardHeight = 216;
inline constexpr double kKeyboardAnimationDuration = 0.25;

// Keyboard avoidance for text fields: while enabled, a field that starts editing is kept above the keyboard, and
// with the automatic tool bar the keyboard shows previous/next/done buttons. Only the settings are kept: screens
// that move themselves above the keyboard do it from its notifications. A facility of the installed platform
// services.
class KeyboardManager {
public:
    static KeyboardManager& shared();

    bool enable = true;
    bool enableAutoToolbar = true;
};

}  // namespace mulan::ui
