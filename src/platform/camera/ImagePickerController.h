#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/camera/Camera.h"
#include "platform/image/Bitmap.h"
#include "platform/ui/Color.h"
#include "platform/ui/NavigationController.h"

namespace mulan::platform {

class ImagePickerController;

// What the picker hands over: the picture as taken or chosen, the edited one when editing was on, and the kind.
struct PickedMedia {
    Image originalImage;
    Image editedImage;
    std::string mediaType = kMediaTypeImage;
};

class ImagePickerControllerDelegate {
public:
    virtual ~ImagePickerControllerDelegate() = default;
    virtual void imagePickerControllerDidFinishPickingMediaWithInfo(ImagePickerController& picker,
                                                                    const PickedMedia& info) = 0;
    // The user cancelled; by default the picker is dismissed.
    virtual void imagePickerControllerDidCancel(ImagePickerController& picker);
};

// The platform's image picker, presented modally: the photo library (a screen "照片" listing the library's photos
// with "取消") or the camera (the simulated camera's picture with "拍照" and "取消"). A choice or a shot goes to the
// delegate, which dismisses the picker; without a delegate the picker dismisses itself. It is a navigation stack,
// so a screen (a cropper) can be pushed over its source screen.
class ImagePickerController : public ui::NavigationController {
public:
    using SourceType = ImagePickerSourceType;
    enum class CameraDevice { Rear, Front };
    enum class BarStyle { Default, Black };

    ImagePickerController();
    std::string className() const override { return "ImagePickerController"; }

    static bool isSourceTypeAvailable(SourceType source);
    static std::vector<std::string> availableMediaTypesForSourceType(SourceType source);
    static bool isCameraDeviceAvailable(CameraDevice device);

    SourceType sourceType = SourceType::PhotoLibrary;
    std::vector<std::string> mediaTypes{kMediaTypeImage};
    CameraDevice cameraDevice = CameraDevice::Rear;
    bool showsCameraControls = true;
    bool allowsEditing = false;
    std::weak_ptr<ImagePickerControllerDelegate> delegate;

    // The look of the picker's bar.
    BarStyle barStyle = BarStyle::Default;
    bool translucent = true;
    ui::Color barTintColor = ui::Color::white(0.97);
    ui::Color tintColor = ui::Color::rgb(0, 122, 255);

    void viewDidLoad() override;

    // What the source screens do: hand over a picture, or cancel.
    void finishPicking(Image picture);
    void cancel();
};

}  // namespace mulan::platform
