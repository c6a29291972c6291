#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace mulan::platform {

// The activity type with which the platform continues a Spotlight result, and the user-info key of the item's
// identifier in it.
inline constexpr const char* kSearchableItemActionType = "com.apple.corespotlightitem";
inline constexpr const char* kSearchableItemActivityIdentifier = "kCSSearchableItemActivityIdentifier";
// The content type of image items.
inline constexpr const char* kContentTypeImage = "public.image";

// What the system search shows of an item.
struct SearchableItemAttributeSet {
    std::string contentType;
    std::optional<std::string> title;
    std::optional<std::string> contentDescription;
    std::vector<std::string> keywords;
};

struct SearchableItem {
    std::string uniqueIdentifier;
    std::string domainIdentifier;
    SearchableItemAttributeSet attributeSet;
};

// Something the user does in the client that the system may offer in its search, and with which the platform
// brings the user back (continuation).
struct UserActivity {
    std::string activityType;
    std::optional<SearchableItemAttributeSet> contentAttributeSet;
    bool eligibleForSearch = false;
    nlohmann::json userInfo = nlohmann::json::object();
};

// The system's search index and the client's current user activity.
class SpotlightIndex {
public:
    using Completion = std::function<void(const std::optional<std::string>& error)>;

    virtual ~SpotlightIndex() = default;
    static SpotlightIndex& shared();

    // Adds or replaces the items (by unique identifier); `completion` runs later on the main loop with the error,
    // if any.
    virtual void indexSearchableItems(const std::vector<SearchableItem>& items, Completion completion) = 0;
    virtual void becomeCurrent(std::shared_ptr<UserActivity> activity) = 0;
};

class SimulatedSpotlightIndex : public SpotlightIndex {
public:
    static SimulatedSpotlightIndex& installed();

    void indexSearchableItems(const std::vector<SearchableItem>& items, Completion completion) override;
    void becomeCurrent(std::shared_ptr<UserActivity> activity) override { current = std::move(activity); }

    std::map<std::string, SearchableItem> items;  // by unique identifier
    int indexCalls = 0;
    std::optional<std::string> failure;  // when set, indexing fails with this error and keeps nothing
    std::shared_ptr<UserActivity> current;
};

}  // namespace mulan::platform
