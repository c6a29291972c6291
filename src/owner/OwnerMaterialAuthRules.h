#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Services/Models/UserModels.h"

namespace mulan {

// What the owner's documents screen and page decide without a screen.
namespace ownerdocuments {

// The bar title: "证件资料" when the opener set a material type, else "车主认证".
std::string title(int materialType);
// The document set the panel shows, chosen from the logged-in user: 2 (the car's two documents) for an
// authenticated owner ("4"), else 1 (with the identity card).
int panelKind(const std::optional<std::string>& carownerType);
// The car the submission names: the screen's own when it has one, else the car of the latest upload.
std::optional<std::string> submittedCarId(const std::optional<std::string>& screenCarId,
                                          const std::optional<std::string>& globalCarId);
// The owner's state page after a submission, its values escaped as query values.
std::string statePageAddress(const std::string& webSite, const std::optional<std::string>& userId,
                             const std::optional<std::string>& carownerType,
                             const std::optional<std::string>& carState);

// A document slot of the page: its tag (1001 identity card, 1003 compulsory insurance, 1004 vehicle licence), its
// caption and the picture type the server files it under.
struct DocumentSlot {
    std::int64_t tag;
    std::string title;
    std::string type;
};
// The slots of a kind, in page order: kind 2 the insurance and the licence, any other all three.
std::vector<DocumentSlot> slots(int kind);
// The explanation over the slots.
std::string tips(int kind);
// The picture type of a slot tag ("1", "5", "4"); nothing for another tag.
std::optional<std::string> pictureType(std::int64_t tag);
// The picture a slot shows: the first record of its type, else a record in state "-1" (no picture).
UserPicturesModel slotPicture(const std::vector<UserPicturesModel>& pictures, std::int64_t tag);
// The re-upload flag: "1" for the insurance and the licence when a record of their type is in "4", "5" or "6".
std::string reUploadFlag(std::int64_t tag, const std::vector<UserPicturesModel>& pictures);
// Whether the set can be submitted: the paths of the kind's slots all there, and no record in "2".
bool isCanCommit(int kind, const UserRentAuthCustomModel& record, const std::vector<UserPicturesModel>& pictures);
// Records an upload: the slot's path in the record, state "0" for every record of its type.
void recordUpload(UserRentAuthCustomModel& record, std::vector<UserPicturesModel>& pictures, const std::string& path,
                  std::int64_t tag);
// The height of a slot's frame (photo and caption bar) on a screen `width` points wide.
double slotFrameHeight(double width);

}  // namespace ownerdocuments
}  // namespace mulan
