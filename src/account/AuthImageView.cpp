/*
 * A document-photo tile. Tapping its button shows a full-screen sample overlay with notice text,
 * plus an action sheet to take a photo or pick one from the library. The chosen image is scaled,
 * shown in the tile, and passed with the tile's type to imageDelegate. The tile is its own
 * action-sheet and image-picker delegate through shared(). The overlay is added in
 * willPresentActionSheet and removed as the sheet dismisses.
 */
#include "account/AuthImageView.h"

#include "Utils/ScaleImage.h"
#include "account/MaterialAuthRules.h"
#include "controls/Style.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/Application.h"
#include "screen/AbsViewController.h"

namespace mulan {

namespace {

using Source = platform::ImagePickerController::SourceType;

struct Sample {
    const char* image;
    const char* word;
};

Sample sampleOf(std::int64_t tag) {
    switch (tag) {
        case kIdCardFront: return {"id_card_facade", "身份证"};
        case kIdCardBack: return {"id_card_reverse_side", "身份证"};
        case kInsurancePolicy: return {"insurance", "交强险"};
        case kVehicleLicence: return {"driving_license", "行驶证"};
        case kDriverLicence: return {"drivers_license", "驾驶证"};
        // Unknown tags get no image and an empty word. uploadBtnClicked then leaves the overlay's
        // image view empty and the notice without a document name.
        default: return {nullptr, ""};
    }
}

// Where the sample stands on a screen W × H, with L the room left under it.
std::optional<ui::Rect> sampleFrame(std::int64_t tag, double W, double H, double L) {
    switch (tag) {
        case kIdCardFront:
        // Each sample keeps an aspect ratio and rests its bottom at H - 64 - L (30 lower for the
        // insurance policy). For W 320, H 480 and L 200, an ID card is 290 wide and 181.25 high,
        // with its top at 34.75.
        case kIdCardBack: return ui::Rect{15, H - 64 - L - (W - 30) / 1.6, W - 30, (W - 30) / 1.6};
        case kInsurancePolicy: return ui::Rect{70, H - 64 - L + 30 - (W - 140) / 0.75, W - 140, (W - 140) / 0.75};
        case kVehicleLicence:
        case kDriverLicence: return ui::Rect{15, H - 64 - L - (W - 30) / 3, W - 30, (W - 30) / 3};
        default: return std::nullopt;
    }
}

}  // namespace

AuthenticationView::AuthenticationView(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(ui::Color::pattern("common_bg_black"));
    authImageView = std::make_shared<ui::ImageView>();
    authImageView->setBackgroundColor(ui::Color::clear());
    addSubview(authImageView);
    authLabel = std::make_shared<ui::Label>();
    authLabel->setTextAlignment(ui::TextAlignment::Center);
    authLabel->setTextColor(style::white());
    authLabel->setFont(style::bodyFont());
    authLabel->setNumberOfLines(0);
    authLabel->setBackgroundColor(ui::Color::clear());
    addSubview(authLabel);
}

std::shared_ptr<AuthImageView> AuthImageView::make(const ui::Rect& frame, ui::ViewController* parent,
                                                   std::int64_t buttonTagType) {
    std::shared_ptr<AuthImageView> tile(new AuthImageView(frame, buttonTagType));
    // Held weakly, so the tile does not keep its controller alive. openPicker does nothing once
    // the controller is gone.
    if (parent) tile->parentVC = parent->weak_from_this();
    tile->uploadBtn->addTarget(tile.get(), "uploadBtnClicked:", ui::ControlEvent::TouchUpInside,
                               bindWeak(*tile, &AuthImageView::uploadBtnClicked));
    return tile;
}

AuthImageView::AuthImageView(const ui::Rect& frame, std::int64_t buttonTagType)
    : ui::View(frame), type(buttonTagType) {
    meterialImageView = std::make_shared<ui::ImageView>(bounds());
    meterialImageView->setContentMode(ui::ContentMode::AspectFit);
    addSubview(meterialImageView);
    // The button covers the same bounds and is added after the image view, so it stays on top and
    // takes every tap.
    uploadBtn = std::make_shared<ui::Button>(bounds());
    uploadBtn->setImage(ui::imageNamed("meterial_auth_302_upload"));
    uploadBtn->setImage(ui::imageNamed("meterial_auth_302_upload_Highlighted"), ui::ControlState::Highlighted);
    uploadBtn->setTag(static_cast<int>(buttonTagType));
    addSubview(uploadBtn);
}

void AuthImageView::uploadBtnClicked() {
    const ui::Rect screen = ui::Application::shared().screenBounds();
    const double W = screen.width(), H = screen.height();
    const double L = AbsViewController::isRunningOniPhone4() ? 200 : 300;
    // Built anew on each tap, replacing any earlier overlay held in authView.
    authView = std::make_shared<AuthenticationView>(screen);
    const auto sample = sampleOf(uploadBtn->tag());
    const auto frame = sampleFrame(uploadBtn->tag(), W, H, L);
    if (sample.image) authView->authImageView->setImage(ui::imageNamed(sample.image));
    if (frame) authView->authImageView->setFrame(*frame);
    // Without a sample frame, the notice starts 15 points below where an ID card sample's bottom
    // would be.
    const double noticeTop = frame ? frame->maxY() + 15 : H - 64 - L + 15;
    authView->authLabel->setFrame({15, noticeTop, W - 30, 60});
    authView->authLabel->setText(std::string("请按照示例图拍摄，确保上传照片足够清晰\n") + sample.word +
                                 "仅供审核使用，不公开给任何组织和个人");
    // The sheet gets the tile as a weak delegate, so its callbacks stop once the tile is gone.
    auto sheet = std::make_shared<ui::ActionSheet>(
        "请选择图片来源", std::weak_ptr<ui::ActionSheetDelegate>(std::static_pointer_cast<AuthImageView>(shared())),
        "取消", std::nullopt, std::vector<std::string>{"拍照", "选择本机图片"});
    ui::View* twoUp = superview() ? superview()->superview() : nullptr;
    sheet->showInView(twoUp ? *twoUp : *this);
}

void AuthImageView::willPresentActionSheet(ui::ActionSheet&) {
    // The overlay goes into the tile's superview rather than into the tile, whose bounds are only
    // the tile's size.
    if (auto* parent = superview()) parent->addSubview(authView);
}

void AuthImageView::actionSheetWillDismissWithButtonIndex(ui::ActionSheet&, long) {
    if (authView) authView->removeFromSuperview();
}

void AuthImageView::actionSheetClickedButtonAtIndex(ui::ActionSheet&, long index) {
    // Only indexes 0 and 1 open a picker; other indexes do nothing.
    if (index == 0) doCamera();
    if (index == 1) selectLocalPhoto();
}

void AuthImageView::openPicker(Source source) {
    auto parent = parentVC.lock();
    auto* navigation = parent ? parent->navigationController() : nullptr;
    // Does nothing without a navigation controller or when the device lacks the source, such as a
    // camera.
    if (!navigation || !platform::ImagePickerController::isSourceTypeAvailable(source)) return;
    imageController = std::make_shared<platform::ImagePickerController>();
    imageController->sourceType = source;
    imageController->showsCameraControls = true;
    imageController->allowsEditing = false;
    // The delegate is weak, so the picker does not keep the tile alive.
    imageController->delegate =
        std::weak_ptr<platform::ImagePickerControllerDelegate>(std::static_pointer_cast<AuthImageView>(shared()));
    navigation->presentViewController(imageController, true);
}

void AuthImageView::doCamera() { openPicker(Source::Camera); }

void AuthImageView::selectLocalPhoto() { openPicker(Source::PhotoLibrary); }

void AuthImageView::imagePickerControllerDidFinishPickingMediaWithInfo(platform::ImagePickerController& picker,
                                                                       const platform::PickedMedia& info) {
    picker.dismissViewControllerAnimated(true);
    auto scaled = ScaleImage::scaleImage(info.originalImage, materialauth::kDocumentPhotoWidth,
                                         materialauth::kDocumentPhotoHeight);
    meterialImageView->setImage(scaled);
    // Clearing the button's picture stops the upload picture from covering the photo, while the
    // button stays in place for a new pick.
    uploadBtn->setImage(nullptr);
    // The delegate gets the scaled image, not the original, together with the tile's type. Nothing
    // is sent once the delegate is gone.
    if (auto target = imageDelegate.lock()) target->sendImage(scaled, type);
    // Document photos are not saved to the album.
}

}  // namespace mulan
