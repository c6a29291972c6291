#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "controls/JImagePickerController.h"
#include "platform/ui/Transform.h"
#include "platform/ui/ViewController.h"
#include "support/AppHarness.h"
#include "support/UserActions.h"

namespace mulan {
namespace {

// A sideways frame of the sensor: 64 × 48 pixels, red on the left half.
platform::Image sensorFrame() {
    auto bitmap = std::make_shared<platform::Bitmap>(64, 48);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            auto* p = bitmap->pixel(x, y);
            p[0] = x < 32 ? 240 : 0;
            p[3] = 255;
        }
    }
    return bitmap;
}

class JImagePickerControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = test::showInWindow(presenter);
        camera.setFrame(sensorFrame(), 6);  // tagged as taken with the phone upright
    }
    std::shared_ptr<JImagePickerController> present(std::optional<std::string> guide = std::nullopt) {
        auto picker = std::make_shared<JImagePickerController>();
        picker->guideTipsStr = std::move(guide);
        picker->finishChoose = [this](const platform::Image& image) { delivered.push_back(image); };
        presenter->presentViewController(picker, true);
        harness.advance(ui::kTransitionDuration);
        return picker;
    }
    void shoot(const std::shared_ptr<JImagePickerController>& picker) {
        ASSERT_TRUE(test::tap(picker->takePicButton));
        harness.runLoop().runUntilIdle();
    }
    static bool live(const JImagePickerController& picker) {
        return !picker.takePicButton->isHidden() && picker.finishButton->isHidden() &&
               picker.cancelButton->currentTitle() == "取消" && !picker.transparentView->isHidden() &&
               picker.cameraShowView->isHidden() && !picker.ligthButton->isHidden();
    }

    test::AppHarness harness;
    platform::Camera& camera = platform::Camera::shared();
    std::shared_ptr<ui::ViewController> presenter = std::make_shared<ui::ViewController>();
    std::shared_ptr<ui::Window> window;
    std::vector<platform::Image> delivered;
};

// The availability questions follow what the phone has: its cameras and its photo library.
TEST_F(JImagePickerControllerTest, AvailabilityQuestionsFollowThePhonesCamerasAndLibrary) {
    using Picker = JImagePickerController;
    using Source = platform::ImagePickerSourceType;
    struct Case {
        const char* phone;
        std::vector<std::shared_ptr<platform::CaptureDevice>> devices;
        bool library;
        bool camera, rear, front, photos, libraryThere, pickVideos, pickPhotos;
    };
    const auto back = std::make_shared<platform::CaptureDevice>("b", platform::CapturePosition::Back, true);
    const auto front = std::make_shared<platform::CaptureDevice>("f", platform::CapturePosition::Front, false);
    const std::vector<Case> cases{
        {"both cameras, library", {back, front}, true, true, true, true, true, true, true, true},
        {"front camera only", {front}, true, true, false, true, true, true, true, true},
        {"no camera", {}, true, false, false, false, false, true, true, true},
        {"no camera, no library", {}, false, false, false, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phone);
        camera.setDevices(c.devices);
        camera.setPhotoLibraryAvailable(c.library);
        EXPECT_EQ(Picker::isCameraAvailable(), c.camera);
        EXPECT_EQ(Picker::isRearCameraAvailable(), c.rear);
        EXPECT_EQ(Picker::isFrontCameraAvailable(), c.front);
        EXPECT_EQ(Picker::doesCameraSupportTakingPhotos(), c.photos);
        EXPECT_EQ(Picker::isPhotoLibraryAvailable(), c.libraryThere);
        EXPECT_EQ(Picker::canUserPickVideosFromPhotoLibrary(), c.pickVideos);
        EXPECT_EQ(Picker::canUserPickPhotosFromPhotoLibrary(), c.pickPhotos);
        EXPECT_EQ(Picker::cameraSupportsMedia(platform::kMediaTypeMovie, Source::Camera), c.camera);
        EXPECT_FALSE(Picker::cameraSupportsMedia("", Source::PhotoLibrary));
        EXPECT_FALSE(Picker::cameraSupportsMedia("public.audio", Source::Camera));
    }
}

TEST_F(JImagePickerControllerTest, AShotCanBeRetakenAndThenUsedWholeAndUpright) {
    auto picker = present();
    EXPECT_TRUE(picker->prefersStatusBarHidden());
    ASSERT_NE(picker->previewLayer, nullptr);
    EXPECT_EQ(picker->view()->subviews().front(), picker->previewLayer);  // under everything
    EXPECT_TRUE(picker->session->isRunning());
    EXPECT_TRUE(live(*picker));

    ASSERT_TRUE(test::tap(picker->ligthButton));
    EXPECT_EQ(camera.defaultVideoDevice()->torchMode(), platform::TorchMode::On);
    shoot(picker);
    EXPECT_TRUE(picker->takePicButton->isHidden());
    EXPECT_FALSE(picker->finishButton->isHidden());
    EXPECT_EQ(picker->cancelButton->currentTitle(), "重拍");
    EXPECT_TRUE(picker->transparentView->isHidden());
    EXPECT_TRUE(picker->ligthButton->isHidden());
    EXPECT_FALSE(picker->ligthButton->isSelected());
    EXPECT_EQ(camera.defaultVideoDevice()->torchMode(), platform::TorchMode::Off);  // a shot puts the torch out

    ASSERT_TRUE(test::tapText("重拍"));
    EXPECT_TRUE(live(*picker));
    EXPECT_EQ(camera.defaultVideoDevice()->torchMode(), platform::TorchMode::Off);

    shoot(picker);
    ASSERT_TRUE(test::tapText("使用照片"));
    ASSERT_EQ(delivered.size(), 1u);
    // The sensor's whole frame, in its own sideways orientation, at scale 1, not cut to the guide frame.
    EXPECT_EQ(delivered[0]->pixelWidth, 64);
    EXPECT_EQ(delivered[0]->pixelHeight, 48);
    EXPECT_EQ(delivered[0]->scale, 1);
    EXPECT_GT(delivered[0]->pixel(4, 24)[0], 200);
    harness.advance(ui::kTransitionDuration);
    EXPECT_EQ(test::topScreen(), presenter);
    EXPECT_FALSE(picker->session->isRunning());
}

TEST_F(JImagePickerControllerTest, CancelAndUseWithoutABlockCloseTheScreenAndNothingIsDelivered) {
    auto picker = present();
    ASSERT_TRUE(test::tapText("取消"));
    harness.advance(ui::kTransitionDuration);
    EXPECT_EQ(test::topScreen(), presenter);

    picker = present();
    picker->finishChoose = nullptr;
    shoot(picker);
    ASSERT_TRUE(test::tapText("使用照片"));
    harness.advance(ui::kTransitionDuration);
    EXPECT_EQ(test::topScreen(), presenter);
    EXPECT_TRUE(delivered.empty());
}

TEST_F(JImagePickerControllerTest, WithoutAPictureOrACameraTheScreenStaysLive) {
    camera.setFrame(nullptr);
    auto picker = present();
    shoot(picker);  // the capture brought no sample
    EXPECT_TRUE(live(*picker));
    picker->dismissViewControllerAnimated(false);

    camera.setFrame(sensorFrame());
    camera.setDevices({std::make_shared<platform::CaptureDevice>("front", platform::CapturePosition::Front, false)});
    picker = present();
    EXPECT_EQ(picker->videoInput, nullptr);
    shoot(picker);  // no video connection: nothing is captured
    EXPECT_TRUE(live(*picker));
    EXPECT_EQ(camera.captureCount(), 0);

    ASSERT_TRUE(test::tap(picker->ligthButton));  // the front camera has no torch
    ASSERT_NE(test::topAlert(), nullptr);
    EXPECT_EQ(test::topAlert()->title(), "提示");
    EXPECT_EQ(test::topAlert()->message(), "当前设备没有闪光灯，不能提供手电筒功能");
    ASSERT_TRUE(test::pressAlertButton("确定"));
    EXPECT_FALSE(picker->ligthButton->isSelected());
}

TEST_F(JImagePickerControllerTest, TheOverlayFramesTheDocumentAndTurnsTheGuideSideways) {
    auto picker = present();
    const auto& overlay = picker->transparentView;
    EXPECT_EQ(overlay->frame(), (ui::Rect{0, 44, 375, 543}));
    EXPECT_EQ(overlay->transparentRect(), (ui::Rect{50, 20, 305, 503}));
    EXPECT_EQ(picker->guideLabel->text(), JImagePickerController::kDefaultGuide);
    EXPECT_EQ(picker->guideLabel->frame(), (ui::Rect{-246.5, 246.5, 543, 50}));
    const ui::Rect band = ui::visualFrame(*picker->guideLabel);  // the 50-point band left of the frame
    EXPECT_NEAR(band.x(), 0, 1e-9);
    EXPECT_NEAR(band.width(), 50, 1e-9);
    EXPECT_NEAR(band.height(), 543, 1e-9);

    const auto& shapes = overlay->drawing();
    ASSERT_EQ(shapes.size(), 5u);
    EXPECT_EQ(shapes[0].path.at(0).rect, (ui::Rect{0, 0, 375, 667}));
    EXPECT_EQ(shapes[0].fillColor, ui::Color::rgb(40, 40, 40, 0.5));
    EXPECT_EQ(shapes[1].kind, ui::Shape::Kind::ClearRect);
    EXPECT_EQ(shapes[1].rect, overlay->transparentRect());
    EXPECT_EQ(shapes[2].strokeColor, ui::Color::black());  // the context's own stroke first
    EXPECT_EQ(shapes[3].strokeColor, ui::Color::whiteColor());
    EXPECT_EQ(shapes[3].lineWidth, 0);
    const auto& corners = shapes[4];
    EXPECT_EQ(corners.lineWidth, 5);
    EXPECT_EQ(corners.strokeColor, ui::Color::rgb(17, 114, 190));
    ASSERT_EQ(corners.path.size(), 16u);  // eight two-point strokes
    EXPECT_EQ(corners.path[0].point, (ui::Point{50.7, 18.2}));
    EXPECT_EQ(corners.path[1].point, (ui::Point{50.7, 60}));
    EXPECT_EQ(corners.path[15].point, (ui::Point{356.8, 522.3}));

    auto custom = std::make_shared<JImagePickerController>();
    custom->guideTipsStr = "请将驾驶证置于方框内";
    custom->view();
    EXPECT_EQ(custom->guideLabel->text(), "请将驾驶证置于方框内");
}

TEST_F(JImagePickerControllerTest, TouchesOnTheOverlayReachTheViewsBeneath) {
    auto button = std::make_shared<ui::Button>(ui::Rect{100, 100, 80, 40});
    int taps = 0;
    button->addAction(ui::ControlEvent::TouchUpInside, [&](ui::Control&) { ++taps; });
    presenter->view()->addSubview(button);
    auto overlay = std::make_shared<QRBGView>(presenter->view()->bounds());
    presenter->view()->addSubview(overlay);
    ASSERT_TRUE(test::tap(button));
    EXPECT_EQ(taps, 1);
}

}  // namespace
}  // namespace mulan
