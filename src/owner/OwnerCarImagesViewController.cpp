/*
 * Shows the four photo slots of a car and lets the owner replace a slot with a cropped picture
 * that is uploaded at once. viewDidLoad fills the slot records and captions from serverPhotos of
 * an empty list, then asks the server. A successful answer replaces them, and initBtns,
 * setCarImages and initTipLabel then run in that order, because setCarImages indexes into the
 * slots that initBtns builds. A tap on a tappable slot records currentSelectedIndex and opens the
 * source sheet. The chosen picker hands its scaled image to a cropper, and the cropped image is
 * shown and uploaded for that slot. settedImgs holds each slot's picture state, and a failed
 * upload restores both that state and the slot's former background.
 */
#include "owner/OwnerCarImagesViewController.h"

#include <algorithm>

#include "Services/Network/ApiAnswer.h"
#include "Services/Notifications.h"
#include "Services/Requests/NWCarManage.h"
#include "Services/Requests/NWPersonCenter.h"
#include "Utils/ScaleImage.h"
#include "account/CameraAccess.h"
#include "controls/CommonNoDataView.h"
#include "controls/Style.h"
#include "misc/HelpViewController.h"
#include "owner/OwnerHotline.h"
#include "platform/base/WeakBind.h"
#include "platform/camera/PhotoLibrary.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"

namespace mulan {

namespace {

using PickerSource = platform::ImagePickerController::SourceType;
// A review text is never set smaller than this to fit under its slot's badge.
constexpr double kSmallestCaptionFont = 9;

}  // namespace

void OwnerCarImagesViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(style::paper());
    mCustomBar()->addNavigationBarTitle("车辆照片");
    mCustomBar()->addRightTitle(std::nullopt, this, bindWeak(*this, &OwnerCarImagesViewController::helpAction),
                                "leftSlider_help", std::nullopt);

    // Filled from what serverPhotos makes of no records, so both arrays hold four entries even if
    // the request below fails.
    const auto server = carimages::serverPhotos({});
    existedCarImgs = server.records;
    imageTipArray = server.captions;
    settedImgs.clear();

    const ui::Rect bounds = view()->bounds();
    scrollView = std::make_shared<ui::ScrollView>(ui::Rect{10, 64, bounds.width() - 20, bounds.height() - 64});
    scrollView->setShowsVerticalScrollIndicator(false);
    scrollView->setShowsHorizontalScrollIndicator(false);
    // The content is 4 points taller than the scroll view's frame (height − 60 against height −
    // 64).
    scrollView->setContentSize({bounds.width() - 20, bounds.height() - 60});
    view()->addSubview(scrollView);
    // The slot views are built only in this request's success handler, so until then the scroll
    // view holds no slots.
    getCarImagesService();
}

void OwnerCarImagesViewController::helpAction() {
    auto help = std::make_shared<HelpViewController>();
    help->paramStr = "1";
    push(help);
}

void OwnerCarImagesViewController::getCarImagesService() {
    auto request = std::make_shared<NWCarManage>();
    request->setCompletion(bindWeak(*this, [](OwnerCarImagesViewController& screen, const ApiAnswer& answer) {
        // The retry handler is the same method, so each failure can be followed by another full
        // load.
        if (!answer.ok()) {
            // No slot can be shown without its state: the failure is told below the bar, with a new ask.
            return CommonNoDataView::showFailureIn(*screen.scrollView, answer.failureTip(),
                                                   bindWeak(screen, &OwnerCarImagesViewController::getCarImagesService));
        }
        CommonNoDataView::showIn(*screen.scrollView, false, "");
        // A missing "images" list is read as an empty one, so the slots are built exactly as they
        // would be at load with no records.
        const auto server =
            carimages::serverPhotos(answer.records<UserPicturesModel>("images").value_or(std::vector<UserPicturesModel>{}));
        screen.existedCarImgs = server.records;
        screen.imageTipArray = server.captions;
        screen.initBtns();
        screen.setCarImages();
        screen.initTipLabel();
    }));
    request->showAlert = false;  // told on the page
    request->carSearchImages(carId.value_or(""));
}

// Makes one button per entry of photoSlots(), reading the record and caption at the entry's
// 1-based index. Slots are pushed in that list's order, while the rest of the screen reads slots[i
// - 1]. That holds only while the list gives indices 1 upward in order. Slot 1 is drawn larger:
// badge 54 against 38, caption 24 pt against 15, offset 50 against 30.
void OwnerCarImagesViewController::initBtns() {
    const double width = scrollView->bounds().width();
    slots.clear();
    for (const auto& photoSlot : carimages::photoSlots()) {
        const int i = photoSlot.index;
        const auto& record = existedCarImgs[i - 1];
        const auto look = carimages::slotLook(record.state);
        SlotViews slot;
        slot.button = std::make_shared<ui::Button>(carimages::slotFrame(i, width));
        slot.button->setBackgroundImage(ui::imageNamed(carimages::backgroundImageName(i)));
        slot.button->setClipsToBounds(true);
        const ui::Rect area = slot.button->bounds();
        slot.veil = std::make_shared<ui::View>(area);
        slot.veil->setBackgroundColor(style::photoVeil());
        // The veil covers the whole button without taking touches, so taps still reach the button.
        slot.veil->setUserInteractionEnabled(false);
        slot.button->addSubview(slot.veil);

        const double side = i == 1 ? 54 : 38;
        // Centred in the slot; for a 160-high slot 1 the badge spans y 53 to 107.
        slot.badge = std::make_shared<ui::ImageView>(
            ui::Rect{(area.width() - side) / 2, (area.height() - side) / 2, side, side});
        slot.badge->setImage(ui::imageNamed(look.badge));
        slot.button->addSubview(slot.badge);

        const double below = i == 1 ? 50 : 30;
        // Centred `below` under the middle. A review text too long for the room between the badge and the slot's
        // foot is set smaller until it fits there, so that it never runs under the badge.
        const std::string& text = imageTipArray[i - 1];
        const double room = area.height() - slot.badge->frame().maxY();
        double fontSize = i == 1 ? 24 : 15;
        // Capped at 2.4 × size, about two lines, to match the label's two-line limit; anything
        // longer is cut by the label rather than measured.
        auto heightAt = [&](double size) {
            return std::min<double>(AbsViewController::calculateTextHeight(text, area.width(), size), 2.4 * size);
        };
        while (fontSize > kSmallestCaptionFont && heightAt(fontSize) > room) fontSize -= 1;
        const double textHeight = heightAt(fontSize);
        // The caption is centred at middle + below, but never above the badge's bottom and never
        // past the foot. Example: 80 + 50 − 26.4 = 103.6 is raised to 107 and then capped at 160 −
        // 52.8 = 107.2. When the text is taller than the room, the foot rule wins and the caption
        // overlaps the badge.
        const double top = std::min(std::max(area.height() / 2 + below - textHeight / 2, slot.badge->frame().maxY()),
                                    area.height() - textHeight);
        slot.caption = std::make_shared<ui::Label>(ui::Rect{0, top, area.width(), textHeight});
        slot.caption->setNumberOfLines(2);
        slot.caption->setText(text);
        slot.caption->setFont(ui::Font::system(fontSize));
        slot.caption->setTextColor(style::white());
        slot.caption->setTextAlignment(ui::TextAlignment::Center);
        slot.caption->setHidden(!look.showsCaption);
        slot.button->addSubview(slot.caption);

        // Only states whose look is tappable get a target, so locked slots can never be replaced.
        // `i` is captured by value, so each button reports its own slot.
        if (look.tappable) {
            slot.button->addTarget(this, "slotTapped:", ui::ControlEvent::TouchUpInside,
                                   bindWeak(*this, [i](OwnerCarImagesViewController& screen) { screen.slotTapped(i); }));
        }
        scrollView->addSubview(slot.button);
        slots.push_back(std::move(slot));
    }
}

// Each record whose type maps to a slot adds an ImgObj marked as existing. A record whose path
// gives no URL is recorded but keeps the background set by initBtns. A "loading" image shows until
// the download ends.
void OwnerCarImagesViewController::setCarImages() {
    for (const auto& record : existedCarImgs) {
        const auto slot = carimages::slotOfType(record.type);
        if (!slot) continue;
        ImgObj picture;
        picture.indexNum = *slot;
        picture.imgId = record.pic;
        picture.hasExist = true;
        settedImgs.push_back(picture);
        const auto url = AbsViewController::imageURLWithPath(record.pic);
        if (!url) continue;
        slots[*slot - 1].button->setBackgroundImageWithURL(
            *url, ui::imageNamed("loading"), ui::ControlState::Normal,
            bindWeak(*this, [index = *slot](OwnerCarImagesViewController& screen, platform::Image image) {
                // The ImgObj is looked up again on arrival, because the owner may have picked a
                // picture for this slot in the meantime.
                auto it = std::find_if(screen.settedImgs.begin(), screen.settedImgs.end(),
                                       [index](const ImgObj& o) { return o.indexNum == index; });
                // A picture the owner chose meanwhile stays.
                if (it != screen.settedImgs.end() && (it->existHasChange || !it->hasExist)) return;
                // An empty image, meaning a failed download, shows "loadingfailed". Only a
                // received image is stored into the slot's ImgObj.
                screen.slots[index - 1].button->setBackgroundImage(image ? image : ui::imageNamed("loadingfailed"));
                if (image && it != screen.settedImgs.end()) it->img = image;
            }));
    }
}

void OwnerCarImagesViewController::initTipLabel() {
    const double width = scrollView->bounds().width();
    // Placed at a fixed y of 360 in the scroll view; the hotline sits 60 points above the scroll
    // view's bottom.
    tipLabel = std::make_shared<ui::Label>(ui::Rect{0, 360, width, 90});
    tipLabel->setText(carimages::kPhotoTips);
    tipLabel->setFont(style::detailFont());
    tipLabel->setTextColor(style::ink());
    tipLabel->setNumberOfLines(0);
    scrollView->addSubview(tipLabel);

    hotlineLabel = ownerhotline::makeLabel({0, scrollView->bounds().height() - 60, width, 44},
                                           [] { ownerhotline::askToCall(); });
    scrollView->addSubview(hotlineLabel);
}

void OwnerCarImagesViewController::slotTapped(int slot) {
    currentSelectedIndex = slot;
    showActionSheet();
}

void OwnerCarImagesViewController::showActionSheet() {
    // The sheet's delegate is this screen through shared_from_this, so the screen must already be
    // owned by a shared_ptr when the sheet opens.
    auto sheet = std::make_shared<ui::ActionSheet>(
        "请选择图片来源",
        std::weak_ptr<ui::ActionSheetDelegate>(std::static_pointer_cast<OwnerCarImagesViewController>(shared_from_this())),
        "取消", std::nullopt, std::vector<std::string>{"拍照", "选择本机图片"});
    sheet->showInView(*view());
}

// Index 0 is "拍照" and index 1 is "选择本机图片"; any other index, the cancel button's included, does
// nothing.
void OwnerCarImagesViewController::actionSheetClickedButtonAtIndex(ui::ActionSheet&, long index) {
    if (index == 0) openPicker(PickerSource::Camera);
    if (index == 1) openPicker(PickerSource::PhotoLibrary);
}

// Returns without any message when there is no navigation controller or the chosen source is
// unavailable. Otherwise it remembers whether the camera was used and presents the picker, running
// the matching permission check as the presentation's completion.
void OwnerCarImagesViewController::openPicker(PickerSource source) {
    auto* navigation = navigationController();
    if (!navigation) return;
    const bool camera = source == PickerSource::Camera;
    if (camera && (!cameraAccess::isCameraAvailable() || !cameraAccess::doesCameraSupportTakingPhotos())) return;
    if (!camera && !cameraAccess::isPhotoLibraryAvailable()) return;
    imagePicker = std::make_shared<platform::ImagePickerController>();
    imagePicker->sourceType = source;
    imagePicker->mediaTypes = {platform::kMediaTypeImage};
    imagePicker->delegate = std::weak_ptr<platform::ImagePickerControllerDelegate>(
        std::static_pointer_cast<OwnerCarImagesViewController>(shared_from_this()));
    if (camera) {
        imagePicker->cameraDevice = platform::ImagePickerController::CameraDevice::Rear;
    } else {
        imagePicker->barStyle = platform::ImagePickerController::BarStyle::Black;
        imagePicker->barTintColor = style::brand();
        imagePicker->tintColor = style::white();
    }
    pickedFromCamera_ = camera;
    navigation->presentViewController(imagePicker, true,
                                      camera ? &cameraAccess::checkCameraPermission : &cameraAccess::checkAlbumPermission);
}

void OwnerCarImagesViewController::imagePickerControllerDidFinishPickingMediaWithInfo(
    platform::ImagePickerController& picker, const platform::PickedMedia& info) {
    // The picked image is scaled down first. The cropper is pushed onto the picker's own stack, so
    // the picker stays presented until cropping ends.
    auto scaled = ScaleImage::imageByScalingToMaxSize(info.originalImage);
    const double screenWidth = ui::Application::shared().screenBounds().width();
    auto cropper = std::make_shared<ui::ImageCropViewController>(scaled, carimages::cropFrame(screenWidth),
                                                                 carimages::kMaxCropZoom);
    cropper->delegate = std::weak_ptr<ui::ImageCropViewControllerDelegate>(
        std::static_pointer_cast<OwnerCarImagesViewController>(shared_from_this()));
    picker.pushViewController(cropper, true);
    // Only camera shots are saved to the album, and the scaled image is saved, not the crop.
    if (pickedFromCamera_) platform::PhotoLibrary::shared().writeImageToSavedPhotosAlbum(scaled);
}

void OwnerCarImagesViewController::imageCropViewControllerDidCancelCrop(ui::ImageCropViewController&) {
    // Dismissing the picker also removes the cropper pushed onto it; no upload happens on cancel.
    if (imagePicker) imagePicker->dismissViewControllerAnimated(true);
}

void OwnerCarImagesViewController::imageCropViewControllerDidCropImage(ui::ImageCropViewController&,
                                                                       const platform::Image& croppedImage) {
    if (imagePicker) imagePicker->dismissViewControllerAnimated(true);
    // currentSelectedIndex is the slot tapped last, set before the sheet opened.
    uploadCroppedImage(currentSelectedIndex, croppedImage);
}

// slots.at throws when the slot has no views. With withBadge false the badge and caption are
// detached. With true they are re-added only if detached, so repeated calls never add them twice.
void OwnerCarImagesViewController::showSlot(int slot, const platform::Image& background, bool withBadge) {
    auto& views = slots.at(static_cast<std::size_t>(slot - 1));
    views.button->setBackgroundImage(background);
    if (!withBadge) {
        views.badge->removeFromSuperview();
        views.caption->removeFromSuperview();
        return;
    }
    if (!views.badge->superview()) views.button->addSubview(views.badge);
    if (!views.caption->superview()) views.button->addSubview(views.caption);
}

void OwnerCarImagesViewController::uploadCroppedImage(int slot, const platform::Image& image) {
    // Before the slots exist, slots.size() is 0, so every slot number is ignored.
    if (slot < 1 || static_cast<std::size_t>(slot) > slots.size()) return;
    // The former state and background are captured before the optimistic change, so a failed
    // upload can roll both back.
    const auto former = carimages::imgObjOfSlot(settedImgs, slot);
    const auto formerBackground = slots[slot - 1].button->currentBackgroundImage();
    // The picture is shown alone and recorded before the server answers.
    showSlot(slot, image, false);
    carimages::updateImagesObjArray(settedImgs, slot, image);

    auto request = std::make_shared<NWPersonCenter>();
    request->setCompletion(bindWeak(*this, [slot, former, formerBackground](OwnerCarImagesViewController& screen,
                                                                            const ApiAnswer& answer) {
        if (!answer.ok()) {
            // The request layer showed its tip; the slot shows what it showed before.
            carimages::restoreImgObj(screen.settedImgs, slot, former);
            screen.showSlot(slot, formerBackground, true);
            return;
        }
        // On success the car's other screens are told to refresh; slot 1 also reports "1" to the
        // opener when a completion is set.
        notify::post(notify::AddCarRefreshInfo);
        if (slot == 1 && screen.settingImgCompletion) screen.settingImgCompletion("1");
    }));
    // The upload's type comes from the slot's photoSlots entry, so a slot's position decides which
    // kind of photo the server files.
    request->userAuthenUploadPictureWithImages({UploadFile(image)}, carimages::photoSlots()[slot - 1].type,
                                               carId.value_or(""), "0");
}

}  // namespace mulan
