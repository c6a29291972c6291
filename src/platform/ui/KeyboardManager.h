#pragma once

namespace mulan::ui {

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
