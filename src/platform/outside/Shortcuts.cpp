/*
 * Resolves the shared shortcut service and the installed simulated one through the generic
 * facility lookups, each keyed by the abstract and simulated types.
 */
#include "platform/outside/Shortcuts.h"

#include "platform/outside/Facility.h"

namespace mulan::platform {

ShortcutService& ShortcutService::shared() { return sharedFacility<ShortcutService, SimulatedShortcutService>(); }

SimulatedShortcutService& SimulatedShortcutService::installed() {
    return installedSimulation<ShortcutService, SimulatedShortcutService>();
}

}  // namespace mulan::platform
