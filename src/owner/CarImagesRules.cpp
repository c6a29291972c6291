/*
 * Holds the car photo screen's rules that need no view: the fixed table of four slots, lookups
 * between slot numbers and upload types, and the look of a slot in each review state. It also
 * merges the server's pictures into per-slot records and keeps the visit's list of replaced
 * pictures, which can be put back.
 */
#include "owner/CarImagesRules.h"

#include <algorithm>

namespace mulan::carimages {

const std::array<PhotoSlot, 4>& photoSlots() {
    // Each slot's index equals its position plus one; serverPhotos and backgroundImageName index
    // the arrays with it.
    static const std::array<PhotoSlot, 4> slots{{{1, "左前45度", "6", 1},
                                                 {2, "右后45度", "7", 2},
                                                 {3, "中控+方向盘", "8", 3},
                                                 {4, "后排内饰", "9", 4}}};
    return slots;
}

std::optional<int> slotOfType(const mapping::Text& type) {
    for (const auto& slot : photoSlots()) {
        if (type == slot.type) return slot.index;
    }
    return std::nullopt;
}

// Slot 1 gives "car_bg_1"; a slot outside 1 to 4 makes at() throw std::out_of_range.
std::string backgroundImageName(int slot) { return "car_bg_" + std::to_string(photoSlots().at(slot - 1).background); }

// States "1" and "3" hide the caption and block taps; "2" and any other value keep both, differing
// only in the badge.
SlotLook slotLook(const mapping::Text& state) {
    if (state == "1") return {"meterial_auth_311_pass", false, false};
    if (state == "3") return {"meterial_auth_311_review", false, false};
    if (state == "2") return {"meterial_auth_311_notPass", true, true};
    return {"car_bigsend_normal", true, true};
}

ServerPhotos serverPhotos(const std::vector<UserPicturesModel>& images) {
    ServerPhotos photos;
    for (const auto& slot : photoSlots()) {
        photos.records[slot.index - 1].type = slot.type;
        photos.captions[slot.index - 1] = slot.caption;
    }
    for (const auto& image : images) {
        const auto slot = slotOfType(image.type);
        if (!slot) continue;
        // The whole record, state included, comes from the server, and a later picture of the same
        // type replaces an earlier one.
        photos.records[*slot - 1] = image;
        if (image.desc && !image.desc->empty()) photos.captions[*slot - 1] = *image.desc;
    }
    return photos;
}

void updateImagesObjArray(std::vector<ImgObj>& settedImgs, int slot, const platform::Image& image) {
    auto it = std::find_if(settedImgs.begin(), settedImgs.end(), [slot](const ImgObj& o) { return o.indexNum == slot; });
    if (it == settedImgs.end()) {
        ImgObj fresh;
        fresh.indexNum = slot;
        fresh.img = image;
        settedImgs.push_back(std::move(fresh));
        return;
    }
    it->img = image;
    // Only a record that came from the server is marked as changed; a new picture replaced again
    // stays a plain new record.
    if (it->hasExist) it->existHasChange = true;
}

std::optional<ImgObj> imgObjOfSlot(const std::vector<ImgObj>& settedImgs, int slot) {
    auto it = std::find_if(settedImgs.begin(), settedImgs.end(), [slot](const ImgObj& o) { return o.indexNum == slot; });
    if (it == settedImgs.end()) return std::nullopt;
    return *it;
}

void restoreImgObj(std::vector<ImgObj>& settedImgs, int slot, const std::optional<ImgObj>& former) {
    auto it = std::find_if(settedImgs.begin(), settedImgs.end(), [slot](const ImgObj& o) { return o.indexNum == slot; });
    if (it == settedImgs.end()) {
        // A former record is appended back, and with no former record nothing happens.
        if (former) settedImgs.push_back(*former);
    } else if (former) {
        *it = *former;
    } else {
        settedImgs.erase(it);
    }
}

ui::Rect slotFrame(int slot, double areaWidth) {
    if (slot == 1) return {0, 10, areaWidth, 240};
    const double width = (areaWidth - 10) / 3;
    // On a 355-point area each small slot is (355 − 10) / 3 = 115 wide, so slot 2 is at x = 0,
    // slot 3 at 120 and slot 4 at 240.
    return {(slot - 2) * (width + 5), 255, width, 85};
}

// On a 375-point screen the crop area is 375 × 281.25.
ui::Rect cropFrame(double screenWidth) { return {0, 150, screenWidth, screenWidth * 3 / 4}; }

}  // namespace mulan::carimages
