/*
 * Drives the owner documents screen end to end against a fake server. The fixture routes the
 * submit, picture-list and upload endpoints, opens a fresh screen with a chosen material type and
 * car id, and waits for that open's picture-list request before a test goes on. Tests then feed
 * completeness reports through the screen's delegate method, or call the page's upload entry
 * directly. They check the requests sent, what the slots show, the submit button's state and which
 * page the navigation stack ends on. The upload route numbers its answers with a counter shared
 * across one test, so expected paths depend on the order of uploads.
 */
#include <filesystem>
#include <functional>
#include <future>

#include <gtest/gtest.h>

#include "account/AccountScreenFixture.h"
#include "account/AuthenticationTipViewController.h"
#include "misc/AgreementViewController.h"
#include "owner/OwnerMaterialAuthViewController.h"
#include "platform/ui/Button.h"
#include "Services/Notifications.h"
#include "owner/OwnerMaterialAuthRules.h"
#include "support/Answers.h"

namespace mulan::test {
namespace {

using nlohmann::json;

// The three endpoints the fixture answers; tests read back what was sent to them through
// requestsTo.
constexpr const char* kSubmitPath = "/jxapi/userapi/updateCarownerType.do";
constexpr const char* kPicturesPath = "/jxapi/carapi/getCarCertificatePic.do";
constexpr const char* kDocumentsUploadPath = "/jxapi/userapi/uploadPicture.do";

// Builds one entry of the picture-list answer; in these tests a desc on a state "2" entry becomes
// the slot button's title, and pic is the stored picture path.
json picture(const char* type, const char* state, const char* desc = "", const char* pic = "") {
    return {{"type", type}, {"state", state}, {"desc", desc}, {"pic", pic}};
}

// Hears what the documents page tells its screen.
struct RecordingDocumentsDelegate : OwnerMaterialAuthScrollViewDelegate {
    explicit RecordingDocumentsDelegate(std::function<void(bool)> told) : told_(std::move(told)) {}
    // Only the flag is forwarded; the model argument is dropped.
    void ownerMaterialAuthScrollView(OwnerMaterialAuthScrollView&, const UserRentAuthCustomModel&, bool can) override {
        told_(can);
    }
    // Agreement jumps are not checked through this delegate, so the override does nothing.
    void jumpToAgreementViewController() override {}
    std::function<void(bool)> told_;
};

class OwnerDocumentsScreenTest : public AccountScreenFixture {
protected:
    // Defaults are a succeeding submit and an empty picture list, so a test overrides only what it
    // checks; a later route call on the same path replaces these.
    OwnerDocumentsScreenTest() {
        server.route("POST", kSubmitPath, okAnswer());
        pictures(json::array());
        // Each upload answers a path of its type and count, and the car.
        server.route("POST", kDocumentsUploadPath, [this](const ReceivedRequest& request) {
            const std::string type = field(request, "type");
            // The counter is pre-incremented and shared by all uploads in a test: a first upload
            // of type 4 answers /upload/auth/car-4-1.jpg, and the next upload of any type ends in
            // -2. The car id is echoed from the request.
            return Reply::json(okAnswer({{"path", "/upload/auth/car-" + type + "-" + std::to_string(++uploads) + ".jpg"},
                                   {"carId", field(request, "carId")}}));
        });
    }
    // Replaces the picture-list route; call it before openDocuments, because the list is fetched
    // while the screen opens.
    void pictures(json images) { server.route("POST", kPicturesPath, okAnswer({{"images", std::move(images)}})); }

    // Builds a new screen on each call, so a test can change the global user and reopen;
    // finishCommit only counts into commits.
    void openDocuments(int materialType, std::optional<std::string> carId = std::nullopt) {
        screen = std::make_shared<OwnerMaterialAuthViewController>();
        screen->userModel = JXSingleton::shareInstance().global.userModel;
        screen->materialType = materialType;
        screen->carId = std::move(carId);
        screen->finishCommit = [this] { ++commits; };
        open(screen);
        // The push transition has to finish before the screen's picture-list request is awaited.
        app.advance(ui::kTransitionDuration);
        // pictureLoads grows with every open, so waiting for that many requests proves this open's
        // fetch arrived and not only an earlier one's.
        waitForRequests(kPicturesPath, ++pictureLoads);
    }
    void reportSet(bool complete) {
        // Calls the screen's delegate method directly with an empty model, as if the page had
        // reported its set complete or not.
        screen->ownerMaterialAuthScrollView(*screen->materialView, UserRentAuthCustomModel{}, complete);
    }
    // Counts the button as live only when it is both enabled and fully opaque, matching the dimmed
    // look the tests expect.
    bool commitEnabled() const { return screen->commitButton->isEnabled() && screen->commitButton->alpha() == 1; }

    std::shared_ptr<OwnerMaterialAuthViewController> screen;
    int commits = 0;
    int uploads = 0;
    std::size_t pictureLoads = 0;
};

TEST_F(OwnerDocumentsScreenTest, TitleAndPanelFollowTheOpenerAndTheOwnersState) {
    auto& user = JXSingleton::shareInstance().global.userModel;
    user.tenantType = "1";  // a renter in review: kind 0 offers no renter submission either
    struct Case {
        int materialType;
        const char* carownerType;
        const char* title;
        int kind;
        std::size_t slots;
        bool submit;
    };
    // Each row gives the opener's material type and the user's carownerType, then the expected
    // title, resulting material type, slot count and whether a submit button exists; for example
    // {1, "4"} ends as kind 2 with two slots and no button.
    const Case cases[] = {
        {2, "4", "证件资料", 2, 2, false},  // the car menu, an authenticated owner
        {2, "0", "证件资料", 1, 3, false},  // a car's message: the kind comes from the user, no submission
        {1, "0", "证件资料", 1, 3, true},   // an owner's message for a user becoming an owner
        {1, "3", "证件资料", 1, 3, true},
        {1, "4", "证件资料", 2, 2, false},
        {0, "1", "车主认证", 1, 3, false},
    };
    for (const auto& c : cases) {
        // Labels any failure with the row, e.g. "1/4".
        SCOPED_TRACE(std::to_string(c.materialType) + "/" + c.carownerType);
        user.carownerType = c.carownerType;
        openDocuments(c.materialType, "20031");
        EXPECT_EQ(screen->mCustomBar()->titleLabel->text(), c.title);
        EXPECT_EQ(screen->materialType, c.kind);
        ASSERT_TRUE(screen->materialView);
        EXPECT_EQ(screen->scrollView, screen->materialView);
        EXPECT_EQ(screen->materialView->slots.size(), c.slots);
        EXPECT_EQ(screen->materialView->carId, "20031");
        EXPECT_EQ(screen->materialView->frame().y(), 64);
        EXPECT_EQ(screen->commitButton != nullptr, c.submit);
    }
}

TEST_F(OwnerDocumentsScreenTest, SubmitStaysDimUntilTheSetIsCompleteThenReplacesTheScreenWithTheStatePage) {
    auto& global = JXSingleton::shareInstance().global;
    global.userModel.carownerType = "0";
    global.carId = "20101";
    global.carState = "1";
    // An empty car id is passed on purpose; the submission at the end must still carry the global
    // car "20101".
    openDocuments(1, std::string());
    ASSERT_TRUE(screen->commitButton);
    EXPECT_FALSE(commitEnabled());
    // Tapping while dimmed must send nothing, checked after the run loop drains.
    tap(screen->commitButton);
    app.runLoop().runUntilIdle();
    EXPECT_TRUE(requestsTo(kSubmitPath).empty()) << "a dimmed button does not react";
    reportSet(false);
    EXPECT_FALSE(commitEnabled());
    reportSet(true);
    EXPECT_TRUE(commitEnabled());
    reportSet(false);
    EXPECT_TRUE(commitEnabled()) << "once enabled it stays enabled";

    ASSERT_TRUE(tap(screen->commitButton));
    waitForRequests(kSubmitPath);
    EXPECT_EQ(field(requestsTo(kSubmitPath).front(), "carId"), "20101") << "without its own car, the global one";
    EXPECT_EQ(commits, 1);
    // The top page must be the state page, not the documents screen.
    auto page = std::dynamic_pointer_cast<AuthenticationTipViewController>(stack->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->fromIdentity, 1);
    EXPECT_EQ(page->carId, "20101");
    // The page address is built from the server host, the signed-in user id and the global owner
    // type and car state.
    EXPECT_EQ(page->urlStr, "https://" + server.host() +
                                "/activities/ownerState/index.html?userId=10002&carownerType=0&carState=1");
    const auto screens = stack->viewControllers();
    // Only root and the state page remain, so the state page replaced the documents screen rather
    // than being pushed over it.
    ASSERT_EQ(screens.size(), 2u) << "the documents screen left the stack";
    EXPECT_EQ(screens.front(), root);
}

TEST_F(OwnerDocumentsScreenTest, TheScreensOwnCarIsSubmittedAndAFailureKeepsTheScreen) {
    auto& global = JXSingleton::shareInstance().global;
    global.userModel.carownerType = "3";
    global.carId = "20101";
    // An ampersand in the car state checks query encoding: "a&b" must appear as a%26b.
    global.carState = "a&b";
    // A refused submission must leave the screen on top, run no completion and show no tip.
    server.route("POST", kSubmitPath, refusedAnswer("1009", "请上传完整的证件照片"));
    openDocuments(1, "20031");
    reportSet(true);
    ASSERT_TRUE(tap(screen->commitButton));
    waitForRequests(kSubmitPath);
    EXPECT_EQ(field(requestsTo(kSubmitPath).front(), "carId"), "20031");
    EXPECT_EQ(stack->topViewController(), screen);
    EXPECT_EQ(commits, 0);
    EXPECT_TRUE(tips().empty()) << "the submission shows no failure tip";

    // The second tap succeeding shows the button stays usable after a failed submission.
    server.route("POST", kSubmitPath, okAnswer());
    ASSERT_TRUE(tap(screen->commitButton));
    waitForRequests(kSubmitPath, 2);
    auto page = std::dynamic_pointer_cast<AuthenticationTipViewController>(stack->topViewController());
    ASSERT_TRUE(page);
    EXPECT_NE(page->urlStr->find("carownerType=3&carState=a%26b"), std::string::npos) << *page->urlStr;
}

TEST_F(OwnerDocumentsScreenTest, TheScreensAgreementIsTheOwnersAgreement) {
    JXSingleton::shareInstance().global.userModel.carownerType = "4";
    openDocuments(2, "20001");
    // The agreement line is absent from the page, yet the delegate jump still opens the agreement
    // screen, with type 100.
    EXPECT_TRUE(viewsWithText("《沐岚租车车主认证及车辆上线协议》").empty()) << "the page has no agreement line";
    screen->jumpToAgreementViewController();
    app.advance(ui::kTransitionDuration);
    auto agreement = std::dynamic_pointer_cast<AgreementViewController>(stack->topViewController());
    ASSERT_TRUE(agreement);
    EXPECT_EQ(agreement->type, 100);
}

// Collects each slot's _tagType in display order so whole slot lists can be compared.
std::vector<std::int64_t> tagsOf(const OwnerMaterialAuthScrollView& page) {
    std::vector<std::int64_t> tags;
    for (const auto& slot : page.slots) tags.push_back(slot->_tagType);
    return tags;
}

TEST_F(OwnerDocumentsScreenTest, EachKindShowsItsSlotsTipsAndTheCarsReviewStates) {
    auto& user = JXSingleton::shareInstance().global.userModel;
    user.carownerType = "0";
    // A passed picture with a path, a refused one with a desc, and a third entry whose type leaves
    // the last slot showing its no-picture title.
    pictures({picture("1", "1", "", "/upload/auth/a.png"), picture("5", "2", "保单模糊"), picture("9", "2", "x")});
    openDocuments(1, "20032");
    auto& page = *screen->materialView;
    EXPECT_EQ(field(requestsTo(kPicturesPath).front(), "carId"), "20032");
    EXPECT_EQ(tagsOf(page), (std::vector<std::int64_t>{1001, 1003, 1004}));
    EXPECT_EQ(page.tipsLabel->text(),
              "①身份信息将用于购买保险，请确保所有证件都在有效期内。\n②交强险和行驶证是出险理赔使用的证件。");
    EXPECT_EQ(page.slots[0]->materialButtonn->currentTitle(), "");
    EXPECT_FALSE(page.slots[0]->materialButtonn->isEnabled()) << "passed";
    EXPECT_EQ(page.slots[1]->materialButtonn->currentTitle(), "保单模糊");
    EXPECT_TRUE(page.slots[1]->materialButtonn->isEnabled()) << "refused";
    EXPECT_EQ(page.slots[2]->materialButtonn->currentTitle(), "资料仅供审核使用") << "no picture yet";
    EXPECT_EQ(page.slots[0]->materialButtonn->className(), "OwnerMaterialButton");
    EXPECT_FALSE(commitEnabled()) << "the licence is missing and the insurance refused";

    // Slots stand one under the other, (W − 30) × 90 ÷ 290 + 40 high with 20 between them.
    const double W = page.bounds().width();
    // Worked example: with W = 320, H = 290 × 90 ÷ 290 + 40 = 130, so the second slot starts 150
    // below the first and the slot itself is 86 high.
    const double H = ownerdocuments::slotFrameHeight(W);
    const auto first = page.slots[0]->superview()->frame(), second = page.slots[1]->superview()->frame();
    EXPECT_EQ(first.x(), 15);
    EXPECT_EQ(first.width(), W - 30);
    EXPECT_DOUBLE_EQ(first.height(), H);
    EXPECT_DOUBLE_EQ(second.y() - first.y(), H + 20);
    EXPECT_DOUBLE_EQ(page.slots[0]->frame().height(), H - 44);
    // The scroll content ends 40 below the last slot's container.
    EXPECT_DOUBLE_EQ(page.contentSize().height, page.slots[2]->superview()->frame().maxY() + 40);

    // Reopening as kind 2 with no pictures gives two slots and only the second tip, without its
    // number.
    user.carownerType = "4";
    pictures(json::array());
    openDocuments(2, "20032");
    EXPECT_EQ(tagsOf(*screen->materialView), (std::vector<std::int64_t>{1003, 1004}));
    EXPECT_EQ(screen->materialView->tipsLabel->text(), "交强险和行驶证是出险理赔使用的证件。");
}

TEST_F(OwnerDocumentsScreenTest, AnUploadRecordsThePathAndTellsEveryoneAndALicenceRefusedIsAReupload) {
    auto& global = JXSingleton::shareInstance().global;
    global.userModel.carownerType = "0";
    global.carId = "1";
    // Identity card and insurance already have paths, while the licence is refused with only a
    // desc, so the set is incomplete until the licence is uploaded.
    pictures({picture("1", "4", "", "/p1"), picture("5", "1", "", "/p5"), picture("4", "4", "行驶证照片不清晰，请重新上传")});
    openDocuments(1, "20032");
    int validations = 0;
    auto observer = std::make_shared<int>();
    notify::observe(observer, notify::RefreshValidate, [&](int&) { ++validations; });
    auto& page = *screen->materialView;
    EXPECT_FALSE(commitEnabled());

    auto photo = std::make_shared<platform::Bitmap>(768, 576);
    // Tag 1004 is the third slot; its upload must carry type "4" and, as a refused licence,
    // isReUpload "1".
    page.authenticateImageView(*page.slots[2], photo, 1004);
    EXPECT_FALSE(page.slots[2]->materialButtonn->isEnabled()) << "inert while it uploads";
    waitForRequests(kDocumentsUploadPath);
    const auto sent = requestsTo(kDocumentsUploadPath).front();
    EXPECT_EQ(field(sent, "type"), "4");
    EXPECT_EQ(field(sent, "carId"), "20032");
    EXPECT_EQ(field(sent, "isReUpload"), "1");
    // Worked example: 768 × 576 scaled by min(600 ÷ 768, 800 ÷ 576) = 0.78125 gives 600 × 450.
    EXPECT_EQ(uploadedSize(sent), (std::pair{600, 450})) << "fitted into 600 × 800 by the request layer";
    // The answer's car id overwrites the global one, here from "1".
    EXPECT_EQ(global.carId, "20032");
    EXPECT_EQ(page.slots[2]->materialImageView->image(), photo);
    EXPECT_TRUE(page.slots[2]->materialButtonn->subviews().empty());
    EXPECT_TRUE(page.slots[2]->materialButtonn->isEnabled());
    EXPECT_EQ(validations, 1);
    // finishCommit runs after a successful upload too, so commits is 1 without any submit.
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(page.rentAuthCustomModel.vehicleLicense, "/upload/auth/car-4-1.jpg");
    EXPECT_EQ(page.arrRenterPicState[2].state, "0");
    EXPECT_TRUE(commitEnabled()) << "all three there, none in \"2\"";

    // The identity card refused is no re-upload; the request's folder in the caches is gone afterwards.
    page.authenticateImageView(*page.slots[0], photo, 1001);
    waitForRequests(kDocumentsUploadPath, 2);
    EXPECT_EQ(field(requestsTo(kDocumentsUploadPath)[1], "isReUpload"), "0");
    const auto caches = app.services().home().caches();
    for (const auto& entry : std::filesystem::directory_iterator(caches)) {
        // rfind with position 0 is a prefix test: no cache entry may start with "upload-".
        EXPECT_NE(entry.path().filename().string().rfind("upload-", 0), 0u) << entry.path();
    }

    // A car id answered as a number is kept as the text one is.
    server.route("POST", kDocumentsUploadPath, okAnswer({{"path", "/upload/auth/car-1-3.jpg"}, {"carId", 20033}}));
    page.authenticateImageView(*page.slots[0], photo, 1001);
    waitForRequests(kDocumentsUploadPath, 3);
    EXPECT_EQ(global.carId, "20033");
}

TEST_F(OwnerDocumentsScreenTest, ARefusedPictureBlocksUntilReplacedAndAFailedUploadChangesNothing) {
    JXSingleton::shareInstance().global.userModel.carownerType = "4";
    pictures({picture("5", "2", "保单模糊", "/p5"), picture("4", "1", "", "/p4")});
    openDocuments(2, "20031");
    auto& page = *screen->materialView;
    int told = 0;
    bool complete = true;
    // The comma expression both counts the report and keeps its flag.
    auto delegate = std::make_shared<RecordingDocumentsDelegate>([&](bool can) { ++told, complete = can; });
    page.authDelegeta = delegate;

    // A refused upload must leave the slot's title, enabled state and state "2" as they were, with
    // no report and no completion.
    server.route("POST", kDocumentsUploadPath, refusedAnswer("1003", "图片格式错误"));
    page.authenticateImageView(*page.slots[0], std::make_shared<platform::Bitmap>(40, 30), 1003);
    waitForRequests(kDocumentsUploadPath);
    EXPECT_EQ(page.slots[0]->materialButtonn->currentTitle(), "保单模糊") << "the slot keeps its look";
    EXPECT_TRUE(page.slots[0]->materialButtonn->isEnabled());
    EXPECT_EQ(page.arrRenterPicState[0].state, "2");
    EXPECT_EQ(told, 0);
    EXPECT_EQ(commits, 0);

    server.route("POST", kDocumentsUploadPath, okAnswer({{"path", "/p5-new"}, {"carId", "20031"}}));
    // A successful replacement of the refused insurance brings exactly one report, with the set
    // complete.
    page.authenticateImageView(*page.slots[0], std::make_shared<platform::Bitmap>(40, 30), 1003);
    waitForRequests(kDocumentsUploadPath, 2);
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(complete);
}

TEST_F(OwnerDocumentsScreenTest, AnAnswerAfterTheScreenClosedUpdatesTheCarButTellsNoScreen) {
    auto& global = JXSingleton::shareInstance().global;
    global.userModel.carownerType = "4";
    global.carId = std::nullopt;
    openDocuments(2, "20032");
    std::promise<void> release;
    auto released = release.get_future().share();
    // The route blocks on the shared future, holding the upload answer back until the screen has
    // closed.
    server.route("POST", kDocumentsUploadPath, [released](const ReceivedRequest&) {
        released.wait();
        return Reply::json(okAnswer({{"path", "/late.jpg"}, {"carId", "20032"}}));
    });
    int validations = 0;
    auto observer = std::make_shared<int>();
    notify::observe(observer, notify::RefreshValidate, [&](int&) { ++validations; });
    std::weak_ptr<OwnerMaterialAuthViewController> closed = screen;
    screen->materialView->authenticateImageView(*screen->materialView->slots[1],
                                                std::make_shared<platform::Bitmap>(40, 30), 1004);
    stack->popViewControllerAnimated(false);
    // Dropping the fixture's pointer lets the weak pointer prove nothing else keeps the screen
    // alive.
    screen.reset();
    app.advance(ui::kTransitionDuration);
    EXPECT_TRUE(closed.expired());
    // Releasing the answer now: the global car id is still updated and one RefreshValidate is
    // posted, but no completion runs.
    release.set_value();
    waitForRequests(kDocumentsUploadPath);
    EXPECT_EQ(global.carId, "20032");
    EXPECT_EQ(validations, 1);
    EXPECT_EQ(commits, 0) << "no screen, no completion";
}

}  // namespace
}  // namespace mulan::test
