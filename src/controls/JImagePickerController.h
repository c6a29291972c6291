#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/camera/Camera.h"
#include "platform/image/Bitmap.h"
#include "platform/ui/Button.h"
#include "platform/ui/Drawing.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

namespace mulan {

// The framed overlay of the document camera and the QR scanner: everything dimmed but a clear rectangle, which is
// outlined and marked at its corners in blue. Touches pass through it.
class QRBGView : public ui::DrawingView {
public:
    explicit QRBGView(const ui::Rect& frame) : ui::DrawingView(frame) {}
    std::string className() const override { return "QRBGView"; }

    const ui::Rect& transparentRect() const { return transparentRect_; }
    void setTransparentRect(const ui::Rect& rect);

    std::shared_ptr<ui::View> hitTest(ui::Point point) override;

    void addScreenFillRect(ui::GraphicsContext& context, const ui::Rect& rect);
    void addCenterClearRect(ui::GraphicsContext& context, const ui::Rect& rect);
    void addWhiteRect(ui::GraphicsContext& context, const ui::Rect& rect);
    void addCornerLineWithContext(ui::GraphicsContext& context, const ui::Rect& rect);
    // Adds the two-point line to the path.
    void addLine(const ui::Point (&pointA)[2], const ui::Point (&pointB)[2], ui::GraphicsContext& context);

protected:
    void drawRect(ui::GraphicsContext& context, const ui::Rect& rect) override;

private:
    ui::Rect transparentRect_;
};

// The full-screen camera for document photos: the live picture under the framed overlay with a guide text, a torch
// switch and a shutter; after a shot the still picture with "重拍" and "使用照片", which hands the picture to
// finishChoose and closes the screen. The caller sets guideTipsStr and finishChoose before presenting it.
class JImagePickerController : public ui::ViewController {
public:
    static constexpr const char* kDefaultGuide = "请横屏拍摄，将证件置于方框区域内";

    std::string className() const override { return "JImagePickerController"; }
    bool prefersStatusBarHidden() const override { return true; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    void onLightButtonClick();
    void onTakePicButtonClick();
    void onCancelButtonClick();
    void onFinishButtonClick();
    // The live state (false) or the shot state (true).
    void getTakePicState(bool taken);
    void turnOnLed();
    void turnOffLed();
    void initialSession();
    std::shared_ptr<platform::CaptureDevice> cameraWithPosition(platform::CapturePosition position) const;
    std::shared_ptr<platform::CaptureDevice> backCamera() const;
    void setUpCameraLayer();

    // The image picker's availability questions, answered by the phone's camera and photo library. The views that
    // present this screen ask them before they create it.
    static bool isCameraAvailable();
    static bool isRearCameraAvailable();
    static bool isFrontCameraAvailable();
    static bool doesCameraSupportTakingPhotos();
    static bool isPhotoLibraryAvailable();
    static bool canUserPickVideosFromPhotoLibrary();
    static bool canUserPickPhotosFromPhotoLibrary();
    // Whether the source offers the media type; an empty type is offered by none.
    static bool cameraSupportsMedia(const std::string& paramMediaType, platform::ImagePickerSourceType sourceType);

    std::optional<std::string> guideTipsStr;
    std::function<void(const platform::Image& image)> finishChoose;

    std::shared_ptr<ui::Button> ligthButton;
    std::shared_ptr<ui::Button> takePicButton;
    std::shared_ptr<ui::Button> cancelButton;
    std::shared_ptr<ui::Button> finishButton;
    std::shared_ptr<QRBGView> transparentView;
    std::shared_ptr<ui::Label> guideLabel;
    std::shared_ptr<platform::CaptureSession> session;
    std::shared_ptr<platform::CaptureDeviceInput> videoInput;
    std::shared_ptr<platform::StillImageOutput> stillImageOutput;
    std::shared_ptr<platform::CaptureVideoPreviewView> previewLayer;
    std::shared_ptr<ui::ImageView> cameraShowView;
    std::shared_ptr<platform::CaptureDevice> device;

private:
    template <class Self>
    void onTouchUp(const std::shared_ptr<ui::Button>& button, void (Self::*action)());
};

}  // namespace mulan
