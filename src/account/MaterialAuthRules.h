#pragma once

// The rules of the document screens, apart from their views: which document a photo slot holds, how a review
// state looks, when the submit button exists, when a set can be submitted, what an upload sends and records.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Services/Models/UserModels.h"

namespace mulan {

// The tag of a document photo.
enum DocumentTag : std::int64_t {
    kIdCardFront = 1001,
    kIdCardBack = 1002,
    kInsurancePolicy = 1003,
    kVehicleLicence = 1004,
    kDriverLicence = 1005,
    kDriverLicenceBack = 1006,
};

namespace materialauth {

// The renter's document kinds at the server ("type"): 1001 "1", 1005 "2", 1006 "3"; other tags have none.
std::optional<std::string> renterPictureType(std::int64_t tag);

// Whether the document screen of `materialType` (0 renter, 1 owner being certified, 2 certified owner) offers a
// submission to this user: a renter in "0", "3" or "5", an owner (type 1) in "0" or "3".
bool showsCommitButton(int materialType, const std::optional<UserModel>& user);
// The help centre's tab: "0" for the renter's screen, "1" for the owner's.
std::string helpTab(int materialType);

// How a photo slot looks in a review state.
struct SlotLook {
    std::string image;      // the icon in its normal state
    bool showsText = true;  // the review text is the title (else the title is emptied)
    bool centredIcon = false;
    bool enabled = true;    // the slot can be tapped
};
// The look of a state (`PictureState`, an integer 0 to 6); nothing for a state that leaves the slot as it is
// ("-1", other negatives, 7 and above, a text that is not an integer).
std::optional<SlotLook> slotLook(const mapping::Text& state);

// The first picture of the tag's kind.
std::optional<UserPicturesModel> currentPicture(const std::vector<UserPicturesModel>& pictures, std::int64_t tag);
// The re-upload flag of an upload: "1" for a driving licence page whose pictures include one in "4", "5" or "6".
std::string reUploadFlag(std::int64_t tag, const std::vector<UserPicturesModel>& pictures);
// Whether the renter's set can be submitted: all three paths present and not empty, and no picture in "2".
bool isCanCommit(const UserRentAuthCustomModel& record, const std::vector<UserPicturesModel>& pictures);
// Records a successful upload: the tag's path in the record, state "0" for the pictures of its kind.
void recordUpload(UserRentAuthCustomModel& record, std::vector<UserPicturesModel>& pictures, const std::string& path,
                  std::int64_t tag);

// The notice over the renter's slots by the renter's state; the hotline follows the two failure notices.
std::string renterNotice(const mapping::Text& tenantType, const std::string& hotline);

// The camera guide by tag (nothing: the camera screen's own default).
std::optional<std::string> cameraGuide(std::int64_t tag);
// The example panel of a slot: its example images (the identity card and the driving licence pages show a good
// photo and three faulty ones, named "%@%d" of the prefix with 0 to 3; the car's papers one good photo, named by
// the prefix alone) and the tip lines.
struct ExamplePanel {
    std::string imagePrefix;
    std::string tips;
    int examples = 4;
    // The name of example k.
    std::string imageName(int k) const { return examples == 1 ? imagePrefix : imagePrefix + std::to_string(k); }
};
ExamplePanel examplePanel(std::int64_t tag);

// The permission alerts of the camera and the album.
inline constexpr const char* kCameraSettingsPath = "设置-->隐私-->相机-->选中沐岚租车,开启右侧的按钮";
inline constexpr const char* kAlbumSettingsPath = "设置-->隐私-->相册-->选中沐岚租车,开启右侧的按钮";

// The largest a document photo may be before it is handed on.
inline constexpr double kDocumentPhotoWidth = 768;
inline constexpr double kDocumentPhotoHeight = 576;

// A plain file name for the local image files: not empty, no "/", not "." or "..".
bool isPlainFileName(const std::string& name);

}  // namespace materialauth
}  // namespace mulan
