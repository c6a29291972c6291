/*
 * Tests SecurityCodeControl's phone and code rules and its device number directly, then the
 * code-login mode of the login screen through the fixture. openInCodeMode switches the login
 * screen to password-free login and types a phone. askForCode taps the code label, then waits for
 * the expected count of code requests and for a tip. The tests follow the 30-second countdown on
 * the label, the voice-code button that shows when it ends, and how failed requests and mode
 * switches change that state.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "account/LoginFixture.h"
#include "account/SecurityCodeControl.h"
#include "platform/crypto/Crypto.h"

namespace mulan {
namespace {

using test::json;

TEST(SecurityCodeRulesTest, PhoneAndCodeRules) {
    struct Case {
        std::string text;
        bool phoneFails;
        bool codeFails;
    };
    // Among these, the phone passes just for 11 digits starting with 1; the code passes for
    // six-character texts other than spaces, letters included ("abcdef"), and fails at five or
    // seven characters.
    const std::vector<Case> cases{
        {"13800000001", false, true},  {"23800000001", true, true}, {"1380000000", true, true},
        {"+8613800000001", true, true}, {"           ", true, true}, {"", true, true},
        {"135790", true, false},        {"13579", true, true},       {"1357902", true, true},
        {"      ", true, true},          {"abcdef", true, false},     {"138000000011", true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SecurityCodeControl::phoneFails(c.text), c.phoneFails) << c.text;
        EXPECT_EQ(SecurityCodeControl::codeFails(c.text), c.codeFails) << c.text;
    }
}

TEST(SecurityCodeRulesTest, DeviceNumbersAreFreshDigestsOfTimeAndChance) {
    test::AppHarness app;
    std::set<std::string> numbers;
    // Each of twenty calls yields 32 lowercase hex characters, and the set collects the distinct
    // ones.
    for (int i = 0; i < 20; ++i) {
        const std::string number = SecurityCodeControl::deviceNum();
        EXPECT_EQ(number.size(), 32u);
        EXPECT_EQ(number.find_first_not_of("0123456789abcdef"), std::string::npos);
        numbers.insert(number);
    }
    // Within one second only the random part changes; twenty draws from 10,000 almost never all repeat.
    EXPECT_GT(numbers.size(), 1u);
    // The digest is of the whole seconds followed by a number below 10,000.
    bool matched = false;
    const std::string one = SecurityCodeControl::deviceNum();
    // Tries each r below 10,000 and stops at the first whose digest equals the drawn number.
    for (int r = 0; r < 10000 && !matched; ++r) {
        matched = platform::crypto::md5Hex("1700000000" + std::to_string(r)) == one;
    }
    EXPECT_TRUE(matched);
}

class VerificationCodeTest : public test::LoginFixture {
protected:
    void openInCodeMode(const std::string& phone = "13800000001") {
        open();
        ASSERT_TRUE(test::tapText("无密码登录"));
        ASSERT_TRUE(test::typeText(login->accountTextField, phone));
    }
    // Taps the get-code label and waits for the answer's tip.
    void askForCode(std::size_t requestsBefore = 0) {
        ASSERT_TRUE(test::tap(login->securitycodeLabel));
        waitForRequests(test::kSendCodePath, requestsBefore + 1);
        ASSERT_TRUE(app.waitFor([] { return !test::tips().empty(); }));
    }
    // Reads the code label's current text, which carries the countdown.
    std::string label() const { return login->securitycodeLabel->text(); }
};

TEST_F(VerificationCodeTest, TheCountdownRunsThirtySecondsAndThenOffersTheVoiceCode) {
    openInCodeMode();
    EXPECT_EQ(label(), "获取验证码");
    askForCode();
    auto sent = requestsTo(test::kSendCodePath);
    // The code is asked for by GET, with the phone in the query and no token.
    EXPECT_EQ(sent[0].method, "GET");
    EXPECT_EQ(sent[0].queryValue("phone"), "13800000001");
    EXPECT_FALSE(sent[0].queryValue("token"));
    EXPECT_EQ(test::tips(), std::vector<std::string>{"验证码已发送，请您注意查收"});
    EXPECT_EQ(label(), "30s后重新获取");
    EXPECT_TRUE(login->securityCode->isTimerRunning);

    // A tap during the countdown asks for nothing.
    ASSERT_TRUE(test::tapPoint(login->securitycodeLabel->frame().center()));
    settle();
    EXPECT_EQ(requestsTo(test::kSendCodePath).size(), 1u);

    // At 29 seconds the label shows 1s left and the voice button is still hidden; one more second
    // ends the countdown, resets oneMin to 30 and shows the button.
    app.advance(29);
    EXPECT_EQ(label(), "1s后重新获取");
    EXPECT_TRUE(login->voiceSecurityCodeButton->isHidden());
    app.advance(1);
    EXPECT_EQ(label(), "重新获取");
    EXPECT_FALSE(login->securityCode->isTimerRunning);
    EXPECT_EQ(login->securityCode->oneMin, 30);
    EXPECT_FALSE(login->voiceSecurityCodeButton->isHidden());
    // Five more seconds leave the label unchanged, so the finished timer is not still ticking.
    app.advance(5);
    EXPECT_EQ(label(), "重新获取");

    // The label takes taps again and starts a new countdown.
    askForCode(1);
    EXPECT_EQ(label(), "30s后重新获取");
}

TEST_F(VerificationCodeTest, TheVoiceCodeIsAskedWithItsKeyAndAnnounced) {
    openInCodeMode("13800000007");
    askForCode();
    app.advance(30);
    ASSERT_TRUE(test::tapText("试试语音验证码"));
    ASSERT_TRUE(app.waitFor([] { return test::topAlert() != nullptr; }));
    auto sent = requestsTo(test::kVoicePath);
    EXPECT_EQ(sent[0].formValue("phone"), "13800000007");
    EXPECT_EQ(sent[0].formValue("actionType"), "5");
    // key is the MD5 hex of test::kVoiceConstant followed by the phone, and the login screen sends
    // actionType "5".
    EXPECT_EQ(sent[0].formValue("key"), platform::crypto::md5Hex(std::string(test::kVoiceConstant) + "13800000007"));
    EXPECT_FALSE(sent[0].formValue("token"));
    auto alert = test::topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "获取验证码");
    EXPECT_EQ(alert->message(), "我们将拨打您手机号告知您验证码，请在良好通话环境下接听");
    // The alert has a single button; after it is pressed, the voice button and the finished label
    // both remain.
    ASSERT_EQ(alert->numberOfButtons(), 1);
    ASSERT_TRUE(test::pressAlertButton("我知道了"));
    EXPECT_FALSE(test::topAlert());
    EXPECT_FALSE(login->voiceSecurityCodeButton->isHidden());
    EXPECT_EQ(label(), "重新获取");
}

TEST_F(VerificationCodeTest, AFailedVoiceRequestEndsARunningCountdown) {
    openInCodeMode();
    askForCode();
    app.advance(30);
    // A second countdown starts after the first one ends; ten seconds into it the label shows 20s.
    askForCode(1);
    app.advance(10);
    EXPECT_EQ(label(), "20s后重新获取");
    server.route("POST", test::kVoicePath, test::refusedAnswer("1003", "请求过于频繁"));
    ASSERT_TRUE(test::tap(login->voiceSecurityCodeButton));
    // A refused voice request stops the running countdown at once and resets the label; 30 more
    // seconds leave it unchanged.
    ASSERT_TRUE(app.waitFor([&] { return !login->securityCode->isTimerRunning; }));
    EXPECT_EQ(label(), "重新获取");
    EXPECT_FALSE(login->securityCode->isTimerRunning);
    const auto shown = test::tips();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "请求过于频繁"), shown.end());
    app.advance(30);
    EXPECT_EQ(label(), "重新获取");
}

TEST_F(VerificationCodeTest, AFailedCodeRequestLeavesTheLabelAsItWas) {
    // With code requests refused, the label keeps its first text and no countdown starts.
    server.route("GET", test::kSendCodePath, test::refusedAnswer("1003", "请输入正确的手机号"));
    openInCodeMode();
    askForCode();
    EXPECT_EQ(test::tips(), std::vector<std::string>{"请输入正确的手机号"});
    EXPECT_EQ(label(), "获取验证码");
    EXPECT_FALSE(login->securityCode->isTimerRunning);
    app.advance(2);
    EXPECT_EQ(label(), "获取验证码");
}

TEST_F(VerificationCodeTest, AnInvalidPhoneAsksForNoCode) {
    // The second pass expects exactly one tip, so the two-second advance has to clear the first
    // pass's tip.
    for (const char* phone : {"1380000000", "23800000001"}) {
        openInCodeMode(phone);
        ASSERT_TRUE(test::tap(login->securitycodeLabel));
        EXPECT_EQ(test::tips(), std::vector<std::string>{"请输入11位正确的手机号"});
        EXPECT_TRUE(login->accountTextField->isFirstResponder());
        app.advance(2);
    }
    settle();
    EXPECT_TRUE(requestsTo(test::kSendCodePath).empty());
}

TEST_F(VerificationCodeTest, ACountdownEndingInPasswordModeOffersNoVoiceCode) {
    openInCodeMode();
    askForCode();
    // Switching to password mode mid-countdown: the timer still ends at 30 seconds, but the voice
    // button stays hidden.
    ASSERT_TRUE(test::tapText("密码登录"));
    app.advance(30);
    EXPECT_TRUE(login->voiceSecurityCodeButton->isHidden());
    EXPECT_FALSE(login->securityCode->isTimerRunning);

    // A countdown that ends in code mode shows it; the mode switch hides it again.
    ASSERT_TRUE(test::tapText("无密码登录"));
    ASSERT_TRUE(test::typeText(login->accountTextField, "13800000001"));
    // askForCode(1) because the first countdown already made one code request.
    askForCode(1);
    app.advance(30);
    EXPECT_FALSE(login->voiceSecurityCodeButton->isHidden());
    ASSERT_TRUE(test::tapText("密码登录"));
    EXPECT_TRUE(login->voiceSecurityCodeButton->isHidden());
}

}  // namespace
}  // namespace mulan
