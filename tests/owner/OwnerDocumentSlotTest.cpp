/*
 * Tests the upload slots of the owner documents screen. The fixture routes an empty list of
 * certificate pictures, opens the kind-1 screen for a car and, once its three slots exist, points
 * each slot's delegate at a PhotoRecorder. Tests then use a slot's cover button, source sheet,
 * camera or album, and check the cover's icon, title and enabled state for each review state. They
 * also check the sheet's example images and tips, the settings hints on refused access, and the
 * sizes of the photos handed to the delegate.
 */
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "account/AccountScreenFixture.h"
#include "controls/JImagePickerController.h"
#include "owner/OwnerAuthenticateImageView.h"
#include "owner/OwnerMaterialAuthViewController.h"
#include "platform/camera/Camera.h"
#include "platform/camera/PhotoLibrary.h"
#include "support/Answers.h"

namespace mulan::test {
namespace {

using nlohmann::json;

// Keeps the photos a slot hands over.
struct PhotoRecorder : AuthenticateImageViewDelegate {
    std::vector<std::pair<std::int64_t, platform::Image>> photos;
    // Stores each photo handed over, with the slot's type, in call order.
    void authenticateImageView(AuthenticateImageView&, const platform::Image& image, std::int64_t type) override {
        photos.emplace_back(type, image);
    }
};

class OwnerDocumentSlotTest : public AccountScreenFixture {
protected:
    OwnerDocumentSlotTest() {
        server.route("POST", "/jxapi/carapi/getCarCertificatePic.do", okAnswer({{"images", json::array()}}));
        JXSingleton::shareInstance().global.userModel.carownerType = "0";
    }
    // The documents screen of kind 1 with no pictures yet; its slots hand their photos to the recorder.
    void openSlots() {
        screen = std::make_shared<OwnerMaterialAuthViewController>();
        screen->materialType = 1;
        screen->carId = "20032";
        open(screen);
        app.advance(ui::kTransitionDuration);
        // Waits until the list answer has built all three slots, so the loop below sets a delegate
        // on every slot.
        ASSERT_TRUE(app.waitFor([&] { return screen->materialView->slots.size() == 3; }));
        for (const auto& slot : screen->materialView->slots) slot->delegate = recorder;
    }
    // at() throws for an index past the slots.
    std::shared_ptr<OwnerAuthenticateImageView> slot(std::size_t i) { return screen->materialView->slots.at(i); }
    static std::string imageName(const platform::Image& image) { return image ? image->name : ""; }

    std::shared_ptr<OwnerMaterialAuthViewController> screen;
    std::shared_ptr<PhotoRecorder> recorder = std::make_shared<PhotoRecorder>();
};

TEST_F(OwnerDocumentSlotTest, TheCoverFollowsTheReviewState) {
    const double W = ui::Application::shared().screenBounds().width();
    struct Case {
        const char* state;
        const char* icon;
        const char* title;
        bool enabled;
        bool centred;
    };
    const Case cases[] = {
        {"0", "meterial_auth_311_upload", "待审核", true, false},
        {"6", "meterial_auth_311_upload", "待审核", true, false},
        {"1", "meterial_auth_311_pass", "", false, true},
        {"2", "meterial_auth_311_notPass", "待审核", true, false},
        {"4", "meterial_auth_311_notPass", "待审核", true, false},
        {"3", "meterial_auth_311_review", "待审核", false, true},
        {"5", "meterial_auth_311_willexpire", "待审核", true, false},
        {"-1", "meterial_auth_311_upload", "资料仅供审核使用", true, false},
        {"7", "meterial_auth_311_upload", "资料仅供审核使用", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        // A new 290 × 100 slot for each state, so every case starts from the same cover.
        auto slot = OwnerAuthenticateImageView::make({0, 0, 290, 100}, 1004);
        // The title passed in is kept for most states; states "-1" and "7" replace it with the
        // fixed notice, and state "1" clears it.
        slot->setAuthenticateState(std::string(c.state), "待审核", "");
        const auto& cover = *slot->materialButtonn;
        EXPECT_EQ(imageName(cover.currentImage()), c.icon);
        EXPECT_EQ(cover.currentTitle(), c.title);
        EXPECT_EQ(cover.isEnabled(), c.enabled);
        // The icon is sized to the screen width: 40/320 of it, centred in the 100-point slot, for
        // locked states; otherwise 30/320, with its bottom at the slot's middle. On a 320-wide
        // screen that gives y 30 and y 20.
        const double side = c.centred ? W * 40 / 320 : W * 30 / 320;
        EXPECT_DOUBLE_EQ(cover.rectOfImage.width(), side);
        EXPECT_DOUBLE_EQ(cover.rectOfImage.y(), c.centred ? (100 - side) / 2 : 50 - side);
    }
}

TEST_F(OwnerDocumentSlotTest, TheSheetShowsTheDocumentsExamplesAndTips) {
    struct Case {
        std::int64_t tag;
        std::vector<std::string> examples;
        std::string firstTip;
    };
    const Case cases[] = {
        {1001,
         {"meterial_auth_311_IDCard_00", "meterial_auth_311_IDCard_01", "meterial_auth_311_IDCard_02",
          "meterial_auth_311_IDCard_03"},
         "① 请在光线良好的环境下拍照。"},
        {1003, {"meterial_authtip_jqx"}, "① 车牌号，保险到期日期需清晰可见。"},
        {1004, {"meterial_authtip_xsz"}, "① 请将行驶证正副页从保护套取出拍照。\n② 请确保拍摄到年审检查记录。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        auto slot = OwnerAuthenticateImageView::make({0, 0, 290, 100}, c.tag);
        // The sheet has no delegate; only the header the slot builds for it is inspected.
        auto sheet = std::make_shared<JXActiveView>(std::weak_ptr<JXActiveViewDelegate>{}, "立即拍照", "相册照片");
        auto header = slot->headerViewForActiveView(*sheet);
        std::vector<std::string> examples;
        std::string tips;
        // Each image view counts as an example, and the last label's text is kept as the tips.
        for (const auto& view : header->subviews()) {
            if (auto image = std::dynamic_pointer_cast<ui::ImageView>(view)) examples.push_back(imageName(image->image()));
            if (auto label = std::dynamic_pointer_cast<ui::Label>(view)) tips = label->text();
        }
        EXPECT_EQ(examples, c.examples);
        // rfind at position 0 checks that the tips begin with the case's first tip.
        EXPECT_EQ(tips.rfind(c.firstTip, 0), 0u) << tips;
        EXPECT_NE(tips.find("确保照片清晰"), std::string::npos);
    }
}

TEST_F(OwnerDocumentSlotTest, CameraAndAlbumOpenWhenThePhoneHasThemAndHintAtTheSettingsWhenRefused) {
    openSlots();
    platform::Camera::shared().authorizationStatus = platform::MediaAuthorization::Denied;
    // Denied camera access still opens the picker for slot 1, with the settings alert over it.
    ASSERT_TRUE(tap(slot(1)->materialButtonn));
    ASSERT_TRUE(tapText("立即拍照"));
    app.advance(ui::kTransitionDuration);
    auto camera = std::dynamic_pointer_cast<JImagePickerController>(topScreen());
    ASSERT_TRUE(camera) << screenOutline();
    EXPECT_EQ(camera->guideTipsStr, "请横屏拍摄，将交强险置于方框区域内");
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->message(), "设置-->隐私-->相机-->选中沐岚租车,开启右侧的按钮");
    ASSERT_TRUE(pressAlertButton("确定"));
    // The picker is dismissed directly, since no capture is made.
    camera->dismissViewControllerAnimated(false);
    app.advance(ui::kTransitionDuration);

    platform::PhotoLibrary::shared().authorizationStatus = platform::MediaAuthorization::Denied;
    ASSERT_TRUE(tap(slot(2)->materialButtonn));
    ASSERT_TRUE(tapText("相册照片"));
    app.advance(ui::kTransitionDuration);
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->message(), "设置-->隐私-->相册-->选中沐岚租车,开启右侧的按钮");
    ASSERT_TRUE(pressAlertButton("确定"));
    // Leaves the album flow so the documents screen is back on top.
    ASSERT_TRUE(tapText("取消"));
    app.advance(ui::kTransitionDuration);

    // No camera, or no stack to present on: nothing opens.
    platform::Camera::shared().setDevices({});
    ASSERT_TRUE(tap(slot(1)->materialButtonn));
    ASSERT_TRUE(tapText("立即拍照"));
    EXPECT_EQ(topScreen(), screen);
    // With its navigation controller cleared, the slot has nothing to present on, so the album
    // choice opens nothing.
    slot(0)->navigationVC.reset();
    ASSERT_TRUE(tap(slot(0)->materialButtonn));
    ASSERT_TRUE(tapText("相册照片"));
    EXPECT_EQ(topScreen(), screen);
    // Neither blocked path handed a photo to the recorder.
    EXPECT_TRUE(recorder->photos.empty());
}

TEST_F(OwnerDocumentSlotTest, APickedPhotoIsHandedOnScaledToFitLandscapeOrPortrait) {
    // A large landscape photo, a portrait one, a nearly square one and one that is already small.
    platform::PhotoLibrary::shared().photos = {
        {"甲", 4000, 3000}, {"乙", 1000, 2000}, {"丙", 1000, 900}, {"丁", 700, 500}};
    openSlots();
    for (const char* name : {"甲", "乙", "丙", "丁"}) {
        ASSERT_TRUE(tap(slot(0)->materialButtonn));
        ASSERT_TRUE(tapText("相册照片"));
        ASSERT_TRUE(tapText(name));
        app.advance(ui::kTransitionDuration);
    }
    // 4000 × 3000 fits 768 wide as 768 × 576, 1000 × 2000 fits 576 high as 288 × 576, and 700 ×
    // 500 passes through unscaled.
    std::vector<std::pair<int, int>> sizes;
    for (const auto& [tag, image] : recorder->photos) {
        // Every photo from slot 0 comes with tag 1001.
        EXPECT_EQ(tag, 1001);
        sizes.emplace_back(image->pixelWidth, image->pixelHeight);
    }
    // 1000 × 900 becomes 768 × 691.2 points, drawn on whole pixels.
    EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{768, 576}, {288, 576}, {768, 691}, {700, 500}}));
    // Album picks are not saved back to the library.
    EXPECT_TRUE(platform::PhotoLibrary::shared().savedImages().empty());
}

}  // namespace
}  // namespace mulan::test
