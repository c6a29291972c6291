/*
 * Turns the server's state texts and the document tags into the decisions the document screens
 * make, using free functions with no state of their own. Tags 1001, 1005 and 1006 are the renter's
 * kinds, with server types "1", "2" and "3". currentPicture, reUploadFlag and recordUpload all go
 * through renterPictureType, so other tags drop out early. State texts are compared as exact
 * strings, except in slotLook, which parses them as integers first.
 */
#include "account/MaterialAuthRules.h"

#include <charconv>

namespace mulan::materialauth {

namespace {

bool isOneOf(const mapping::Text& value, std::initializer_list<const char*> codes) {
    // An absent text matches no code.
    if (!value) return false;
    for (const char* code : codes) {
        if (*value == code) return true;
    }
    return false;
}

// A state text that is an integer, as an integer.
std::optional<long long> integerValue(const mapping::Text& text) {
    if (!text || text->empty()) return std::nullopt;
    long long value = 0;
    // from_chars takes no leading blanks or "+", and the end check refuses trailing text: "3"
    // gives 3 and "-1" gives -1, while "3a", " 3" and "" give nothing.
    auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (error != std::errc() || end != text->data() + text->size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::string> renterPictureType(std::int64_t tag) {
    switch (tag) {
        case kIdCardFront: return "1";
        case kDriverLicence: return "2";
        case kDriverLicenceBack: return "3";
        default: return std::nullopt;
    }
}

bool showsCommitButton(int materialType, const std::optional<UserModel>& user) {
    if (!user) return false;
    // Only types 0 and 1 can show the button; type 2, and any unknown type, never does.
    if (materialType == 0) return isOneOf(user->tenantType, {"0", "3", "5"});
    if (materialType == 1) return isOneOf(user->carownerType, {"0", "3"});
    return false;
}

std::string helpTab(int materialType) { return materialType == 0 ? "0" : "1"; }

std::optional<SlotLook> slotLook(const mapping::Text& state) {
    const auto value = integerValue(state);
    if (!value) return std::nullopt;
    // Each look is image, showsText, centredIcon, enabled. State 1 (the "pass" icon) shows only a
    // centred icon and cannot be tapped. State 3 (the "review" icon) keeps the text and centres
    // the icon but cannot be tapped. States 0, 2, 4, 5 and 6 stay tappable, with text and the icon
    // off centre.
    switch (*value) {
        case 0:
        case 6: return SlotLook{"meterial_auth_311_upload", true, false, true};
        case 1: return SlotLook{"meterial_auth_311_pass", false, true, false};
        case 2:
        case 4: return SlotLook{"meterial_auth_311_notPass", true, false, true};
        case 3: return SlotLook{"meterial_auth_311_review", true, true, false};
        case 5: return SlotLook{"meterial_auth_311_willexpire", true, false, true};
        default: return std::nullopt;
    }
}

std::optional<UserPicturesModel> currentPicture(const std::vector<UserPicturesModel>& pictures, std::int64_t tag) {
    const auto type = renterPictureType(tag);
    if (!type) return std::nullopt;
    for (const auto& picture : pictures) {
        // The first picture whose type matches wins; later duplicates are never seen.
        if (picture.type == *type) return picture;
    }
    return std::nullopt;
}

std::string reUploadFlag(std::int64_t tag, const std::vector<UserPicturesModel>& pictures) {
    // Only the two driving licence tags get past this test, and both have a server type, so *type
    // below is always set.
    if (tag != kDriverLicence && tag != kDriverLicenceBack) return "0";
    const auto type = renterPictureType(tag);
    for (const auto& picture : pictures) {
        // One matching picture in "4", "5" or "6" is enough for "1"; with tag 1005, only pictures
        // of type "2" count.
        if (picture.type == *type && isOneOf(picture.state, {"4", "5", "6"})) return "1";
    }
    return "0";
}

bool isCanCommit(const UserRentAuthCustomModel& record, const std::vector<UserPicturesModel>& pictures) {
    // Empty paths fail just as absent ones do; the pictures are checked only after all three paths
    // are present.
    for (const auto* path : {&record.idcardPic1, &record.driverLicensePic, &record.driverLicensePicBack}) {
        if (!*path || (*path)->empty()) return false;
    }
    for (const auto& picture : pictures) {
        // A single picture in state "2", of any type, blocks the submission.
        if (picture.state == "2") return false;
    }
    return true;
}

void recordUpload(UserRentAuthCustomModel& record, std::vector<UserPicturesModel>& pictures, const std::string& path,
                  std::int64_t tag) {
    const auto type = renterPictureType(tag);
    if (!type) return;
    // Each tag writes only its own path in the record.
    if (tag == kIdCardFront) record.idcardPic1 = path;
    if (tag == kDriverLicence) record.driverLicensePic = path;
    if (tag == kDriverLicenceBack) record.driverLicensePicBack = path;
    for (auto& picture : pictures) {
        // Every picture of the kind is reset, not just the first, so no duplicate keeps an old
        // state; pictures of other kinds keep theirs.
        if (picture.type == *type) picture.state = "0";
    }
}

std::string renterNotice(const mapping::Text& tenantType, const std::string& hotline) {
    // An absent state falls through to the general notice.
    if (tenantType == "3") {
        return "温馨提示：您的资料审核不通过，为了避免影响您的行程，请重新上传有效证件。 详情请咨询客服热线：" + hotline;
    }
    if (tenantType == "5") {
        return "温馨提示：您的证件已过期，为了避免影响您的行程，请重新上传在有效期内的证件。 详情请咨询客服热线：" +
               hotline;
    }
    return "身份信息将用于购买保险。请确保所有证件都在有效期内，且驾照累积扣分不超过9分。";
}

std::optional<std::string> cameraGuide(std::int64_t tag) {
    switch (tag) {
        case kIdCardFront: return "请横屏拍摄，将身份证正面置于方框区域内";
        case kDriverLicence: return "请横屏拍摄，将驾驶证正页置于方框区域内";
        case kDriverLicenceBack: return "请横屏拍摄，将驾驶证副页置于方框区域内";
        case kInsurancePolicy: return "请横屏拍摄，将交强险置于方框区域内";
        case kVehicleLicence: return "请横屏拍摄，将行驶证正副页置于方框区域内";
        default: return std::nullopt;
    }
}

ExamplePanel examplePanel(std::int64_t tag) {
// The shared second tip is joined to each first line by literal concatenation, and it is undefined
// at the end so it stays local to this function.
#define MULAN_SECOND_TIP "② 确保照片清晰，文字可见，照片有反光、模糊、阴影及遮挡会审核不通过哦。"
    switch (tag) {
        case kIdCardFront: return {"meterial_auth_311_IDCard_0", "① 请在光线良好的环境下拍照。\n" MULAN_SECOND_TIP};
        case kDriverLicence:
            return {"meterial_auth_311_JSZ_0", "① 请将驾驶证正页从保护套取出拍照。\n" MULAN_SECOND_TIP};
        case kDriverLicenceBack:
            return {"meterial_auth_311_JSZ_back0", "① 请将驾驶证副页从保护套取出拍照。\n" MULAN_SECOND_TIP};
        case kInsurancePolicy:
            // The car's papers set examples to 1, so imageName returns the bare prefix; the three
            // personal documents keep the default of 4.
            return {"meterial_authtip_jqx", "① 车牌号，保险到期日期需清晰可见。\n" MULAN_SECOND_TIP, 1};
        case kVehicleLicence:
            // The vehicle licence has its own second line, so its third line spells out the shared
            // text in place of the macro.
            return {"meterial_authtip_xsz",
                    "① 请将行驶证正副页从保护套取出拍照。\n② 请确保拍摄到年审检查记录。\n"
                    "③ 确保照片清晰，文字可见，照片有反光、模糊、阴影及遮挡会审核不通过哦。",
                    1};
        // Any other tag gets an empty prefix and empty tips, with the default of four examples.
        default: return {};
    }
#undef MULAN_SECOND_TIP
}

bool isPlainFileName(const std::string& name) {
    // The "\0" test also refuses a name with an embedded null byte, which a std::string can hold.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

}  // namespace mulan::materialauth
