#pragma once

#include <functional>

#include "Services/Models/SearchModels.h"

namespace mulan {

// What the settings screens need of the application above them, installed by the application at start-up (an
// unset entry does nothing): the version update popup, offering cancel and update, over the dimming cover.
struct SettingsFrame {
    struct UpdateChoices {
        std::function<void()> cancel;
        std::function<void()> update;
    };
    // Shows the cover and the popup with the version; the popup's buttons run the choices.
    std::function<void(const AppVersionModel& version, UpdateChoices choices)> showVersionUpdateMenu;
    // Hides the popup and, once it has gone, the cover.
    std::function<void()> hideVersionUpdateMenu;

    static SettingsFrame& current();
    static void install(SettingsFrame frame);
};

}  // namespace mulan
