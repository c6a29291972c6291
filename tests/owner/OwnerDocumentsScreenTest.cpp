#include <gtest/gtest.h>

#include "account/AccountScreenFixture.h"
#include "account/AuthenticationTipViewController.h"
#include "misc/AgreementViewController.h"
#include "owner/OwnerMaterialAuthViewController.h"
#include "platform/ui/Button.h"

namespace mulan::test {
namespace {

using nlohmann::json;

constexpr const char* kSubmitPath = "/jxapi/userapi/updateCarownerType.do";

class OwnerDocumentsScreenTest : public AccountScreenFixture {
protected:
    OwnerDocumentsScreenTest() { server.route("POST", kSubmitPath, ok()); }

    void openDocuments(int materialType, std::optional<std::string> carId = std::nullopt) {
        screen = std::make_shared<OwnerMaterialAuthViewController>();
        screen->userModel = JXSingleton::shareInstance().global.userModel;
        screen->materialType = materialType;
        screen->carId = std::move(carId);
        screen->finishCommit = [this] { ++commits; };
        open(screen);
        app.advance(ui::kTransitionDuration);
    }
    void reportSet(bool complete) {
        screen->ownerMaterialAuthScrollView(*screen->materialView, UserRentAuthCustomModel{}, complete);
    }
    bool commitEnabled() const { return screen->commitButton->isEnabled() && screen->commitButton->alpha() == 1; }

    std::shared_ptr<OwnerMaterialAuthViewController> screen;
    int commits = 0;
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
    const Case cases[] = {
        {2, "4", "证件资料", 2, 2, false},  // the car menu, an authenticated owner
        {2, "0", "证件资料", 1, 3, false},  // a car's message: the kind comes from the user, no submission
        {1, "0", "证件资料", 1, 3, true},   // an owner's message for a user becoming an owner
        {1, "3", "证件资料", 1, 3, true},
        {1, "4", "证件资料", 2, 2, false},
        {0, "1", "车主认证", 1, 3, false},
    };
    for (const auto& c : cases) {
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
    openDocuments(1, std::string());
    ASSERT_TRUE(screen->commitButton);
    EXPECT_FALSE(commitEnabled());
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
    auto page = std::dynamic_pointer_cast<AuthenticationTipViewController>(stack->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->fromIdentity, 1);
    EXPECT_EQ(page->carId, "20101");
    EXPECT_EQ(page->urlStr, "https://" + server.host() +
                                "/activities/ownerState/index.html?userId=10002&carownerType=0&carState=1");
    const auto screens = stack->viewControllers();
    ASSERT_EQ(screens.size(), 2u) << "the documents screen left the stack";
    EXPECT_EQ(screens.front(), root);
}

TEST_F(OwnerDocumentsScreenTest, TheScreensOwnCarIsSubmittedAndAFailureKeepsTheScreen) {
    auto& global = JXSingleton::shareInstance().global;
    global.userModel.carownerType = "3";
    global.carId = "20101";
    global.carState = "a&b";
    server.route("POST", kSubmitPath, failure("1009", "请上传完整的证件照片"));
    openDocuments(1, "20031");
    reportSet(true);
    ASSERT_TRUE(tap(screen->commitButton));
    waitForRequests(kSubmitPath);
    EXPECT_EQ(field(requestsTo(kSubmitPath).front(), "carId"), "20031");
    EXPECT_EQ(stack->topViewController(), screen);
    EXPECT_EQ(commits, 0);
    EXPECT_TRUE(tips().empty()) << "the submission shows no failure tip";

    server.route("POST", kSubmitPath, ok());
    ASSERT_TRUE(tap(screen->commitButton));
    waitForRequests(kSubmitPath, 2);
    auto page = std::dynamic_pointer_cast<AuthenticationTipViewController>(stack->topViewController());
    ASSERT_TRUE(page);
    EXPECT_NE(page->urlStr->find("carownerType=3&carState=a%26b"), std::string::npos) << *page->urlStr;
}

TEST_F(OwnerDocumentsScreenTest, TheAgreementLinkOpensTheOwnersAgreement) {
    JXSingleton::shareInstance().global.userModel.carownerType = "4";
    openDocuments(2, "20001");
    ASSERT_TRUE(tap(screen->materialView->agreementButton));
    app.advance(ui::kTransitionDuration);
    auto agreement = std::dynamic_pointer_cast<AgreementViewController>(stack->topViewController());
    ASSERT_TRUE(agreement);
    EXPECT_EQ(agreement->type, 100);
}

}  // namespace
}  // namespace mulan::test
