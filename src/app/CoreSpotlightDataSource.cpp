/*
 * Builds system search entries from fixed texts and from server records, and hands them to the
 * shared Spotlight index. saveHotBrandWithModels decides whether to index by checking a defaults
 * flag under kSavedKey. addJXIndexSearchableItems sets that flag before indexing and clears it
 * from the index's error callback.
 */
#include "app/CoreSpotlightDataSource.h"

#include "platform/Services.h"

namespace mulan {

namespace {
// The prefix joined to a name with "%@.%@": two dots follow the prefix's last word.
std::string prefixed(std::string_view name) {
    std::string text(CoreSpotlightDataSource::kPrefix);
    text.push_back('.');
    text.append(name);
    return text;
}
}  // namespace

void CoreSpotlightDataSource::saveDefaultUserActivity() {
    platform::SearchableItemAttributeSet attributes;
    attributes.contentType = platform::kContentTypeImage;
    attributes.title = "沐岚租车";
    attributes.contentDescription = "沐岚租车-3分钟租到身边的车";
    attributes.keywords = {"旅游", "沐岚租车"};
    // Each call makes a new activity and keeps it in the field, so it stays referenced after it
    // becomes current.
    activity = std::make_shared<platform::UserActivity>();
    activity->activityType = prefixed("userActivity");
    activity->contentAttributeSet = attributes;
    activity->eligibleForSearch = true;
    platform::SpotlightIndex::shared().becomeCurrent(activity);
}

void CoreSpotlightDataSource::saveHotBrandWithModels(const std::vector<CoreSpotlightModel>& models) {
    auto& defaults = platform::Services::current().defaults();
    // On first run there is no flag, so the list is indexed whatever it holds. Afterwards only a
    // non-empty list whose first record has isModify exactly "1" is indexed again.
    if (!defaults.contains(kSavedKey)) {
        addJXIndexSearchableItems(models);
    } else if (!models.empty() && models.front().isModify == "1") {
        addJXIndexSearchableItems(models);
    }
}

void CoreSpotlightDataSource::addJXIndexSearchableItems(const std::vector<CoreSpotlightModel>& models) {
    std::vector<platform::SearchableItem> items;
    for (const auto& model : models) {
        platform::SearchableItem item;
        item.attributeSet.contentType = "image";
        item.attributeSet.title = model.title;
        item.attributeSet.contentDescription = model.contentDescription;
        if (model.keywords) {
            for (const auto& keyword : *model.keywords) {
                if (keyword.is_string()) item.attributeSet.keywords.push_back(keyword.get<std::string>());
            }
        }
        // A record without a category id gets an empty identifier; keywords that are not strings
        // are skipped.
        item.uniqueIdentifier = model.categoryId.value_or("");
        item.domainIdentifier = prefixed("searchAPI.hotBrands");
        items.push_back(std::move(item));
    }
    auto& defaults = platform::Services::current().defaults();
    // The flag is written before the index answers, so a call arriving in the meantime already
    // sees the list as saved.
    defaults.setString(kSavedKey, "1");
    defaults.synchronize();
    platform::SpotlightIndex::shared().indexSearchableItems(items, [](const std::optional<std::string>& error) {
        // Success leaves the flag in place. On error the flag is removed, but only while platform
        // services are still installed when the callback runs.
        if (!error || !platform::Services::isInstalled()) return;
        auto& store = platform::Services::current().defaults();
        store.remove(kSavedKey);
        store.synchronize();
    });
}

}  // namespace mulan
