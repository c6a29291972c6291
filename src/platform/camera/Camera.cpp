#include "platform/camera/Camera.h"

#include <algorithm>

#include "platform/Services.h"
#include "platform/image/ImageCodec.h"

namespace mulan::platform {

namespace {
constexpr double kJpegQuality = 0.9;
}  // namespace

bool CaptureDevice::lockForConfiguration() {
    locked_ = true;
    return true;
}

void CaptureDevice::setTorchMode(TorchMode mode) {
    if (locked_ && isTorchModeSupported(mode)) torchMode_ = mode;
}

std::shared_ptr<CaptureDeviceInput> CaptureDeviceInput::deviceInputWithDevice(
    const std::shared_ptr<CaptureDevice>& device) {
    if (!device) return nullptr;
    return std::make_shared<CaptureDeviceInput>(device);
}

std::shared_ptr<CaptureConnection> StillImageOutput::connectionWithMediaType(const std::string& mediaType) const {
    if (mediaType != kMediaTypeVideo || !session_ || !session_->input()) return nullptr;
    return std::make_shared<CaptureConnection>(CaptureConnection{session_->input()});
}

void StillImageOutput::captureStillImageAsynchronouslyFromConnection(
    const std::shared_ptr<CaptureConnection>& connection, Completion completion) {
    if (!completion) return;
    std::shared_ptr<SampleBuffer> sample;
    Camera& camera = Camera::shared();
    if (connection && camera.frame() && !camera.frame()->empty()) {
        if (auto jpeg = encodeJpeg(*camera.frame(), kJpegQuality)) {
            sample = std::make_shared<SampleBuffer>(SampleBuffer{std::move(*jpeg), camera.frameOrientation()});
            ++camera.captures_;
        }
    }
    Services::current().runLoop().post([completion = std::move(completion), sample] { completion(sample); });
}

CaptureSession::~CaptureSession() {
    if (output_) output_->session_ = nullptr;
}

void CaptureSession::addInput(std::shared_ptr<CaptureDeviceInput> input) {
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
    devices_.push_back(std::make_shared<CaptureDevice>("camera.back", CapturePosition::Back, true));
    devices_.push_back(std::make_shared<CaptureDevice>("camera.front", CapturePosition::Front, false));
}

Camera& Camera::shared() {
    return Services::current().get<Camera>([] { return std::make_shared<Camera>(); });
}

std::shared_ptr<CaptureDevice> Camera::defaultVideoDevice() const {
    return devices_.empty() ? nullptr : devices_.front();
}

bool Camera::isSourceTypeAvailable(ImagePickerSourceType source) const {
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
}

std::string CaptureVideoPreviewView::outlineDescription() const {
    return session_ && session_->isRunning() ? "live" : "stopped";
}

}  // namespace mulan::platform
