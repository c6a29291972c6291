/*
 * Tests the simulated camera. A capture session links the shared camera's device to a still-image
 * output. Captures are answered later on the run loop, as JPEG samples of the frame set on the
 * camera. The torch changes only under the configuration lock, and only on a device built to have
 * one.
 */
#include <gtest/gtest.h>

#include "platform/camera/Camera.h"
#include "platform/image/ImageCodec.h"
#include "support/AppHarness.h"

namespace mulan::platform {
namespace {

// Builds a test pattern: channel 0 is high in the left half, channel 2 is high in the bottom half,
// and channel 3 is full everywhere.
std::shared_ptr<Bitmap> frame(int width, int height) {
    auto bitmap = std::make_shared<Bitmap>(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            auto* p = bitmap->pixel(x, y);
            p[0] = x < width / 2 ? 250 : 10;
            p[1] = 20;
            p[2] = y < height / 2 ? 10 : 250;
            p[3] = 255;
        }
    }
    return bitmap;
}

struct Rig {
    std::shared_ptr<CaptureSession> session = std::make_shared<CaptureSession>();
    std::shared_ptr<StillImageOutput> output = std::make_shared<StillImageOutput>();
    explicit Rig(const std::shared_ptr<CaptureDevice>& device) {
        // An input is added only when one can be made from the device (none for a null device);
        // the output is always added.
        if (auto input = CaptureDeviceInput::deviceInputWithDevice(device)) session->addInput(input);
        session->addOutput(output);
    }
};

TEST(CameraTest, AStillArrivesLaterAsJpegOfTheFrameTheSensorSees) {
    test::AppHarness harness;
    auto& camera = Camera::shared();
    Rig rig(camera.defaultVideoDevice());
    auto connection = rig.output->connectionWithMediaType(kMediaTypeVideo);
    ASSERT_NE(connection, nullptr);
    // Only the video media type has a connection.
    EXPECT_EQ(rig.output->connectionWithMediaType("soun"), nullptr);

    std::vector<std::shared_ptr<SampleBuffer>> samples;
    auto collect = [&](std::shared_ptr<SampleBuffer> sample) { samples.push_back(std::move(sample)); };
    // No frame has been set yet, so this capture is answered with a null sample.
    rig.output->captureStillImageAsynchronouslyFromConnection(connection, collect);  // no frame yet
    // The orientation 6 given with the frame comes back on the sample.
    camera.setFrame(frame(64, 48), 6);
    rig.output->captureStillImageAsynchronouslyFromConnection(connection, collect);
    EXPECT_TRUE(samples.empty());  // never inside the call
    // Both answers are delivered only when the loop runs, in the order the captures were asked
    // for.
    harness.runLoop().runUntilIdle();
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_EQ(samples[0], nullptr);
    ASSERT_NE(samples[1], nullptr);
    EXPECT_EQ(samples[1]->orientation, 6);
    auto decoded = decodeJpeg(StillImageOutput::jpegStillImageNSDataRepresentation(*samples[1]));
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->pixelWidth, 64);
    EXPECT_EQ(decoded->pixelHeight, 48);
    EXPECT_GT(decoded->pixel(2, 2)[0], 200);  // red top left survives the round trip
    // The count is 1, so the frameless capture is not counted.
    EXPECT_EQ(camera.captureCount(), 1);
}

TEST(CameraTest, WithoutACameraThereIsNoVideoConnectionAndATorchNeedsTheLock) {
    test::AppHarness harness;
    auto& camera = Camera::shared();
    // Leaves only a front device built with false as its third argument; the Rig without an input
    // then has no video connection.
    camera.setDevices({std::make_shared<CaptureDevice>("front", CapturePosition::Front, false)});
    Rig rig(nullptr);
    EXPECT_EQ(rig.output->connectionWithMediaType(kMediaTypeVideo), nullptr);

    CaptureDevice torch("back", CapturePosition::Back, true);
    torch.setTorchMode(TorchMode::On);
    // Without the lock the change is ignored.
    EXPECT_EQ(torch.torchMode(), TorchMode::Off);
    torch.lockForConfiguration();
    torch.setTorchMode(TorchMode::On);
    torch.unlockForConfiguration();
    EXPECT_EQ(torch.torchMode(), TorchMode::On);

    auto dark = camera.defaultVideoDevice();
    dark->lockForConfiguration();
    dark->setTorchMode(TorchMode::On);
    // Unlike the device built with true, this one stays Off even under the lock.
    EXPECT_EQ(dark->torchMode(), TorchMode::Off);
}

}  // namespace
}  // namespace mulan::platform
