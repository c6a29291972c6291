/*
 * Checks how PUserDefaultsCache splits the user's fields between the secret store and the
 * defaults, what each save, update and clear call writes or removes, and what setUpUserInfos loads
 * back into the global model. Most tests are driven by kKeyTable, where each row pairs a stored
 * key with a UserModel field and says where the field is kept and whether it outlives a logout.
 * restart() stands for the next launch: the harness restarts, then setUpUserInfos reloads the
 * stored user and city. The cache and the global model are both reached through their singletons,
 * so every test reads the state the previous call left.
 */
#include <gtest/gtest.h>

#include <string>

#include "Services/Cache/PUserDefaultsCache.h"
#include "Services/Singleton/JXSingleton.h"
#include "platform/base/Files.h"
#include "platform/secrets/SecretStore.h"
#include "support/AppHarness.h"

namespace mulan {
namespace {

using Field = std::optional<std::string> UserModel::*;

// Every stored field of the user with the key it is kept under.
struct KeyRow {
    const char* key;
    // A pointer to member, so one row can both write a field (user.*field = ...) and read it back
    // for comparison.
    Field field;
    // True for the fields that must be in the secret store and absent from the defaults; only
    // token and password are marked.
    bool secret;
    // True for the keys that clearUserInfo leaves in storage; only phone and userName are marked.
    bool keptOnLogout;
};
// The key strings are what storage is checked for, and some differ from the field names: headpic
// for headPic, isBindWechat for isBindWeiXin.
const KeyRow kKeyTable[] = {
    {"token", &UserModel::token, true, false},
    {"password", &UserModel::password, true, false},
    {"phone", &UserModel::phone, false, true},
    {"userName", &UserModel::userName, false, true},
    {"headpic", &UserModel::headPic, false, false},
    {"userId", &UserModel::id, false, false},
    {"idCard", &UserModel::idCard, false, false},
    {"idCardPic1", &UserModel::idcardPic1, false, false},
    {"idCardPic2", &UserModel::idcardPic2, false, false},
    {"idCardPic1LocalPath", &UserModel::idCardPic1LocalPath, false, false},
    {"idCardPic2LocalPath", &UserModel::idCardPic2LocalPath, false, false},
    {"sex", &UserModel::sex, false, false},
    {"userMoney", &UserModel::userMoney, false, false},
    {"withdrawalAmount", &UserModel::withdrawalAmount, false, false},
    {"tenantType", &UserModel::tenantType, false, false},
    {"carownerType", &UserModel::carownerType, false, false},
    {"isBindWechat", &UserModel::isBindWeiXin, false, false},
};

UserModel fullUser(const std::string& phone) {
    UserModel user;
    // Each table field gets its own key plus "-value", e.g. token becomes "token-value", so a
    // mismatch shows which field went astray; phone is then overwritten with the given number.
    for (const auto& row : kKeyTable) user.*row.field = std::string(row.key) + "-value";
    user.phone = phone;
    // nickname is not in the table; giving it a value lets tests check that it is not stored.
    user.nickname = "not stored";
    return user;
}

class SessionCacheTest : public ::testing::Test {
protected:
    PUserDefaultsCache& cache() { return PUserDefaultsCache::getUserDefaultsCacheInstance(); }
    GlobalModel& global() { return JXSingleton::shareInstance().global; }
    // The harness restart alone does not reload the user; setUpUserInfos must follow it, as it
    // would at a real launch.
    void restart() {
        app.restart();
        cache().setUpUserInfos();
    }
    // The whole defaults file as text, or empty when it cannot be read, so tests can search it for
    // values that must never appear.
    std::string defaultsFileText() { return platform::files::read(app.defaults().file()).value_or(""); }

    test::AppHarness app;
};

TEST_F(SessionCacheTest, KeyTableSurvivesARestart) {
    const auto user = fullUser("13800000001");
    cache().saveUserInfo(user);
    for (const auto& row : kKeyTable) {
        SCOPED_TRACE(row.key);
        // Secret rows are looked up in the secret store and must be missing from the defaults; all
        // other rows must be in the defaults.
        if (row.secret) {
            EXPECT_EQ(platform::SecretStore::standard().get(row.key), user.*row.field);
            EXPECT_FALSE(app.defaults().contains(row.key));
        } else {
            EXPECT_EQ(app.defaults().string(row.key), user.*row.field);
        }
    }
    // The city and location keys are written straight into the defaults to check that
    // setUpUserInfos turns them into selectedCity and locationCityName.
    app.defaults().setString("cityId", "12");
    app.defaults().setString("cityName", "杭州");
    app.defaults().setString("longitude", "120.1");
    app.defaults().setString("latitude", "30.2");
    app.defaults().setString("locationCityName", "宁波");

    restart();
    for (const auto& row : kKeyTable) EXPECT_EQ(global().userModel.*row.field, user.*row.field) << row.key;
    // fullUser set nickname, but it is no table field, so after the reload it must be empty.
    EXPECT_FALSE(global().userModel.nickname.has_value());
    ASSERT_TRUE(global().selectedCity.has_value());
    EXPECT_EQ(global().selectedCity->id, "12");
    EXPECT_EQ(global().selectedCity->dicName, "杭州");
    EXPECT_EQ(global().selectedCity->longitude, "120.1");
    EXPECT_EQ(global().selectedCity->latitude, "30.2");
    EXPECT_EQ(global().locationCityName, "宁波");
    EXPECT_EQ(cache().token(), "token-value");
}

TEST_F(SessionCacheTest, NoSecretReachesTheDefaultsFile) {
    auto user = fullUser("13800000001");
    user.token = "tok-3f9a2c";
    user.password = "pw-Secret#1";
    cache().saveUserInfo(user);
    cache().updatePassword(std::string("pw-Changed#2"));
    const auto text = defaultsFileText();
    // Both the secret values and the quoted key names are searched for, so a secret written under
    // any key, or a secret key written with any value, would be caught.
    EXPECT_EQ(text.find("tok-3f9a2c"), std::string::npos);
    EXPECT_EQ(text.find("pw-Secret#1"), std::string::npos);
    EXPECT_EQ(text.find("pw-Changed#2"), std::string::npos);
    EXPECT_EQ(text.find("\"token\""), std::string::npos);
    EXPECT_EQ(text.find("\"password\""), std::string::npos);
    EXPECT_NE(text.find("13800000001"), std::string::npos);  // the plain fields are there
    restart();
    // The password changed through updatePassword comes back from the secret store after the
    // restart.
    EXPECT_EQ(global().userModel.password, "pw-Changed#2");
}

TEST_F(SessionCacheTest, AMissingFieldRemovesItsKey) {
    cache().saveUserInfo(fullUser("13800000001"));
    UserModel partial = fullUser("13800000001");
    // Saving a model with empty fields removes the stored key rather than keeping the old value,
    // for a secret (token) and a plain field (sex) alike.
    partial.token.reset();
    partial.sex.reset();
    cache().saveUserInfo(partial);
    EXPECT_FALSE(cache().token().has_value());
    EXPECT_FALSE(app.defaults().contains("sex"));
    restart();
    EXPECT_FALSE(global().userModel.token.has_value());
    EXPECT_FALSE(global().userModel.sex.has_value());
}

TEST_F(SessionCacheTest, TenantInfoWritesOnlyPicturesAndStates) {
    cache().saveUserInfo(fullUser("13800000001"));
    UserModel update;
    update.headPic = "/pic/new.png";
    update.tenantType = "4";
    update.carownerType = "3";
    update.userMoney = "999";  // not a tenant field: left alone
    // Only headpic, tenantType and carownerType are written; idCardPic1, empty in the update, is
    // removed, while userMoney keeps its earlier value and the token is untouched.
    cache().saveUserTenantInfo(update);
    EXPECT_EQ(app.defaults().string("headpic"), "/pic/new.png");
    EXPECT_EQ(app.defaults().string("tenantType"), "4");
    EXPECT_EQ(app.defaults().string("carownerType"), "3");
    EXPECT_FALSE(app.defaults().contains("idCardPic1"));
    EXPECT_EQ(app.defaults().string("userMoney"), "userMoney-value");
    EXPECT_EQ(cache().token(), "token-value");
}

TEST_F(SessionCacheTest, LogoutKeepsWhatItKeeps) {
    cache().saveUserInfo(fullUser("13800000001"));
    // These settings are not tied to the user, and clearUserInfo must leave every one of them in
    // place.
    cache().saveIOSVersion(330);
    cache().saveOrderCarDateWithByCarDate(std::string("2024-05-01 10:00"), std::string("2024-05-03 10:00"));
    cache().saveListHeadViewIsSmallWithIsSmall(true);
    app.defaults().setString("cityName", "杭州");
    restart();
    global().userModel.nickname = "阿岚";
    UserSearchInfoModel profile;
    profile.nickname = "阿岚";
    // The profile is stored under keys prefixed with the current phone, here 13800000001nickName,
    // checked after the logout.
    cache().savePersonInfoWithModel(profile);

    cache().clearUserInfo();
    for (const auto& row : kKeyTable) {
        SCOPED_TRACE(row.key);
        // Each row is checked where it is kept, so a secret left in the secret store counts as
        // stored even though the defaults never had it.
        const bool stored = row.secret ? platform::SecretStore::standard().contains(row.key)
                                       : app.defaults().contains(row.key);
        EXPECT_EQ(stored, row.keptOnLogout);
        // In memory nothing of the cache's fields stays, phone and user name included.
        EXPECT_EQ(global().userModel.*row.field, std::nullopt);
    }
    // nickname is no cache field, so its in-memory value outlives the logout.
    EXPECT_EQ(global().userModel.nickname, "阿岚");
    EXPECT_EQ(app.defaults().integer("AppVersion"), 330);
    EXPECT_EQ(app.defaults().string("OrderByCarDate"), "2024-05-01 10:00");
    EXPECT_TRUE(cache().getTheCommonListHeadViewIsSmall());
    EXPECT_EQ(app.defaults().string("cityName"), "杭州");
    EXPECT_EQ(app.defaults().string("13800000001nickName"), "阿岚");

    restart();  // the next start: phone and user name only, and no session
    EXPECT_EQ(global().userModel.phone, "13800000001");
    EXPECT_EQ(global().userModel.userName, "userName-value");
    EXPECT_FALSE(global().userModel.token.has_value());
    EXPECT_FALSE(global().userModel.id.has_value());
    EXPECT_FALSE(cache().token().has_value());
}

TEST_F(SessionCacheTest, FreshInstallation) {
    // No user was ever saved: the list setting reads false and setUpUserInfos still creates
    // selectedCity, only with every field empty.
    cache().setUpUserInfos();
    EXPECT_FALSE(cache().getTheCommonListHeadViewIsSmall());
    EXPECT_FALSE(cache().token().has_value());
    ASSERT_TRUE(global().selectedCity.has_value());  // a city object, with every field empty
    EXPECT_FALSE(global().selectedCity->id.has_value());
    EXPECT_FALSE(global().selectedCity->dicName.has_value());
    EXPECT_FALSE(global().locationCityName.has_value());
    for (const auto& row : kKeyTable) EXPECT_FALSE((global().userModel.*row.field).has_value()) << row.key;
}

TEST_F(SessionCacheTest, EachPhoneKeepsItsOwnProfile) {
    UserSearchInfoModel profile;
    profile.nickname = "无名";
    cache().savePersonInfoWithModel(profile);  // no phone known yet: nothing is written
    EXPECT_EQ(defaultsFileText().find("无名"), std::string::npos);

    const struct {
        const char* phone;
        const char* nickname;
        const char* emergent;
    } people[] = {{"13800000001", "甲", "13900000001"}, {"13800000002", "乙", "13900000002"}};
    for (const auto& person : people) {
        // The profile keys take the phone from the global model, so switching it before each save
        // keeps the two profiles apart.
        global().userModel.phone = person.phone;
        UserSearchInfoModel model;
        model.nickname = person.nickname;
        model.idiograph = std::string("签名") + person.nickname;
        model.emergentPhone = person.emergent;
        model.sex = "1";
        cache().savePersonInfoWithModel(model);
    }
    // Each phone's keys hold its own values, so the second save did not overwrite the first;
    // emergentPhone is kept under the key suffix emergent.
    for (const auto& person : people) {
        const std::string p = person.phone;
        EXPECT_EQ(app.defaults().string(p + "nickName"), person.nickname);
        EXPECT_EQ(app.defaults().string(p + "idiograph"), std::string("签名") + person.nickname);
        EXPECT_EQ(app.defaults().string(p + "emergent"), person.emergent);
        EXPECT_EQ(app.defaults().string(p + "sex"), "1");
    }
}

TEST_F(SessionCacheTest, OrderDatesAndListSetting) {
    // A missing return date leaves OrderBackCarDate unwritten rather than stored empty.
    cache().saveOrderCarDateWithByCarDate(std::string("2024-05-01 10:00"), std::nullopt);
    EXPECT_EQ(app.defaults().string("OrderByCarDate"), "2024-05-01 10:00");
    EXPECT_FALSE(app.defaults().contains("OrderBackCarDate"));
    cache().clearOrderCarDate();
    EXPECT_FALSE(app.defaults().contains("OrderByCarDate"));
    cache().saveListHeadViewIsSmallWithIsSmall(true);
    // A plain app.restart with no setUpUserInfos: the setting is still true, read from what was
    // stored.
    app.restart();
    EXPECT_TRUE(cache().getTheCommonListHeadViewIsSmall());
    cache().saveListHeadViewIsSmallWithIsSmall(false);
    EXPECT_FALSE(cache().getTheCommonListHeadViewIsSmall());
}

}  // namespace
}  // namespace mulan
