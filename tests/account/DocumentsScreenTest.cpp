/*
 * Drives the renter documents screen, the authentication tip page and the upload tile against the
 * loopback server and the simulated camera and photo library. The fixture routes an empty picture
 * list, an upload answer whose path is built from the uploaded type and a running count, and a
 * plain success for submission. openDocuments pushes the screen for materialType 0 and waits for
 * the picture list. pickFromAlbum walks a slot's source sheet by tapping texts, and the tests read
 * uploaded sizes and form fields back from the recorded requests. `commits` counts finishCommit
 * calls, and `uploads` counts uploads answered by the default route.
 */
#include <functional>

#include <gtest/gtest.h>

#include "account/AuthImageView.h"
#include "account/AuthenticationTipViewController.h"
#include "account/MaterialAuthRules.h"
#include "account/RenterMaterialAuthViewController.h"
#include "account/AccountScreenFixture.h"
#include "controls/BlockButton.h"
#include "controls/JImagePickerController.h"
#include "home/InviteFriendViewController.h"
#include "misc/AgreementViewController.h"
#include "misc/HelpViewController.h"
#include "owner/CarManageDetailViewController.h"
#include "platform/camera/PhotoLibrary.h"
#include "platform/image/ImageCodec.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "support/Answers.h"

namespace mulan::test {
namespace {

using nlohmann::json;

constexpr const char* kPicturesPath = "/jxapi/userapi/tenantPictures.do";
constexpr const char* kUploadPath = "/jxapi/userapi/uploadPicture.do";
constexpr const char* kSubmitPath = "/jxapi/userapi/updateTenantType.do";

// One record in the shape the picture list answers with; desc and pic default to empty text.
json picture(const char* type, const char* state, const char* desc = "", const char* pic = "") {
    return {{"type", type}, {"state", state}, {"desc", desc}, {"pic", pic}};
}

class DocumentsScreenTest : public AccountScreenFixture {
protected:
    // Tests change these answers mid-test by routing the same path again, for example to refuse an
    // upload.
    DocumentsScreenTest() {
        pictures(json::array());
        // Each upload answers a path of its type and count.
        server.route("POST", kUploadPath, [this](const ReceivedRequest& request) {
            const std::string type = field(request, "type");
            // With type "2" as the third upload the path is "/upload/auth/10002-2-3.jpg", which
            // the album test expects in driverLicensePic.
            return Reply::json(okAnswer({{"path", "/upload/auth/10002-" + type + "-" + std::to_string(++uploads) + ".jpg"}}));
        });
        server.route("POST", kSubmitPath, okAnswer());
    }

    // A single record goes in json::array({...}): GCC makes a braced single json an array, clang copies it.
    void pictures(json images) { server.route("POST", kPicturesPath, okAnswer({{"images", std::move(images)}})); }

    // The screen takes a copy of the global user, so any change to the user must come before this
    // call.
    void openDocuments() {
        screen = std::make_shared<RenterMaterialAuthViewController>();
        screen->userModel = JXSingleton::shareInstance().global.userModel;
        screen->materialType = 0;
        screen->finishCommit = [this] { ++commits; };
        open(screen);
        waitForRequests(kPicturesPath);
    }
    // at() throws for an index beyond the slots the screen built; there are three in these tests.
    std::shared_ptr<RenterAuthenticateImageView> slot(std::size_t i) { return screen->slotView->slots.at(i); }

    // Taps the slot, then "相册照片", then the library photo.
    // `whilePicked` runs right after the choice, before the run loop can deliver the upload's answer.
    void pickFromAlbum(std::size_t i, const char* photo, const std::function<void()>& whilePicked = {}) {
        ASSERT_TRUE(tap(slot(i)->materialButtonn));
        ASSERT_TRUE(tapText("相册照片"));
        ASSERT_TRUE(tapText(photo));
        if (whilePicked) whilePicked();
        // Lets the sheet and picker transitions finish; the upload's answer is awaited separately
        // with waitForRequests.
        app.advance(ui::kTransitionDuration);
    }
    // True only when the button is both enabled and at alpha 1.
    bool commitEnabled() const { return screen->commitButton->isEnabled() && screen->commitButton->alpha() == 1; }

    std::shared_ptr<RenterMaterialAuthViewController> screen;
    int uploads = 0;
    int commits = 0;
};

// With tenantType "1" the screen builds no submit button at all, so the pointer is null, yet it
// still builds three slots. The help button opens tab "0". On a bare base controller, one photo
// sent with tags 1001 to 1006 ends up in the three kept fields, and sending null with 1006 changes
// none of them.
TEST_F(DocumentsScreenTest, TheBaseOffersASubmissionOnlyInAStateThatAllowsOne) {
    auto& user = JXSingleton::shareInstance().global.userModel;
    user.tenantType = "1";
    openDocuments();
    EXPECT_FALSE(screen->commitButton) << "in review: no submit button at all";
    EXPECT_EQ(screen->slotView->slots.size(), 3u);
    EXPECT_EQ(viewsWithText("提交").size(), 0u);

    // Help: the renter's tab.
    ASSERT_TRUE(tap(screen->mCustomBar()->rightButton));
    app.advance(ui::kTransitionDuration);
    auto help = std::dynamic_pointer_cast<HelpViewController>(stack->topViewController());
    ASSERT_TRUE(help);
    EXPECT_EQ(help->paramStr, "0");

    // The photos it keeps by tag.
    MaterialAuthBaseViewController base;
    auto photo = std::make_shared<platform::Bitmap>(2, 2);
    for (std::int64_t tag : {1001, 1002, 1003, 1004, 1005, 1006}) base.sendImage(photo, tag);
    EXPECT_EQ(base._idCardImg1, photo);
    EXPECT_EQ(base._driverCardImg, photo);
    EXPECT_EQ(base._travelCardImg, photo);
    base.sendImage(nullptr, 1006);
    EXPECT_EQ(base._driverCardImg, photo) << "1006 is kept nowhere";
}

// State "1" disables the slot and clears its title. Unknown state "7" and the text 审核中 leave the
// slot in its default look, tappable and titled 资料仅供审核使用, without the desc text. The set is
// incomplete, so submit stays off.
TEST_F(DocumentsScreenTest, SlotsShowTheirReviewStates) {
    pictures({picture("1", "1", "已通过", "/upload/auth/a.jpg"), picture("2", "7", "七"),
              picture("3", "审核中", "文字")});
    openDocuments();
    EXPECT_FALSE(slot(0)->materialButtonn->isEnabled()) << "passed: not tappable";
    EXPECT_EQ(slot(0)->materialButtonn->currentTitle(), "");
    for (std::size_t i : {1u, 2u}) {
        EXPECT_EQ(slot(i)->materialButtonn->currentTitle(), "资料仅供审核使用") << i;
        EXPECT_TRUE(slot(i)->materialButtonn->isEnabled()) << i;
    }
    EXPECT_FALSE(commitEnabled());
}

// A document photo is the user's own: it is asked for with the signed headers and the user's token, which the
// service needs before it gives one out.
TEST_F(DocumentsScreenTest, DocumentPhotosAreAskedForAsTheUsersSignedRequest) {
    // Answers 404 unless the token is the fixture's "tok-2" and both the sign and timestamp
    // headers are present, so the 5 × 4 PNG reaches the slot only through the signed request.
    server.route("GET", "/upload/auth/a.jpg", [](const ReceivedRequest& request) {
        if (request.header("token") != "tok-2" || !request.header("sign") || !request.header("timestamp")) {
            return Reply::text("", 404);
        }
        return Reply::text(platform::encodePng(platform::Bitmap(5, 4)).value_or(""), 200, "image/png");
    });
    pictures(json::array({picture("1", "1", "已通过", "/upload/auth/a.jpg")}));
    openDocuments();
    ASSERT_TRUE(app.waitFor([&] { return slot(0)->materialImageView->image() != nullptr; }));
    EXPECT_EQ(slot(0)->materialImageView->image()->pixelWidth, 5);
}

TEST_F(DocumentsScreenTest, AlbumPhotosAreScaledThenUploadedEachToItsOwnSlot) {
    pictures(json::array({picture("3", "5", "驾驶证副页即将过期", "/upload/auth/b.jpg")}));
    openDocuments();
    // 4000 × 3000 reaches the slot's delegate as 768 × 576 and the server, fitted into 600 × 800, as 600 × 450.
    pickFromAlbum(0, "照片1", [&] {
        EXPECT_FALSE(slot(0)->materialButtonn->isEnabled()) << "no second upload of a slot while one runs";
    });
    waitForRequests(kUploadPath);
    // 768 × 576 scaled by 600 / 768 gives 600 × 450. The width limit binds because 450 is within
    // 800.
    EXPECT_EQ(uploadedSize(requestsTo(kUploadPath)[0]), (std::pair{600, 450}));
    // "0" because the only picture in the list is of type 3, not slot 0's kind.
    EXPECT_EQ(field(requestsTo(kUploadPath)[0], "isReUpload"), "0");
    EXPECT_EQ(slot(0)->materialImageView->image()->pixelWidth, 768);
    EXPECT_TRUE(slot(0)->materialButtonn->subviews().empty()) << "the overlay is gone";
    EXPECT_TRUE(slot(0)->materialButtonn->isEnabled());

    // 3000 × 4000 as 432 × 576 both ways; the back page's picture is about to expire, so it is a re-upload.
    pickFromAlbum(2, "照片2");
    waitForRequests(kUploadPath, 2);
    EXPECT_EQ(uploadedSize(requestsTo(kUploadPath)[1]), (std::pair{432, 576}));
    EXPECT_EQ(field(requestsTo(kUploadPath)[1], "isReUpload"), "1");
    EXPECT_EQ(field(requestsTo(kUploadPath)[1], "type"), "3");

    // 600 × 400 goes unchanged; the set is complete.
    pickFromAlbum(1, "照片3");
    waitForRequests(kUploadPath, 3);
    EXPECT_EQ(uploadedSize(requestsTo(kUploadPath)[2]), (std::pair{600, 400}));
    EXPECT_TRUE(commitEnabled());
    EXPECT_EQ(screen->authCustomModel->driverLicensePic, "/upload/auth/10002-2-3.jpg");
    EXPECT_TRUE(platform::PhotoLibrary::shared().savedImages().empty()) << "document photos stay out of the album";

    // Two slots uploading at once: each answer shows its own photo.
    auto first = std::make_shared<platform::Bitmap>(30, 20), second = std::make_shared<platform::Bitmap>(20, 30);
    // Calling the slot view's delegate directly skips the picker, so both uploads are in flight at
    // once. Five requests are the three earlier uploads plus these two.
    screen->slotView->authenticateImageView(*slot(1), first, 1005);
    screen->slotView->authenticateImageView(*slot(2), second, 1006);
    waitForRequests(kUploadPath, 5);
    EXPECT_EQ(slot(1)->materialImageView->image(), first);
    EXPECT_EQ(slot(2)->materialImageView->image(), second);
}

// A refused upload keeps the old back-page path "/p3", the state "2" and the slot's desc title 模糊,
// and the slot stays tappable. A later successful upload of the same slot lifts the block and
// enables submit.
TEST_F(DocumentsScreenTest, ARejectedPictureBlocksUntilReuploadedAndAFailedUploadChangesNothing) {
    pictures({picture("1", "1", "", "/p1"), picture("2", "3", "", "/p2"), picture("3", "2", "模糊", "/p3")});
    openDocuments();
    EXPECT_FALSE(commitEnabled());
    EXPECT_EQ(slot(2)->materialButtonn->currentTitle(), "模糊");

    // Replaces the counting route, so `uploads` does not grow in this test.
    server.route("POST", kUploadPath, refusedAnswer("1003", "图片格式错误"));
    pickFromAlbum(2, "照片3");
    waitForRequests(kUploadPath);
    EXPECT_EQ(screen->slotView->rentAuthCustomModel->driverLicensePicBack, "/p3");
    EXPECT_EQ(screen->slotView->_arrRenterPicState[2].state, "2");
    EXPECT_EQ(slot(2)->materialButtonn->currentTitle(), "模糊") << "the slot keeps its look";
    EXPECT_TRUE(slot(2)->materialButtonn->isEnabled());
    EXPECT_FALSE(commitEnabled());

    server.route("POST", kUploadPath, okAnswer({{"path", "/p3-new"}}));
    pickFromAlbum(2, "照片3");
    waitForRequests(kUploadPath, 2);
    EXPECT_TRUE(commitEnabled());
}

// Submitting posts the record and calls finishCommit once, then the tip page replaces the
// documents screen, leaving the root and the page on the stack. The page's address uses https, the
// fixture's webHost and the user id.
TEST_F(DocumentsScreenTest, SubmittingOpensTheStatePageInTheScreensPlace) {
    pictures({picture("1", "0", "", "/p1"), picture("2", "0", "", "/p2"), picture("3", "0", "", "/p3")});
    openDocuments();
    ASSERT_TRUE(commitEnabled());
    ASSERT_TRUE(tapText("提交"));
    waitForRequests(kSubmitPath);
    auto submitted = requestsTo(kSubmitPath).at(0);
    EXPECT_EQ(submitted.formValue("driverLicensePicBack"), "/p3");
    EXPECT_EQ(commits, 1);
    auto page = std::dynamic_pointer_cast<AuthenticationTipViewController>(stack->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->urlStr, "https://" + server.host() + "/activities/renterState/index.html?userId=10002");
    ASSERT_EQ(stack->viewControllers().size(), 2u) << "the documents screen left the stack";
    EXPECT_EQ(stack->viewControllers()[0], root);

    // The renter's button leads to inviting friends.
    ASSERT_TRUE(tapText("去赚优惠券"));
    app.advance(ui::kTransitionDuration);
    EXPECT_TRUE(std::dynamic_pointer_cast<InviteFriendViewController>(stack->topViewController()));
}

TEST_F(DocumentsScreenTest, TheAgreementLineOpensTheRenterAgreement) {
    openDocuments();
    // The line stands under the last slot: scrolled into view first.
    auto& content = *screen->slotView;
    // Content height minus visible height is the largest offset, which brings the line under the
    // last slot into view.
    content.setContentOffset({0, content.contentSize().height - content.bounds().height()});
    auto links = subviewsOfType<BlockButton>(content, true);
    ASSERT_EQ(links.size(), 1u);
    ASSERT_TRUE(tap(links[0]));
    // The wait covers the link's click delay plus the push transition.
    app.advance(BlockButton::kClickDelay + ui::kTransitionDuration);
    auto agreement = std::dynamic_pointer_cast<AgreementViewController>(stack->topViewController());
    ASSERT_TRUE(agreement);
    EXPECT_EQ(agreement->type, 101);
}

// The back-page slot's sheet shows four example captions and its numbered tip, and
// deleteJXActiveView closes it without presenting anything. With the camera undetermined the
// picker still presents with the tag's guide, along with an alert naming the camera settings. The
// album alerts only when Denied or Restricted. Nothing is uploaded on any of these paths.
TEST_F(DocumentsScreenTest, TheSourceSheetShowsExamplesAndAsksForPermissions) {
    openDocuments();
    // The example panel of the back page; closing it opens nothing.
    ASSERT_TRUE(tap(slot(2)->materialButtonn));
    for (int k = 0; k < 4; ++k) {
        EXPECT_FALSE(viewsWithText(k == 0 ? "正确示例" : k == 1 ? "照片模糊" : k == 2 ? "照片反光" : "信息遮挡").empty());
    }
    EXPECT_NE(screenOutline().find("meterial_auth_311_JSZ_back03"), std::string::npos) << screenOutline();
    EXPECT_NE(screenOutline().find("① 请将驾驶证副页从保护套取出拍照。"), std::string::npos);
    ASSERT_TRUE(slot(2)->activeView);
    slot(2)->deleteJXActiveView();
    EXPECT_FALSE(stack->presentedViewController());

    // The camera: the guide of the tag, and the settings alert for anything but an allowed camera.
    platform::Camera::shared().authorizationStatus = platform::MediaAuthorization::NotDetermined;
    ASSERT_TRUE(tap(slot(2)->materialButtonn));
    ASSERT_TRUE(tapText("立即拍照"));
    app.advance(ui::kTransitionDuration);
    auto camera = std::dynamic_pointer_cast<JImagePickerController>(stack->presentedViewController());
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->guideTipsStr, "请横屏拍摄，将驾驶证副页置于方框区域内");
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->message(), materialauth::kCameraSettingsPath);
    ASSERT_TRUE(pressAlertButton("确定"));
    // Dismissed by hand so the next sheet opens over the stack rather than over the picker.
    camera->dismissViewControllerAnimated(false);

    // The album: an alert only when restricted or denied.
    auto& library = platform::PhotoLibrary::shared();
    for (auto [status, alerts] : {std::pair{platform::MediaAuthorization::NotDetermined, false},
                                  std::pair{platform::MediaAuthorization::Denied, true},
                                  std::pair{platform::MediaAuthorization::Restricted, true}}) {
        library.authorizationStatus = status;
        ASSERT_TRUE(tap(slot(0)->materialButtonn));
        ASSERT_TRUE(tapText("相册照片"));
        app.advance(ui::kTransitionDuration);
        EXPECT_EQ(topAlert() != nullptr, alerts);
        if (alerts) {
            EXPECT_EQ(topAlert()->message(), materialauth::kAlbumSettingsPath);
            ASSERT_TRUE(pressAlertButton("确定"));
        }
        // Cancelling after each status leaves nothing presented, so each round starts from the
        // same state.
        ASSERT_TRUE(tapText("取消"));
        app.advance(ui::kTransitionDuration);
        EXPECT_FALSE(stack->presentedViewController());
    }
    EXPECT_EQ(uploads, 0);
}

class TipPageTest : public AccountScreenFixture {};

// The title and button text follow fromIdentity. The owner's button hides when the global carId is
// empty or missing, and identity 5 gets no title and no button text. The button spans the full
// width at the bottom: y = 667 − 44 = 623.
TEST_F(TipPageTest, TheButtonDependsOnWhoseStateIsShown) {
    auto& global = JXSingleton::shareInstance().global;
    struct Case {
        int identity;
        std::optional<std::string> car;
        const char* title;
        const char* button;
        bool hidden;
    };
    for (const auto& c : std::vector<Case>{{0, std::nullopt, "租客认证", "去赚优惠券", false},
                                           {1, "", "车主认证", "完善车辆资料", true},
                                           {1, std::nullopt, "车主认证", "完善车辆资料", true},
                                           {1, "20001", "车主认证", "完善车辆资料", false},
                                           {5, "20001", "", "", false}}) {
        global.carId = c.car;
        auto page = std::make_shared<AuthenticationTipViewController>();
        page->fromIdentity = c.identity;
        open(page);
        EXPECT_EQ(page->mCustomBar()->titleLabel->text(), c.title) << c.identity;
        EXPECT_EQ(page->jumpButton->currentTitle(), c.button) << c.identity;
        EXPECT_EQ(page->jumpButton->isHidden(), c.hidden) << c.identity;
        EXPECT_EQ(page->jumpButton->frame(), (ui::Rect{0, 667 - 44, 375, 44}));
    }
    // The owner's button opens the global car, whatever the page was given.
    global.carId = "20001";
    auto page = std::make_shared<AuthenticationTipViewController>();
    page->fromIdentity = 1;
    page->carId = "30003";
    open(page);
    ASSERT_TRUE(tapText("完善车辆资料"));
    app.advance(ui::kTransitionDuration);
    auto manage = std::dynamic_pointer_cast<CarManageDetailViewController>(stack->topViewController());
    ASSERT_TRUE(manage);
    // Both models take "20001", not the page's own "30003".
    EXPECT_EQ(manage->carManageModel.carId, "20001");
    EXPECT_EQ(manage->carDetailModel->id, "20001");
}

// Records each delivered image with its tag, so the tile test can check what the picker hands
// back.
struct ImageReceiver : MeterialAuthenticationCellImageDelegate {
    std::vector<std::pair<platform::Image, std::int64_t>> received;
    void sendImage(const platform::Image& image, std::int64_t type) override { received.emplace_back(image, type); }
};

// Tags 1003 and 1004 show their sample and document word, while 1009 gets the overlay with
// neither. For the first two the test cancels; for 1009 it picks 照片1. That photo reaches the
// delegate 768 wide with tag 1009, shows in the tile and clears the button's image. Pushing the
// holder gives the sheet a screen to present from.
TEST_F(TipPageTest, ATileShowsTheSampleOfItsDocumentAndDeliversThePhoto) {
    auto receiver = std::make_shared<ImageReceiver>();
    auto holder = std::make_shared<AbsViewController>();
    open(holder);
    auto container = std::make_shared<ui::View>(ui::Rect{0, 64, 375, 400});
    holder->view()->addSubview(container);
    struct Case {
        std::int64_t tag;
        const char* sample;
        const char* word;
    };
    for (const auto& c : std::vector<Case>{{1003, "insurance", "交强险"}, {1004, "driving_license", "行驶证"},
                                           {1009, nullptr, ""}}) {
        auto tile = AuthImageView::make({10, 10, 160, 100}, holder.get(), c.tag);
        tile->imageDelegate = receiver;
        container->addSubview(tile);
        ASSERT_TRUE(tap(tile->uploadBtn));
        ASSERT_TRUE(tile->authView && tile->authView->superview()) << c.tag;
        const auto sample = tile->authView->authImageView->image();
        EXPECT_EQ(sample ? sample->name : "", c.sample ? c.sample : "") << c.tag;
        EXPECT_EQ(tile->authView->authLabel->text(),
                  std::string("请按照示例图拍摄，确保上传照片足够清晰\n") + c.word + "仅供审核使用，不公开给任何组织和个人");
        // On the 375-wide screen: 375 − 140 = 235 wide and 235 / 0.75 ≈ 313 high.
        if (c.tag == 1003) {
            // Narrower and taller than the cards: (W − 140) wide, (W − 140) / 0.75 high.
            EXPECT_EQ(tile->authView->authImageView->frame().width(), 235);
        }
        if (c.tag != 1009) {
            ASSERT_TRUE(tapText("取消"));
            EXPECT_FALSE(tile->authView->superview()) << "cancel removes the overlay";
            EXPECT_FALSE(stack->presentedViewController());
            continue;
        }
        // A type outside 1001 to 1005 still delivers its photo with its type.
        ASSERT_TRUE(tapText("选择本机图片"));
        app.advance(ui::kTransitionDuration);
        ASSERT_TRUE(tapText("照片1"));
        app.advance(ui::kTransitionDuration);
        ASSERT_EQ(receiver->received.size(), 1u);
        EXPECT_EQ(receiver->received[0].second, 1009);
        EXPECT_EQ(receiver->received[0].first->pixelWidth, 768);
        EXPECT_EQ(tile->meterialImageView->image(), receiver->received[0].first);
        EXPECT_FALSE(tile->uploadBtn->currentImage());
    }
    // The picked photo is not saved back to the library.
    EXPECT_TRUE(platform::PhotoLibrary::shared().savedImages().empty());
}

}  // namespace
}  // namespace mulan::test
