/*
 * Drives the QR scanner screen end to end through an app harness, a local test server, and a
 * simulated camera, photo library and alerts. Each test builds a navigation stack with open(),
 * then supplies a code in one of three ways: holding it before the camera, setting a camera frame,
 * or picking a library photo. Some tests instead call the decode handler directly. Each test then
 * waits on alerts, tips, server requests and the resulting stack. The fixture's constructor sets a
 * token, clears the car id and fixes the screen at 375 by 667, and the scan-window numbers of the
 * first test depend on that size. The entry type decides what a decoded text becomes: a coupon
 * activation, a device binding prompt, or a web address.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Services/Notifications.h"
#include "Services/Singleton/JXSingleton.h"
#include "app/AppFrameHooks.h"
#include "controls/BlockButton.h"
#include "device/JXBotBindViewController.h"
#include "device/JXBotViewController.h"
#include "misc/QrCodeViewController.h"
#include "misc/WebViewController.h"
#include "payment/CouponViewController.h"
#include "platform/camera/Camera.h"
#include "platform/camera/PhotoLibrary.h"
#include "platform/image/QrCodes.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "screen/AbsNavigationController.h"
#include "support/AppHarness.h"
#include "support/TestServer.h"
#include "support/UserActions.h"

namespace mulan {
namespace {

using nlohmann::json;

// Tests compare server requests against these two routes, by path or by count, to tell a coupon
// activation from a device binding.
constexpr const char* kCouponPath = "/jxapi/couponapi/activateCoupon.do";
constexpr const char* kBindPath = "/jxapi/carapi/carBindObd.do";

// Builds the server's reply envelope. Code "200" is the success case, and a refusal such as "1601"
// carries the message that the screen shows in its alert.
json answer(const std::string& code, const std::string& message) {
    return {{"code", code}, {"msg", message}, {"data", json::object()}};
}

class QrScannerTest : public ::testing::Test {
protected:
    // app is initialised from options(), which reads server. This only works because server is
    // declared before app, so it is constructed first.
    QrScannerTest() : app(options()) {
        installAppFrameHooks();
        JXSingleton::shareInstance().global.userModel.token = "tok";
        // With no car id, a device code scanned from home ends in the bind-failure tip before any
        // request is sent.
        JXSingleton::shareInstance().global.carId = std::nullopt;
        // The scan window's position and the rect of interest asserted below are derived from this
        // screen size.
        ui::Application::shared().setScreenSize({375, 667});
    }
    test::AppHarness::Options options() {
        test::AppHarness::Options o;
        o.config = server.clientConfig();
        o.config["clientCertificate"] = "";
        return o;
    }
    // The scanner over `below` (a plain screen when none).
    std::shared_ptr<QrCodeViewController> open(int entry, std::shared_ptr<ui::ViewController> below = nullptr) {
        // Putting a plain screen underneath keeps the scanner off the root, so it can pop back
        // after a read.
        navigation = std::make_shared<AbsNavigationController>(below ? below : std::make_shared<AbsViewController>());
        // Holding the window in the fixture keeps it alive for the whole test.
        window = test::showInWindow(navigation);
        auto scanner = std::make_shared<QrCodeViewController>();
        scanner->qrCodeEnteType = entry;
        // The binding request sends this value as its "id" field.
        scanner->carId = "20002";
        // Pushing without animation and then idling gives the scanner time to load and start its
        // session before the test acts.
        navigation->pushViewController(scanner, false);
        idle();
        return scanner;
    }
    void idle(double seconds = 0.3) {
        // The predicate never holds, so this simply runs the loop for the full time given.
        app.waitFor([] { return false; }, seconds);
        ui::Application::shared().layoutIfNeeded();
    }
    bool alertSays(const std::string& message) {
        // Polls for up to five seconds for the topmost alert to carry exactly this message.
        return app.waitFor([&] {
            auto alert = test::topAlert();
            return alert && alert->message() == message;
        }, 5);
    }

    test::TestServer server;
    test::AppHarness app;
    std::shared_ptr<AbsNavigationController> navigation;
    std::shared_ptr<ui::Window> window;
};

TEST_F(QrScannerTest, TheScanLineRunsOnTheClockAndTheCameraLooksOnlyInsideTheWindow) {
    auto scanner = open(QrCodeEnterTypeHome);
    EXPECT_TRUE(scanner->session->isRunning());
    // The rect of interest is normalised with its axes swapped. x is the window's top (134) over
    // the screen height (667), and y is its left (65) over the width (375). Both sides of the
    // square use 245.
    const auto& roi = scanner->output->rectOfInterest();
    EXPECT_DOUBLE_EQ(roi.x, 134.0 / 667);
    EXPECT_DOUBLE_EQ(roi.y, 65.0 / 375);
    EXPECT_DOUBLE_EQ(roi.width, 245.0 / 667);
    EXPECT_DOUBLE_EQ(roi.height, 245.0 / 375);

    // Resetting the counter and direction makes the tick counts below exact.
    scanner->num = 0;
    scanner->upOrdown = false;
    for (int tick = 0; tick < 10; ++tick) scanner->scanLineTick();
    EXPECT_EQ(scanner->line->frame().y(), 134 + 20);
    // Down until twice the steps reach the side less 20 (225: step 113), then up to 0 and down again.
    for (int tick = 10; tick < 113; ++tick) scanner->scanLineTick();
    EXPECT_TRUE(scanner->upOrdown);
    // 113 ticks upward bring the counter back to 0, where the direction flips back to downward.
    for (int tick = 0; tick < 113; ++tick) scanner->scanLineTick();
    EXPECT_FALSE(scanner->upOrdown);
    EXPECT_EQ(scanner->num, 0);

    const int before = scanner->num;
    // Advancing the clock by five tick periods fires the scan-line timer five times.
    app.advance(QrCodeViewController::kScanLineTick * 5);
    EXPECT_EQ(scanner->num, before + 5) << "the timer drives the line";
}

TEST_F(QrScannerTest, AScannedCouponTurnsTheTorchOffAndReturnsToAnOpenCouponList) {
    server.route("POST", kCouponPath, answer("200", "兑换成功"));
    auto coupons = std::make_shared<CouponViewController>();
    int refreshed = 0;
    auto observer = std::make_shared<int>(0);
    notify::observe(observer, notify::RefreshCoupon, [&](int&) { ++refreshed; });
    // The scanner is opened over the coupon list, so confirming the alert must pop back to that
    // list.
    auto scanner = open(QrCodeEnterTypeCoupon, coupons);
    // The torch is turned on first, so the test can see that a read turns it off.
    ASSERT_TRUE(test::tap(scanner->lightButton));
    EXPECT_EQ(scanner->device->torchMode(), platform::TorchMode::On);

    // A device text from the coupon list is a coupon code.
    ASSERT_TRUE(platform::Camera::shared().holdCode("99720002001&=JXBOT"));
    ASSERT_TRUE(alertSays("兑换成功"));
    // With the coupon entry, the whole text, including the part after "&=", is sent as the coupon
    // code.
    EXPECT_EQ(server.lastRequest()->formValue("couponCode"), "99720002001&=JXBOT");
    EXPECT_FALSE(scanner->isLightOn);
    EXPECT_EQ(scanner->device->torchMode(), platform::TorchMode::Off);
    // The session stays stopped while the result alert is up.
    EXPECT_FALSE(scanner->session->isRunning());
    ASSERT_TRUE(test::pressAlertButton("确定"));
    // One second covers the pop transition and the refresh notification.
    idle(1);
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(navigation->topViewController(), coupons);
}

TEST_F(QrScannerTest, FromHomeADeviceCodeAsksFirstAndCancellingResumesScanning) {
    auto scanner = open(QrCodeEnterTypeHome);
    // With no car id, the read fails at once, scanning stops and no request goes out.
    ASSERT_TRUE(platform::Camera::shared().holdCode("99720002001&=JXBOT"));
    idle();
    EXPECT_EQ(test::tips().back(), "JXBot绑定失败") << "no owner car known";
    EXPECT_FALSE(scanner->session->isRunning());
    EXPECT_EQ(server.requestCount(), 0u);

    JXSingleton::shareInstance().global.carId = "20002";
    // Scanning does not restart by itself after the failure tip, so it is restarted here once a
    // car is known.
    scanner->startScanning();
    ASSERT_TRUE(platform::Camera::shared().holdCode("99720002001&=JXBOT"));
    // The prompt names only the part of the text before "&=".
    ASSERT_TRUE(alertSays("是否绑定JXBot设备99720002001？"));
    ASSERT_TRUE(test::pressAlertButton("取消"));
    EXPECT_TRUE(scanner->session->isRunning());
    // Cancelling restarts both the capture session and the scan-line timer.
    EXPECT_TRUE(scanner->timer.isValid());
    EXPECT_EQ(server.requestCount(), 0u);

    // A short one is refused at once and scanning goes on.
    ASSERT_TRUE(platform::Camera::shared().holdCode("997&=X"));
    idle();
    EXPECT_EQ(test::tips().back(), "JXBot绑定失败");
    // Unlike the no-car failure, a too-short code leaves the session running.
    EXPECT_TRUE(scanner->session->isRunning());
}

TEST_F(QrScannerTest, ABindingGoesBackToAnOpenStatisticsScreenWhichAsksAgain) {
    server.route("POST", kBindPath, answer("200", "JXBot绑定成功"));
    // The statistics screen below fetches again after a binding, so it needs its own route.
    server.route("GET", "/jxapi/obdapi/statistics.do", answer("200", "ok"));
    auto stats = std::make_shared<JXBotViewController>();
    stats->carId = "20002";
    auto scanner = open(QrCodeEnterTypeJXBot, stats);
    std::vector<std::string> posted;
    auto observer = std::make_shared<int>(0);
    notify::observe(observer, notify::RefreshCarInfo, [&](int&) { posted.push_back("RefreshCarInfo"); });
    notify::observe(observer, notify::AddCarRefreshInfo, [&](int&) { posted.push_back("AddCarRefreshInfo"); });
    // Binding adds one request and the statistics refetch adds one more, hence asked + 2 below.
    const std::size_t asked = server.requestCount();

    ASSERT_TRUE(platform::Camera::shared().holdCode("99720002001&=JXBOT"));
    ASSERT_TRUE(alertSays("JXBot绑定成功"));
    auto bound = server.lastRequest();
    EXPECT_EQ(bound->formValue("id"), "20002");
    // obdCode is the text before "&=", and id comes from the scanner's carId.
    EXPECT_EQ(bound->formValue("obdCode"), "99720002001");
    ASSERT_TRUE(test::pressAlertButton("确定"));
    ASSERT_TRUE(app.waitFor([&] { return server.requestCount() == asked + 2; }, 5)) << "the month is asked again";
    idle(1);
    EXPECT_EQ(navigation->topViewController(), stats);
    // Both car notifications are posted once each, in this order.
    EXPECT_EQ(posted, (std::vector<std::string>{"RefreshCarInfo", "AddCarRefreshInfo"}));
}

// Bound from the binding screen: the statistics take the place of the scanner and of the binding screen's "on its
// way" page, so that back leads to where the binding began.
TEST_F(QrScannerTest, ABindingLeavesTheScannerAndTheBindingScreenBehind) {
    server.route("POST", kBindPath, answer("200", "JXBot绑定成功"));
    // The stack is built by hand (cars, binding screen, scanner) because open() would put a single
    // screen under the scanner.
    auto cars = std::make_shared<AbsViewController>();
    navigation = std::make_shared<AbsNavigationController>(cars);
    window = test::showInWindow(navigation);
    auto binding = std::make_shared<JXBotBindViewController>();
    binding->carId = "20002";
    navigation->pushViewController(binding, false);
    auto scanner = std::make_shared<QrCodeViewController>();
    scanner->qrCodeEnteType = QrCodeEnterTypeJXBot;
    scanner->carId = "20002";
    navigation->pushViewController(scanner, false);
    idle();

    ASSERT_TRUE(platform::Camera::shared().holdCode("99720002001&=JXBOT"));
    ASSERT_TRUE(alertSays("JXBot绑定成功"));
    ASSERT_TRUE(test::pressAlertButton("确定"));
    idle(1);
    const auto& stack = navigation->viewControllers();
    // After the bind, only the first screen and a new statistics screen remain. The binding screen
    // and the scanner are both gone.
    ASSERT_EQ(stack.size(), 2u);
    EXPECT_EQ(stack[0], cars);
    auto statistics = std::dynamic_pointer_cast<JXBotViewController>(stack[1]);
    ASSERT_TRUE(statistics);
    EXPECT_EQ(statistics->carId, "20002");
}

TEST_F(QrScannerTest, ALinkOfAnotherSiteAsksAndAServicePageOpensAtOnce) {
    auto scanner = open(QrCodeEnterTypeHome);
    const std::string outside = "https://localhost:9/merivane/partner.html";
    // The second argument marks the text as coming from a photo; with false it counts as a camera
    // read.
    scanner->getDecodeImageResult(outside, false);
    ASSERT_TRUE(alertSays("是否打开外部页面地址:" + outside));
    ASSERT_TRUE(test::pressAlertButton("取消"));
    // Cancelling the prompt after a camera read restarts scanning.
    EXPECT_TRUE(scanner->session->isRunning());

    // Scanning is stopped first, so the check after cancelling shows whether a photo result
    // restarts it.
    scanner->stopScanning();
    scanner->getDecodeImageResult(outside, true);
    ASSERT_TRUE(test::pressAlertButton("取消"));
    EXPECT_FALSE(scanner->session->isRunning()) << "nothing restarts for a photo";

    // A picture a user uploaded lies on the service's own host, but it is no page of the service: asked too.
    const std::string webHost = "https://" + platform::Services::current().config().string("webHost");
    const std::string picture = webHost + "/upload/head/10002-1.png";
    scanner->getDecodeImageResult(picture, true);
    ASSERT_TRUE(alertSays("是否打开外部页面地址:" + picture));
    ASSERT_TRUE(test::pressAlertButton("取消"));

    // An ordinary page on the service's host opens a web screen directly, with no prompt.
    const std::string own = webHost + "/a.html";
    scanner->getDecodeImageResult(own, false);
    idle(1);
    auto page = std::dynamic_pointer_cast<WebViewController>(navigation->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->urlStr, own);
}

TEST_F(QrScannerTest, PhotosAreDecodedAndPermissionsRefusedShowTheSettingsWay) {
    server.route("POST", kCouponPath, answer("1601", "优惠券码无效"));
    auto& library = platform::PhotoLibrary::shared();
    // Encodes the text as a 400-pixel QR image and adds it to the library as a photo named "二维码".
    auto code = platform::qr::encode("MLXR20", 400);
    library.photos.push_back({"二维码", code->pixelWidth, code->pixelHeight, code});
    auto scanner = open(QrCodeEnterTypeHome);

    ASSERT_TRUE(test::tapText("打开相册"));
    idle();
    // Picking a library photo with no readable code leads to the no-code alert.
    ASSERT_TRUE(test::tapText("照片3"));
    ASSERT_TRUE(alertSays("未发现有效二维码"));
    ASSERT_TRUE(test::pressAlertButton("确定"));
    // Advancing a second lets the alert and picker close before the next tap.
    app.advance(1);

    ASSERT_TRUE(test::tapText("打开相册"));
    idle();
    ASSERT_TRUE(test::tapText("二维码"));
    ASSERT_TRUE(alertSays("优惠券码无效"));
    // The decoded photo text is sent as the coupon code, and the refusal message from the answer
    // becomes the alert.
    EXPECT_EQ(server.lastRequest()->formValue("couponCode"), "MLXR20");
    ASSERT_TRUE(test::pressAlertButton("确定"));
    app.advance(1);

    // With library access denied, the settings-path alert shows only once the picker is up.
    library.authorizationStatus = platform::MediaAuthorization::Denied;
    ASSERT_TRUE(test::tapText("打开相册"));
    app.advance(1);  // the alert comes once the picker is up
    ASSERT_TRUE(alertSays("设置-->隐私-->相册-->选中沐岚租车,开启右侧的按钮"));

    platform::Camera::shared().authorizationStatus = platform::MediaAuthorization::Denied;
    auto blind = std::make_shared<QrCodeViewController>();
    // Calling view() loads the screen. With camera access denied, the output gets no metadata
    // types, so nothing can be read.
    blind->view();
    EXPECT_TRUE(blind->output->metadataObjectTypes().empty());
    EXPECT_TRUE(alertSays("设置-->隐私-->相机-->选中沐岚租车,开启右侧的按钮"));
}

TEST_F(QrScannerTest, TheOpenScannerLosesTheCameraAndReadsAgainWhenItComesBack) {
    server.route("POST", kCouponPath, answer("200", "兑换成功"));
    auto& camera = platform::Camera::shared();
    auto scanner = open(QrCodeEnterTypeCoupon);
    ASSERT_TRUE(test::tap(scanner->lightButton));

    // The camera goes: the torch with it, the preview goes dark and the settings way is shown; nothing is read.
    camera.setDevices({});
    EXPECT_TRUE(alertSays("设置-->隐私-->相机-->选中沐岚租车,开启右侧的按钮"));
    EXPECT_EQ(ui::visibleAlerts().size(), 1u) << "one alert for the phone's two cameras";
    EXPECT_FALSE(scanner->isLightOn);
    EXPECT_EQ(scanner->preview->outlineDescription(), "stopped");
    ASSERT_TRUE(test::pressAlertButton("确定"));
    // A frame is set while no camera exists; with no device it must not be read.
    camera.setFrame(platform::qr::pictureWithCode(platform::qr::encode("MLXR20", 200), 375, 667, 90, 160));
    idle();
    EXPECT_EQ(server.requestCount(), 0u);

    // It comes back: the open scanner reads the code held before it.
    camera.setDevices(platform::Camera().devices());
    EXPECT_EQ(scanner->preview->outlineDescription(), "live");
    ASSERT_TRUE(alertSays("兑换成功"));
    EXPECT_EQ(server.lastRequest()->formValue("couponCode"), "MLXR20");
    EXPECT_FALSE(camera.frame()) << "read: no longer held for the next scanner";
}

TEST_F(QrScannerTest, TheManualPanelStopsTheCameraAndActivatesOnlyWhatWasTyped) {
    server.route("POST", kCouponPath, answer("200", "兑换成功"));
    auto scanner = open(QrCodeEnterTypeJXBot);
    // The first pass opens the panel and returns to scanning. The second pass leaves the panel
    // open for the checks that follow.
    for (int time = 0; time < 2; ++time) {
        ASSERT_TRUE(test::tapText("输入绑定"));
        idle();
        EXPECT_FALSE(scanner->session->isRunning());
        EXPECT_TRUE(scanner->line->isHidden());
        if (time == 0) {
            // The code field's keyboard covers 返回扫码: a touch on the panel's background puts it away.
            scanner->view()->endEditing(true);
            ASSERT_TRUE(test::tapText("返回扫码"));
            // The button acts only after its click delay has elapsed.
            app.advance(BlockButton::kClickDelay);
            idle();
            EXPECT_TRUE(scanner->session->isRunning());
            EXPECT_FALSE(scanner->line->isHidden());
        }
    }
    // The panel counts only if it is the last subview and carries the panel tag; otherwise the
    // cast gets null and the assertion fails.
    auto panel = std::dynamic_pointer_cast<ActivityCouponView>(
        scanner->view()->subviews().back()->tag() == ActivityCouponView::kTag ? scanner->view()->subviews().back()
                                                                              : nullptr);
    ASSERT_TRUE(panel);
    // The field shows its picture behind it, over the whole field.
    std::shared_ptr<ui::ImageView> behind;
    // Only subviews placed before the text field in drawing order count as lying behind it.
    for (const auto& view : panel->subviews()) {
        if (view == panel->couponTextField) break;
        auto picture = std::dynamic_pointer_cast<ui::ImageView>(view);
        if (picture && picture->image() && picture->image()->name == "qrcode_type") behind = picture;
    }
    ASSERT_TRUE(behind) << "no \"qrcode_type\" behind the field";
    EXPECT_EQ(behind->frame(), panel->couponTextField->frame());
    EXPECT_TRUE(panel->couponTextField->backgroundColor().isClear());
    // Text made only of spaces sends nothing.
    ASSERT_TRUE(test::typeText(panel->couponTextField, "   "));
    panel->submit();
    idle();
    EXPECT_EQ(server.requestCount(), 0u);
    ASSERT_TRUE(test::clearText(panel->couponTextField));
    // Even opened by the device application, the panel activates coupons.
    ASSERT_TRUE(test::typeText(panel->couponTextField, " 99720002001&=JXBOT "));
    panel->submit();
    ASSERT_TRUE(alertSays("兑换成功"));
    EXPECT_EQ(server.lastRequest()->path, kCouponPath);
    EXPECT_EQ(server.lastRequest()->formValue("couponCode"), "99720002001&=JXBOT");
    // The field is emptied after a successful activation.
    EXPECT_EQ(panel->couponTextField->text(), "");
    ASSERT_TRUE(test::pressAlertButton("确定"));
    EXPECT_FALSE(panel->isHidden()) << "the panel stays";
}

}  // namespace
}  // namespace mulan
