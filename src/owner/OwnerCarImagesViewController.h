#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Services/Models/CarModels.h"
#include "Services/Models/UserModels.h"
#include "owner/CarImagesRules.h"
#include "platform/camera/ImagePickerController.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageCropViewController.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "screen/AbsViewController.h"

namespace mulan {

// The four photo slots of a car with their review states ("车辆照片"): the owner fills or replaces a slot that is
// not locked with a photo from the camera or the album, cropped to 4:3, and each is uploaded at once. The opener
// sets carId and, when it keeps the car's head-photo state, settingImgCompletion ("1" after slot 1's upload).
class OwnerCarImagesViewController : public AbsViewController,
                                     public ui::ActionSheetDelegate,
                                     public platform::ImagePickerControllerDelegate,
                                     public ui::ImageCropViewControllerDelegate {
public:
    OwnerCarImagesViewController() { setTitle("车辆照片"); }
    std::string className() const override { return "OwnerCarImagesViewController"; }

    mapping::Text carId;
    std::function<void(const std::string& carHeadPicState)> settingImgCompletion;

    // One slot's views: the button showing the picture, the veil, the badge and the caption.
    struct SlotViews {
        std::shared_ptr<ui::Button> button;
        std::shared_ptr<ui::View> veil;
        std::shared_ptr<ui::ImageView> badge;
        std::shared_ptr<ui::Label> caption;
    };

    std::array<UserPicturesModel, 4> existedCarImgs;
    std::array<std::string, 4> imageTipArray;
    int currentSelectedIndex = 1;
    std::vector<ImgObj> settedImgs;
    std::shared_ptr<ui::ScrollView> scrollView;
    std::vector<SlotViews> slots;  // once the pictures came, slot 1 first
    std::shared_ptr<ui::Label> tipLabel;
    std::shared_ptr<ui::Label> hotlineLabel;
    std::shared_ptr<platform::ImagePickerController> imagePicker;

    void viewDidLoad() override;
    void getCarImagesService();
    void initBtns();
    void setCarImages();
    void initTipLabel();
    void showActionSheet();
    void helpAction();

    void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, long index) override;
    void imagePickerControllerDidFinishPickingMediaWithInfo(platform::ImagePickerController& picker,
                                                            const platform::PickedMedia& info) override;
    void imageCropViewControllerDidCancelCrop(ui::ImageCropViewController& cropper) override;
    void imageCropViewControllerDidCropImage(ui::ImageCropViewController& cropper,
                                             const platform::Image& croppedImage) override;

private:
    void openPicker(platform::ImagePickerController::SourceType source);
    void slotTapped(int slot);
    // Shows the slot's picture and look: the state's badge and caption, or a new picture alone.
    void showSlot(int slot, const platform::Image& background, bool withBadge);
    void uploadCroppedImage(int slot, const platform::Image& image);
    bool pickedFromCamera_ = false;
};

}  // namespace mulan
