#pragma once

namespace mulan::ui {

// The keyboard's notifications, posted by the text input that takes or gives up the keyboard, with the input as
// object and the user info {"height": the keyboard's height in points, "duration": its animation in seconds}. The
// headless keyboard covers nothing: its height is 0.
inline constexpr const char* kKeyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline constexpr const char* kKeyboardDidShowNotification = "UIKeyboardDidShowNotification";
inline constexpr const char* kKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
inline constexpr double kKeyboardHeight = 0;
inline constexpr double kKeyboardAnimationDuration = 0.25;

// Keyboard avoidance for text fields: while enabled, a field that starts editing is kept above the keyboard, and
// with the automatic tool bar the keyboard shows previous/next/done buttons. The headless keyboard covers nothing,
// so only the settings are kept. A facility of the installed platform services.
class KeyboardManager {
public:
    static KeyboardManager& shared();

    bool enable = true;
    bool enableAutoToolbar = true;
};

}  // namespace mulan::ui
