/*
 * Drives the password reset and password change screens on AccountScreenFixture's stack against
 * the loopback server. Each fixture routes its paths to success in its constructor, and a test
 * swaps a route before a tap to get a refusal. A local refusal shows a tip, moves focus and sends
 * nothing. Only a passing form reaches the server, after which the screen stores what it must and
 * pops back to the root once its delay has passed.
 */
#include <algorithm>
#include <fstream>

#include <gtest/gtest.h>

#include "account/AccountModel.h"
#include "account/AccountScreenFixture.h"
#include "account/FindPasswordViewController.h"
#include "account/JXUpdatePasswordViewController.h"
#include "account/SecurityCodeControl.h"
#include "misc/SettingViewController.h"
#include "platform/base/Defaults.h"
#include "platform/secrets/SecretStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "support/Answers.h"

namespace mulan::test {
namespace {

using nlohmann::json;

constexpr const char* kResetCodePath = "/jxapi/userapi/changePwdSendMsg.do";
constexpr const char* kResetPath = "/jxapi/userapi/forGetPwd.do";
constexpr const char* kChangePath = "/jxapi/userapi/updatePwd.do";

// Whether a tip with this text is up (the request layer may show its own beside the screen's).
bool tipShown(const std::string& text) {
    const auto shown = tips();
    return std::find(shown.begin(), shown.end(), text) != shown.end();
}

class PasswordResetTest : public AccountScreenFixture {
protected:
    PasswordResetTest() {
        server.route("POST", kResetCodePath, okAnswer());
        server.route("POST", kResetPath, okAnswer());
    }
    void openReset(std::string phone = "13800000001") {
        reset = std::make_shared<FindPasswordViewController>();
        reset->forgetAccount = std::move(phone);
        open(reset);
    }
    std::shared_ptr<FindPasswordViewController> reset;
};

TEST_F(PasswordResetTest, TheCodeRequestTellsOnlyTheUnregisteredNumberAndLeavesThePhoneUnfocused) {
    // Starting with no number, tapping the code label with seven digits typed refuses locally: the
    // phone tip shows, the keyboard closes and no request is sent.
    openReset("");
    ASSERT_TRUE(typeText(reset->accountTextField, "1380000"));
    ASSERT_TRUE(tap(reset->securitycodeLabel));
    EXPECT_TRUE(tipShown("请输入11位正确的手机号"));
    EXPECT_FALSE(reset->accountTextField->isFirstResponder()) << "the keyboard closed and stays closed";
    EXPECT_TRUE(requestsTo(kResetCodePath).empty());

    ASSERT_TRUE(typeText(reset->accountTextField, "0001"));
    EXPECT_TRUE(reset->securityCodeTextField->isFirstResponder()) << "eleven digits move on to the code";
    struct Case {
        json answer;
        const char* tip;
    };
    // The route is swapped for each case. Only the not-registered message is shown as the server
    // sent it; any other refusal becomes the generic send-failure tip. The label returns to its
    // first text because no countdown starts.
    for (const auto& c : std::vector<Case>{{refusedAnswer("1006", "您输入的手机号码尚未注册"), "您输入的手机号码尚未注册"},
                                           {refusedAnswer("500", "系统繁忙"), "发送失败"}}) {
        server.route("POST", kResetCodePath, c.answer);
        // Counting before the tap lets the wait target exactly one new request.
        const auto before = requestsTo(kResetCodePath).size();
        ASSERT_TRUE(tap(reset->securitycodeLabel));
        waitForRequests(kResetCodePath, before + 1);
        EXPECT_TRUE(tipShown(c.tip));
        EXPECT_EQ(reset->securitycodeLabel->text(), "获取验证码");
    }
    EXPECT_EQ(requestsTo(kResetCodePath).back().formValue("phone"), "13800000001");
}

TEST_F(PasswordResetTest, ThePasswordRowSlidesOnceWhenTheFirstCountdownEnds) {
    openReset();
    // The field's top is taken before any countdown so later positions can be compared with it.
    const double fieldTop = reset->passwordTextField->frame().y();
    ASSERT_TRUE(tap(reset->securitycodeLabel));
    waitForRequests(kResetCodePath);
    EXPECT_EQ(reset->securitycodeLabel->text(), "30s后重新获取");
    // At 29 seconds the countdown is still running: the voice button is hidden and the row has not
    // moved.
    app.advance(29);
    EXPECT_TRUE(reset->voiceSecurityCodeButton->isHidden());
    EXPECT_EQ(reset->passwordTextField->frame().y(), fieldTop);
    app.advance(1);
    EXPECT_EQ(reset->securitycodeLabel->text(), "重新获取");
    ASSERT_FALSE(reset->voiceSecurityCodeButton->isHidden());
    const ui::Rect voice = reset->voiceSecurityCodeButton->frame();
    const ui::Rect field = reset->passwordTextField->frame();
    // When the countdown ends, the voice button appears and the password row moves under it. The
    // field's top meets the button's bottom, the line sits under the field, the show button is 5
    // below the voice button and the next button 30 below the field.
    EXPECT_EQ(field.y(), voice.maxY());
    EXPECT_EQ(reset->passwordLine->frame().y(), field.maxY());
    EXPECT_EQ(reset->showPasswordBtn->frame().y(), voice.maxY() + 5);
    EXPECT_EQ(reset->nextBtn->frame().y(), field.maxY() + 30);

    // A second countdown moves nothing further.
    ASSERT_TRUE(tap(reset->securitycodeLabel));
    waitForRequests(kResetCodePath, 2);
    // Advancing 31 seconds runs the second countdown past its end, and the row stays where the
    // first one put it.
    app.advance(31);
    EXPECT_EQ(reset->passwordTextField->frame().y(), field.y());
}

TEST_F(PasswordResetTest, ConfirmChecksInOrderThenReturnsToTheRootAfterTheDelay) {
    openReset();
    // Five digits fail the code check; the 0 typed next makes 135790.
    ASSERT_TRUE(typeText(reset->securityCodeTextField, "13579"));
    ASSERT_TRUE(tap(reset->nextBtn));
    EXPECT_TRUE(tipShown("请输入正确的验证码"));
    EXPECT_TRUE(reset->securityCodeTextField->isFirstResponder());
    ASSERT_TRUE(typeText(reset->securityCodeTextField, "0"));
    // Six spaces count as an empty password, so the refusal names the password field.
    ASSERT_TRUE(typeText(reset->passwordTextField, "      "));
    ASSERT_TRUE(tap(reset->nextBtn));
    EXPECT_TRUE(tipShown("请输入6-16位密码"));
    EXPECT_TRUE(reset->passwordTextField->isFirstResponder());
    EXPECT_TRUE(requestsTo(kResetPath).empty());

    // Shown and hidden again.
    ASSERT_TRUE(tap(reset->showPasswordBtn));
    EXPECT_FALSE(reset->passwordTextField->isSecureTextEntry());
    ASSERT_TRUE(tap(reset->showPasswordBtn));
    EXPECT_TRUE(reset->passwordTextField->isSecureTextEntry());

    ASSERT_TRUE(clearText(reset->passwordTextField));
    ASSERT_TRUE(typeText(reset->passwordTextField, std::string(17, 'p')));  // the seventeenth is cut
    ASSERT_TRUE(tap(reset->nextBtn));
    waitForRequests(kResetPath);
    const auto sent = requestsTo(kResetPath).front();
    EXPECT_EQ(sent.formValue("phone"), "13800000001");
    EXPECT_EQ(sent.formValue("authCode"), "135790");
    EXPECT_EQ(sent.formValue("password"), std::string(16, 'p'));
    EXPECT_TRUE(tipShown("重置密码成功"));
    // The success tip shows at once, but the screen stays on top until kReturnDelay and the pop
    // transition have both passed.
    EXPECT_EQ(stack->topViewController(), reset);
    app.advance(FindPasswordViewController::kReturnDelay + ui::kTransitionDuration);
    EXPECT_EQ(stack->topViewController(), root);
    EXPECT_FALSE(platform::SecretStore::standard().get("password")) << "a reset stores nothing";
}

class PasswordChangeTest : public AccountScreenFixture {
protected:
    PasswordChangeTest() { server.route("POST", kChangePath, okAnswer()); }
    void openChange() {
        change = std::make_shared<JXUpdatePasswordViewController>();
        open(change);
    }
    // fill clears all three fields first and types only non-empty texts, so one case's text never
    // leaks into the next.
    void fill(const std::string& current, const std::string& fresh, const std::string& confirmation) {
        for (const auto& field : {change->currentPasswordTextField, change->resetPasswordTextField,
                                  change->confirmPasswordTextField}) {
            ASSERT_TRUE(clearText(field));
        }
        if (!current.empty()) {
            ASSERT_TRUE(typeText(change->currentPasswordTextField, current));
        }
        if (!fresh.empty()) {
            ASSERT_TRUE(typeText(change->resetPasswordTextField, fresh));
        }
        if (!confirmation.empty()) {
            ASSERT_TRUE(typeText(change->confirmPasswordTextField, confirmation));
        }
    }
    std::shared_ptr<JXUpdatePasswordViewController> change;
};

TEST_F(PasswordChangeTest, TheSettingsRowOpensTheFormWhoseButtonFollowsTheFields) {
    auto settings = std::make_shared<SettingViewController>();
    open(settings);
    app.advance(ui::kTransitionDuration);
    ASSERT_TRUE(tapText("修改密码"));
    app.advance(ui::kTransitionDuration);
    // The settings row pushes the change form onto the same stack with the current password field
    // focused.
    change = std::dynamic_pointer_cast<JXUpdatePasswordViewController>(stack->topViewController());
    ASSERT_TRUE(change);
    EXPECT_TRUE(change->currentPasswordTextField->isFirstResponder());
    EXPECT_FALSE(change->updatePasswordButton->isEnabled());
    // The button stays off until all three fields hold text; one letter in the confirmation turns
    // it on.
    fill("mulan123", "abcdef", "");
    EXPECT_FALSE(change->updatePasswordButton->isEnabled());
    ASSERT_TRUE(typeText(change->confirmPasswordTextField, "a"));
    EXPECT_TRUE(change->updatePasswordButton->isEnabled());
}

TEST_F(PasswordChangeTest, RefusalsFocusTheirFieldAndReturnLeadsThroughTheForm) {
    openChange();
    // Refusals follow the rules' order: the short current password is named even though the new
    // one is short too.
    fill("12345", "abcde", "abcdef");
    ASSERT_TRUE(tap(change->updatePasswordButton));
    EXPECT_TRUE(tipShown("请输入6-16原始密码"));
    EXPECT_TRUE(change->currentPasswordTextField->isFirstResponder());
    fill("mulan123", "abcde", "abcdef");
    ASSERT_TRUE(tap(change->updatePasswordButton));
    EXPECT_TRUE(tipShown("请输入6-16位新密码"));
    EXPECT_TRUE(change->resetPasswordTextField->isFirstResponder());
    fill("mulan123", "abcdef", "abcdeg");
    ASSERT_TRUE(tap(change->updatePasswordButton));
    EXPECT_TRUE(tipShown("两次输入的密码不一致，请重新输入"));
    EXPECT_TRUE(requestsTo(kChangePath).empty());

    // Return: current → new → confirmation → the change itself.
    ASSERT_TRUE(clearText(change->confirmPasswordTextField));
    // Each return moves focus one field down, and return in the confirmation submits, which sends
    // exactly one request.
    ASSERT_TRUE(tap(change->currentPasswordTextField));
    EXPECT_TRUE(change->currentPasswordTextField->pressReturn());
    EXPECT_TRUE(change->resetPasswordTextField->isFirstResponder());
    EXPECT_TRUE(change->resetPasswordTextField->pressReturn());
    EXPECT_TRUE(change->confirmPasswordTextField->isFirstResponder());
    ASSERT_TRUE(typeText(change->confirmPasswordTextField, "abcdef"));
    EXPECT_TRUE(change->confirmPasswordTextField->pressReturn());
    waitForRequests(kChangePath);
    EXPECT_EQ(requestsTo(kChangePath).size(), 1u);
}

TEST_F(PasswordChangeTest, ASuccessStoresTheConfirmationAsASecretAndClosesASecondLater) {
    // The saved account supplies the phone sent with the change.
    AccountModel saved;
    saved.phone = "13800000002";
    saved.password = "mulan123";
    ASSERT_TRUE(saved.save());
    openChange();
    fill("mulan123", "Zq7-new-pw", "Zq7-new-pw");

    // A server refusal shows the server's own message, stores no secret and keeps the typed fields
    // for another try.
    server.route("POST", kChangePath, refusedAnswer("1004", "原密码错误"));
    ASSERT_TRUE(tap(change->updatePasswordButton));
    waitForRequests(kChangePath);
    EXPECT_TRUE(tipShown("原密码错误"));
    EXPECT_FALSE(platform::SecretStore::standard().get("password"));
    EXPECT_EQ(change->resetPasswordTextField->text(), "Zq7-new-pw");

    server.route("POST", kChangePath, okAnswer());
    ASSERT_TRUE(tap(change->updatePasswordButton));
    waitForRequests(kChangePath, 2);
    const auto sent = requestsTo(kChangePath).back();
    EXPECT_EQ(sent.formValue("phone"), "13800000002");
    // oldPassword is the text typed in the current field; here it equals the saved account's
    // password.
    EXPECT_EQ(sent.formValue("oldPassword"), "mulan123");
    EXPECT_EQ(sent.formValue("password"), "Zq7-new-pw");
    EXPECT_TRUE(tipShown("修改密码成功"));
    // On success the new password goes to the secret store, the account record keeps its old
    // password, and the synchronized settings file must not contain the new one as text.
    EXPECT_EQ(platform::SecretStore::standard().get("password"), "Zq7-new-pw");
    EXPECT_EQ(AccountModel::searchAccountWithPhone("13800000002").at(0).password, "mulan123")
        << "the saved account keeps its password until the next login";
    platform::Defaults::standard().synchronize();
    std::ifstream defaults(platform::Defaults::standard().file());
    const std::string bytes((std::istreambuf_iterator<char>(defaults)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.find("Zq7-new-pw"), std::string::npos);

    EXPECT_EQ(stack->topViewController(), change);
    app.advance(JXUpdatePasswordViewController::kPopDelay + ui::kTransitionDuration);
    EXPECT_EQ(stack->topViewController(), root);
}

}  // namespace
}  // namespace mulan::test
