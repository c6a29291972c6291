/*
 * Maps each stored user field to a key through one table of member pointers, so restoring, saving
 * and clearing the user all walk the same list. An entry's secret flag sends its field to the
 * secret store instead of the defaults store, and both stores are taken afresh on each call.
 * Restoring fills the global user from either store and the city from plain keys. Logging out
 * removes keys by the keptOnLogout flag but resets every field in memory.
 */
#include "Services/Cache/PUserDefaultsCache.h"

#include "Services/Singleton/JXSingleton.h"
#include "platform/base/Defaults.h"
#include "platform/base/Log.h"
#include "platform/secrets/SecretStore.h"

namespace mulan {

namespace {

using Field = std::optional<std::string> UserModel::*;

// One stored field of the user. Secrets live in the secret store under the same key.
struct UserKey {
    const char* key;
    Field field;
    bool secret = false;
    bool tenantInfo = false;     // also written by saveUserTenantInfo
    bool keptOnLogout = false;   // the store keeps it (the login screen offers it again)
};

// Each key appears once. An entry given only a key and a member is plain, left out of tenant saves
// and removed on logout. Only token and password are secret, and only phone and userName keep
// their keys on logout.
constexpr UserKey kUserKeys[] = {
    {"token", &UserModel::token, true},
    {"phone", &UserModel::phone, false, false, true},
    {"userName", &UserModel::userName, false, false, true},
    {"password", &UserModel::password, true},
    {"headpic", &UserModel::headPic, false, true},
    {"userId", &UserModel::id},
    {"idCard", &UserModel::idCard},
    {"idCardPic1", &UserModel::idcardPic1, false, true},
    {"idCardPic2", &UserModel::idcardPic2, false, true},
    {"idCardPic1LocalPath", &UserModel::idCardPic1LocalPath, false, true},
    {"idCardPic2LocalPath", &UserModel::idCardPic2LocalPath, false, true},
    {"sex", &UserModel::sex},
    {"userMoney", &UserModel::userMoney},
    {"withdrawalAmount", &UserModel::withdrawalAmount},
    {"tenantType", &UserModel::tenantType, false, true},
    {"carownerType", &UserModel::carownerType, false, true},
    {"isBindWechat", &UserModel::isBindWeiXin},
};

platform::Defaults& store() { return platform::Defaults::standard(); }
platform::SecretStore& secrets() { return platform::SecretStore::standard(); }

// An absent value removes the key instead of writing an empty text.
void write(const std::string& key, const std::optional<std::string>& value) {
    if (value) {
        store().setString(key, *value);
    } else {
        store().remove(key);
    }
}

// The same secret flag steers writing and removing below, so a field is read from the store it was
// saved to.
std::optional<std::string> read(const UserKey& entry) {
    return entry.secret ? secrets().get(entry.key) : store().string(entry.key);
}

// A secret field passes its optional to setOptional unchanged, so a missing token or password
// reaches the secret store as the optional itself.
void write(const UserKey& entry, const UserModel& user) {
    const auto& value = user.*entry.field;
    if (entry.secret) {
        secrets().setOptional(entry.key, value);
    } else {
        write(entry.key, value);
    }
}

void remove(const UserKey& entry) {
    if (entry.secret) {
        secrets().remove(entry.key);
    } else {
        store().remove(entry.key);
    }
}

}  // namespace

PUserDefaultsCache& PUserDefaultsCache::getUserDefaultsCacheInstance() {
    static PUserDefaultsCache instance;  // holds no state: every operation takes the stores afresh
    return instance;
}

GlobalModel& PUserDefaultsCache::globalModel() const { return JXSingleton::shareInstance().global; }

void PUserDefaultsCache::setUpUserInfos() {
    auto& global = globalModel();
    // Every field is overwritten by its read, so nothing from an earlier session's memory outlives
    // a restore.
    for (const auto& entry : kUserKeys) global.userModel.*entry.field = read(entry);
    // The selected city is rebuilt whole from four plain keys, even when none of them is stored.
    CityModel city;
    city.id = store().string("cityId");
    city.dicName = store().string("cityName");
    city.longitude = store().string("longitude");
    city.latitude = store().string("latitude");
    global.selectedCity = std::move(city);
    global.locationCityName = store().string("locationCityName");
}

void PUserDefaultsCache::saveUserInfo(const UserModel& user) {
    for (const auto& entry : kUserKeys) write(entry, user);
}

// Writes only the tenantInfo entries: the head picture, both document pictures and their local
// paths, and the tenant and car owner types.
void PUserDefaultsCache::saveUserTenantInfo(const UserModel& user) {
    for (const auto& entry : kUserKeys) {
        if (entry.tenantInfo) write(entry, user);
    }
}

void PUserDefaultsCache::saveIOSVersion(long long version) { store().setInteger("AppVersion", version); }

// Uses the same secret key as the table's password entry, so setUpUserInfos reads this value back.
void PUserDefaultsCache::updatePassword(const std::optional<std::string>& password) {
    secrets().setOptional("password", password);
}

void PUserDefaultsCache::clearUserInfo() {
    auto& user = globalModel().userModel;
    for (const auto& entry : kUserKeys) {
        // Token and password leave the secret store here. Only phone and userName keep their
        // stored keys.
        if (!entry.keptOnLogout) remove(entry);
        (user.*entry.field).reset();  // the signed-out user record keeps nothing, not even the phone
    }
}

void PUserDefaultsCache::savePersonInfoWithModel(const UserSearchInfoModel& model) {
    const auto& phone = globalModel().userModel.phone;
    // A profile key is the phone text with a suffix: phone "123" writes "123nickName". With an
    // empty phone the keys would be bare suffixes shared by everyone, so the save is refused.
    if (!phone || phone->empty()) {
        platform::log::warn("a profile was not saved: no phone is known");
        return;
    }
    // An absent field in the model removes that user's older stored value.
    write(*phone + "nickName", model.nickname);
    write(*phone + "idiograph", model.idiograph);
    write(*phone + "emergent", model.emergentPhone);
    write(*phone + "sex", model.sex);
}

void PUserDefaultsCache::clearOrderCarDate() {
    store().remove("OrderByCarDate");
    store().remove("OrderBackCarDate");
}

void PUserDefaultsCache::saveOrderCarDateWithByCarDate(const std::optional<std::string>& byCarDate,
                                                       const std::optional<std::string>& backCarDate) {
    // Both dates are written each time, so a missing one clears its key instead of keeping a date
    // from an earlier order.
    write("OrderByCarDate", byCarDate);
    write("OrderBackCarDate", backCarDate);
}

void PUserDefaultsCache::saveListHeadViewIsSmallWithIsSmall(bool isSmall) {
    store().setBool("CommonListHeadViewIsSmall", isSmall);
}

bool PUserDefaultsCache::getTheCommonListHeadViewIsSmall() const {
    return store().boolean("CommonListHeadViewIsSmall");
}

// Reads the secret store, not the global model, so removeToken takes effect here at once even
// while the user in memory still holds a token.
std::optional<std::string> PUserDefaultsCache::token() const { return secrets().get("token"); }

// Leaves the token in memory and every other stored field as they are.
void PUserDefaultsCache::removeToken() { secrets().remove("token"); }

}  // namespace mulan
