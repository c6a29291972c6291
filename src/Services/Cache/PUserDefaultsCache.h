#pragma once

#include <optional>
#include <string>

#include "Services/Models/UserModels.h"

namespace mulan {

struct GlobalModel;

// The user's session and a few small settings, kept across restarts and restored into GlobalModel.
//
// Plain values go to the defaults store under the keys below. The two secrets of the session, "token" and
// "password", go to the secret store under the same names and never into the defaults file; everything that reads
// or removes them goes through this class. The client counts as logged in while token() is a non-empty text.
class PUserDefaultsCache {
public:
    // The shared instance of the running client.
    static PUserDefaultsCache& getUserDefaultsCacheInstance();

    // Restores the saved session into GlobalModel.userModel, selectedCity and locationCityName.
    void setUpUserInfos();
    // Writes the user's fields and token; a field without value removes its key.
    void saveUserInfo(const UserModel& user);
    // Writes the head picture, document pictures and role states.
    void saveUserTenantInfo(const UserModel& user);
    void saveIOSVersion(long long version);
    void updatePassword(const std::optional<std::string>& password);
    // Logout: removes the user's keys (phone, user name, city, settings and profiles stay in the store) and empties
    // every field of the user in memory that the store holds, phone and user name included.
    void clearUserInfo();
    // Writes the profile under keys that begin with the logged-in user's phone; nothing while no phone is known.
    void savePersonInfoWithModel(const UserSearchInfoModel& model);
    void clearOrderCarDate();
    void saveOrderCarDateWithByCarDate(const std::optional<std::string>& byCarDate,
                                       const std::optional<std::string>& backCarDate);
    void saveListHeadViewIsSmallWithIsSmall(bool isSmall);
    bool getTheCommonListHeadViewIsSmall() const;

    // The stored session token (what start-up and the Spotlight entry read to tell whether a user is logged in).
    std::optional<std::string> token() const;
    // Forgets the stored token only (the server said the session is no longer valid).
    void removeToken();

    // The global state this cache restores into (the singleton's), taken afresh by each operation.
    GlobalModel& globalModel() const;
};

}  // namespace mulan
