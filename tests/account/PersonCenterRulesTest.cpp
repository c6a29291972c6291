/*
 * Checks the pure rules behind the person centre rows without touching device storage: each call
 * gets a StoredText lookup built from a map. Stored keys belong to a phone when they are that
 * phone followed by a word such as "nickName". The tests pin how the sex, deposit and sex-change
 * texts are chosen, and when an edited profile counts as changed against the stored texts. They
 * also fix how nickname and signature lengths are counted in UTF-16 units.
 */
#include <gtest/gtest.h>

#include <map>

#include "account/PersonCenterRules.h"

namespace mulan {
namespace {

using namespace personcenter;

// Wraps a fixed map as a StoredText. The lambda owns the moved map and answers nullopt for an
// absent key, otherwise the stored text, which may be empty.
StoredText storeOf(std::map<std::string, std::string> values) {
    return [values = std::move(values)](const std::string& key) -> std::optional<std::string> {
        auto it = values.find(key);
        if (it == values.end()) return std::nullopt;
        return it->second;
    };
}

TEST(PersonCenterRulesTest, RowTextsComeFromTheDeviceUnderThePhone) {
    // With nothing stored, rows 1 to 5 each fall back to a placeholder; row 0 is checked below
    // only by its name.
    auto empty = arrayPersonInfo(storeOf({}), "13800000001");
    EXPECT_EQ(empty[1].detail, "请填写");
    EXPECT_EQ(empty[2].detail, "请选择");
    EXPECT_EQ(empty[3].detail, "请填写");
    EXPECT_EQ(empty[4].detail, "请设置");
    EXPECT_EQ(empty[5].detail, "请设置");

    // Keys are the phone concatenated with the field word. The "emergent" entry sits under a
    // different phone, so row 4 must not pick it up.
    auto stored = arrayPersonInfo(storeOf({{"13800000001nickName", "晓明"},
                                           {"13800000001sex", "1"},
                                           {"13800000001idiograph", ""},
                                           {"13800000002emergent", "13900000000"}}),
                                  "13800000001");
    EXPECT_EQ(stored[0].infoName, "手机号");
    EXPECT_EQ(stored[1].detail, "晓明");
    // Row 2 keeps the stored sex code as it stands ("1"); turning it into a word is sexText's job.
    EXPECT_EQ(stored[2].detail, "1");
    EXPECT_EQ(stored[3].detail, "请填写") << "an empty text is no text";
    EXPECT_EQ(stored[4].detail, "请设置") << "another phone's value is not ours";
}

TEST(PersonCenterRulesTest, SexDepositAndTheSexGate) {
    // sexText takes the row detail and an optional profile sex. A missing or empty profile sex
    // falls back to the detail, where "1" gives 女 and anything else, the placeholder included,
    // gives 男. A present profile sex wins over the detail, so ("0", "1") gives 女 and ("1", "2")
    // gives 男.
    EXPECT_EQ(sexText("请选择", std::nullopt), "男");
    EXPECT_EQ(sexText("1", std::nullopt), "女");
    EXPECT_EQ(sexText("1", ""), "女");
    for (const char* sex : {"0", "2", "x"}) EXPECT_EQ(sexText("1", sex), "男") << sex;
    EXPECT_EQ(sexText("0", "1"), "女");

    // Zero, empty, unset and non-numeric amounts all give the default offer. Any other amount is
    // echoed as written, so "500.00" keeps its decimals.
    for (mapping::Text none : {mapping::Text("0"), mapping::Text(""), mapping::Text(), mapping::Text("abc")}) {
        EXPECT_EQ(depositText(none), "可减免1000.00元");
    }
    EXPECT_EQ(depositText("200"), "已成功减免200元");
    EXPECT_EQ(depositText("500.00"), "已成功减免500.00元");

    // A default profile has no certification status. Only "1" lets the sex change; a missing
    // profile, a missing status and "0" all keep it fixed.
    UserSearchInfoModel profile;
    EXPECT_FALSE(canChangeSex(std::nullopt));
    EXPECT_FALSE(canChangeSex(profile));
    profile.certificationStatus = "0";
    EXPECT_FALSE(canChangeSex(profile));
    profile.certificationStatus = "1";
    EXPECT_TRUE(canChangeSex(profile));
}

TEST(PersonCenterRulesTest, ChangeCheckComparesWithTheStoredProfile) {
    const mapping::Text phone = "13800000001";
    auto store = storeOf({{"13800000001sex", "0"}, {"13800000001nickName", "晓明"}, {"13800000001idiograph", "签名"}});
    UserSearchInfoModel profile;
    profile.sex = "0";
    profile.nickname = "晓明";
    profile.idiograph = "签名";
    profile.emergentPhone = "13900000000";
    EXPECT_FALSE(isPersonInfoHadChange(std::nullopt, store, phone));
    // The three compared fields equal the stored texts. emergentPhone is set but has no stored
    // counterpart and is not compared.
    EXPECT_FALSE(isPersonInfoHadChange(profile, store, phone)) << "the emergency phone takes no part";

    // Each case overwrites one field through a pointer to member, so one loop covers every
    // compared field. The last case shows that a profile sex going missing still differs from a
    // stored "0".
    struct Case {
        const char* what;
        mapping::Text UserSearchInfoModel::*field;
        mapping::Text value;
    };
    for (const auto& c : std::vector<Case>{{"sex", &UserSearchInfoModel::sex, "1"},
                                           {"nickname", &UserSearchInfoModel::nickname, "小明"},
                                           {"signature", &UserSearchInfoModel::idiograph, ""},
                                           {"missing sex", &UserSearchInfoModel::sex, std::nullopt}}) {
        UserSearchInfoModel changed = profile;
        changed.*c.field = c.value;
        EXPECT_TRUE(isPersonInfoHadChange(changed, store, phone)) << c.what;
    }
    // An unset signature is missing or empty on either side: no change, however it came.
    UserSearchInfoModel noSignature = profile;
    noSignature.idiograph.reset();
    const auto storeWithout = storeOf({{"13800000001sex", "0"}, {"13800000001nickName", "晓明"}});
    const auto storeEmpty = storeOf({{"13800000001sex", "0"}, {"13800000001nickName", "晓明"}, {"13800000001idiograph", ""}});
    EXPECT_FALSE(isPersonInfoHadChange(noSignature, storeWithout, phone));
    EXPECT_FALSE(isPersonInfoHadChange(noSignature, storeEmpty, phone));
    noSignature.idiograph = "";
    EXPECT_FALSE(isPersonInfoHadChange(noSignature, storeWithout, phone));
    // A non-empty signature against none stored is a change, so missing and empty are alike only
    // for the empty case.
    noSignature.idiograph = "新签名";
    EXPECT_TRUE(isPersonInfoHadChange(noSignature, storeWithout, phone));
}

TEST(PersonCenterRulesTest, NicknameAndSignatureLengthsCountUtf16Units) {
    // Ten CJK characters are ten UTF-16 units and pass. Nine plus an emoji is 9 + 2 = 11 units and
    // fails, like an eleventh character; an empty nickname is refused too.
    EXPECT_TRUE(acceptsNickname("一二三四五六七八九十"));
    EXPECT_FALSE(acceptsNickname("一二三四五六七八九十一"));
    EXPECT_FALSE(acceptsNickname("一二三四五六七八九😀")) << "the emoji counts two";
    EXPECT_FALSE(acceptsNickname(""));

    // Forty a's followed by nine more letters; the cut keeps exactly the first forty units.
    const std::string forty(40, 'a'), fortyNine = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaabcdefghij";
    EXPECT_EQ(cutSignature(fortyNine), forty);
    // Thirty-nine a's plus an emoji is 41 units. Cutting at 40 would split the surrogate pair, so
    // the whole emoji goes and 39 units remain.
    const std::string thirtyNine(39, 'a'), withEmoji = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa😀";
    EXPECT_EQ(cutSignature(withEmoji), thirtyNine) << "no half character";
    // The counter reads units over the fixed limit of 40, so one emoji shows as 2.
    EXPECT_EQ(signatureCounter("一二三"), "3/40");
    EXPECT_EQ(signatureCounter("😀"), "2/40");
}

}  // namespace
}  // namespace mulan
