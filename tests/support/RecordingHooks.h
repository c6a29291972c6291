#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "Services/AppHooks.h"

namespace mulan::test {

// Installs AppHooks that record what the service layer asks of the screens: tips, alerts (which a test can then
// answer by button index) and root changes to the login screen. Optionally hands out an application window.
class RecordingHooks {
public:
    struct ShownAlert {
        AppHooks::Alert alert;
        AppHooks::AlertCompletion completion;
    };

    RecordingHooks();

    std::vector<std::string> tips;
    std::vector<ShownAlert> alerts;
    int loginRoots = 0;
    std::vector<std::string> coachMarks;  // the pictures of the coach marks shown
    std::shared_ptr<ui::Window> window;  // what the applicationWindow hook answers

    // Presses button `index` of alert number `alert`; false when there is no such alert.
    bool press(std::size_t alert, int index);
};

}  // namespace mulan::test
