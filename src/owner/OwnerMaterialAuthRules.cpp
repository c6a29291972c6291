/*
 * Pure rules for the owner's document screen, shared by the screen and its page. Each slot tag
 * maps to a server picture type and to one path field of UserRentAuthCustomModel. All per-slot
 * lookups go through pictureType, so a tag outside the three known ones is ignored everywhere.
 */
#include "owner/OwnerMaterialAuthRules.h"

#include "platform/net/HttpEngine.h"

namespace mulan::ownerdocuments {

std::string title(int materialType) { return materialType != 0 ? "证件资料" : "车主认证"; }

// An absent type, or any value other than "4", yields kind 1.
int panelKind(const std::optional<std::string>& carownerType) { return carownerType == "4" ? 2 : 1; }

std::optional<std::string> submittedCarId(const std::optional<std::string>& screenCarId,
                                          const std::optional<std::string>& globalCarId) {
    // An empty screen car id counts as absent, so the global id is used instead.
    return screenCarId && !screenCarId->empty() ? screenCarId : globalCarId;
}

std::string statePageAddress(const std::string& webSite, const std::optional<std::string>& userId,
                             const std::optional<std::string>& carownerType,
                             const std::optional<std::string>& carState) {
    auto escaped = [](const std::optional<std::string>& value) {
        return platform::HttpEngine::percentEscape(value.value_or(""));
    };
    return webSite + "/activities/ownerState/index.html?userId=" + escaped(userId) +
           "&carownerType=" + escaped(carownerType) + "&carState=" + escaped(carState);
}

std::vector<DocumentSlot> slots(int kind) {
    std::vector<DocumentSlot> shown{{1003, "上传交强险", "5"}, {1004, "上传行驶证正副页", "4"}};
    // Inserting at the front keeps page order for kind 1: 1001, 1003, 1004.
    if (kind != 2) shown.insert(shown.begin(), {1001, "上传身份证正面", "1"});
    return shown;
}

std::string tips(int kind) {
    if (kind == 2) return "交强险和行驶证是出险理赔使用的证件。";
    return "①身份信息将用于购买保险，请确保所有证件都在有效期内。\n②交强险和行驶证是出险理赔使用的证件。";
}

std::optional<std::string> pictureType(std::int64_t tag) {
    // Searches the full kind-1 list, so all three tags resolve whatever kind the page shows.
    for (const auto& slot : slots(1)) {
        if (slot.tag == tag) return slot.type;
    }
    return std::nullopt;
}

UserPicturesModel slotPicture(const std::vector<UserPicturesModel>& pictures, std::int64_t tag) {
    const auto type = pictureType(tag);
    for (const auto& picture : pictures) {
        if (type && picture.type == *type) return picture;
    }
    UserPicturesModel none;
    none.state = "-1";
    return none;
}

std::string reUploadFlag(std::int64_t tag, const std::vector<UserPicturesModel>& pictures) {
    const auto type = pictureType(tag);
    // The identity card is never flagged for re-upload, whatever state its records are in.
    if (tag == 1001 || !type) return "0";
    for (const auto& picture : pictures) {
        if (picture.type == *type && (picture.state == "4" || picture.state == "5" || picture.state == "6")) return "1";
    }
    return "0";
}

bool isCanCommit(int kind, const UserRentAuthCustomModel& record, const std::vector<UserPicturesModel>& pictures) {
    for (const auto& slot : slots(kind)) {
        // Tag 1001 checks idcardPic1, 1003 checks insurancePic, and any other tag checks
        // vehicleLicense. The same mapping is used in recordUpload.
        const auto& path = slot.tag == 1001 ? record.idcardPic1 : slot.tag == 1003 ? record.insurancePic
                                                                                   : record.vehicleLicense;
        if (!path || path->empty()) return false;
    }
    for (const auto& picture : pictures) {
        // A single record in state "2" blocks the submission even when every path is present.
        if (picture.state == "2") return false;
    }
    return true;
}

void recordUpload(UserRentAuthCustomModel& record, std::vector<UserPicturesModel>& pictures, const std::string& path,
                  std::int64_t tag) {
    const auto type = pictureType(tag);
    // Returns before any change for an unknown tag, so the record and the states stay untouched.
    if (!type) return;
    (tag == 1001 ? record.idcardPic1 : tag == 1003 ? record.insurancePic : record.vehicleLicense) = path;
    for (auto& picture : pictures) {
        if (picture.type == *type) picture.state = "0";
    }
}

// Photo height scales 90/290 with the inner width, plus 40 points. Example: width 320 gives 290 ×
// 90 / 290 + 40 = 130.
double slotFrameHeight(double width) { return (width - 30) * 90 / 290 + 40; }

}  // namespace mulan::ownerdocuments
