#pragma once

#include <memory>
#include <string>

#include "Services/Models/Mapping.h"
#include "controls/EndEditing.h"
#include "platform/base/RunLoop.h"
#include "platform/camera/Camera.h"
#include "platform/camera/ImagePickerController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TextField.h"
#include "rules/QrCodeRules.h"
#include "screen/AbsViewController.h"

namespace mulan {

class BlockButton;
class QRBGView;

// The manual entry panel of the scanner: a code field that activates coupons, "返回扫码" and "提交".
class ActivityCouponView : public EndEditingBackground, public ui::TextFieldDelegate {
public:
    static constexpr int kTag = 12345;
    explicit ActivityCouponView(const ui::Rect& frame);
    std::string className() const override { return "ActivityCouponView"; }

    std::shared_ptr<ui::TextField> couponTextField;
    std::shared_ptr<ui::ImageView> fieldBackground;  // "qrcode_type", behind the field
    std::shared_ptr<BlockButton> returnQrCoodeButton;
    std::shared_ptr<BlockButton> activityButton;

    // "提交": the trimmed code is activated as a coupon; nothing for an empty one.
    void submit();
};

// The QR scanner: the camera looks for a code inside the scan window, a photo of the album is decoded, or a code
// is typed on the manual panel; the text activates a coupon, binds an in-car device or opens a web page. Where it
// was opened from (`qrCodeEnteType`) decides how a text that is not a link is read.
class QrCodeViewController : public AbsViewController,
                             public platform::MetadataOutputObjectsDelegate,
                             public platform::ImagePickerControllerDelegate {
public:
    static constexpr double kScanLineTick = 0.02;
    static constexpr double kWindowLeft = 65;
    static constexpr double kWindowTop = 134;

    QrCodeViewController() { setTitle("扫描二维码"); }
    std::string className() const override { return "QrCodeViewController"; }

    int qrCodeEnteType = QrCodeEnterTypeHome;
    mapping::Text carId;  // the car to bind a device to (opened by the device application)

    std::shared_ptr<platform::CaptureDevice> device;
    std::shared_ptr<platform::CaptureDeviceInput> input;
    std::shared_ptr<platform::MetadataOutput> output;
    std::shared_ptr<platform::CaptureSession> session;
    std::shared_ptr<platform::CaptureVideoPreviewView> preview;

    platform::Timer timer;
    int num = 0;
    bool upOrdown = false;
    bool isLightOn = false;
    std::shared_ptr<ui::ImageView> line;
    std::shared_ptr<ui::Button> lightButton;
    std::shared_ptr<ui::Button> scanButton;   // manual entry
    std::shared_ptr<ui::Button> photoButton;  // album
    std::shared_ptr<ui::View> bgImageView;    // carries the scan window's frame
    std::shared_ptr<QRBGView> overlay;
    std::shared_ptr<platform::ImagePickerController> picker;

    // The scan window: a square of the screen width less 130, at (65, 134).
    ui::Rect scanWindow() const;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void setupCamera();
    // The phone's camera went away, or came (back): the no-camera path, or a new session on it.
    void cameraWent();
    void cameraCame();
    // The camera and the scan line's timer, together.
    void startScanning();
    void stopScanning();
    void scanLineTick();
    void lightAction();
    void turnTorchOff();
    void writeAction();
    void returnToScanning();
    void goScannerPhot();

    void getDecodeImageResult(const std::string& text, bool andIsDecodeImage);
    void bindCouponService(const std::string& code, bool andIsDecodeImage);
    void bindJXBotService(const std::string& carId, const std::string& code, bool andIsDecodeImage);

    void captureOutputDidOutputMetadataObjects(platform::MetadataOutput& output,
                                               const std::vector<platform::MetadataObject>& objects) override;
    void imagePickerControllerDidFinishPickingMediaWithInfo(platform::ImagePickerController& picker,
                                                            const platform::PickedMedia& info) override;

private:
    // The camera objects and the preview, with the scan window as the region read; the session does not run yet.
    void buildCamera();
    void resumeUnlessPhoto(bool fromPhoto);
    void askToOpenLink(const std::string& link, bool fromPhoto);
    void openLink(const std::string& link);
    void askToBindDevice(const qrcode::QrDecision& decision, bool fromPhoto);
    std::shared_ptr<ui::Button> bottomButton(const ui::Rect& frame, const std::string& title, const std::string& image);
};

}  // namespace mulan
