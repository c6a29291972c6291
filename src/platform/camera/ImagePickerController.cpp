/*
 * Builds the image picker as a navigation controller with one screen chosen by the source type: a
 * camera screen showing the camera's frame, or a list of the photo library. Each screen holds the
 * picker weakly and routes its buttons to finishPicking or cancel. Those pass the result to the
 * delegate, or dismiss the picker directly when no delegate is alive. The static availability
 * queries all defer to the shared Camera.
 */
#include "platform/camera/ImagePickerController.h"

#include "platform/camera/PhotoLibrary.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace mulan::platform {

namespace {

using ui::Rect;

// A system button with the 17-point system font, used for every button on both screens.
std::shared_ptr<ui::Button> textButton(const std::string& title, const Rect& frame) {
    auto button = std::make_shared<ui::Button>(frame, ui::ButtonType::System);
    button->setTitle(title);
    button->titleLabel()->setFont(ui::Font::system(17));
    return button;
}

// The library: one row a photo (its name and pixel size), then "取消".
class LibraryScreen : public ui::ViewController {
public:
    // Weak because the picker keeps this screen among its view controllers; a strong pointer back
    // would keep both alive.
    explicit LibraryScreen(std::weak_ptr<ImagePickerController> picker) : picker_(std::move(picker)) {
        setTitle("照片");
    }
    std::string className() const override { return "PhotoLibraryScreen"; }

    void viewDidLoad() override {
        const auto& root = view();
        root->setBackgroundColor(ui::Color::white(1));
        const double width = root->bounds().width();
        double y = 10;
        const auto& photos = PhotoLibrary::shared().photos;
        // Rows are 70 points apart, each a 44-point button with a 16-point size label at 40 below
        // its top. With three photos the rows sit at 10, 80 and 150, and cancel at 230; with none,
        // cancel sits at 20.
        for (std::size_t i = 0; i < photos.size(); ++i) {
            const auto& photo = photos[i];
            auto row = textButton(photo.name, {15, y, width - 30, 44});
            // Each row captures its own copy of the photo, so a tap hands on the photo that was
            // listed when the screen loaded.
            row->addAction(ui::ControlEvent::TouchUpInside, [picker = picker_, photo](ui::Control&) {
                if (auto strong = picker.lock()) strong->finishPicking(photo.picture());
            });
            root->addSubview(row);
            auto size = std::make_shared<ui::Label>(Rect{15, y + 40, width - 30, 16});
            size->setText(std::to_string(photo.width) + " × " + std::to_string(photo.height));
            size->setFont(ui::Font::system(12));
            size->setTextColor(ui::Color::white(0.5));
            size->setTextAlignment(ui::TextAlignment::Center);
            root->addSubview(size);
            y += 70;
        }
        auto cancel = textButton("取消", {15, y + 10, width - 30, 44});
        cancel->addAction(ui::ControlEvent::TouchUpInside, [picker = picker_](ui::Control&) {
            if (auto strong = picker.lock()) strong->cancel();
        });
        root->addSubview(cancel);
    }

private:
    std::weak_ptr<ImagePickerController> picker_;
};

// The camera: the sensor's picture filling the screen, "拍照" and "取消" along the bottom.
class CameraScreen : public ui::ViewController {
public:
    explicit CameraScreen(std::weak_ptr<ImagePickerController> picker) : picker_(std::move(picker)) {}
    std::string className() const override { return "CameraScreen"; }
    bool prefersStatusBarHidden() const override { return true; }

    void viewDidLoad() override {
        const auto& root = view();
        root->setBackgroundColor(ui::Color::black());
        const Rect bounds = root->bounds();
        // The picture fills all but the bottom 90 points, which hold the buttons.
        auto picture = std::make_shared<ui::ImageView>(Rect{0, 0, bounds.width(), bounds.height() - 90});
        picture->setContentMode(ui::ContentMode::AspectFit);
        picture->setImage(Camera::shared().frame());
        root->addSubview(picture);
        auto shoot = textButton("拍照", {bounds.width() / 2 - 40, bounds.height() - 80, 80, 70});
        shoot->setTitleColor(ui::Color::white(1));
        shoot->addAction(ui::ControlEvent::TouchUpInside, [picker = picker_](ui::Control&) {
            // Reads the camera's frame at the moment of the tap, not the one shown at load; with
            // no frame or an empty one, the tap does nothing.
            const Image& frame = Camera::shared().frame();
            auto strong = picker.lock();
            if (strong && frame && !frame->empty()) strong->finishPicking(frame);
        });
        auto cancel = textButton("取消", {10, bounds.height() - 80, 70, 70});
        cancel->setTitleColor(ui::Color::white(1));
        cancel->addAction(ui::ControlEvent::TouchUpInside, [picker = picker_](ui::Control&) {
            if (auto strong = picker.lock()) strong->cancel();
        });
        root->addSubview(shoot);
        root->addSubview(cancel);
    }

private:
    std::weak_ptr<ImagePickerController> picker_;
};

}  // namespace

// The default cancel handler: a delegate that does not override it just dismisses the picker.
void ImagePickerControllerDelegate::imagePickerControllerDidCancel(ImagePickerController& picker) {
    picker.dismissViewControllerAnimated(true);
}

ImagePickerController::ImagePickerController() = default;

bool ImagePickerController::isSourceTypeAvailable(SourceType source) {
    return Camera::shared().isSourceTypeAvailable(source);
}

std::vector<std::string> ImagePickerController::availableMediaTypesForSourceType(SourceType source) {
    return Camera::shared().availableMediaTypesForSourceType(source);
}

bool ImagePickerController::isCameraDeviceAvailable(CameraDevice device) {
    return Camera::shared().isCameraDeviceAvailable(device == CameraDevice::Front ? CapturePosition::Front
                                                                                  : CapturePosition::Back);
}

void ImagePickerController::viewDidLoad() {
    NavigationController::viewDidLoad();
    // The screens need a weak pointer typed as the picker, so the result of shared_from_this is
    // cast down to it.
    auto self = std::static_pointer_cast<ImagePickerController>(shared_from_this());
    // The camera source hides the navigation bar; any other source shows the library with a tinted
    // bar, whose title is white for the black bar style and black otherwise.
    if (sourceType == SourceType::Camera) {
        setNavigationBarHidden(true);
        setViewControllers({std::make_shared<CameraScreen>(self)}, false);
    } else {
        navigationBar()->setBackgroundColor(barTintColor);
        navigationBar()->titleLabel()->setTextColor(barStyle == BarStyle::Black ? ui::Color::white(1)
                                                                               : ui::Color::black());
        setViewControllers({std::make_shared<LibraryScreen>(self)}, false);
    }
}

void ImagePickerController::finishPicking(Image picture) {
    // A null picture is ignored and the picker stays on screen.
    if (!picture) return;
    // The edited image is the picture itself when editing is allowed and null otherwise; the media
    // type is image for both sources.
    PickedMedia info{picture, allowsEditing ? picture : nullptr, kMediaTypeImage};
    // With a live delegate, dismissing is left to it; without one, the picker dismisses itself.
    if (auto target = delegate.lock()) {
        target->imagePickerControllerDidFinishPickingMediaWithInfo(*this, info);
    } else {
        dismissViewControllerAnimated(true);
    }
}

void ImagePickerController::cancel() {
    // Same fallback as finishPicking, and the default delegate handler also dismisses.
    if (auto target = delegate.lock()) {
        target->imagePickerControllerDidCancel(*this);
    } else {
        dismissViewControllerAnimated(true);
    }
}

}  // namespace mulan::platform
