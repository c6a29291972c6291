/*
 * Pure rules for the personal centre: they build the six rows from a stored-text reader, choose
 * what a row shows when a profile is or is not at hand, compare a profile against the stored
 * texts, and measure nickname and signature in UTF-16 units. Nothing here touches views, and the
 * device store is reached only through the StoredText callback.
 */
#include "account/PersonCenterRules.h"

#include <cstdlib>

#include "Utils/Extensions.h"
#include "platform/base/Utf16.h"

namespace mulan::personcenter {

namespace {

// Example: a missing or empty stored text gives the placeholder, so a later reader cannot tell a
// stored placeholder word from nothing stored.
std::string storedOr(const StoredText& stored, const std::string& key, const char* placeholder) {
    auto value = stored(key);
    return value && !value->empty() ? *value : std::string(placeholder);
}

}  // namespace

std::string profileKey(const mapping::Text& phone, const char* word) { return phone.value_or("") + word; }

std::array<InfoRow, 6> arrayPersonInfo(const StoredText& stored, const mapping::Text& phone) {
    // The emergency text fills both the emergency row and the deposit row's detail; the deposit
    // row's shown text comes from depositText instead.
    const std::string emergent = storedOr(stored, profileKey(phone, "emergent"), kEmergencyPlaceholder);
    return {{{"手机号", ""},
             {"昵称", storedOr(stored, profileKey(phone, "nickName"), kNicknamePlaceholder)},
             {"性别", storedOr(stored, profileKey(phone, "sex"), kSexPlaceholder)},
             {"签名", storedOr(stored, profileKey(phone, "idiograph"), kSignaturePlaceholder)},
             {"紧急联系方式", emergent},
             {"押金减免", emergent}}};
}

std::string sexText(const std::string& storedDetail, const mapping::Text& profileSex) {
    // Stored "1" gives 女 and "0" gives 男; a non-empty profile code then overrides, with "1" giving
    // 女 and anything else 男.
    std::string text = Extensions::intValue(storedDetail) != 0 ? "女" : "男";
    if (profileSex && !profileSex->empty()) text = *profileSex == "1" ? "女" : "男";
    return text;
}

std::string knownText(const std::string& storedDetail, const char* placeholder, const mapping::Text& sessionValue) {
    // The placeholder is checked so a stored placeholder word never reads as the user's own value.
    if (!storedDetail.empty() && storedDetail != placeholder) return storedDetail;
    return sessionValue.value_or("");
}

std::string knownSexText(const std::string& storedDetail, const mapping::Text& sessionSex) {
    if (!storedDetail.empty() && storedDetail != kSexPlaceholder) return sexText(storedDetail, std::nullopt);
    if (!sessionSex || sessionSex->empty()) return "";
    return *sessionSex == "1" ? "女" : "男";
}

bool canChangeSex(const std::optional<UserSearchInfoModel>& profile) {
    return profile && profile->certificationStatus == "1";
}

std::string depositText(const mapping::Text& discountDeposit) {
    const std::string value = discountDeposit.value_or("");
    // Example: "12.5" parses as 12.5 and shows 已成功减免12.5元; "" or "abc" parse to 0 and fall back.
    if (std::strtod(value.c_str(), nullptr) > 0) return "已成功减免" + value + "元";
    return "可减免1000.00元";
}

bool isPersonInfoHadChange(const std::optional<UserSearchInfoModel>& profile, const StoredText& stored,
                           const mapping::Text& phone) {
    if (!profile) return false;
    // Each word is joined to the phone as profileKey does, matching the keys arrayPersonInfo
    // reads.
    const std::pair<const mapping::Text*, const char*> pairs[] = {
        {&profile->sex, "sex"}, {&profile->nickname, "nickName"}, {&profile->idiograph, "idiograph"}};
    for (const auto& [value, word] : pairs) {
        // An empty signature may come as no value at all, from the server or the store: both read as "".
        if (value->value_or("") != stored(profileKey(phone, word)).value_or("")) return true;
    }
    return false;
}

bool acceptsNickname(const std::string& text) {
    // Length is counted in UTF-16 units, so a character outside the basic plane counts as 2.
    return !text.empty() && utf16::length(text) <= kNicknameLimit;
}

std::string cutSignature(const std::string& text) {
    return utf16::length(text) > kSignatureLimit ? utf16::prefix(text, kSignatureLimit) : text;
}

// The count is in the same UTF-16 units cutSignature uses, over the fixed limit of 40.
std::string signatureCounter(const std::string& text) { return std::to_string(utf16::length(text)) + "/40"; }

}  // namespace mulan::personcenter
