/*
 * A full-screen camera that takes one photo inside a framed guide and returns it. viewDidLoad lays
 * out a top bar with the torch button, a bottom bar with shoot, cancel and use buttons, the veil
 * overlay with its guide label, the capture session, and a hidden image view for the shot. The
 * preview view is added once on viewWillAppear, and the session runs only between viewDidAppear
 * and viewDidDisappear. A shot is decoded into the image view and getTakePicState switches to
 * review, where "使用照片" hands the image to finishChoose and "重拍" returns to the live view.
 */
#include "controls/JImagePickerController.h"

#include <algorithm>
#include <numbers>

#include "controls/BlockAlert.h"
#include "controls/Style.h"
#include "platform/base/WeakBind.h"
#include "platform/Services.h"
#include "platform/base/Log.h"
#include "platform/image/ImageCodec.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Transform.h"

namespace mulan {

// --- QRBGView ---

void QRBGView::setTransparentRect(const ui::Rect& rect) {
    transparentRect_ = rect;
    // Redraws so that the hole and the corners follow the new rect.
    setNeedsDisplay();
}

// Returning null keeps the overlay and its label from taking touches.
std::shared_ptr<ui::View> QRBGView::hitTest(ui::Point) { return nullptr; }

void QRBGView::drawRect(ui::GraphicsContext& context, const ui::Rect&) {
    // Covers the whole screen size rather than the bounds. The clear step comes after the fill to
    // cut the hole, and the corners are drawn last, on top.
    const ui::Size screen = ui::Application::shared().screen().size;
    addScreenFillRect(context, {0, 0, screen.width, screen.height});
    addCenterClearRect(context, transparentRect_);
    addWhiteRect(context, transparentRect_);
    addCornerLineWithContext(context, transparentRect_);
}

void QRBGView::addScreenFillRect(ui::GraphicsContext& context, const ui::Rect& rect) {
    context.setFillColor(style::cropVeil());
    context.fillRect(rect);
}

void QRBGView::addCenterClearRect(ui::GraphicsContext& context, const ui::Rect& rect) { context.clearRect(rect); }

void QRBGView::addWhiteRect(ui::GraphicsContext& context, const ui::Rect& rect) {
    context.strokeRect(rect);
    context.setStrokeColor(ui::Color::whiteColor());
    context.setLineWidth(0);
    context.addRect(rect);
    context.strokePath();
}

void QRBGView::addCornerLineWithContext(ui::GraphicsContext& context, const ui::Rect& rect) {
    // Each corner gets two arms, each reaching about 40 points from the rect's corner and 5 points
    // thick.
    context.setLineWidth(5);
    context.setStrokeColor(style::cropFrame());
    const double x = rect.minX(), y = rect.minY(), r = rect.maxX(), b = rect.maxY();
    // Top left.
    addLine({{x + 0.7, y - 1.8}, {x + 0.7, y + 40}}, {{x - 1.8, y + 0.7}, {x + 40, y + 0.7}}, context);
    // Bottom left.
    addLine({{x + 0.7, b - 40}, {x + 0.7, b - 1.8}}, {{x - 1.8, b - 0.7}, {x + 40.7, b - 0.7}}, context);
    // Top right.
    addLine({{r - 40, y + 0.7}, {r + 1.8, y + 0.7}}, {{r - 0.7, y + 1.8}, {r - 0.7, y + 40.7}}, context);
    // Bottom right.
    addLine({{r - 0.7, b - 40}, {r - 0.7, b + 1.8}}, {{r - 40, b - 0.7}, {r + 1.8, b - 0.7}}, context);
    // A single stroke draws all eight segments added above.
    context.strokePath();
}

void QRBGView::addLine(const ui::Point (&pointA)[2], const ui::Point (&pointB)[2], ui::GraphicsContext& context) {
    // Each two-point array adds one segment.
    context.addLines({pointA[0], pointA[1]});
    context.addLines({pointB[0], pointB[1]});
}

// --- JImagePickerController ---

template <class Self>
void JImagePickerController::onTouchUp(const std::shared_ptr<ui::Button>& button, void (Self::*action)()) {
    // Casting to Self lets bindWeak take a member of the derived type, while the button holds the
    // controller only weakly.
    button->addAction(ui::ControlEvent::TouchUpInside, bindWeak(static_cast<Self&>(*this), action));
}

void JImagePickerController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    const auto& root = view();
    root->setBackgroundColor(ui::Color::black());
    // Every frame below is sized from the screen, not from the view's bounds.
    const double W = ui::Application::shared().screen().size.width;
    const double H = ui::Application::shared().screen().size.height;

    auto topBar = std::make_shared<ui::View>(ui::Rect{0, 0, W, 44});
    topBar->setBackgroundColor(ui::Color::black());
    topBar->setUserInteractionEnabled(true);
    ligthButton = std::make_shared<ui::Button>(ui::Rect{0, 0, 60, 44});
    ligthButton->setImage(ui::imageNamed("imagepicker_flashlight"), ui::ControlState::Normal);
    ligthButton->setImage(ui::imageNamed("imgaepicker_flashlight_selected"), ui::ControlState::Selected);
    onTouchUp(ligthButton, &JImagePickerController::onLightButtonClick);
    topBar->addSubview(ligthButton);
    root->addSubview(topBar);

    // With the 44-point top bar, this leaves H - 124 between the bars, which is the height of the
    // overlay, the preview and the shot view.
    auto bottomBar = std::make_shared<ui::View>(ui::Rect{0, H - 80, W, 80});
    bottomBar->setBackgroundColor(ui::Color::black());
    takePicButton = std::make_shared<ui::Button>(ui::Rect{(W - 60) / 2, 10, 60, 60});
    takePicButton->setImage(ui::imageNamed("ImgaePicker_takePhoto"));
    onTouchUp(takePicButton, &JImagePickerController::onTakePicButtonClick);
    cancelButton = std::make_shared<ui::Button>(ui::Rect{0, 0, 80, 80});
    cancelButton->setTitle("取消", ui::ControlState::Normal);
    // The selected title shows during review, where getTakePicState selects this button.
    cancelButton->setTitle("重拍", ui::ControlState::Selected);
    cancelButton->setTitleColor(ui::Color::whiteColor());
    cancelButton->titleLabel()->setFont(style::bodyFont());
    onTouchUp(cancelButton, &JImagePickerController::onCancelButtonClick);
    finishButton = std::make_shared<ui::Button>(ui::Rect{W - 100, 0, 100, 80});
    finishButton->setTitle("使用照片");
    finishButton->setTitleColor(ui::Color::whiteColor());
    finishButton->titleLabel()->setFont(style::bodyFont());
    finishButton->setHidden(true);
    onTouchUp(finishButton, &JImagePickerController::onFinishButtonClick);
    for (const auto& button : {takePicButton, cancelButton, finishButton}) bottomBar->addSubview(button);
    root->addSubview(bottomBar);

    transparentView = std::make_shared<QRBGView>(ui::Rect{0, 44, W, H - 124});
    transparentView->setBackgroundColor(ui::Color::clear());
    const ui::Rect overlay = transparentView->frame();
    // The clear rect is inset 50 points on the left and 20 on the other sides: a 375 x 667 screen
    // gives a 375 x 543 overlay and a clear rect of {50, 20, 305, 503}.
    transparentView->setTransparentRect({50, 20, overlay.width() - 70, overlay.height() - 40});
    const double Ho = overlay.height();
    // A width of Ho and a height of 50 put the frame's centre at (25, Ho / 2), the middle of the
    // 50-point strip left of the clear rect.
    guideLabel = std::make_shared<ui::Label>(ui::Rect{25 - Ho / 2, (Ho - 50) / 2, Ho, 50});
    // guideTipsStr is read only here, so it must be set before the view loads.
    guideLabel->setText(guideTipsStr.value_or(kDefaultGuide));
    guideLabel->setTextColor(ui::Color::whiteColor());
    guideLabel->setFont(style::bodyFont());
    guideLabel->setTextAlignment(ui::TextAlignment::Center);
    ui::setTransform(*guideLabel, ui::AffineTransform::rotation(std::numbers::pi / 2));
    transparentView->addSubview(guideLabel);
    root->addSubview(transparentView);
    // The session exists before viewWillAppear, which builds the preview from it.
    initialSession();

    // Covers the same area as the overlay and is added after it, so when shown it lies over the
    // overlay.
    cameraShowView = std::make_shared<ui::ImageView>(ui::Rect{0, 44, W, H - 124});
    cameraShowView->setBackgroundColor(ui::Color::black());
    cameraShowView->setContentMode(ui::ContentMode::AspectFit);
    cameraShowView->setHidden(true);
    root->addSubview(cameraShowView);
}

void JImagePickerController::initialSession() {
    session = std::make_shared<platform::CaptureSession>();
    videoInput = platform::CaptureDeviceInput::deviceInputWithDevice(backCamera());
    stillImageOutput = std::make_shared<platform::StillImageOutput>();
    // The JPEG setting lets the shot be read as JPEG data when it is decoded.
    stillImageOutput->setOutputSettings({{platform::kVideoCodecKey, platform::kVideoCodecJPEG}});
    // Each part is added only if the session accepts it.
    if (session->canAddInput(videoInput)) session->addInput(videoInput);
    if (session->canAddOutput(stillImageOutput)) session->addOutput(stillImageOutput);
}

std::shared_ptr<platform::CaptureDevice> JImagePickerController::cameraWithPosition(
    platform::CapturePosition position) const {
    // The first device at that position is returned; if none matches, the result is null.
    for (const auto& camera : platform::Camera::shared().devices()) {
        if (camera->position() == position) return camera;
    }
    return nullptr;
}

std::shared_ptr<platform::CaptureDevice> JImagePickerController::backCamera() const {
    return cameraWithPosition(platform::CapturePosition::Back);
}

void JImagePickerController::setUpCameraLayer() {
    // Later appearances keep the one preview already in place.
    if (previewLayer) return;
    const double W = ui::Application::shared().screen().size.width;
    const double H = ui::Application::shared().screen().size.height;
    previewLayer = std::make_shared<platform::CaptureVideoPreviewView>(session);
    previewLayer->setFrame({0, 44, W, H - 124});
    previewLayer->setVideoGravity(platform::CaptureVideoPreviewView::Gravity::ResizeAspectFill);
    previewLayer->setUserInteractionEnabled(false);
    // Index 0 puts the live picture under the bars, the overlay and the shot view.
    view()->insertSubview(previewLayer, 0);
}

void JImagePickerController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    setUpCameraLayer();
}

void JImagePickerController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    if (session) session->startRunning();
}

void JImagePickerController::viewDidDisappear(bool animated) {
    ui::ViewController::viewDidDisappear(animated);
    if (session) session->stopRunning();
}

// true switches to review: the shutter, the overlay and the torch button hide, the use button and
// the shot show, and cancel reads "重拍"; false restores the live view. The torch is also switched
// off and deselected on review.
void JImagePickerController::getTakePicState(bool taken) {
    takePicButton->setHidden(taken);
    finishButton->setHidden(!taken);
    cancelButton->setSelected(taken);
    transparentView->setHidden(taken);
    cameraShowView->setHidden(!taken);
    ligthButton->setHidden(taken);
    if (taken) {
        ligthButton->setSelected(false);
        turnOffLed();
    }
}

void JImagePickerController::onTakePicButtonClick() {
    // Without an output or its video connection, nothing is taken and only a log line is left.
    auto connection = stillImageOutput ? stillImageOutput->connectionWithMediaType(platform::kMediaTypeVideo) : nullptr;
    if (!connection) {
        platform::log::info("take photo failed!");
        return;
    }
    // Bound weakly, so a result that arrives after the screen is gone is dropped.
    stillImageOutput->captureStillImageAsynchronouslyFromConnection(
        connection, bindWeak(*this, [](JImagePickerController& screen, std::shared_ptr<platform::SampleBuffer> sample) {
            // A null sample or a failed decode leaves the screen in the live state.
            if (!sample) return;
            auto decoded = platform::decodeJpeg(platform::StillImageOutput::jpegStillImageNSDataRepresentation(*sample));
            if (!decoded) return;
            screen.getTakePicState(true);
            // The sensor's own orientation, whatever the tag said: scale 1, pixels as delivered, nothing cut away.
            decoded->scale = 1;
            screen.cameraShowView->setImage(std::move(decoded));
        }));
}

void JImagePickerController::onCancelButtonClick() {
    // Selected means review, so this button retakes the photo there and closes the screen
    // otherwise.
    if (cancelButton->isSelected()) {
        getTakePicState(false);
        return;
    }
    dismissViewControllerAnimated(true);
}

void JImagePickerController::onFinishButtonClick() {
    // The screen closes whether or not finishChoose is set.
    if (finishChoose) finishChoose(cameraShowView->image());
    dismissViewControllerAnimated(true);
}

void JImagePickerController::onLightButtonClick() {
    // device is set only here, so turnOnLed and turnOffLed do nothing before the first tap.
    device = platform::Camera::shared().defaultVideoDevice();
    if (device && device->hasTorch()) {
        if (ligthButton->isSelected()) {
            turnOffLed();
        } else {
            turnOnLed();
        }
        // The selection flips only when a torch exists; otherwise the alert below shows and the
        // button stays as it was.
        ligthButton->setSelected(!ligthButton->isSelected());
        return;
    }
    auto alert = AlertView::make("提示", "当前设备没有闪光灯，不能提供手电筒功能", "确定");
    alert->show();
}

void JImagePickerController::turnOnLed() {
    if (!device) return;
    device->lockForConfiguration();
    device->setTorchMode(platform::TorchMode::On);
    device->unlockForConfiguration();
}

void JImagePickerController::turnOffLed() {
    if (!device) return;
    device->lockForConfiguration();
    device->setTorchMode(platform::TorchMode::Off);
    device->unlockForConfiguration();
}

bool JImagePickerController::isCameraAvailable() {
    return platform::Camera::shared().isSourceTypeAvailable(platform::ImagePickerSourceType::Camera);
}

bool JImagePickerController::isRearCameraAvailable() {
    return platform::Camera::shared().isCameraDeviceAvailable(platform::CapturePosition::Back);
}

bool JImagePickerController::isFrontCameraAvailable() {
    return platform::Camera::shared().isCameraDeviceAvailable(platform::CapturePosition::Front);
}

// Photo support means the camera source lists the image media type.
bool JImagePickerController::doesCameraSupportTakingPhotos() {
    return cameraSupportsMedia(platform::kMediaTypeImage, platform::ImagePickerSourceType::Camera);
}

bool JImagePickerController::isPhotoLibraryAvailable() {
    return platform::Camera::shared().isSourceTypeAvailable(platform::ImagePickerSourceType::PhotoLibrary);
}

bool JImagePickerController::canUserPickVideosFromPhotoLibrary() {
    return cameraSupportsMedia(platform::kMediaTypeMovie, platform::ImagePickerSourceType::PhotoLibrary);
}

bool JImagePickerController::canUserPickPhotosFromPhotoLibrary() {
    return cameraSupportsMedia(platform::kMediaTypeImage, platform::ImagePickerSourceType::PhotoLibrary);
}

bool JImagePickerController::cameraSupportsMedia(const std::string& paramMediaType,
                                                 platform::ImagePickerSourceType sourceType) {
    // An empty type is refused without asking the camera service.
    if (paramMediaType.empty()) return false;
    const auto types = platform::Camera::shared().availableMediaTypesForSourceType(sourceType);
    return std::find(types.begin(), types.end(), paramMediaType) != types.end();
}

}  // namespace mulan
