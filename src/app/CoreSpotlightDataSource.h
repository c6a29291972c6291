#pragma once

#include <memory>
#include <vector>

#include "Services/Models/SearchModels.h"
#include "platform/outside/Spotlight.h"

namespace mulan {

// Writes the client's entries into the system search: its own user activity, and the hot brands and categories the
// server lists, whose identifiers bring the user back to the matching car list.
class CoreSpotlightDataSource {
public:
    // The defaults key that holds "1" while the hot brands are in the index.
    static constexpr const char* kSavedKey = "com.merivane.searchAPI.isSave";
    static constexpr const char* kPrefix = "com.merivane.";

    // The activity made current by saveDefaultUserActivity.
    std::shared_ptr<platform::UserActivity> activity;

    // Makes the client's own activity ("com.merivane..userActivity", image content titled "沐岚租车") current.
    void saveDefaultUserActivity();
    // Indexes the list when it was never indexed, or when its first record says the server's list changed
    // ("isModify" "1"); otherwise does nothing.
    void saveHotBrandWithModels(const std::vector<CoreSpotlightModel>& models);
    // Writes the records as items (identifier: the category id) under the hot-brand domain, in list order. The key
    // is written at once and removed again when the index reports an error, so the next call tries again.
    void addJXIndexSearchableItems(const std::vector<CoreSpotlightModel>& models);
};

}  // namespace mulan
