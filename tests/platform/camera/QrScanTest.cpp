#include <gtest/gtest.h>

#include "platform/camera/Camera.h"
#include "platform/image/QrCodes.h"
#include "platform/ui/Application.h"
#include "platform/ui/TextField.h"
#include "support/AppHarness.h"

namespace mulan::platform {
namespace {

struct Reader : MetadataOutputObjectsDelegate {
    std::vector<std::string> texts;
    void captureOutputDidOutputMetadataObjects(MetadataOutput&, const std::vector<MetadataObject>& objects) override {
        for (const auto& object : objects) texts.push_back(object.stringValue);
    }
};

struct Scanner {
    std::shared_ptr<Reader> reader = std::make_shared<Reader>();
    std::shared_ptr<MetadataOutput> output = std::make_shared<MetadataOutput>();
    std::shared_ptr<CaptureSession> session = std::make_shared<CaptureSession>();
    Scanner() {
        session->addInput(CaptureDeviceInput::deviceInputWithDevice(Camera::shared().defaultVideoDevice()));
        session->addOutput(output);
        output->setMetadataObjectsDelegate(reader);
    }
};

TEST(QrCodes, ACodeDrawnIsReadBackWholeAndNotOutsideTheRegionAsked) {
    const std::string text = "99720002001&=JXBOT 中文";
    auto code = qr::encode(text, 200);
    ASSERT_TRUE(code);
    EXPECT_EQ(qr::decode(code), text);
    auto picture = qr::pictureWithCode(code, 600, 400, 380, 100);
    EXPECT_EQ(qr::decode(picture), text);
    EXPECT_EQ(qr::decode(picture, {0, 0, 300, 400}), std::nullopt);
    EXPECT_EQ(qr::decode(picture, {300, 50, 300, 300}), text);
    EXPECT_EQ(qr::decode(qr::pictureWithCode(nullptr, 300, 300, 0, 0)), std::nullopt);  // a plain picture
    EXPECT_EQ(qr::encode(std::string(8000, 'x'), 200), nullptr);                      // too long for a code
}

TEST(QrCodes, TheCameraReadsAHeldCodeOnlyInsideTheRegionOfInterestAndOnlyOnce) {
    test::AppHarness harness;
    ui::Application::shared().setScreenSize({375, 667});
    Scanner scanner;
    // The window of the scanner: x 65…310, y 134…379, in the turned coordinates.
    scanner.output->setRectOfInterest({134.0 / 667, 65.0 / 375, 245.0 / 667, 245.0 / 375});
    scanner.session->startRunning();
    ASSERT_TRUE(Camera::shared().holdCode("MLXR20"));
    harness.waitFor([&] { return false; }, 0.05);
    EXPECT_TRUE(scanner.reader->texts.empty()) << "no code types asked for yet";

    scanner.output->setMetadataObjectTypes({kMetadataObjectTypeQRCode});
    scanner.session->stopRunning();
    scanner.session->startRunning();
    EXPECT_TRUE(scanner.reader->texts.empty()) << "told later, on the main loop";
    ASSERT_TRUE(harness.waitFor([&] { return !scanner.reader->texts.empty(); }));
    EXPECT_EQ(scanner.reader->texts, std::vector<std::string>{"MLXR20"});
    // Read: it is no longer held, so a restart finds nothing.
    scanner.session->stopRunning();
    scanner.session->startRunning();
    harness.waitFor([&] { return false; }, 0.05);
    EXPECT_EQ(scanner.reader->texts.size(), 1u);

    // A code held below the window is not read.
    auto code = qr::encode("OUTSIDE", 150);
    Camera::shared().setFrame(qr::pictureWithCode(code, 375, 667, 100, 450));
    harness.waitFor([&] { return false; }, 0.05);
    EXPECT_EQ(scanner.reader->texts.size(), 1u);
    scanner.session->stopRunning();
    Camera::shared().setFrame(qr::pictureWithCode(qr::encode("STOPPED", 200), 375, 667, 90, 150));
    harness.waitFor([&] { return false; }, 0.05);
    EXPECT_EQ(scanner.reader->texts.size(), 1u) << "a stopped session reads nothing";
}

}  // namespace
}  // namespace mulan::platform
