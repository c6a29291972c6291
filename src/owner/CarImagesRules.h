#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "Services/Models/UserModels.h"
#include "platform/image/Bitmap.h"
#include "platform/ui/Geometry.h"

namespace mulan {

// A car photo slot's picture during a visit of the car photos screen.
struct ImgObj {
    int indexNum = 0;       // the slot, 1 to 4
    mapping::Text imgId;    // the server's path of the picture
    platform::Image img;    // the slot's picture once loaded or replaced
    bool hasExist = false;  // made from the server's answer
    bool existHasChange = false;  // the owner replaced the server's picture during the visit
};

// What the car photos screen decides without a screen.
namespace carimages {

// A photo slot: its number (1 to 4), default caption, upload type and background picture number.
struct PhotoSlot {
    int index;
    std::string caption;
    std::string type;
    int background;
};
const std::array<PhotoSlot, 4>& photoSlots();
// The slot of a picture type "6" to "9"; nothing for another.
std::optional<int> slotOfType(const mapping::Text& type);
// "car_bg_%d" of the slot's background number.
std::string backgroundImageName(int slot);

// How a slot looks in a review state: the badge in its centre, whether its caption shows, whether it takes taps.
struct SlotLook {
    std::string badge;
    bool showsCaption = true;
    bool tappable = true;
};
SlotLook slotLook(const mapping::Text& state);

// The slots as the server gave them: one record per slot (type "6" to "9", no state unless the server sent one)
// and the captions, a server record's non-empty "desc" replacing the default; other types are ignored.
struct ServerPhotos {
    std::array<UserPicturesModel, 4> records;
    std::array<std::string, 4> captions;
};
ServerPhotos serverPhotos(const std::vector<UserPicturesModel>& images);

// A cropped picture for a slot: it updates the slot's record (marking a server picture as replaced), or is
// appended as a new one.
void updateImagesObjArray(std::vector<ImgObj>& settedImgs, int slot, const platform::Image& image);
// The picture a slot held before, for putting it back.
std::optional<ImgObj> imgObjOfSlot(const std::vector<ImgObj>& settedImgs, int slot);
// Puts a slot's former record back (or removes the slot's record when it had none).
void restoreImgObj(std::vector<ImgObj>& settedImgs, int slot, const std::optional<ImgObj>& former);

// A slot's frame in the scroll area `areaWidth` wide: slot 1 across the top, 240 high; the others in a row at 255.
ui::Rect slotFrame(int slot, double areaWidth);
// The crop rectangle on a screen `screenWidth` wide: 4:3 across the width, 150 from the top; and the largest zoom.
ui::Rect cropFrame(double screenWidth);
inline constexpr double kMaxCropZoom = 3;

inline constexpr const char* kPhotoTips =
    "① 请确保为本车照片；\n② 请在白天光线充足的环境下拍摄照片；\n③ 照片画质清晰，细节可见；\n"
    "④ 请至少上传一张左前45度的车辆照片。没有照片我们将无法审核您的车辆。";

}  // namespace carimages
}  // namespace mulan
