/*
 * Tests the picker, album and cropper screens with simulated taps. The fixture shows a plain
 * screen in a window, and present() sets a picker's source and delegate before presenting it. The
 * recorders keep what the delegates receive: a finished pick dismisses the picker itself, and a
 * cancel relies on the default handler.
 */
#include <gtest/gtest.h>

#include "platform/camera/ImagePickerController.h"
#include "platform/camera/PhotoLibrary.h"
#include "platform/ui/ImageCropViewController.h"
#include "platform/ui/Window.h"
#include "support/AppHarness.h"
#include "support/UserActions.h"

namespace mulan::platform {
namespace {

struct PickerRecorder : ImagePickerControllerDelegate {
    std::vector<Image> picked;
    int cancels = 0;
    void imagePickerControllerDidFinishPickingMediaWithInfo(ImagePickerController& picker,
                                                            const PickedMedia& info) override {
        picked.push_back(info.originalImage);
        // Dismissing here is why the screen has no presented controller after a pick.
        picker.dismissViewControllerAnimated(false);
    }
    void imagePickerControllerDidCancel(ImagePickerController& picker) override {
        ++cancels;
        // Calls the base handler, which dismisses the picker, as the test checks after a cancel.
        ImagePickerControllerDelegate::imagePickerControllerDidCancel(picker);
    }
};

class ImagePickerTest : public ::testing::Test {
protected:
    test::AppHarness harness;
    std::shared_ptr<ui::ViewController> screen = std::make_shared<ui::ViewController>();
    // The window is kept as a member so the screen stays shown for every presentation in a test.
    std::shared_ptr<ui::Window> window = test::showInWindow(screen);
    std::shared_ptr<PickerRecorder> recorder = std::make_shared<PickerRecorder>();

    std::shared_ptr<ImagePickerController> present(ImagePickerController::SourceType source) {
        auto picker = std::make_shared<ImagePickerController>();
        picker->sourceType = source;
        picker->delegate = recorder;
        screen->presentViewController(picker, false);
        return picker;
    }
};

TEST_F(ImagePickerTest, TheLibraryOffersItsPhotosAndHandsOverTheOneChosen) {
    auto picker = present(ImagePickerController::SourceType::PhotoLibrary);
    EXPECT_EQ(picker->topViewController()->title(), "照片");
    // Tapping the label of the second photo picks it and hands over a 3000 x 4000 image.
    ASSERT_TRUE(test::tapText("照片2"));
    ASSERT_EQ(recorder->picked.size(), 1u);
    EXPECT_EQ(recorder->picked[0]->pixelWidth, 3000);
    EXPECT_EQ(recorder->picked[0]->pixelHeight, 4000);
    EXPECT_EQ(screen->presentedViewController(), nullptr);

    present(ImagePickerController::SourceType::PhotoLibrary);
    ASSERT_TRUE(test::tapText("取消"));
    EXPECT_EQ(recorder->cancels, 1);
    // The screen is checked only after the clock is advanced by 1 s past the cancel.
    harness.advance(1);
    EXPECT_EQ(screen->presentedViewController(), nullptr) << "the default cancel dismisses";
}

TEST_F(ImagePickerTest, TheCameraShootsTheSimulatedFrame) {
    auto frame = std::make_shared<Bitmap>(1600, 1200);
    Camera::shared().setFrame(frame);
    present(ImagePickerController::SourceType::Camera);
    ASSERT_TRUE(test::tapText("拍照"));
    ASSERT_EQ(recorder->picked.size(), 1u);
    // The camera source hands over the very Bitmap set on the camera, not a copy of its pixels.
    EXPECT_EQ(recorder->picked[0], frame);
}

TEST_F(ImagePickerTest, AvailabilityFollowsTheSimulatedDevices) {
    using Source = ImagePickerController::SourceType;
    // The default simulated devices include a camera and a front one.
    EXPECT_TRUE(ImagePickerController::isSourceTypeAvailable(Source::Camera));
    EXPECT_TRUE(ImagePickerController::isCameraDeviceAvailable(ImagePickerController::CameraDevice::Front));
    EXPECT_EQ(ImagePickerController::availableMediaTypesForSourceType(Source::PhotoLibrary),
              (std::vector<std::string>{kMediaTypeImage, kMediaTypeMovie}));

    Camera::shared().setDevices({std::make_shared<CaptureDevice>("back", CapturePosition::Back, false)});
    EXPECT_FALSE(ImagePickerController::isCameraDeviceAvailable(ImagePickerController::CameraDevice::Front));
    EXPECT_TRUE(ImagePickerController::isCameraDeviceAvailable(ImagePickerController::CameraDevice::Rear));
    // With no devices, the camera source is unavailable and offers no media types.
    Camera::shared().setDevices({});
    EXPECT_FALSE(ImagePickerController::isSourceTypeAvailable(Source::Camera));
    EXPECT_TRUE(ImagePickerController::availableMediaTypesForSourceType(Source::Camera).empty());
    Camera::shared().setPhotoLibraryAvailable(false);
    EXPECT_FALSE(ImagePickerController::isSourceTypeAvailable(Source::PhotoLibrary));
}

TEST_F(ImagePickerTest, TheAlbumRecordsWhatIsSavedWhileAllowed) {
    auto& album = PhotoLibrary::shared();
    std::vector<bool> outcomes;
    album.writeImageToSavedPhotosAlbum(std::make_shared<Bitmap>(2, 2), [&](bool saved) { outcomes.push_back(saved); });
    // The first request was made while allowed; only the second meets the Denied status.
    album.authorizationStatus = MediaAuthorization::Denied;
    album.writeImageToSavedPhotosAlbum(std::make_shared<Bitmap>(2, 2), [&](bool saved) { outcomes.push_back(saved); });
    EXPECT_TRUE(outcomes.empty()) << "outcomes come later";
    harness.advance(0);
    // Outcomes come in request order, and only the allowed save is kept in the album.
    EXPECT_EQ(outcomes, (std::vector<bool>{true, false}));
    EXPECT_EQ(album.savedImages().size(), 1u);
}

struct CropRecorder : ui::ImageCropViewControllerDelegate {
    std::vector<Image> crops;
    int cancels = 0;
    void imageCropViewControllerDidCancelCrop(ui::ImageCropViewController&) override { ++cancels; }
    void imageCropViewControllerDidCropImage(ui::ImageCropViewController&, const Image& image) override {
        crops.push_back(image);
    }
};

TEST_F(ImagePickerTest, TheCropperHandsOverTheCentredSquare) {
    auto recorderOfCrops = std::make_shared<CropRecorder>();
    auto cropper = std::make_shared<ui::ImageCropViewController>(std::make_shared<Bitmap>(300, 200),
                                                                 ui::ImageCropViewController::CropMode::Circle);
    cropper->delegate = recorderOfCrops;
    screen->presentViewController(cropper, false);
    // In circle mode the mask's corner radius is half its width.
    EXPECT_EQ(cropper->maskView->cornerRadius(), cropper->maskView->frame().width() / 2);
    ASSERT_TRUE(test::tapText("选取"));
    ASSERT_EQ(recorderOfCrops->crops.size(), 1u);
    // The 300 x 200 image gives the centred square whose side is the shorter edge, 200.
    EXPECT_EQ(recorderOfCrops->crops[0]->pixelWidth, 200);
    EXPECT_EQ(recorderOfCrops->crops[0]->pixelHeight, 200);
    ASSERT_TRUE(test::tapText("取消"));
    EXPECT_EQ(recorderOfCrops->cancels, 1);
    // A null image gives a null crop.
    EXPECT_EQ(ui::ImageCropViewController::croppedImage(nullptr), nullptr);
}

TEST_F(ImagePickerTest, ARectangularCropKeepsTheLargestCentredPartOfItsProportions) {
    auto recorderOfCrops = std::make_shared<CropRecorder>();
    const ui::Rect frame{0, 150, 320, 240};
    // The third argument becomes the maximum zoom, as checked below.
    auto cropper = std::make_shared<ui::ImageCropViewController>(std::make_shared<Bitmap>(960, 640), frame, 3);
    cropper->delegate = recorderOfCrops;
    screen->presentViewController(cropper, false);
    EXPECT_EQ(cropper->maskView->frame(), frame);
    EXPECT_EQ(cropper->maskView->cornerRadius(), 0);
    EXPECT_EQ(cropper->maximumZoom(), 3);
    ASSERT_TRUE(test::tapText("选取"));
    ASSERT_EQ(recorderOfCrops->crops.size(), 1u);
    // The 320 x 240 mask is 4:3. In the 960 x 640 image the height limits the part: 640 × 4 / 3 =
    // 853.3, so it is 853 wide.
    EXPECT_EQ(recorderOfCrops->crops[0]->pixelWidth, 853);
    EXPECT_EQ(recorderOfCrops->crops[0]->pixelHeight, 640);

    // Wide and tall pictures alike give the part of the rectangle's shape.
    struct Case {
        int width, height, partWidth, partHeight;
    };
    // For 600 x 1000 the width limits the part, so its height is 600 × 3 / 4 = 450. 640 x 480 is
    // already 4:3 and is kept whole, and a 1 x 1 image still gives one pixel.
    for (const auto& c : {Case{600, 1000, 600, 450}, Case{640, 480, 640, 480}, Case{1, 1, 1, 1}}) {
        auto part = ui::ImageCropViewController::croppedImage(std::make_shared<Bitmap>(c.width, c.height), 4, 3);
        ASSERT_TRUE(part);
        EXPECT_EQ(std::pair(part->pixelWidth, part->pixelHeight), std::pair(c.partWidth, c.partHeight)) << c.width;
    }
    // A zero proportion gives no image.
    EXPECT_EQ(ui::ImageCropViewController::croppedImage(std::make_shared<Bitmap>(10, 10), 0, 3), nullptr);
}

}  // namespace
}  // namespace mulan::platform
