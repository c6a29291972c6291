/*
 * Drives the owner's car-photo screen end to end against a scripted server. The fixture routes the
 * photo-list and upload endpoints, fills the shared photo library with two album photos and counts
 * car-refresh notifications. Each test opens the screen through openPhotos, which sets the car id
 * and a completion recorder, opens the screen, lets the transition finish and waits for the list
 * request, so the slots exist before slot() indexes them. choose() walks through the slot tap, the
 * source sheet and the album pick, leaving the cropper on top. Tests then confirm or cancel the
 * crop and check the upload form, each slot's picture, badge and caption, and the screen's
 * settedImgs records.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Services/Notifications.h"
#include "account/AccountScreenFixture.h"
#include "controls/JImagePickerController.h"
#include "misc/HelpViewController.h"
#include "owner/OwnerCarImagesViewController.h"
#include "platform/camera/Camera.h"
#include "platform/camera/PhotoLibrary.h"
#include "platform/image/ImageCodec.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/ImageCropViewController.h"
#include "platform/ui/ImageLoading.h"
#include "support/Answers.h"

namespace mulan::test {
namespace {

using nlohmann::json;

constexpr const char* kPhotosPath = "/jxapi/carapi/getCarImg.do";
constexpr const char* kCarPhotoUploadPath = "/jxapi/userapi/uploadPicture.do";

// Builds one server photo record; desc and pic default to empty, so a record can carry only a type
// and a state.
json photo(const char* type, const char* state, const char* desc = "", const char* pic = "") {
    return {{"type", type}, {"state", state}, {"desc", desc}, {"pic", pic}};
}

class CarPhotosTest : public AccountScreenFixture {
protected:
    CarPhotosTest() {
        ui::installImageLoaders();  // the slots' server pictures come through the image downloader
        // The default list is empty, so a test that never calls photos() opens with no server
        // records; a later photos() call replaces this route.
        photos(json::array());
        // Every upload succeeds unless a test routes the path again, as the failed-upload test
        // does.
        server.route("POST", kCarPhotoUploadPath, okAnswer({{"path", "/upload/car/new.jpg"}, {"carId", "20032"}}));
        // A wide 3000 × 2000 photo, which the crop tests see scaled down, and a narrow 600 × 1000
        // one, which reaches the cropper at full size.
        platform::PhotoLibrary::shared().photos = {{"照片1", 3000, 2000}, {"照片2", 600, 1000}};
        // The counter lets tests check that only a successful upload posts the refresh; observer
        // is the token the subscription is tied to.
        notify::observe(observer, notify::AddCarRefreshInfo, [this](int&) { ++refreshes; });
    }
    // A single record goes in json::array({...}): GCC makes a braced single json an array, clang copies it.
    void photos(json images) { server.route("POST", kPhotosPath, okAnswer({{"images", std::move(images)}})); }

    // carId defaults to a real car; passing std::nullopt checks what the list request sends when
    // there is no car.
    void openPhotos(mapping::Text carId = std::string("20032")) {
        screen = std::make_shared<OwnerCarImagesViewController>();
        screen->carId = std::move(carId);
        screen->settingImgCompletion = [this](const std::string& state) { completions.push_back(state); };
        open(screen);
        // Advancing by the transition time lets the push finish before the test looks at the
        // screen.
        app.advance(ui::kTransitionDuration);
        // Waits for the list request so the slots are built from the server's records before any
        // check runs.
        waitForRequests(kPhotosPath);
    }
    // Tests number slots from 1, hence index - 1; at() throws for a number outside the slots.
    OwnerCarImagesViewController::SlotViews& slot(int index) { return screen->slots.at(index - 1); }
    // Gives the badge's image name, or an empty text when the badge has no image, so a missing
    // image compares equal to "".
    std::string badgeOf(int index) { return slot(index).badge->image() ? slot(index).badge->image()->name : ""; }
    std::string backgroundOf(int index) {
        auto image = slot(index).button->currentBackgroundImage();
        return image ? image->name : "";
    }
    // Taps the slot, then the sheet's source, then (for the album) the photo; the crop screen is then on top.
    void choose(int index, const char* source, const char* picture = nullptr) {
        // An ASSERT inside this void helper only returns from the helper, so a failed tap is
        // reported and the calling test goes on.
        ASSERT_TRUE(tap(slot(index).button));
        ASSERT_TRUE(tapText(source));
        // A camera pick has no picture to tap; only album picks pass one.
        if (picture) {
            ASSERT_TRUE(tapText(picture));
        }
        app.advance(ui::kTransitionDuration);
    }
    // Null when the top screen is not a cropper; callers assert on that.
    std::shared_ptr<ui::ImageCropViewController> cropper() {
        return std::dynamic_pointer_cast<ui::ImageCropViewController>(topScreen());
    }

    std::shared_ptr<OwnerCarImagesViewController> screen;
    std::shared_ptr<int> observer = std::make_shared<int>();
    // States passed to settingImgCompletion, in call order.
    std::vector<std::string> completions;
    int refreshes = 0;
};

// Slot 1 gets a state-2 record with a reason and a served picture, slot 2 a state-3 record whose
// picture has no route, and a type-5 record changes none of the four slots.
TEST_F(CarPhotosTest, SlotsShowTheServersRecordsAndLockThosePassedOrInReview) {
    // Only front.png is routed, as a 40 × 30 PNG, so slot 1's loaded picture can be recognised by
    // its width.
    server.route("GET", "/upload/car/front.png",
                 Reply{200, platform::encodePng(platform::Bitmap(40, 30)).value_or(""), "image/png", {}});
    photos({photo("6", "2", "照片模糊，请重新拍摄", "/upload/car/front.png"), photo("7", "3", "", "/upload/car/gone.png"),
            photo("5", "1", "别处的证件")});
    openPhotos(std::nullopt);
    // The first list request still carries a carId field, holding an empty text because the car id
    // is null.
    EXPECT_EQ(field(requestsTo(kPhotosPath).front(), "carId"), "") << "no car: an empty text";
    EXPECT_EQ(screen->mCustomBar()->titleLabel->text(), "车辆照片");
    ASSERT_EQ(screen->slots.size(), 4u);

    struct Case {
        int slot;
        std::string badge, caption;
        bool captionShown;
    };
    // Slot 1 shows the server's reason under the not-passed badge, slot 2's review badge hides its
    // default caption, and slots 3 and 4, which have no records, keep the normal badge and their
    // own captions.
    for (const auto& c : {Case{1, "meterial_auth_311_notPass", "照片模糊，请重新拍摄", true},
                          Case{2, "meterial_auth_311_review", "右后45度", false},
                          Case{3, "car_bigsend_normal", "中控+方向盘", true},
                          Case{4, "car_bigsend_normal", "后排内饰", true}}) {
        SCOPED_TRACE(c.slot);
        EXPECT_EQ(badgeOf(c.slot), c.badge);
        EXPECT_EQ(slot(c.slot).caption->text(), c.caption);
        EXPECT_EQ(!slot(c.slot).caption->isHidden(), c.captionShown);
    }
    // The status badge is wider than the normal one: 54 points against 38.
    EXPECT_EQ(slot(1).badge->frame().width(), 54);
    EXPECT_EQ(slot(3).badge->frame().width(), 38);
    // A slot with no picture shows its numbered placeholder as its background.
    EXPECT_EQ(backgroundOf(3), "car_bg_3");

    // Pictures load from the web host; one that cannot be had shows "loadingfailed".
    ASSERT_TRUE(app.waitFor([&] { return backgroundOf(2) == "loadingfailed"; }));
    // Checks the width rather than the name, because the loaded picture is the routed 40-pixel
    // bitmap.
    ASSERT_TRUE(app.waitFor([&] { return slot(1).button->currentBackgroundImage()->pixelWidth == 40; }));
    // settedImgs holds one record per slot; slot 1's keeps the server path as imgId and holds the
    // loaded image.
    ASSERT_EQ(screen->settedImgs.size(), 4u);
    EXPECT_TRUE(screen->settedImgs[0].hasExist);
    EXPECT_EQ(screen->settedImgs[0].imgId, "/upload/car/front.png");
    EXPECT_TRUE(screen->settedImgs[0].img);

    // The locked slot takes no tap; the others open the source sheet.
    ASSERT_TRUE(tap(slot(2).button));
    // Slot 2, in state 3, opens no source sheet.
    EXPECT_TRUE(viewsWithText("请选择图片来源").empty());
    ASSERT_TRUE(tap(slot(4).button));
    EXPECT_FALSE(viewsWithText("请选择图片来源").empty());
    // Closes the sheet before the bar's help button is tapped.
    ASSERT_TRUE(tapText("取消"));

    // Help: the owner's tab.
    ASSERT_TRUE(tap(screen->mCustomBar()->rightButton));
    app.advance(ui::kTransitionDuration);
    auto help = std::dynamic_pointer_cast<HelpViewController>(stack->topViewController());
    ASSERT_TRUE(help);
    EXPECT_EQ(help->paramStr, "1");
}

TEST_F(CarPhotosTest, AReviewTextTooLongForItsSlotIsSetSmallerUnderTheBadge) {
    // Two review records with reasons of different length, for types 8 and 9, which fill slots 3
    // and 4.
    photos({photo("8", "2", "照片模糊，请重新拍摄"), photo("9", "2", "模糊")});
    openPhotos();
    const auto& longText = *slot(3).caption;
    // The long caption moves below the badge but must still end inside the slot button's height.
    EXPECT_GE(longText.frame().minY(), slot(3).badge->frame().maxY());
    EXPECT_LE(longText.frame().maxY(), slot(3).button->bounds().height());
    // It fits by taking a font smaller than the 15-point default.
    EXPECT_LT(longText.font().size, 15);
    // A short one keeps its size and its place, 30 below the slot's middle.
    const auto& shortText = *slot(4).caption;
    EXPECT_EQ(shortText.font().size, 15);
    EXPECT_DOUBLE_EQ(shortText.frame().midY(), slot(4).button->bounds().height() / 2 + 30);
}

TEST_F(CarPhotosTest, APickedPhotoIsScaledCroppedToFourByThreeAndUploadedIntoItsSlot) {
    openPhotos();
    // Album photo 照片1 (3000 × 2000) goes into slot 3.
    choose(3, "选择本机图片", "照片1");
    auto crop = cropper();
    ASSERT_TRUE(crop) << screenOutline();
    // The pick is scaled so that its shorter side is 640: 2000 → 640 is a factor of 0.32, and 3000
    // × 0.32 = 960.
    EXPECT_EQ(crop->originalImage()->pixelWidth, 960) << "3000 × 2000: shorter side 640";
    EXPECT_EQ(crop->originalImage()->pixelHeight, 640);
    const double W = ui::Application::shared().screenBounds().width();
    // The crop frame spans the screen width at a 4:3 height, starting 150 points down; on a
    // 320-wide screen it is {0, 150, 320, 240}.
    EXPECT_EQ(crop->cropFrame(), (ui::Rect{0, 150, W, W * 3 / 4}));
    EXPECT_EQ(crop->maximumZoom(), 3);
    ASSERT_TRUE(tapText("选取"));
    waitForRequests(kCarPhotoUploadPath);
    const auto sent = requestsTo(kCarPhotoUploadPath).front();
    // Slot 3 posts type 8 for car 20032, with isReUpload "0" for a slot that had no server record.
    EXPECT_EQ(field(sent, "type"), "8");
    EXPECT_EQ(field(sent, "carId"), "20032");
    EXPECT_EQ(field(sent, "isReUpload"), "0");
    // One refresh notification is posted for each successful upload.
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(completions.empty()) << "only slot 1 completes the car's head photo";
    EXPECT_EQ(topScreen(), screen) << "the picker and the cropper are gone";
    // 853 matches a full-height 4:3 cut of the 960 × 640 pick: 640 × 4 / 3 = 853.3, kept to whole
    // pixels.
    EXPECT_EQ(slot(3).button->currentBackgroundImage()->pixelWidth, 853);
    // After an upload, the badge and the caption are taken off the slot.
    EXPECT_FALSE(slot(3).badge->superview());
    EXPECT_FALSE(slot(3).caption->superview());
    EXPECT_TRUE(screen->settedImgs[2].existHasChange) << "slot 3's record, made without a server picture";
    EXPECT_EQ(screen->settedImgs[2].img, slot(3).button->currentBackgroundImage());
    EXPECT_TRUE(platform::PhotoLibrary::shared().savedImages().empty()) << "an album photo is not saved again";

    // A narrow photo goes to the cropper unscaled; slot 1 completes the head photo.
    choose(1, "选择本机图片", "照片2");
    ASSERT_TRUE(cropper());
    EXPECT_EQ(cropper()->originalImage()->pixelWidth, 600);
    EXPECT_EQ(cropper()->originalImage()->pixelHeight, 1000);
    ASSERT_TRUE(tapText("选取"));
    waitForRequests(kCarPhotoUploadPath, 2);
    // Slot 1 posts type 6 and is the only slot whose upload calls settingImgCompletion, here with
    // "1".
    EXPECT_EQ(field(requestsTo(kCarPhotoUploadPath)[1], "type"), "6");
    EXPECT_EQ(completions, (std::vector<std::string>{"1"}));
    EXPECT_EQ(refreshes, 2);
}

TEST_F(CarPhotosTest, ACameraPhotoIsSavedToTheAlbumAndRefusedAccessShowsTheSettingsHint) {
    openPhotos();
    // A 1600 × 1200 camera frame; its shorter side, 1200, is scaled down to 640 like an album
    // pick.
    platform::Camera::shared().setFrame(std::make_shared<platform::Bitmap>(1600, 1200));
    // With camera access denied, the first tap on 拍照 brings up the settings-hint alert.
    platform::Camera::shared().authorizationStatus = platform::MediaAuthorization::Denied;
    choose(2, "拍照");
    auto alert = topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), "设置-->隐私-->相机-->选中沐岚租车,开启右侧的按钮");
    ASSERT_TRUE(pressAlertButton("确定"));
    // The sheet is still open after the alert, and tapping 拍照 again takes the camera frame into
    // the cropper.
    ASSERT_TRUE(tapText("拍照"));
    app.advance(ui::kTransitionDuration);
    ASSERT_TRUE(cropper());
    EXPECT_EQ(cropper()->originalImage()->pixelHeight, 640);
    // A camera photo is saved to the album once, and the saved image is the same image the cropper
    // holds.
    ASSERT_EQ(platform::PhotoLibrary::shared().savedImages().size(), 1u);
    EXPECT_EQ(platform::PhotoLibrary::shared().savedImages()[0], cropper()->originalImage());
    ASSERT_TRUE(tapText("取消"));
    app.advance(ui::kTransitionDuration);
    EXPECT_EQ(topScreen(), screen);
    EXPECT_TRUE(requestsTo(kCarPhotoUploadPath).empty()) << "a cancelled crop sends nothing";

    // A restricted album gets the album version of the same settings hint.
    platform::PhotoLibrary::shared().authorizationStatus = platform::MediaAuthorization::Restricted;
    choose(2, "选择本机图片");
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->message(), "设置-->隐私-->相册-->选中沐岚租车,开启右侧的按钮");
    ASSERT_TRUE(pressAlertButton("确定"));
    // Leaves the album flow so the car-photo screen is back on top before the next choice.
    ASSERT_TRUE(tapText("取消"));
    app.advance(ui::kTransitionDuration);

    // Without a camera "拍照" does nothing.
    platform::Camera::shared().setDevices({});
    choose(2, "拍照");
    EXPECT_EQ(topScreen(), screen);
}

TEST_F(CarPhotosTest, AFailedUploadPutsTheSlotsPictureBadgeAndCaptionBack) {
    // Slot 2 starts with a not-passed record and its reason, and every upload is refused with code
    // 1003.
    photos(json::array({photo("7", "2", "照片模糊，请重新拍摄")}));
    server.route("POST", kCarPhotoUploadPath, refusedAnswer("1003", "图片格式错误"));
    openPhotos();
    choose(2, "选择本机图片", "照片2");
    ASSERT_TRUE(tapText("选取"));
    waitForRequests(kCarPhotoUploadPath);
    // The refusal's message is shown as the only tip.
    EXPECT_EQ(tips(), (std::vector<std::string>{"图片格式错误"}));
    // The placeholder, the not-passed badge and the server's caption return as they were before
    // the pick.
    EXPECT_EQ(backgroundOf(2), "car_bg_2");
    EXPECT_EQ(badgeOf(2), "meterial_auth_311_notPass");
    ASSERT_TRUE(slot(2).caption->superview());
    EXPECT_EQ(slot(2).caption->text(), "照片模糊，请重新拍摄");
    // Slot 2's record is not marked as changed and holds no image.
    EXPECT_FALSE(screen->settedImgs[1].existHasChange);
    EXPECT_FALSE(screen->settedImgs[1].img);
    // A refused upload posts no refresh.
    EXPECT_EQ(refreshes, 0);
}

}  // namespace
}  // namespace mulan::test
