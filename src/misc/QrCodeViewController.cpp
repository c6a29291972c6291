/*
 * Runs the QR scanner screen and its manual code-entry panel. Camera reads arrive through
 * captureOutputDidOutputMetadataObjects, and an album photo is decoded with qr::decode; both go to
 * getDecodeImageResult, where qrcode::decide chooses whether to open a link, bind a device,
 * activate a coupon or report a failure, sometimes after a question. Scanning means both the
 * repeating scan-line timer and the camera session are running: startScanning and stopScanning
 * switch them together, scanning stops whenever a result is handled or the panel opens, and after
 * a failure or refusal it resumes only for camera reads. Camera disconnect and connect
 * notifications stop the session or build a new one. A successful bind or coupon leads on to the
 * statistics or coupon screen.
 */
#include "misc/QrCodeViewController.h"

#include "Services/Notifications.h"
#include "Services/Requests/NWCarManage.h"
#include "Services/Requests/NWCoupon.h"
#include "Services/Singleton/JXSingleton.h"
#include "Utils/Extensions.h"
#include "controls/BlockAlert.h"
#include "controls/BlockButton.h"
#include "controls/JImagePickerController.h"
#include "controls/JSObjectUtil.h"
#include "controls/LimitLength.h"
#include "controls/Style.h"
#include "device/JXBotBindViewController.h"
#include "device/JXBotViewController.h"
#include "misc/WebViewController.h"
#include "payment/CouponViewController.h"
#include "platform/Services.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/WeakBind.h"
#include "platform/camera/PhotoLibrary.h"
#include "platform/image/QrCodes.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace mulan {

namespace {

// Sends the named analytics event to the shared analytics service.
void scannerEvent(const char* name) { platform::AnalyticsService::shared().event(name); }

// "提示" with the message and "确定"; the block runs when it is closed.
void scannerAlert(const std::string& message, std::function<void()> closed = {}) {
    auto alert = AlertView::make("提示", message, "确定");
    // The closing button's index is not used; the block runs however the alert is closed.
    AlertView::showWithCompletionHandler(alert, [closed = std::move(closed)](long) {
        if (closed) closed();
    });
}

// The two-button question: "取消" (0) and "确认" (1).
void scannerQuestion(const std::string& message, std::function<void(bool confirmed)> answered) {
    auto alert = AlertView::make("提示", message, "取消", {"确认"});
    // Only index 1, the "确认" button, counts as confirmed; any other index, such as 0, counts as a
    // refusal.
    AlertView::showWithCompletionHandler(alert, [answered = std::move(answered)](long index) { answered(index == 1); });
}

// The direct subview with the tag, or none.
std::shared_ptr<ui::View> subviewTagged(ui::View& parent, int tag) {
    // Searches direct children only and returns the first one with the tag.
    for (const auto& child : parent.subviews()) {
        if (child->tag() == tag) return child;
    }
    return nullptr;
}

}  // namespace

// --- ActivityCouponView ---

ActivityCouponView::ActivityCouponView(const ui::Rect& frame) : EndEditingBackground(frame) {
    setBackgroundColor(style::codeVeil());
    const double W = frame.width();
    // The screen's vertical middle in the panel's own coordinates; for example, a 667-high screen
    // and a panel at y = 64 give 269.5, which puts the field at y = 149.5.
    const double middle = ui::Application::shared().screenBounds().height() / 2 - frame.y();
    const ui::Rect field{60, middle - 120, W - 120, 60};
    // The field's picture lies behind it, stretched to its frame; the field itself is clear.
    fieldBackground = std::make_shared<ui::ImageView>(field);
    fieldBackground->setImage(ui::imageNamed("qrcode_type"));
    addSubview(fieldBackground);
    couponTextField = std::make_shared<ui::TextField>(field);
    couponTextField->setBackgroundColor(ui::Color::clear());
    couponTextField->setPlaceholder("请输入优惠券码或JXBot编码");
    couponTextField->setTextAlignment(ui::TextAlignment::Center);
    couponTextField->setFont(style::titleFont());
    couponTextField->setTag(20);
    LimitLength::addLimitLengthAction(*couponTextField);
    couponTextField->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    addSubview(couponTextField);

    // The buttons sit 77 points above the screen's bottom, given in panel coordinates; for
    // example, 667 − 64 − 77 = 526.
    const double buttonTop = ui::Application::shared().screenBounds().height() - frame.y() - 77;
    // Two buttons of width W/2 − 30 with 15-point margins; for example, W = 375 gives 157.5 each,
    // at x = 15 and x = 202.5, 30 apart.
    const double half = W / 2 - 30;
    auto makeButton = [&](const ui::Rect& rect, const std::string& title) {
        auto button = std::make_shared<BlockButton>(rect);
        button->setTitle(title);
        button->setTitleColor(style::white());
        button->setBackgroundImage(ui::imageNamed("qrcode_button"));
        addSubview(button);
        return button;
    };
    returnQrCoodeButton = makeButton({15, buttonTop, half, 44}, "返回扫码");
    activityButton = makeButton({W / 2 + 15, buttonTop, half, 44}, "提交");
    // The panel's own child: it can only call while the panel lives.
    activityButton->setClickActionBlock([this](BlockButton&) { submit(); });
}

void ActivityCouponView::submit() {
    scannerEvent("MyCoupon_ScanQRCode_CouponExchange");
    // Whitespace-only input is trimmed to empty, and nothing is sent.
    const std::string code(Extensions::trimmingWhiteSpace(couponTextField->text()));
    if (code.empty()) return;
    auto request = std::make_shared<NWCoupon>();
    // Only a successful answer clears the field, but an alert appears either way, showing the
    // server's message on success and the failure tip otherwise.
    request->setCompletion(bindWeak(*this, [](ActivityCouponView& panel, const ApiAnswer& answer) {
        if (answer.ok()) {
            panel.couponTextField->setText("");
            scannerEvent("MyCoupon_ScanQRCode_InputExchangeSuccess");
        }
        scannerAlert(answer.ok() ? answer.message.value_or("") : answer.failureTip());
    }));
    request->activateCouponRequestWithCouponCode(code);
}

// --- QrCodeViewController ---

ui::Rect QrCodeViewController::scanWindow() const {
    // A square the screen's width less 130; for example, 245 on a 375-wide screen.
    const double side = ui::Application::shared().screenBounds().width() - 130;
    return {kWindowLeft, kWindowTop, side, side};
}

std::shared_ptr<ui::Button> QrCodeViewController::bottomButton(const ui::Rect& frame, const std::string& title,
                                                               const std::string& image) {
    auto button = std::make_shared<ui::Button>(frame);
    button->setTitle(title);
    button->setTitleColor(style::white());
    button->setBackgroundImage(ui::imageNamed("qrcode_button"));
    button->setImage(ui::imageNamed(image));
    button->setImageEdgeInsets({0, 0, 0, 30});
    view()->addSubview(button);
    return button;
}

void QrCodeViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    const ui::Rect screen = ui::Application::shared().screenBounds();
    const double W = screen.width(), H = screen.height();
    view()->setBackgroundColor(ui::Color::black());
    mCustomBar()->addNavigationBarTitle("扫描二维码");
    mCustomBar()->titleLabel->setTextColor(style::white());
    mCustomBar()->setBackgroundColor(ui::Color::black());
    mCustomBar()->lineImageView->setHidden(true);
    mCustomBar()->leftButton->setImage(ui::imageNamed("qrcode_back"));

    const ui::Rect window = scanWindow();
    // The overlay starts below the bar, so the bar's height is taken off the window's y to place
    // its clear rectangle in the overlay's own coordinates.
    overlay = std::make_shared<QRBGView>(ui::Rect{0, AbsNavigationBar::kHeight, W, H - AbsNavigationBar::kHeight});
    overlay->setBackgroundColor(ui::Color::clear());
    overlay->setTransparentRect({window.x(), window.y() - AbsNavigationBar::kHeight, window.width(), window.height()});
    view()->addSubview(overlay);
    bgImageView = std::make_shared<ui::View>(window);
    bgImageView->setUserInteractionEnabled(false);
    view()->addSubview(bgImageView);

    auto hint = std::make_shared<ui::Label>(ui::Rect{55, window.maxY() + 40, W - 110, 20});
    hint->setText("对准二维码到框内即可扫描");
    hint->setFont(style::bodyFont());
    hint->setTextColor(style::white());
    hint->setTextAlignment(ui::TextAlignment::Center);
    view()->addSubview(hint);

    lightButton = std::make_shared<ui::Button>(ui::Rect{(W - 50) / 2, hint->frame().maxY() + 15, 50, 50});
    lightButton->setBackgroundImage(ui::imageNamed("qrcode_light"));
    lightButton->addAction(ui::ControlEvent::TouchUpInside, bindWeak(*this, &QrCodeViewController::lightAction));
    view()->addSubview(lightButton);

    // The scan line starts at the window's top edge; scanLineTick then moves it up and down.
    line = std::make_shared<ui::ImageView>(ui::Rect{70, kWindowTop, W - 140, 14});
    line->setImage(ui::imageNamed("qrcode_scan_line"));
    view()->addSubview(line);

    const double half = W / 2 - 30;
    scanButton = bottomButton({15, H - 77, half, 44}, "输入绑定", "qrcode_code");
    scanButton->addAction(ui::ControlEvent::TouchUpInside, bindWeak(*this, &QrCodeViewController::writeAction));
    photoButton = bottomButton({W / 2 + 15, H - 77, half, 44}, "打开相册", "qrcode_picture");
    photoButton->addAction(ui::ControlEvent::TouchUpInside, bindWeak(*this, &QrCodeViewController::goScannerPhot));

    setupCamera();
    // The phone's camera may go (taken away, or its use refused) and come back while the scanner is open.
    auto& centre = platform::NotificationCenter::defaultCenter();
    centre.addObserver(shared_from_this(), platform::kCaptureDeviceWasDisconnectedNotification,
                       bindWeak(*this, [](QrCodeViewController& scanner, const platform::Notification& note) {
                           // The pointer form of any_cast gives null when the object is of another
                           // type, so only the loss of this scanner's own device calls cameraWent.
                           const auto* gone = std::any_cast<std::shared_ptr<platform::CaptureDevice>>(&note.object);
                           if (gone && *gone == scanner.device) scanner.cameraWent();
                       }));
    centre.addObserver(shared_from_this(), platform::kCaptureDeviceWasConnectedNotification,
                       bindWeak(*this, [](QrCodeViewController& scanner, const platform::Notification&) {
                           scanner.cameraCame();
                       }));
}

void QrCodeViewController::setupCamera() {
    buildCamera();
    session->startRunning();
}

void QrCodeViewController::buildCamera() {
    auto& camera = platform::Camera::shared();
    device = camera.defaultVideoDevice();
    input = platform::CaptureDeviceInput::deviceInputWithDevice(device);
    output = std::make_shared<platform::MetadataOutput>();
    // The controller itself, as a shared pointer, receives the recognised codes.
    output->setMetadataObjectsDelegate(
        std::static_pointer_cast<QrCodeViewController>(weakOf<ui::ViewController>(*this).lock()));
    session = std::make_shared<platform::CaptureSession>();
    session->setSessionPreset(platform::kSessionPresetHigh);
    // An input or output that the session refuses is left out, and the session is still built and
    // run.
    if (session->canAddInput(input)) session->addInput(input);
    if (session->canAddOutput(output)) session->addOutput(output);
    // QR types are set only with camera permission; without it the output recognises nothing and
    // the settings hint is shown.
    if (camera.authorizationStatus == platform::MediaAuthorization::Authorized) {
        output->setMetadataObjectTypes({platform::kMetadataObjectTypeQRCode});
    } else {
        alertViewDefault("设置-->隐私-->相机-->选中沐岚租车,开启右侧的按钮");
    }
    preview = std::make_shared<platform::CaptureVideoPreviewView>(session);
    preview->setVideoGravity(platform::CaptureVideoPreviewView::Gravity::ResizeAspectFill);
    preview->setFrame(view()->bounds());
    preview->setUserInteractionEnabled(false);
    // Inserted at index 0, so the preview lies beneath every other view of the screen.
    view()->insertSubview(preview, 0);
    // The camera reads codes inside the scan window only (its coordinates are turned a quarter).
    const ui::Rect window = scanWindow();
    const ui::Rect screen = ui::Application::shared().screenBounds();
    // The rectangle is normalised to the screen and has its axes swapped; for example, a window at
    // (65, 100) of side 245 on a 375×667 screen gives {0.150, 0.173, 0.367, 0.653}.
    output->setRectOfInterest({window.y() / screen.height(), window.x() / screen.width(),
                               window.height() / screen.height(), window.width() / screen.width()});
}

void QrCodeViewController::cameraWent() {
    // Acts only when the session's own device is really no longer connected.
    if (!session || !session->input() || platform::Camera::shared().isConnected(session->input()->device())) return;
    // As without the use of the camera: nothing is recognised, the preview is dark, and the scanner on screen says
    // where the camera is allowed; the album and the manual entry still work.
    if (isLightOn) turnTorchOff();
    session->stopRunning();
    if (view()->window() != nullptr) alertViewDefault("设置-->隐私-->相机-->选中沐岚租车,开启右侧的按钮");
}

void QrCodeViewController::cameraCame() {
    // Returns when the current session's device is still connected, so a connect notification does
    // not rebuild a working camera.
    if (session && session->input() && platform::Camera::shared().isConnected(session->input()->device())) return;
    // A new session on the camera that came; it runs when the scanner is scanning (on screen, no result being
    // handled, the manual entry closed), and then reads a code held before it.
    const bool scanning = timer.isValid();
    if (preview) preview->removeFromSuperview();
    // The old session is dropped before buildCamera replaces the device, input, output and
    // preview.
    session.reset();
    buildCamera();
    if (scanning) session->startRunning();
}

void QrCodeViewController::viewWillAppear(bool animated) {
    AbsViewController::viewWillAppear(animated);
    startScanning();
}

void QrCodeViewController::viewWillDisappear(bool animated) {
    AbsViewController::viewWillDisappear(animated);
    if (isLightOn) turnTorchOff();
    stopScanning();
}

void QrCodeViewController::startScanning() {
    // Cancelling first leaves only one timer ticking when startScanning is called twice.
    timer.cancel();
    timer = platform::Services::current().runLoop().every(kScanLineTick,
                                                          bindWeak(*this, &QrCodeViewController::scanLineTick));
    if (session) session->startRunning();
}

void QrCodeViewController::stopScanning() {
    timer.cancel();
    // The empty timer is what makes isValid false, and cameraCame relies on that.
    timer = {};
    if (session) session->stopRunning();
}

void QrCodeViewController::scanLineTick() {
    const double side = scanWindow().width();
    // The line sits at kWindowTop + 2·num; for a 245 side it turns back at num = 113 (226 ≥ 225)
    // and turns down again at num = 0.
    num += upOrdown ? -1 : 1;
    auto frame = line->frame();
    line->setFrame({frame.x(), kWindowTop + 2.0 * num, frame.width(), frame.height()});
    if (!upOrdown && 2.0 * num >= side - 20) upOrdown = true;
    if (upOrdown && num <= 0) upOrdown = false;
}

void QrCodeViewController::lightAction() {
    if (!device || !device->hasTorch()) {
        scannerAlert("当前设备没有闪光灯，不能提供手电筒功能");
        return;
    }
    // A second press turns the torch off.
    if (isLightOn) return turnTorchOff();
    isLightOn = true;
    // The torch mode is changed only between locking and unlocking the device's configuration.
    device->lockForConfiguration();
    device->setTorchMode(platform::TorchMode::On);
    device->unlockForConfiguration();
    lightButton->setBackgroundImage(ui::imageNamed("qrcode_light_click"));
}

void QrCodeViewController::turnTorchOff() {
    // Cleared even without a torch, so the button and the flag always return to off.
    isLightOn = false;
    if (device && device->hasTorch()) {
        device->lockForConfiguration();
        device->setTorchMode(platform::TorchMode::Off);
        device->unlockForConfiguration();
    }
    lightButton->setBackgroundImage(ui::imageNamed("qrcode_light"));
}

void QrCodeViewController::captureOutputDidOutputMetadataObjects(platform::MetadataOutput&,
                                                                 const std::vector<platform::MetadataObject>& objects) {
    // Stops first, so that no further code is delivered while this one is handled or a question is
    // open; only the first object read is used.
    if (objects.empty()) return;
    stopScanning();
    getDecodeImageResult(objects.front().stringValue, false);
}

void QrCodeViewController::writeAction() {
    scannerEvent("MyCoupon_ScanQRCode_InputCouponCode");
    // The panel is made once, found again by its tag and reused; only its first opening focuses
    // the field.
    auto panel = subviewTagged(*view(), ActivityCouponView::kTag);
    if (!panel) {
        const ui::Rect screen = ui::Application::shared().screenBounds();
        auto made = std::make_shared<ActivityCouponView>(ui::Rect{
            0, AbsNavigationBar::kHeight, screen.width(), screen.height() - AbsNavigationBar::kHeight});
        made->setTag(ActivityCouponView::kTag);
        // The panel's return button hides it and resumes scanning.
        made->returnQrCoodeButton->setClickActionBlock(
            bindWeak(*this, [](QrCodeViewController& scanner, BlockButton&) { scanner.returnToScanning(); }));
        view()->addSubview(made);
        made->couponTextField->becomeFirstResponder();
        panel = made;
    }
    panel->setHidden(false);
    scanButton->setHidden(true);
    photoButton->setHidden(true);
    line->setHidden(true);
    // The camera and the scan line stay stopped while the panel is open, until returnToScanning.
    stopScanning();
}

void QrCodeViewController::returnToScanning() {
    if (auto panel = subviewTagged(*view(), ActivityCouponView::kTag)) {
        panel->endEditing(true);
        panel->setHidden(true);
    }
    scanButton->setHidden(false);
    photoButton->setHidden(false);
    line->setHidden(false);
    startScanning();
}

void QrCodeViewController::goScannerPhot() {
    scannerEvent("MyCoupon_ScanQRCode_OpenAlbum");
    auto* navigation = navigationController();
    // Without a navigation controller the album is not opened.
    if (!navigation) return;
    picker = std::make_shared<platform::ImagePickerController>();
    picker->sourceType = platform::ImagePickerSourceType::PhotoLibrary;
    // Editing is allowed, so the cropped image is decoded first when there is one.
    picker->allowsEditing = true;
    picker->delegate = std::static_pointer_cast<QrCodeViewController>(weakOf<ui::ViewController>(*this).lock());
    // Library permission is checked only once the picker is on screen, and the settings hint is
    // shown when access is restricted or denied.
    navigation->presentViewController(picker, true, [] {
        const auto status = platform::PhotoLibrary::shared().authorizationStatus;
        if (status == platform::MediaAuthorization::Restricted || status == platform::MediaAuthorization::Denied) {
            alertViewDefault("设置-->隐私-->相册-->选中沐岚租车,开启右侧的按钮");
        }
    });
}

void QrCodeViewController::imagePickerControllerDidFinishPickingMediaWithInfo(platform::ImagePickerController& picked,
                                                                              const platform::PickedMedia& info) {
    picked.dismissViewControllerAnimated(true);
    // The picker is released once it is dismissed.
    picker.reset();
    const auto text = platform::qr::decode(info.editedImage ? info.editedImage : info.originalImage);
    if (!text) return scannerAlert("未发现有效二维码");
    getDecodeImageResult(*text, true);
}

void QrCodeViewController::getDecodeImageResult(const std::string& text, bool andIsDecodeImage) {
    // The torch goes off before any result is acted on, whatever that result is.
    turnTorchOff();
    const auto& config = platform::Services::current().config();
    const qrcode::QrDecision decision =
        qrcode::decide(text, qrCodeEnteType, carId, globalModel->carId, JSObjectUtil::isServicePage(text, config));
    using qrcode::QrAction;
    // Each case either acts at once, asks first, or reports the failure.
    switch (decision.action) {
        case QrAction::OpenLink: return openLink(text);
        case QrAction::AskLink: return askToOpenLink(text, andIsDecodeImage);
        case QrAction::BindDevice: return bindJXBotService(decision.carId, decision.code, andIsDecodeImage);
        case QrAction::AskBindDevice: return askToBindDevice(decision, andIsDecodeImage);
        // A short code resumes camera scanning after the message; with no car, scanning stays
        // stopped.
        case QrAction::ShortCode:
            showMessage("JXBot绑定失败");
            return resumeUnlessPhoto(andIsDecodeImage);
        case QrAction::NoCar: return showMessage("JXBot绑定失败");
        case QrAction::ActivateCoupon: return bindCouponService(text, andIsDecodeImage);
    }
}

void QrCodeViewController::resumeUnlessPhoto(bool fromPhoto) {
    // Album results never restart the camera; the user picks another photo instead.
    if (!fromPhoto) startScanning();
}

void QrCodeViewController::openLink(const std::string& link) {
    auto page = std::make_shared<WebViewController>();
    page->urlStr = link;
    push(page);
}

void QrCodeViewController::askToOpenLink(const std::string& link, bool fromPhoto) {
    scannerQuestion("是否打开外部页面地址:" + link,
                    bindWeak(*this, [link, fromPhoto](QrCodeViewController& screen, bool confirmed) {
                        if (confirmed) return screen.openLink(link);
                        screen.resumeUnlessPhoto(fromPhoto);
                    }));
}

void QrCodeViewController::askToBindDevice(const qrcode::QrDecision& decision, bool fromPhoto) {
    scannerQuestion("是否绑定JXBot设备" + decision.code + "？",
                    bindWeak(*this, [decision, fromPhoto](QrCodeViewController& screen, bool confirmed) {
                        if (confirmed) return screen.bindJXBotService(decision.carId, decision.code, fromPhoto);
                        screen.resumeUnlessPhoto(fromPhoto);
                    }));
}

void QrCodeViewController::bindCouponService(const std::string& code, bool andIsDecodeImage) {
    auto request = std::make_shared<NWCoupon>();
    // A failure alerts and then resumes camera scanning; a success records the event and alerts,
    // then moves on to the coupons.
    request->setCompletion(bindWeak(*this, [andIsDecodeImage](QrCodeViewController& screen, const ApiAnswer& answer) {
        if (!answer.ok()) {
            scannerAlert(answer.failureTip(), bindWeak(screen, [andIsDecodeImage](QrCodeViewController& again) {
                             again.resumeUnlessPhoto(andIsDecodeImage);
                         }));
            return;
        }
        scannerEvent("MyCoupon_ScanQRCode_ScanExchangeSuccess");
        scannerAlert(answer.message.value_or(""), bindWeak(screen, [](QrCodeViewController& done) {
                         auto* navigation = done.navigationController();
                         if (!navigation) return;
                         // An existing coupon screen is refreshed by notification and returned to;
                         // otherwise a new one is pushed.
                         for (const auto& screenBelow : navigation->viewControllers()) {
                             if (dynamic_cast<CouponViewController*>(screenBelow.get())) {
                                 notify::post(notify::RefreshCoupon);
                                 navigation->popToViewController(*screenBelow, true);
                                 return;
                             }
                         }
                         navigation->pushViewController(std::make_shared<CouponViewController>(), true);
                     }));
    }));
    request->activateCouponRequestWithCouponCode(code);
}

namespace {

// The stack once a device is bound: the statistics in place of the scanner and of the binding screen under it,
// whose "on its way" page no longer holds, so that back leads to where the binding began.
std::vector<std::shared_ptr<ui::ViewController>> afterBinding(
    const std::vector<std::shared_ptr<ui::ViewController>>& stack, std::shared_ptr<ui::ViewController> statistics) {
    std::vector<std::shared_ptr<ui::ViewController>> kept;
    for (const auto& screen : stack) {
        const bool done = dynamic_cast<QrCodeViewController*>(screen.get()) ||
                          dynamic_cast<JXBotBindViewController*>(screen.get());
        // The first screen is always kept; for example, [home, bind, scanner] becomes [home] and
        // then [home, statistics].
        if (!done || kept.empty()) kept.push_back(screen);
    }
    kept.push_back(std::move(statistics));
    return kept;
}

}  // namespace

void QrCodeViewController::bindJXBotService(const std::string& car, const std::string& code, bool andIsDecodeImage) {
    auto request = std::make_shared<NWCarManage>();
    request->setCompletion(
        bindWeak(*this, [car, andIsDecodeImage](QrCodeViewController& screen, const ApiAnswer& answer) {
            // Closing the alert either resumes scanning after a failure or, after success, shows
            // the device's statistics.
            const bool bound = answer.ok();
            scannerAlert(bound ? answer.message.value_or("") : answer.failureTip(), bindWeak(screen, [car, bound, andIsDecodeImage](
                                                                          QrCodeViewController& done) {
                             if (!bound) return done.resumeUnlessPhoto(andIsDecodeImage);
                             auto* navigation = done.navigationController();
                             if (!navigation) return;
                             // An open statistics screen is refreshed and returned to; otherwise
                             // the stack is rebuilt with a new one at the top.
                             for (const auto& screenBelow : navigation->viewControllers()) {
                                 auto* statistics = dynamic_cast<JXBotViewController*>(screenBelow.get());
                                 if (!statistics) continue;
                                 // The open statistics and the owner's lists show the device as bound.
                                 notify::post(notify::RefreshCarInfo);
                                 notify::post(notify::AddCarRefreshInfo);
                                 statistics->refreshShownMonth();
                                 navigation->popToViewController(*screenBelow, true);
                                 return;
                             }
                             notify::post(notify::RefreshCarInfo);
                             notify::post(notify::AddCarRefreshInfo);
                             auto next = std::make_shared<JXBotViewController>();
                             next->carId = car;
                             // The scanner and the binding screen below it are removed from the
                             // stack and replaced by the new statistics screen.
                             navigation->setViewControllers(afterBinding(navigation->viewControllers(), next), true);
                         }));
        }));
    request->carBindJXBot(car, code);
}

}  // namespace mulan
