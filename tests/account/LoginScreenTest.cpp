/*
 * Drives the login screen through the fixture's harness. Each test opens a fresh screen with
 * open() and acts on it as a user would, by typing, pasting and tapping. It then checks frames,
 * visible texts, focus, tips and what reached the loopback server. Saved accounts, the secret
 * store, the settings file and the account database are prepared before open(), because the screen
 * fills its fields from them when it is opened; damaging those files needs app.restart() before
 * the next open(). Clock advances let tips expire and transitions finish.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "account/FindPasswordViewController.h"
#include "account/LoginFixture.h"
#include "account/RegisterViewController.h"
#include "Services/Database/LocalDatabases.h"
#include "controls/LimitLength.h"
#include "platform/outside/Analytics.h"
#include "platform/base/Files.h"
#include "platform/outside/SocialLogin.h"
#include "platform/secrets/SecretStore.h"
#include "platform/ui/UserInput.h"

namespace mulan {
namespace {

using test::json;

class LoginScreenTest : public test::LoginFixture {};

TEST_F(LoginScreenTest, LaysOutItsPartsOnSmallAndUsualScreens) {
    // Both widths run in one test, and open() builds a new screen on each pass, so nothing from
    // the first layout carries over. On the 320 wide screen the slogan sits at x = (320 - 163) / 2
    // = 78.5. The phone field there is 320 - 72 - 40 = 208 wide, which leaves the arrow button at
    // x = 320 - 76 = 244.
    for (const ui::Size screen : {ui::Size{320, 568}, ui::Size{375, 667}}) {
        SCOPED_TRACE(screen.width);
        open(screen);
        const double w = screen.width;
        const double h = screen.height;
        EXPECT_TRUE(login->mCustomBar()->isHidden());
        EXPECT_EQ(login->sloganImageView->frame(), ui::Rect((w - 163) / 2, 78, 163, 71));
        EXPECT_EQ(login->accountTextField->frame(), ui::Rect(36, 179, w - 72 - 40, 49));
        EXPECT_EQ(login->arrowButton->frame(), ui::Rect(w - 36 - 40, 183.5, 40, 40));
        EXPECT_EQ(login->accountLine->frame(), ui::Rect(36, 228, w - 72, 0.5));
        EXPECT_EQ(login->passwordTextField->frame(), ui::Rect(36, 238.5, w - 72, 49));
        EXPECT_EQ(login->passwordLine->frame(), ui::Rect(36, 287.5, w - 72, 0.5));
        EXPECT_EQ(login->securitycodeLabel->frame(), ui::Rect(w - 36 - 105, 250.5, 105, 25));
        EXPECT_EQ(login->noPasswordLoginButton->frame(), ui::Rect(36, 298, 60, 20));
        EXPECT_EQ(login->forgotButton->frame(), ui::Rect(w - 36 - 48, 298, 48, 20));
        EXPECT_EQ(login->voiceSecurityCodeButton->frame(), ui::Rect(w - 36 - 84, 298, 84, 20));
        EXPECT_EQ(login->loginButton->frame(), ui::Rect(36, 338, w - 72, 44));
        EXPECT_EQ(login->registerButton->frame(), ui::Rect(36, 392, w - 72, 44));
        ASSERT_TRUE(login->wechatButton);
        // The social button is measured from the bottom. On a 568 high screen it starts at 568 -
        // 25 - 53 = 490, and the label above it must end 25 points higher, at 465.
        EXPECT_EQ(login->wechatButton->frame(), ui::Rect((w - 53) / 2, h - 25 - 53, 53, 53));
        EXPECT_EQ(login->otherLoginLabel->frame().maxY(), h - 25 - 53 - 25);
        // The saved-account list starts with zero height just under the phone line.
        EXPECT_EQ(login->accountListView->frame(), ui::Rect(36, 233, w - 72, 0));

        // What a user sees: every control reachable, the code controls and the list not shown.
        for (const char* text : {"无密码登录", "忘记密码", "进入沐岚租车", "注册送20元首租劵", "其他登录方式"}) {
            EXPECT_FALSE(test::viewsWithText(text).empty()) << text;
        }
        // The code-fetch and voice-code texts belong to code mode, so in the default password mode
        // no view carries them.
        EXPECT_TRUE(test::viewsWithText("获取验证码").empty());
        EXPECT_TRUE(test::viewsWithText("试试语音验证码").empty());
        // An empty reason means the user helper finds the button reachable; on the 568 high screen
        // this guards the controls nearest the bottom.
        EXPECT_TRUE(ui::user::unreachableReason(*login->wechatButton).empty());
        EXPECT_TRUE(ui::user::unreachableReason(*login->registerButton).empty());
        EXPECT_TRUE(login->accountListView->isHidden());
    }
}

TEST_F(LoginScreenTest, WithoutTheChatAppThereIsNoSocialLogin) {
    // With no chat app installed in the simulated service, the screen builds no social button at
    // all: the pointer is null rather than hidden, and the label above it is gone too.
    platform::SimulatedSocialLoginService::installed().installedApps.clear();
    open();
    EXPECT_FALSE(login->wechatButton);
    EXPECT_TRUE(test::viewsWithText("其他登录方式").empty());
}

TEST_F(LoginScreenTest, TheLoginButtonIsEnabledExactlyWhileBothFieldsHoldText) {
    open();
    EXPECT_EQ(login->accountTextField->text(), "");
    EXPECT_EQ(login->passwordTextField->text(), "");
    EXPECT_FALSE(login->loginButton->isEnabled());
    // The button follows both fields: one filled field keeps it off, and clearing either field
    // turns it off again.
    ASSERT_TRUE(test::typeText(login->accountTextField, "138"));
    EXPECT_FALSE(login->loginButton->isEnabled());
    ASSERT_TRUE(test::typeText(login->passwordTextField, "a"));
    EXPECT_TRUE(login->loginButton->isEnabled());
    ASSERT_TRUE(test::clearText(login->passwordTextField));
    EXPECT_FALSE(login->loginButton->isEnabled());

    // Typing in the phone field in password mode empties the password field.
    ASSERT_TRUE(test::typeText(login->passwordTextField, "secret"));
    // Any edit to the phone in password mode clears the password, so a filled-in password never
    // goes with a different number.
    ASSERT_TRUE(test::typeText(login->accountTextField, "0"));
    EXPECT_EQ(login->passwordTextField->text(), "");
    EXPECT_FALSE(login->loginButton->isEnabled());

    // At eleven digits the password field takes the typing.
    ASSERT_TRUE(test::typeText(login->accountTextField, "00000001"));
    // Focus moves on by itself once the phone holds eleven digits, with no return press.
    EXPECT_TRUE(login->passwordTextField->isFirstResponder());
}

TEST_F(LoginScreenTest, FieldsKeepTheirMaximumLength) {
    open();
    // Eleven digits move the typing on to the password field, so a twelfth only comes in with a paste.
    ASSERT_TRUE(test::pasteText(login->accountTextField, "138000000012"));
    EXPECT_EQ(login->accountTextField->text(), "13800000001");
    // The cut is signalled by the shake animation under LimitLength's key, not only by the shorter
    // text.
    EXPECT_TRUE(login->accountTextField->hasAnimation(LimitLength::kShakeKey));
    ASSERT_TRUE(test::typeText(login->passwordTextField, "abcdefghijklmnopq"));
    // Passwords are cut at sixteen characters: the seventeenth, q, is dropped.
    EXPECT_EQ(login->passwordTextField->text(), "abcdefghijklmnop");

    ASSERT_TRUE(test::tapText("无密码登录"));
    ASSERT_TRUE(test::typeText(login->passwordTextField, "1357902"));
    // In code mode the same field takes six digits, so the seventh, 2, is dropped.
    EXPECT_EQ(login->passwordTextField->text(), "135790");
}

TEST_F(LoginScreenTest, TheModeSwitchEmptiesTheFieldsAndBringsBackTheNewestAccount) {
    // Each saveAccount moves the clock on one second first, so the second call is the newest
    // account. That is the one open() fills in, password included, which enables the button at
    // once.
    saveAccount("13800000009", "older-pw");
    saveAccount("13800000002", "newest-pw");
    open();
    EXPECT_EQ(login->accountTextField->text(), "13800000002");
    EXPECT_EQ(login->passwordTextField->text(), "newest-pw");
    EXPECT_TRUE(login->loginButton->isEnabled());

    // Switching to code mode empties both fields, even when they were filled from a saved account.
    ASSERT_TRUE(test::tapText("无密码登录"));
    EXPECT_TRUE(login->isCodeMode());
    EXPECT_EQ(login->accountTextField->text(), "");
    EXPECT_EQ(login->passwordTextField->text(), "");
    EXPECT_FALSE(login->loginButton->isEnabled());
    EXPECT_EQ(login->passwordTextField->placeholder(), "验证码");
    EXPECT_FALSE(login->passwordTextField->isSecureTextEntry());
    EXPECT_EQ(login->passwordTextField->keyboardType(), ui::KeyboardType::NumberPad);
    // The tag matches the length the field keeps in each mode: 6 here and 16 in password mode, the
    // same cuts FieldsKeepTheirMaximumLength shows.
    EXPECT_EQ(login->passwordTextField->tag(), 6);
    // The code field is 375 - 72 - 105 = 198 wide, leaving room for the 105 wide code label. The
    // phone field takes the full 303 because the arrow is hidden.
    EXPECT_EQ(login->passwordTextField->frame().width(), 375 - 72 - 105);
    EXPECT_EQ(login->accountTextField->frame().width(), 375 - 72);
    EXPECT_FALSE(test::viewsWithText("获取验证码").empty());
    EXPECT_TRUE(test::viewsWithText("忘记密码").empty());
    EXPECT_TRUE(login->arrowButton->isHidden());

    // In code mode eleven digits move the typing to the code field.
    ASSERT_TRUE(test::typeText(login->accountTextField, "13800000005"));
    EXPECT_TRUE(login->passwordTextField->isFirstResponder());

    ASSERT_TRUE(test::tapText("密码登录"));
    EXPECT_FALSE(login->isCodeMode());
    // Returning to password mode refills the newest saved account and drops the number typed in
    // code mode.
    EXPECT_EQ(login->accountTextField->text(), "13800000002");
    EXPECT_EQ(login->passwordTextField->text(), "newest-pw");
    EXPECT_TRUE(login->loginButton->isEnabled());
    EXPECT_EQ(login->passwordTextField->placeholder(), "密码");
    EXPECT_TRUE(login->passwordTextField->isSecureTextEntry());
    EXPECT_EQ(login->passwordTextField->keyboardType(), ui::KeyboardType::Default);
    EXPECT_EQ(login->passwordTextField->tag(), 16);
    EXPECT_EQ(login->passwordTextField->frame().width(), 375 - 72);
    // The widths swap back: the password field takes 303, and the phone field 375 - 72 - 40 = 263
    // beside the arrow.
    EXPECT_EQ(login->accountTextField->frame().width(), 375 - 72 - 40);
    EXPECT_TRUE(test::viewsWithText("获取验证码").empty());
    EXPECT_FALSE(test::viewsWithText("无密码登录").empty());
    EXPECT_FALSE(login->arrowButton->isHidden());
}

// With no saved account to restore, switching back leaves both fields as typed, unlike the test
// above.
TEST_F(LoginScreenTest, WithoutSavedAccountsSwitchingBackKeepsTheTypedText) {
    open();
    ASSERT_TRUE(test::tapText("无密码登录"));
    ASSERT_TRUE(test::typeText(login->accountTextField, "13800000005"));
    ASSERT_TRUE(test::typeText(login->passwordTextField, "135790"));
    ASSERT_TRUE(test::tapText("密码登录"));
    EXPECT_EQ(login->accountTextField->text(), "13800000005");
    EXPECT_EQ(login->passwordTextField->text(), "135790");
}

// A keychain damaged on disk loses the saved password and the session; the next login screen says so, once.
TEST_F(LoginScreenTest, SaysOnceThatDamagedSavedSignInsWereSetAside) {
    saveAccount("13800000001", "mulan123");
    const auto dataFile = platform::SecretStore::standard().dataFile();
    auto sealed = platform::files::read(dataFile).value_or("");
    ASSERT_FALSE(sealed.empty());
    // Flipping one bit of the middle byte (byte 100 of a 200 byte file, for example) damages the
    // sealed file without removing it; the restart makes the app read it again.
    sealed[sealed.size() / 2] ^= 0x20;
    ASSERT_TRUE(platform::files::writeAtomically(dataFile, sealed));
    app.restart();

    open();
    // The phone still comes from the account record, but the password from the secret store is
    // lost, so that field is blank.
    EXPECT_EQ(test::tips(), std::vector<std::string>{"保存的登录信息已损坏，请重新登录"});
    EXPECT_EQ(login->accountTextField->text(), "13800000001");
    EXPECT_EQ(login->passwordTextField->text(), "");
    // Two seconds let the tip go away. The second open() then shows none, so the notice is given
    // once, not on every login screen.
    app.advance(2);
    open();
    EXPECT_TRUE(test::tips().empty());
}

// Settings and saved accounts damaged on disk are set aside; the login screen says what was lost in one tip, once.
TEST_F(LoginScreenTest, SaysOnceThatDamagedSettingsAndAccountsWereSetAside) {
    saveAccount("13800000001", "mulan123");
    const auto database = app.services().home().documents() / LocalDatabases::kPublicDatabaseName;
    const auto settings = app.defaults().file();
    // The files are overwritten between two restarts, so the damage is found when the app next
    // starts.
    app.restart();
    std::ofstream(database, std::ios::trunc) << "this is not a database";
    std::ofstream(settings, std::ios::trunc) << "{\"cityName\": \"北";
    app.restart();

    open();
    // Both losses share one tip, joined in a fixed order: accounts first, then settings.
    EXPECT_EQ(test::tips(),
              std::vector<std::string>{"保存的账号记录已损坏，已重新建立；应用设置已损坏，已恢复默认设置"});
    // The damaged database is kept beside the new one under a .damaged suffix with its bytes
    // unchanged; for the settings only the moved file's existence is checked.
    EXPECT_EQ(platform::files::read(database.string() + ".damaged"), "this is not a database");
    EXPECT_TRUE(std::filesystem::exists(settings.string() + ".damaged"));
    app.advance(2);
    open();
    EXPECT_TRUE(test::tips().empty());
}

// Every check of the form, in its order: the first failure names the problem, focuses its field and sends nothing.
TEST_F(LoginScreenTest, ValidationStopsAtTheFirstFaultyField) {
    struct Case {
        bool codeMode;
        std::string phone;
        std::string secret;
        std::string tip;
        bool focusOnPhone;
    };
    // The third case has both a bad phone and a too short password, and only the phone tip
    // appears, which shows the phone is checked first. Six spaces count as empty, so they fail the
    // length check.
    const std::vector<Case> cases{
        {false, "1380000000", "mulan123", "请输入11位正确的手机号", true},
        {false, "23800000001", "mulan123", "请输入11位正确的手机号", true},
        {false, "1380000000x", "12", "请输入11位正确的手机号", true},
        {false, "13800000001", "12345", "请输入6-16位密码", false},
        {false, "13800000001", "      ", "请输入6-16位密码", false},
        {true, "2380000000", "135790", "请输入11位正确的手机号", true},
        {true, "13800000001", "13579", "请输入正确的验证码", false},
        {true, "13800000001", "      ", "请输入正确的验证码", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phone + " / " + c.secret);
        open();
        if (c.codeMode) {
            ASSERT_TRUE(test::tapText("无密码登录"));
        }
        // A hardware keyboard types any character whatever pad the field would show: the rules see what a number
        // pad has no key for.
        login->accountTextField->setKeyboardType(ui::KeyboardType::Default);
        login->passwordTextField->setKeyboardType(ui::KeyboardType::Default);
        ASSERT_TRUE(test::typeText(login->accountTextField, c.phone));
        ASSERT_TRUE(test::typeText(login->passwordTextField, c.secret));
        ASSERT_TRUE(test::tap(login->loginButton));
        // Each refusal shows exactly one tip, focus lands on the field named by the case, and the
        // button stays enabled for another try.
        EXPECT_EQ(test::tips(), std::vector<std::string>{c.tip});
        EXPECT_EQ(login->accountTextField->isFirstResponder(), c.focusOnPhone);
        EXPECT_EQ(login->passwordTextField->isFirstResponder(), !c.focusOnPhone);
        EXPECT_TRUE(login->loginButton->isEnabled());
        // Tips expire within two seconds, so the next case starts with none.
        app.advance(2);
        EXPECT_TRUE(test::tips().empty());
    }
    // settle() waits out anything the taps started, so a late request would still show in the
    // count.
    settle();
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(LoginScreenTest, ForgotPasswordAndRegisterOpenTheirScreens) {
    open();
    // Seven digits are not yet a phone number, so the reset screen opens with an empty number.
    ASSERT_TRUE(test::typeText(login->accountTextField, "1380000"));
    ASSERT_TRUE(test::tapText("忘记密码"));
    app.advance(ui::kTransitionDuration);
    auto reset = std::dynamic_pointer_cast<FindPasswordViewController>(test::topScreen());
    ASSERT_TRUE(reset);
    EXPECT_EQ(reset->forgetAccount, "");
    // Popping without animation returns to the login screen at once, without advancing the clock.
    stack->popViewControllerAnimated(false);

    ASSERT_TRUE(test::typeText(login->accountTextField, "0001"));
    ASSERT_TRUE(test::tapText("忘记密码"));
    app.advance(ui::kTransitionDuration);
    reset = std::dynamic_pointer_cast<FindPasswordViewController>(test::topScreen());
    ASSERT_TRUE(reset);
    // After 1380000 plus 0001 the field holds eleven digits, and the reset screen receives them.
    EXPECT_EQ(reset->forgetAccount, "13800000001");
    stack->popViewControllerAnimated(false);

    ASSERT_TRUE(test::tapText("注册送20元首租劵"));
    app.advance(ui::kTransitionDuration);
    EXPECT_TRUE(std::dynamic_pointer_cast<RegisterViewController>(test::topScreen()));
    // Each tap on the two links logs one analytics event, in tap order.
    EXPECT_EQ(platform::SimulatedAnalyticsService::installed().eventIds(),
              (std::vector<std::string>{"Sign_Forget", "Sign_Forget", "Sign_Register"}));
}

}  // namespace
}  // namespace mulan
