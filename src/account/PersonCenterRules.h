#pragma once

// The rules of the personal centre and its editors, apart from their views: the texts of its rows, the change
// check against what the device stores, and the lengths of the nickname and the signature.

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "Services/Models/UserModels.h"

namespace mulan::personcenter {

inline constexpr std::size_t kNicknameLimit = 10;   // UTF-16 units
inline constexpr std::size_t kSignatureLimit = 40;  // UTF-16 units

inline constexpr const char* kNicknamePlaceholder = "请填写";
inline constexpr const char* kSexPlaceholder = "请选择";
inline constexpr const char* kSignaturePlaceholder = "请填写";
inline constexpr const char* kEmergencyPlaceholder = "请设置";

// The defaults key of a profile field: the phone followed directly by the word ("nickName", "sex", "idiograph",
// "emergent").
std::string profileKey(const mapping::Text& phone, const char* word);

// The six rows' captions and the texts stored on the device ("detail"), placeholders where nothing is stored.
struct InfoRow {
    std::string infoName;
    std::string detail;
};
using StoredText = std::function<std::optional<std::string>(const std::string& key)>;
std::array<InfoRow, 6> arrayPersonInfo(const StoredText& stored, const mapping::Text& phone);

// The sex shown: from the stored text ("女" when its integer value is not 0), then from the profile when it has
// one ("女" for "1", "男" otherwise).
std::string sexText(const std::string& storedDetail, const mapping::Text& profileSex);
// What a row shows while no profile is at hand (its load failed, or has not answered yet): the text stored on the
// device (`storedDetail`, unless it is the row's placeholder), else what the session's user record says, else
// nothing: a placeholder or a default there would read as the user's own value.
std::string knownText(const std::string& storedDetail, const char* placeholder, const mapping::Text& sessionValue);
// The sex so known: from the stored text as sexText reads it, else from the session's record ("女" for "1", "男"
// for another code); nothing when neither holds one.
std::string knownSexText(const std::string& storedDetail, const mapping::Text& sessionSex);
// Whether the sex may be changed: only a profile whose certification status is "1".
bool canChangeSex(const std::optional<UserSearchInfoModel>& profile);
// The deposit row: "已成功减免<value>元" for a reduction above 0, as the server wrote it; else "可减免1000.00元".
std::string depositText(const mapping::Text& discountDeposit);

// Whether the profile differs from what the device stores (sex, nickname, signature, in that order). No profile:
// no change. A value missing on either side reads as empty, so an unset signature is no change.
bool isPersonInfoHadChange(const std::optional<UserSearchInfoModel>& profile, const StoredText& stored,
                           const mapping::Text& phone);

// A nickname the profile takes from the field: not empty and at most kNicknameLimit units.
bool acceptsNickname(const std::string& text);
// A signature cut to kSignatureLimit units, never inside a character.
std::string cutSignature(const std::string& text);
// "%zd/40".
std::string signatureCounter(const std::string& text);

}  // namespace mulan::personcenter
