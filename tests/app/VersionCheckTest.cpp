/*
 * Covers how the client compares dotted versions and how it reacts to the server's version answer
 * at start-up. AppVersionTest checks compareVersions and versionNumber directly. The fixtures run
 * as client 3.2.1 with a stored session and that version already seen, so each launch goes past
 * the guide to the stack and sends one version check. The answer decides whether a
 * JXVersionUpdateMenu and a cover are laid over the window, and whether the menu can be closed.
 * Further tests check the prompt's layout, which download links reach the URL opener, a reply
 * nested too deep, and the prompt waiting for the permission pre-prompt.
 */
#include <gtest/gtest.h>

#include "StartupFixture.h"
#include "Utils/AppVersion.h"
#include "app/JXVersionUpdateMenu.h"
#include "controls/JXCoverWindow.h"
#include "platform/outside/Location.h"
#include "platform/outside/UrlOpener.h"
#include "screen/AbsViewController.h"
#include "support/Answers.h"
#include "support/UserActions.h"

namespace mulan {
namespace {

using test::okAnswer;
// Each case is checked both ways, so the order must flip sign. Missing parts count as zero: "3.3"
// equals "3.3.0" and "" equals "0". Parts compare as numbers, so "3.10.0" beats "3.9.9". The
// trailing letter of "3.3b" makes no difference against "3.3".
TEST(AppVersionTest, VersionsComparePartByPartAndJoinTheirDigitsForTheNumber) {
    struct Case {
        std::string a, b;
        int order;
    };
    for (const auto& c : {Case{"3.3", "3.2.1", 1}, Case{"3.2.10", "3.3.0", -1}, Case{"3.3", "3.3.0", 0},
                          Case{"3.10.0", "3.9.9", 1}, Case{"", "0", 0}, Case{"3.3.1", "3.3.1", 0},
                          Case{"4", "3.99.99", 1}, Case{"3.3b", "3.3", 0}}) {
        EXPECT_EQ(AppVersion::compareVersions(c.a, c.b), c.order) << c.a << " vs " << c.b;
        EXPECT_EQ(AppVersion::compareVersions(c.b, c.a), -c.order) << c.b << " vs " << c.a;
    }
    // Digits are joined, so 3.1.0 gives 310. No digits give 0, and a number too long for 64 bits
    // gives the int64 maximum.
    EXPECT_EQ(AppVersion::versionNumber("3.1.0"), 310);
    EXPECT_EQ(AppVersion::versionNumber("3.2.1"), 321);
    EXPECT_EQ(AppVersion::versionNumber("beta"), 0);
    EXPECT_EQ(AppVersion::versionNumber("99999999999999999999999"), std::numeric_limits<std::int64_t>::max());
}

struct ServerVersion {
    const char* name;
    nlohmann::json ios;  // null: no "ios" in the answer
    const char* prompt;  // "", "optional" or "forced"
};

class VersionCheckTest : public test::StartupFixture, public ::testing::WithParamInterface<ServerVersion> {
protected:
    // Client version 3.2.1. Together with the stored seen version and session below, the launch
    // skips the guide and reaches the stack, the path that sends the version check.
    VersionCheckTest() : StartupFixture({{"version", "3.2.1"}}) {}
    void startWithAnswer(const nlohmann::json& ios) {
        // A null ios gives an OK answer whose data is an empty object, with no ios key at all.
        startWithReply(test::Reply::json(okAnswer(ios.is_null() ? nlohmann::json::object() : nlohmann::json{{"ios", ios}})));
    }
    void startWithReply(const test::Reply& reply) {
        server.route("POST", kCheckVersion, reply);
        storeSeenVersion("3.2.1");
        storeSession("t");
        launch();
        harness.advance(4);
        ASSERT_TRUE(settle());
        // Exactly one check is sent, carrying the running version as its iosVersion form value.
        ASSERT_EQ(served(kCheckVersion), 1u);
        for (const auto& r : server.requests()) {
            if (r.path == kCheckVersion) {
                EXPECT_EQ(r.formValue("iosVersion"), "3.2.1");
            }
        }
    }
    // Collects every update menu anywhere under the window, so stacked prompts are all counted.
    std::vector<std::shared_ptr<JXVersionUpdateMenu>> prompts() {
        return ui::subviewsOfType<JXVersionUpdateMenu>(*app().window);
    }
};

TEST_P(VersionCheckTest, APromptOnlyForANewerVersionForcedOnlyForExactlyTrue) {
    startWithAnswer(GetParam().ios);
    const std::string expected = GetParam().prompt;
    auto shown = prompts();
    // At most one prompt is shown, with one cover for each prompt.
    ASSERT_EQ(shown.size(), expected.empty() ? 0u : 1u);
    EXPECT_EQ(ui::subviewsOfType<JXCover>(*app().window).size(), shown.size());
    if (expected.empty()) return;
    auto menu = shown[0];
    // A forced prompt hides the plain update item and shows the forced one; an optional prompt
    // does the reverse.
    EXPECT_EQ(menu->isForcedUpdate, expected == "forced");
    EXPECT_EQ(menu->versionUpdateItem()->isHidden(), expected == "forced");
    EXPECT_EQ(menu->versionForcedUpdateItem()->isHidden(), expected != "forced");
    EXPECT_EQ(menu->versionLabel->text(), GetParam().ios["iosVersion"].get<std::string>());
    // The server's version is kept on the delegate as its joined-digit number.
    EXPECT_EQ(app().appVersionNum, AppVersion::versionNumber(GetParam().ios["iosVersion"].get<std::string>()));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, VersionCheckTest,
    ::testing::Values(ServerVersion{"Equal", {{"iosVersion", "3.2.1"}, {"iosIsUpdate", "true"}}, ""},
                      ServerVersion{"EqualWithFewerParts", {{"iosVersion", "3.2.1.0"}}, ""},
                      ServerVersion{"Older", {{"iosVersion", "3.1.9"}}, ""},
                      ServerVersion{"NewerByParts", {{"iosVersion", "3.3"}, {"iosIsUpdate", "false"}}, "optional"},
                      ServerVersion{"Forced", {{"iosVersion", "3.2.10"}, {"iosIsUpdate", "true"}}, "forced"},
                      ServerVersion{"TrueInCapitals", {{"iosVersion", "4.0"}, {"iosIsUpdate", "TRUE"}}, "optional"},
                      ServerVersion{"NoVersion", {{"iosIsUpdate", "true"}}, ""},
                      ServerVersion{"NoIos", nullptr, ""}),
    [](const ::testing::TestParamInfo<ServerVersion>& param) { return std::string(param.param.name); });

class UpdatePromptTest : public VersionCheckTest {};

// The notes are split on "::" into one line each. Three lines of 54 points give a height of 54 +
// 138.5 + 44 = 236.5 at a width of 300, with the menu centred at 187.5, 333.5.
TEST_F(UpdatePromptTest, TheNotesShowOneLinePerPartAndThePromptGrowsWithThem) {
    startWithAnswer({{"iosVersion", "3.3.0"},
                     {"iosVersionExplain", "修复已知问题::优化下单流程::新增一键租车"},
                     {"iosDownPath", "https://store.example/app/id1"}});
    auto menu = prompts().at(0);
    EXPECT_EQ(menu->versionExplainLabel->text(), "修复已知问题\n优化下单流程\n新增一键租车");
    const double width = 0.8 * 375;
    const double notes = 3 * 15 * 1.2;  // three lines of the 15-point font
    EXPECT_DOUBLE_EQ(menu->frame().size.width, width);
    EXPECT_NEAR(menu->frame().size.height, notes + 138.5 + 44, 1e-3);
    EXPECT_NEAR(menu->center().x, 187.5, 1e-9);
    EXPECT_NEAR(menu->center().y, 333.5, 1e-9);
    EXPECT_EQ(menu->cornerRadius(), 10);

    // Update opens the link each time and leaves the prompt; cancel takes every prompt and every cover away.
    auto& opener = platform::UrlOpener::shared();
    // Each update tap opens the link again and leaves the prompt in place.
    ASSERT_TRUE(test::tapText("立即更新"));
    ASSERT_TRUE(test::tapText("立即更新"));
    ASSERT_EQ(opener.requests().size(), 2u);
    EXPECT_EQ(opener.requests()[1].url, "https://store.example/app/id1");
    EXPECT_EQ(prompts().size(), 1u);
    // Adds a second, optional prompt over the first. One cancel tap on the top prompt removes both
    // prompts and both covers.
    app().showActiveMenuWithUpdateFlag(false);  // a second prompt over the first
    ASSERT_EQ(prompts().size(), 2u);
    ASSERT_TRUE(test::tap(prompts().back()->versionUpdateItem()->cancelButton));
    EXPECT_TRUE(prompts().empty());
    EXPECT_TRUE(ui::subviewsOfType<JXCover>(*app().window).empty());
}

// The forced prompt has no 以后再说 button. Update opens the link, but the prompt stays.
TEST_F(UpdatePromptTest, AForcedPromptCannotBeClosed) {
    startWithAnswer({{"iosVersion", "3.3.0"}, {"iosIsUpdate", "true"}, {"iosDownPath", "https://store.example/x"}});
    ASSERT_EQ(test::viewsWithText("以后再说").size(), 0u);
    ASSERT_TRUE(test::tapText("立即更新"));
    EXPECT_EQ(prompts().size(), 1u);
    EXPECT_EQ(platform::UrlOpener::shared().requests().back().url, "https://store.example/x");
}

// The download link comes from the server: only an https address with a host reaches the system, never a call,
// another app's scheme or a plain http page.
TEST_F(UpdatePromptTest, OnlyAnHttpsStoreAddressIsOpened) {
    // A tel link from the prompt never reaches the opener, and the prompt stays.
    startWithAnswer({{"iosVersion", "3.3.0"}, {"iosIsUpdate", "true"}, {"iosDownPath", "tel://10086"}});
    ASSERT_TRUE(test::tapText("立即更新"));
    auto& opener = platform::UrlOpener::shared();
    EXPECT_TRUE(opener.requests().empty());
    EXPECT_EQ(prompts().size(), 1u);

    // Each refused link goes straight to jumpToAppStore: empty, other schemes, plain http, https
    // with no host, and a bare path.
    for (const char* refused : {"", "tel:10086", "sms://10086", "http://store.example/app", "javascript:alert(1)",
                                "https://", "https:///app", "itms-services://?action=download", "/app/d.html"}) {
        AbsViewController::jumpToAppStore(refused);
        EXPECT_TRUE(opener.requests().empty()) << refused;
    }
    // The scheme is matched without regard to case and a port is allowed; the link is passed on
    // unchanged.
    AbsViewController::jumpToAppStore("HTTPS://Store.example:8443/app/id1");
    ASSERT_EQ(opener.requests().size(), 1u);
    EXPECT_EQ(opener.requests()[0].url, "HTTPS://Store.example:8443/app/id1");
}

// A newer version inside an answer nested 100,000 levels deep: the answer is refused whole, nothing is prompted and
// the client carries on.
TEST_F(UpdatePromptTest, AnAnswerNestedTooDeepIsRefusedWithoutAPrompt) {
    // 200,000 brackets nest the list 100,000 arrays deep inside an answer that would otherwise
    // force a prompt for 9.9.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    startWithReply(test::Reply::text(R"({"code":"200","data":{"ios":{"iosVersion":"9.9","iosIsUpdate":"true"},"list":)" +
                                         deep + "}}",
                                     200, "application/json"));
    EXPECT_TRUE(prompts().empty());
    // No server version was taken, so appVersionNum stays 0, and the root still sits on a window.
    EXPECT_EQ(app().appVersionNum, 0);
    ASSERT_TRUE(root());
    EXPECT_TRUE(root()->view()->window());
}

// With location still undecided the permission pre-prompt is up when the version answer comes: the update prompt
// waits under nothing, so "我知道了" stays in reach, and comes once the pre-prompt is answered.
TEST_F(UpdatePromptTest, TheUpdatePromptWaitsForThePermissionPrePrompt) {
    // With location undecided, the pre-prompt is up when the version answer arrives. The forced
    // prompt is held back until 我知道了 is tapped and the run loop is drained.
    platform::SimulatedLocationService::installed().setAuthorizationStatus(
        platform::AuthorizationStatus::NotDetermined);
    startWithAnswer({{"iosVersion", "3.3.0"}, {"iosIsUpdate", "true"}, {"iosDownPath", "https://store.example/y"}});
    ASSERT_EQ(test::viewsWithText("需要您的授权").size(), 1u);
    EXPECT_TRUE(prompts().empty());
    ASSERT_TRUE(test::tapText("我知道了"));
    harness.runLoop().runUntilIdle();
    EXPECT_TRUE(test::viewsWithText("需要您的授权").empty());
    ASSERT_EQ(prompts().size(), 1u);
    EXPECT_TRUE(prompts()[0]->isForcedUpdate);
    ASSERT_TRUE(test::tapText("立即更新"));  // the prompt on top takes the tap
    ASSERT_EQ(platform::UrlOpener::shared().requests().size(), 1u);
    EXPECT_EQ(platform::UrlOpener::shared().requests()[0].url, "https://store.example/y");
}

}  // namespace
}  // namespace mulan
