/*
 * Implements the simulated search index: indexing adds or replaces items by unique identifier
 * unless a failure is set, and reports back on the main run loop.
 */
#include "platform/outside/Spotlight.h"

#include "platform/outside/Facility.h"

namespace mulan::platform {

SpotlightIndex& SpotlightIndex::shared() { return sharedFacility<SpotlightIndex, SimulatedSpotlightIndex>(); }

SimulatedSpotlightIndex& SimulatedSpotlightIndex::installed() {
    return installedSimulation<SpotlightIndex, SimulatedSpotlightIndex>();
}

void SimulatedSpotlightIndex::indexSearchableItems(const std::vector<SearchableItem>& list, Completion completion) {
    ++indexCalls;
    // With `failure` set, nothing is stored, but the call is still counted and the completion
    // still receives the error.
    if (!failure) {
        for (const auto& item : list) items[item.uniqueIdentifier] = item;
    }
    if (completion) RunLoop::main().post([completion = std::move(completion), error = failure] { completion(error); });
}

}  // namespace mulan::platform
