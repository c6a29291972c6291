#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "account/MaterialAuthBaseViewController.h"
#include "platform/camera/ImagePickerController.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace mulan {

// The dark overlay of a document tile: a sample picture of the document and a notice.
class AuthenticationView : public ui::View {
public:
    explicit AuthenticationView(const ui::Rect& frame);
    std::string className() const override { return "AuthenticationView"; }

    std::shared_ptr<ui::ImageView> authImageView;
    std::shared_ptr<ui::Label> authLabel;
};

// A simple document photo tile: the photo under an upload button; a tap shows the document's sample on a dark
// overlay with the platform's sheet offering the camera or the album; the chosen photo, scaled to fit 768 × 576,
// shows in the tile and goes to the image delegate with the tile's tag. Document photos are never written to the
// album.
class AuthImageView : public ui::View,
                      public ui::ActionSheetDelegate,
                      public platform::ImagePickerControllerDelegate {
public:
    // initWithFrame:parentVC:buttonTagType:
    static std::shared_ptr<AuthImageView> make(const ui::Rect& frame, ui::ViewController* parentVC,
                                               std::int64_t buttonTagType);
    std::string className() const override { return "AuthImageView"; }

    std::shared_ptr<ui::ImageView> meterialImageView;
    std::shared_ptr<ui::Button> uploadBtn;
    std::weak_ptr<ui::ViewController> parentVC;
    std::int64_t type = 0;
    std::weak_ptr<MeterialAuthenticationCellImageDelegate> imageDelegate;
    std::shared_ptr<AuthenticationView> authView;
    std::shared_ptr<platform::ImagePickerController> imageController;

    void uploadBtnClicked();
    void willPresentActionSheet(ui::ActionSheet& sheet) override;
    void actionSheetWillDismissWithButtonIndex(ui::ActionSheet& sheet, long index) override;
    void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, long index) override;
    void doCamera();
    void selectLocalPhoto();
    void imagePickerControllerDidFinishPickingMediaWithInfo(platform::ImagePickerController& picker,
                                                            const platform::PickedMedia& info) override;

private:
    AuthImageView(const ui::Rect& frame, std::int64_t buttonTagType);
    void openPicker(platform::ImagePickerController::SourceType source);
};

}  // namespace mulan
