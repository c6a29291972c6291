/*
 * Simulates the phone's capture stack around one Camera kept by the installed services. A session
 * that starts joins the camera's running list, and each frame set on the camera makes every
 * running session scan it for a QR code. A found code clears the frame and reaches the metadata
 * output's delegate later on the main run loop, through weak pointers, so a delegate or output
 * that has gone is skipped. Still captures encode the current frame as JPEG and also complete on
 * the run loop. Outputs keep a raw pointer back to their session, which the session's destructor
 * clears.
 */
#include "platform/camera/Camera.h"

#include <algorithm>
#include <utility>

#include "platform/Services.h"
#include "platform/base/NotificationCenter.h"
#include "platform/image/ImageCodec.h"
#include "platform/image/QrCodes.h"
#include "platform/ui/Application.h"

namespace mulan::platform {

namespace {
// Quality handed to encodeJpeg for each still capture.
constexpr double kJpegQuality = 0.9;
}  // namespace

// Always succeeds: it only sets the flag that setTorchMode checks.
bool CaptureDevice::lockForConfiguration() {
    locked_ = true;
    return true;
}

// A device without a torch still accepts Off, because isTorchModeSupported allows it; any other
// mode is dropped with no error.
void CaptureDevice::setTorchMode(TorchMode mode) {
    if (locked_ && isTorchModeSupported(mode)) torchMode_ = mode;
}

std::shared_ptr<CaptureDeviceInput> CaptureDeviceInput::deviceInputWithDevice(
    const std::shared_ptr<CaptureDevice>& device) {
    // A null device gives a null input, which CaptureSession::canAddInput then rejects.
    if (!device) return nullptr;
    return std::make_shared<CaptureDeviceInput>(device);
}

std::shared_ptr<CaptureConnection> StillImageOutput::connectionWithMediaType(const std::string& mediaType) const {
    // Only the video media type gets a connection, and only while this output sits in a session
    // that has an input; the connection carries that input.
    if (mediaType != kMediaTypeVideo || !session_ || !session_->input()) return nullptr;
    return std::make_shared<CaptureConnection>(CaptureConnection{session_->input()});
}

void StillImageOutput::captureStillImageAsynchronouslyFromConnection(
    const std::shared_ptr<CaptureConnection>& connection, Completion completion) {
    // Without a completion nothing is captured, so the capture count does not change.
    if (!completion) return;
    std::shared_ptr<SampleBuffer> sample;
    Camera& camera = Camera::shared();
    // A missing connection, no frame or an empty frame leaves the sample null, and so does a
    // failed JPEG encoding; none of these is counted as a capture.
    if (connection && camera.frame() && !camera.frame()->empty()) {
        if (auto jpeg = encodeJpeg(*camera.frame(), kJpegQuality)) {
            sample = std::make_shared<SampleBuffer>(SampleBuffer{std::move(*jpeg), camera.frameOrientation()});
            ++camera.captures_;
        }
    }
    // Posted rather than called, so the completion runs after this call has returned, with a null
    // sample as well.
    Services::current().runLoop().post([completion = std::move(completion), sample] { completion(sample); });
}

// Clearing the outputs' back pointers lets them join another session, since canAddOutput requires
// a null pointer, and keeps them from pointing at this destroyed session; stopRunning then removes
// it from the camera's running list.
CaptureSession::~CaptureSession() {
    if (output_) output_->session_ = nullptr;
    if (metadataOutput_) metadataOutput_->session_ = nullptr;
    stopRunning();
}

bool CaptureSession::canAddOutput(const std::shared_ptr<MetadataOutput>& output) const {
    // An output already tied to a session cannot be added, and a session takes one metadata output
    // only.
    return output && !metadataOutput_ && output->session_ == nullptr;
}

void CaptureSession::addOutput(std::shared_ptr<MetadataOutput> output) {
    if (!canAddOutput(output)) return;
    metadataOutput_ = std::move(output);
    metadataOutput_->session_ = this;
}

void CaptureSession::startRunning() {
    if (running_) return;
    running_ = true;
    Camera::shared().running_.push_back(this);
    scanFrame();
}

void CaptureSession::stopRunning() {
    running_ = false;
    // During teardown the services may already be gone; find is used rather than shared so that a
    // dying session never creates a Camera just to remove itself.
    if (!Services::isInstalled()) return;
    if (auto* camera = Services::current().find<Camera>()) std::erase(camera->running_, this);
}

void CaptureSession::scanFrame() {
    // Scans only while running, with a metadata output and an input whose device is still among
    // the camera's devices.
    if (!running_ || !input_ || !metadataOutput_ || !Camera::shared().isConnected(input_->device())) return;
    const auto& types = metadataOutput_->types_;
    // An output that was never asked for QR codes sees nothing.
    if (std::find(types.begin(), types.end(), kMetadataObjectTypeQRCode) == types.end()) return;
    Camera& camera = Camera::shared();
    const Image frame = camera.frame();
    if (!frame || frame->empty()) return;
    // The region of interest is turned: its x runs down the frame, its y across it.
    const auto& roi = metadataOutput_->rectOfInterest_;
    // With a 1000 × 2000 pixel frame and a rect of x 0.25, y 0.1, width 0.5, height 0.8, the
    // region starts at pixel 100, 500 and is 800 wide and 1000 high.
    const qr::PixelRect region{static_cast<int>(roi.y * frame->pixelWidth), static_cast<int>(roi.x * frame->pixelHeight),
                               static_cast<int>(roi.height * frame->pixelWidth),
                               static_cast<int>(roi.width * frame->pixelHeight)};
    auto text = qr::decode(frame, region);
    if (!text) return;
    camera.setFrame(nullptr);  // read: the code is no longer held before the camera
    // Kept as weak pointers while the post waits, so the call is skipped if the delegate or the
    // output has gone by then.
    std::weak_ptr<MetadataOutputObjectsDelegate> delegate = metadataOutput_->delegate_;
    std::weak_ptr<MetadataOutput> output = metadataOutput_;
    Services::current().runLoop().post([delegate, output, text = std::move(*text)] {
        auto target = delegate.lock();
        auto source = output.lock();
        if (target && source) target->captureOutputDidOutputMetadataObjects(*source, {{kMetadataObjectTypeQRCode, text}});
    });
}

void CaptureSession::addInput(std::shared_ptr<CaptureDeviceInput> input) {
    // A second input is ignored and the first one stays.
    if (canAddInput(input)) input_ = std::move(input);
}

bool CaptureSession::canAddOutput(const std::shared_ptr<StillImageOutput>& output) const {
    return output && !output_ && output->session_ == nullptr;
}

void CaptureSession::addOutput(std::shared_ptr<StillImageOutput> output) {
    if (!canAddOutput(output)) return;
    output_ = std::move(output);
    output_->session_ = this;
}

Camera::Camera() {
    // The back camera comes first, so defaultVideoDevice returns it.
    devices_.push_back(std::make_shared<CaptureDevice>("camera.back", CapturePosition::Back, true));
    devices_.push_back(std::make_shared<CaptureDevice>("camera.front", CapturePosition::Front, false));
}

Camera& Camera::shared() {
    return Services::current().get<Camera>([] { return std::make_shared<Camera>(); });
}

void Camera::setDevices(std::vector<std::shared_ptr<CaptureDevice>> devices) {
    // The old list is kept for comparison: each old device missing from the new list is announced
    // as disconnected, then each new device absent from the old list as connected; a device in
    // both lists is not announced.
    const auto before = std::exchange(devices_, std::move(devices));
    auto& centre = NotificationCenter::defaultCenter();
    for (const auto& device : before) {
        if (!isConnected(device)) centre.post(kCaptureDeviceWasDisconnectedNotification, device);
    }
    for (const auto& device : devices_) {
        if (std::find(before.begin(), before.end(), device) == before.end()) {
            centre.post(kCaptureDeviceWasConnectedNotification, device);
        }
    }
}

bool Camera::isConnected(const std::shared_ptr<CaptureDevice>& device) const {
    return device && std::find(devices_.begin(), devices_.end(), device) != devices_.end();
}

std::shared_ptr<CaptureDevice> Camera::defaultVideoDevice() const {
    // No devices gives null, which deviceInputWithDevice turns into a null input.
    return devices_.empty() ? nullptr : devices_.front();
}

bool Camera::isSourceTypeAvailable(ImagePickerSourceType source) const {
    // The photo library and the saved album both depend on the one library flag.
    return source == ImagePickerSourceType::Camera ? !devices_.empty() : photoLibraryAvailable_;
}

bool Camera::isCameraDeviceAvailable(CapturePosition position) const {
    return std::any_of(devices_.begin(), devices_.end(),
                       [position](const auto& device) { return device->position() == position; });
}

std::vector<std::string> Camera::availableMediaTypesForSourceType(ImagePickerSourceType source) const {
    if (!isSourceTypeAvailable(source)) return {};
    return {kMediaTypeImage, kMediaTypeMovie};
}

void Camera::setFrame(Image frame, int orientation) {
    frame_ = std::move(frame);
    orientation_ = orientation;
    // Clearing the frame triggers no scan.
    if (!frame_) return;
    // A session may stop itself while it is told of a code: walk a copy.
    const auto sessions = running_;
    for (auto* session : sessions) {
        // A session that left the running list during an earlier scan in this loop is skipped.
        if (std::find(running_.begin(), running_.end(), session) != running_.end()) session->scanFrame();
    }
}

bool Camera::holdCode(const std::string& text) {
    const ui::Rect screen = ui::Application::shared().screenBounds();
    const int width = static_cast<int>(screen.width()), height = static_cast<int>(screen.height());
    // Where a person holds it: inside the scan window of the scanner that runs, or in the middle of the picture.
    double left = 0, top = 0, windowWidth = width, windowHeight = height;
    // The first running session that has a metadata output decides the window; if there is none,
    // the whole screen is used.
    for (auto* session : running_) {
        if (!session->metadataOutput()) continue;
        const auto& roi = session->metadataOutput()->rectOfInterest();
        // The same quarter turn as in scanFrame, applied to the screen's size, which is also the
        // size of the picture built below, so the code lands where that session reads.
        left = roi.y * width;
        top = roi.x * height;
        windowWidth = roi.height * width;
        windowHeight = roi.width * height;
        break;
    }
    // A 400 × 800 screen with a rect of x 0.25, y 0.1, width 0.5, height 0.8 gives a window at 40,
    // 200 that is 320 × 400, so the code side is 256; a code that is 256 wide is then placed at x
    // 40 + 32 = 72.
    const int side = static_cast<int>(std::min(windowWidth, windowHeight) * 0.8);
    Image code = qr::encode(text, side);
    if (!code) return false;
    const int x = static_cast<int>(left + (windowWidth - code->pixelWidth) / 2);
    const int y = static_cast<int>(top + (windowHeight - code->pixelHeight) / 2);
    // Setting the frame makes running scanners read it at once; one that finds the code clears the
    // frame again.
    setFrame(qr::pictureWithCode(code, width, height, x, y));
    return true;
}

std::string CaptureVideoPreviewView::outlineDescription() const {
    // A session that is not running reads "stopped" even with a camera present; a running one
    // whose input is missing or disconnected reads "no camera".
    if (!session_ || !session_->isRunning()) return "stopped";
    return session_->input() && Camera::shared().isConnected(session_->input()->device()) ? "live" : "no camera";
}

}  // namespace mulan::platform
