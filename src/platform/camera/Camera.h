#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/image/Bitmap.h"
#include "platform/ui/View.h"

namespace mulan::platform {

enum class CapturePosition { Unspecified, Back, Front };
// What the user allowed the client: the camera, the photo library.
enum class MediaAuthorization { NotDetermined, Restricted, Denied, Authorized };
enum class TorchMode { Off, On, Auto };

// A camera of the phone. Its torch can only be switched while the device is locked for configuration.
class CaptureDevice {
public:
    CaptureDevice(std::string uniqueId, CapturePosition position, bool hasTorch)
        : uniqueId_(std::move(uniqueId)), position_(position), hasTorch_(hasTorch) {}

    const std::string& uniqueId() const { return uniqueId_; }
    CapturePosition position() const { return position_; }
    bool hasTorch() const { return hasTorch_; }
    TorchMode torchMode() const { return torchMode_; }
    bool isTorchModeSupported(TorchMode mode) const { return hasTorch_ || mode == TorchMode::Off; }
    bool lockForConfiguration();
    void unlockForConfiguration() { locked_ = false; }
    bool isLockedForConfiguration() const { return locked_; }
    // Ignored unless locked and supported.
    void setTorchMode(TorchMode mode);

private:
    std::string uniqueId_;
    CapturePosition position_;
    bool hasTorch_;
    TorchMode torchMode_ = TorchMode::Off;
    bool locked_ = false;
};

// What a still capture delivers: the JPEG data of the sensor's frame and the orientation tag the phone wrote
// for it (EXIF numbering: 1 up, 6 turned right for a phone held upright…).
struct SampleBuffer {
    std::string jpegData;
    int orientation = 1;
};

class CaptureDeviceInput {
public:
    explicit CaptureDeviceInput(std::shared_ptr<CaptureDevice> device) : device_(std::move(device)) {}
    // An input on the device; null (with no error detail needed by the client) when there is no device.
    static std::shared_ptr<CaptureDeviceInput> deviceInputWithDevice(const std::shared_ptr<CaptureDevice>& device);
    const std::shared_ptr<CaptureDevice>& device() const { return device_; }

private:
    std::shared_ptr<CaptureDevice> device_;
};

class CaptureSession;
class MetadataOutput;

// The link between a session's video input and an output.
struct CaptureConnection {
    std::shared_ptr<CaptureDeviceInput> input;
};

inline constexpr const char* kMediaTypeVideo = "vide";
// The media types of the image picker: still pictures and films.
inline constexpr const char* kMediaTypeImage = "public.image";
inline constexpr const char* kMediaTypeMovie = "public.movie";

// Where the image picker takes its pictures from.
enum class ImagePickerSourceType { PhotoLibrary, Camera, SavedPhotosAlbum };
inline constexpr const char* kVideoCodecKey = "AVVideoCodecKey";
inline constexpr const char* kVideoCodecJPEG = "jpeg";

// Takes still pictures from the session it belongs to. The completion of a capture comes later on the main run
// loop, with the sample (null when the camera delivered nothing).
class StillImageOutput {
public:
    using Completion = std::function<void(std::shared_ptr<SampleBuffer> sample)>;

    const std::map<std::string, std::string>& outputSettings() const { return settings_; }
    void setOutputSettings(std::map<std::string, std::string> settings) { settings_ = std::move(settings); }
    // The connection for a media type: video exists when the output's session has a video input.
    std::shared_ptr<CaptureConnection> connectionWithMediaType(const std::string& mediaType) const;
    void captureStillImageAsynchronouslyFromConnection(const std::shared_ptr<CaptureConnection>& connection,
                                                       Completion completion);
    // The JPEG data of a sample.
    static std::string jpegStillImageNSDataRepresentation(const SampleBuffer& sample) { return sample.jpegData; }

private:
    friend class CaptureSession;
    std::map<std::string, std::string> settings_;
    CaptureSession* session_ = nullptr;
};

// A code a metadata output recognised: its type and its text.
struct MetadataObject {
    std::string type;
    std::string stringValue;
};

inline constexpr const char* kMetadataObjectTypeQRCode = "org.iso.QRCode";
// Posted by the notification centre when a camera goes away or comes (back), with the device as its object. A
// session whose camera went sees nothing until it is given a camera that is there.
inline constexpr const char* kCaptureDeviceWasDisconnectedNotification = "AVCaptureDeviceWasDisconnectedNotification";
inline constexpr const char* kCaptureDeviceWasConnectedNotification = "AVCaptureDeviceWasConnectedNotification";
inline constexpr const char* kSessionPresetHigh = "AVCaptureSessionPresetHigh";

class MetadataOutputObjectsDelegate {
public:
    virtual ~MetadataOutputObjectsDelegate() = default;
    virtual void captureOutputDidOutputMetadataObjects(MetadataOutput& output,
                                                       const std::vector<MetadataObject>& objects) = 0;
};

// Recognises codes in what the camera sees while its session runs: the codes of the types asked for (none until a
// type is set) that lie inside the region of interest. The region is given in the sensor's normalised coordinates,
// turned a quarter against the screen's: x runs down the screen and y across it, both from 0 to 1 over the frame
// (the whole frame by default). The delegate is told on the main run loop, after the call that found the code.
class MetadataOutput {
public:
    struct NormalisedRect {
        double x = 0, y = 0, width = 1, height = 1;
    };

    void setMetadataObjectsDelegate(std::weak_ptr<MetadataOutputObjectsDelegate> delegate) {
        delegate_ = std::move(delegate);
    }
    // The types this output can recognise (QR codes), and those it looks for.
    std::vector<std::string> availableMetadataObjectTypes() const { return {kMetadataObjectTypeQRCode}; }
    const std::vector<std::string>& metadataObjectTypes() const { return types_; }
    void setMetadataObjectTypes(std::vector<std::string> types) { types_ = std::move(types); }
    const NormalisedRect& rectOfInterest() const { return rectOfInterest_; }
    void setRectOfInterest(const NormalisedRect& rect) { rectOfInterest_ = rect; }

private:
    friend class CaptureSession;
    std::weak_ptr<MetadataOutputObjectsDelegate> delegate_;
    std::vector<std::string> types_;
    NormalisedRect rectOfInterest_;
    CaptureSession* session_ = nullptr;
};

// Links inputs to outputs and runs them. One input and one output of each kind. A running session with a metadata
// output looks at the camera's frame when it starts and whenever the frame changes.
class CaptureSession {
public:
    ~CaptureSession();
    bool canAddInput(const std::shared_ptr<CaptureDeviceInput>& input) const { return input && !input_; }
    void addInput(std::shared_ptr<CaptureDeviceInput> input);
    bool canAddOutput(const std::shared_ptr<StillImageOutput>& output) const;
    void addOutput(std::shared_ptr<StillImageOutput> output);
    bool canAddOutput(const std::shared_ptr<MetadataOutput>& output) const;
    void addOutput(std::shared_ptr<MetadataOutput> output);
    const std::shared_ptr<CaptureDeviceInput>& input() const { return input_; }
    const std::shared_ptr<StillImageOutput>& output() const { return output_; }
    const std::shared_ptr<MetadataOutput>& metadataOutput() const { return metadataOutput_; }

    const std::string& sessionPreset() const { return preset_; }
    void setSessionPreset(std::string preset) { preset_ = std::move(preset); }

    void startRunning();
    void stopRunning();
    bool isRunning() const { return running_; }

    // Looks for codes in the camera's frame now (the camera calls it when its frame changes).
    void scanFrame();

private:
    std::shared_ptr<CaptureDeviceInput> input_;
    std::shared_ptr<StillImageOutput> output_;
    std::shared_ptr<MetadataOutput> metadataOutput_;
    std::string preset_;
    bool running_ = false;
};

// The phone's cameras, simulated: a back camera with a torch and a front camera without one unless a test or the
// client program sets others, and the frame the sensor sees, which a test or the client program provides (no
// frame: a capture delivers nothing). A facility of the installed platform services.
class Camera {
public:
    Camera();
    static Camera& shared();

    const std::vector<std::shared_ptr<CaptureDevice>>& devices() const { return devices_; }
    // The cameras the phone has from now on; each one that went and each one that came is announced.
    void setDevices(std::vector<std::shared_ptr<CaptureDevice>> devices);
    // Whether the device is one of the phone's cameras now.
    bool isConnected(const std::shared_ptr<CaptureDevice>& device) const;
    // The first camera: the platform's default video device.
    std::shared_ptr<CaptureDevice> defaultVideoDevice() const;

    // What the image picker offers. The camera source is there while the phone has a camera (no devices: none, as
    // when the user or the phone's policy denies it); the photo library and the saved album while the library is.
    // Each source that is there offers pictures and films.
    bool isSourceTypeAvailable(ImagePickerSourceType source) const;
    bool isCameraDeviceAvailable(CapturePosition position) const;
    std::vector<std::string> availableMediaTypesForSourceType(ImagePickerSourceType source) const;
    void setPhotoLibraryAvailable(bool available) { photoLibraryAvailable_ = available; }

    // The frame the next captures deliver and the orientation tag written for it. Running sessions with a
    // metadata output look at it.
    void setFrame(Image frame, int orientation = 1);
    // Holds a QR code of `text` before the camera until a scanner has read it: a white frame of the screen's size
    // with the code in the middle of the region of interest of a running metadata output (of the frame without
    // one). Reading it takes the frame away. False when the text does not fit a QR code.
    bool holdCode(const std::string& text);
    const Image& frame() const { return frame_; }
    int frameOrientation() const { return orientation_; }
    // How many stills were taken.
    int captureCount() const { return captures_; }

    // Whether the client may use the camera (granted unless a test says otherwise).
    MediaAuthorization authorizationStatus = MediaAuthorization::Authorized;

private:
    friend class StillImageOutput;
    friend class CaptureSession;
    std::vector<CaptureSession*> running_;
    std::vector<std::shared_ptr<CaptureDevice>> devices_;
    Image frame_;
    int orientation_ = 1;
    int captures_ = 0;
    bool photoLibraryAvailable_ = true;
};

// The live picture of a session, filling its bounds as the gravity says.
class CaptureVideoPreviewView : public ui::View {
public:
    enum class Gravity { Resize, ResizeAspect, ResizeAspectFill };
    explicit CaptureVideoPreviewView(std::shared_ptr<CaptureSession> session) : session_(std::move(session)) {}
    std::string className() const override { return "CaptureVideoPreviewView"; }
    std::string outlineDescription() const override;

    const std::shared_ptr<CaptureSession>& session() const { return session_; }
    Gravity videoGravity() const { return gravity_; }
    void setVideoGravity(Gravity gravity) { gravity_ = gravity; }

private:
    std::shared_ptr<CaptureSession> session_;
    Gravity gravity_ = Gravity::ResizeAspect;
};

}  // namespace mulan::platform
