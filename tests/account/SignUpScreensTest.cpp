/*
 * Exercises the registration screen and the phone-binding screen through the login fixture's fake
 * server and app harness. The fixture's constructor routes the bind and bind-code paths to
 * successful answers, and tests that need a failure route the same path again. openRegistration
 * reaches the registration screen by tapping the login screen's register button, while openBinding
 * pushes a binding screen directly with a fixed openid, sex and nickname. fill then drives either
 * form the same way. Tests read outcomes from recorded requests, tips, first-responder state and
 * the navigation stack, and advance the app's clock to cross timed steps.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Services/Cache/PUserDefaultsCache.h"
#include "Services/Notifications.h"
#include "account/BindingPhoneNumberViewController.h"
#include "account/LoginFixture.h"
#include "account/RegisterViewController.h"
#include "misc/AgreementViewController.h"
#include "platform/Services.h"
#include "platform/outside/Push.h"
#include "platform/outside/UrlOpener.h"
#include "support/FakePush.h"

namespace mulan {
namespace {

using test::json;

constexpr const char* kBindPath = "/jxapi/userapi/wxLoginBind.do";
constexpr const char* kBindCodePath = "/jxapi/userapi/wxSendMessage.do";

class SignUpScreensTest : public test::LoginFixture {
protected:
    SignUpScreensTest() {
        // The bind answer signs in user 81 with token "tok-bind", which the binding test later
        // expects in the global user model.
        server.route("POST", kBindPath, test::signedIn(test::user("81", "13900000077", "tok-bind")));
        server.route("POST", kBindCodePath, test::okAnswer());
    }
    // Returns a reference into the singleton, so values written here (channel, flags, user model)
    // stay for every case within a test.
    GlobalModel& global() { return JXSingleton::shareInstance().global; }

    std::shared_ptr<RegisterViewController> openRegistration() {
        open();
        EXPECT_TRUE(test::tap(login->registerButton));
        // The screen is read from the top of the stack right after the tap; a failed cast yields
        // null, which the EXPECT reports.
        auto screen = std::dynamic_pointer_cast<RegisterViewController>(stack->viewControllers().back());
        EXPECT_TRUE(screen);
        return screen;
    }
    // headimgurl defaults to empty, which is the value the binding test expects to see sent.
    std::shared_ptr<BindingPhoneNumberViewController> openBinding(const std::string& headimgurl = "") {
        open();
        auto screen = std::make_shared<BindingPhoneNumberViewController>();
        screen->openid = "oMLnew";
        screen->headimgurl = headimgurl;
        screen->sex = "1";
        screen->nickname = "小林";
        // The screen is pushed without animation and the run loop is drained, so it is on screen
        // before the test types into it.
        stack->pushViewController(screen, false);
        app.runLoop().runUntilIdle();
        return screen;
    }
    // Types into the phone and code fields and taps the form's button.
    void fill(const std::shared_ptr<ui::TextField>& phone, const std::shared_ptr<ui::TextField>& code,
              const std::string& phoneText, const std::string& codeText, const std::shared_ptr<ui::Button>& send) {
        // Empty texts are skipped rather than typed, so the first validation case taps the button
        // with both fields untouched.
        if (!phoneText.empty()) {
            ASSERT_TRUE(test::typeText(phone, phoneText));
        }
        if (!codeText.empty()) {
            ASSERT_TRUE(test::typeText(code, codeText));
        }
        // An ASSERT failing in this void helper only returns from fill; the calling test keeps
        // running.
        ASSERT_TRUE(test::tap(send));
    }
};

TEST_F(SignUpScreensTest, BothFormsCheckThePhoneThenTheCodeAndSendNothingUntilBothPass) {
    struct Case {
        const char* phone;
        const char* code;
        const char* tip;
        // phoneFocused names the field expected to hold focus after the rejected tap: the phone
        // field when the phone fails, otherwise the code field.
        bool phoneFocused;
    };
    // Empty fields fail on the phone first; a 10-digit phone fails even with a valid six-digit
    // code; a valid phone with a five-digit code fails on the code and moves focus there.
    const std::vector<Case> cases{
        {"", "", "请输入11位正确的手机号", true},
        {"1390000007", "135790", "请输入11位正确的手机号", true},
        {"13900000077", "13579", "请输入正确的验证码", false},
    };
    for (const auto& c : cases) {
        auto registration = openRegistration();
        fill(registration->accountTextField, registration->securitycodeTextField, c.phone, c.code,
             registration->registerButton);
        EXPECT_EQ(test::tips().back(), c.tip) << c.phone << "/" << c.code;
        EXPECT_EQ(registration->accountTextField->isFirstResponder(), c.phoneFocused);
        EXPECT_EQ(registration->securitycodeTextField->isFirstResponder(), !c.phoneFocused);

        // The binding form gets the same input and must give the same tip; only its phone field's
        // focus is checked.
        auto binding = openBinding();
        fill(binding->accountTextField, binding->securityCodeTextField, c.phone, c.code, binding->nextBtn);
        EXPECT_EQ(test::tips().back(), c.tip) << c.phone << "/" << c.code;
        EXPECT_EQ(binding->accountTextField->isFirstResponder(), c.phoneFocused);
    }
    // settle lets any queued request go out before the test checks that neither endpoint was hit.
    settle();
    EXPECT_TRUE(requestsTo(test::kCodeLoginPath).empty());
    EXPECT_TRUE(requestsTo(kBindPath).empty());
}

TEST_F(SignUpScreensTest, TheInviteCodeIsSentAsTypedOnceTheBoxClosedAndBlanksAsEmpty) {
    // The channel set here must appear in each sent registration form.
    global().channel = "store-7";
    struct Case {
        const char* typed;  // nullptr: the box is never opened
        const char* sent;
    };
    // A typed code is sent unchanged, a code of spaces is sent as empty, and a box never opened
    // also sends empty.
    for (const Case& c : {Case{"MLWXM001", "MLWXM001"}, Case{"   ", ""}, Case{nullptr, ""}}) {
        auto screen = openRegistration();
        // closedTop is the form's position with the invite box shut, 20 points below the invite
        // button.
        const double closedTop = screen->registerBGView->frame().y();
        EXPECT_DOUBLE_EQ(closedTop, screen->hasInvitationCodeButton->frame().maxY() + 20);
        if (c.typed) {
            // The first tap opens the box (alpha 1) and moves the form to 20 below it; the second
            // tap, after typing, closes it (alpha 0) and moves the form back to closedTop, while
            // the typed code is still sent.
            ASSERT_TRUE(test::tapText("我有邀请码"));
            EXPECT_DOUBLE_EQ(screen->invitationCodeBG->alpha(), 1);
            EXPECT_DOUBLE_EQ(screen->registerBGView->frame().y(), screen->invitationCodeBG->frame().maxY() + 20);
            ASSERT_TRUE(test::typeText(screen->invitationCodeTextField, c.typed));
            ASSERT_TRUE(test::tapText("我有邀请码"));
            EXPECT_DOUBLE_EQ(screen->invitationCodeBG->alpha(), 0);
            EXPECT_DOUBLE_EQ(screen->registerBGView->frame().y(), closedTop);
        }
        // Clearing recorded requests makes the size check count only this case's registration.
        server.clearRequests();
        fill(screen->accountTextField, screen->securitycodeTextField, "13900000066", "135790", screen->registerButton);
        waitForRequests(test::kCodeLoginPath);
        const auto sent = requestsTo(test::kCodeLoginPath);
        ASSERT_EQ(sent.size(), 1u);
        const test::Pairs expected{{"phone", "13900000066"}, {"authCode", "135790"}, {"appType", "IOS"},
                                   {"inviteCode", c.sent},   {"channel", "store-7"}, {"version", test::kVersion}};
        for (const auto& [key, value] : expected) EXPECT_EQ(sent[0].formValue(key), value) << key;
        settle();
        // The settle and the one-second advance let the delayed step after a successful
        // registration finish before the next case opens a new screen.
        app.advance(1.0);
    }
}

// What the success road has done by the time "RefreshValidate" is posted, and what follows a second later.
TEST_F(SignUpScreensTest, ASuccessfulRegistrationStartsTheNewUsersSessionThenTheHomeScreenEvenAfterGoingBack) {
    // Installing the fake push service records alias calls, so the test can count them at the
    // moment of the post and again at the end.
    auto push = std::make_shared<test::FakePush>();
    platform::Services::current().set<platform::PushService>(push);
    // Both values belong to an earlier user; the observer checks that both are gone by the time of
    // the post.
    global().isShowLoginAlert = true;
    global().userModel.nickname = "前一个用户";
    struct Seen {
        int posts = 0;
        std::optional<std::string> userId, phone, nickname, storedToken;
        // alertFlag and timerRunning start true, so the EXPECT_FALSE checks fail if the observer
        // never runs; the optionals likewise stay empty.
        bool alertFlag = true, timerRunning = true;
        std::vector<std::string> tips;
        std::size_t aliasCalls = 0;
    };
    auto seen = std::make_shared<Seen>();
    auto screen = openRegistration();
    // The observer snapshots the global model, the cached token, the tips, the push calls and the
    // screen's timer at the moment RefreshValidate is posted.
    notify::observe(seen, notify::RefreshValidate, [&](Seen& record) {
        ++record.posts;
        record.userId = global().userModel.id;
        record.phone = global().userModel.phone;
        record.nickname = global().userModel.nickname;
        record.alertFlag = global().isShowLoginAlert;
        record.storedToken = PUserDefaultsCache::getUserDefaultsCacheInstance().token();
        record.tips = test::tips();
        record.aliasCalls = push->calls.size();
        record.timerRunning = screen->securityCode->isTimerRunning;
    });
    // Typing eleven digits moves focus to the code field by itself, with no tap.
    ASSERT_TRUE(test::typeText(screen->accountTextField, "13900000066"));
    EXPECT_TRUE(screen->securitycodeTextField->isFirstResponder()) << "the eleventh digit moves on to the code";
    // Tapping the code label sends a code request and starts the countdown, which must already be
    // stopped when the post arrives.
    ASSERT_TRUE(test::tap(screen->securitycodeLabel));
    waitForRequests(test::kSendCodePath);
    ASSERT_TRUE(screen->securityCode->isTimerRunning);
    ASSERT_TRUE(test::typeText(screen->securitycodeTextField, "135790"));
    ASSERT_TRUE(test::tap(screen->registerButton));
    waitForAnswers();

    EXPECT_EQ(seen->posts, 1);
    EXPECT_FALSE(seen->timerRunning);
    ASSERT_FALSE(seen->tips.empty());
    EXPECT_EQ(seen->tips.back(), "注册成功");
    // "78" and "tok-code" come from the fixture's code-login answer, since this file never routes
    // that path to success itself.
    EXPECT_EQ(seen->userId, "78");
    EXPECT_EQ(seen->phone, "13900000066");  // the typed phone, not the server's
    EXPECT_FALSE(seen->nickname) << "nothing of the earlier user survives";
    EXPECT_FALSE(seen->alertFlag);
    EXPECT_EQ(seen->storedToken, "tok-code");
    EXPECT_EQ(seen->aliasCalls, 1u);

    // The user goes back at once; the home root comes all the same, a second after the success.
    screen->onLeftButtonPress();
    screen.reset();
    // 0.9 seconds is not enough; the last 0.1 reaches the one-second mark after success.
    app.advance(0.9);
    EXPECT_FALSE(homeIsRoot());
    app.advance(0.1);
    waitForHome();
    settle();
    // By the end, the push alias has been set four times, each time to "78"; only one of these
    // calls had happened at the post.
    EXPECT_EQ(push->aliases(), (std::vector<std::optional<std::string>>(4, std::string("78"))));
}

TEST_F(SignUpScreensTest, ARegistrationThatFailsKeepsTheFormAndTellsWhyOnce) {
    auto screen = openRegistration();
    // A 502 reply leaves the request layer's tip as the only tip shown.
    server.route("POST", test::kCodeLoginPath, test::Reply::text("down", 502));
    fill(screen->accountTextField, screen->securitycodeTextField, "13900000066", "135790", screen->registerButton);
    waitForAnswers();
    EXPECT_EQ(test::tips(), std::vector<std::string>{"服务器异常，请稍后重试"});
    // Three seconds later the form still holds the typed phone and stays on top.
    app.advance(3);
    EXPECT_EQ(screen->accountTextField->text(), "13900000066");
    EXPECT_EQ(test::topScreen(), screen);

    // A refused answer shows the server's message as the only tip; tapping again resends with the
    // fields still filled.
    server.route("POST", test::kCodeLoginPath, test::refusedAnswer("1006", "邀请码不存在"));
    ASSERT_TRUE(test::tap(screen->registerButton));
    waitForAnswers();
    EXPECT_EQ(test::tips(), std::vector<std::string>{"邀请码不存在"});
    app.advance(1.0);
    EXPECT_EQ(test::topScreen(), screen);

    // Tapping the agreement text pushes an AgreementViewController whose type is 99.
    ASSERT_TRUE(test::tapText("《沐岚租车会员服务协议》"));
    app.runLoop().runUntilIdle();
    auto agreement = std::dynamic_pointer_cast<AgreementViewController>(test::topScreen());
    ASSERT_TRUE(agreement);
    EXPECT_EQ(agreement->type, 99);
}

TEST_F(SignUpScreensTest, BindingSendsItsNineValuesAndLandsHomeAfterASecond) {
    global().channel = "store-7";
    auto screen = openBinding();
    ASSERT_TRUE(test::typeText(screen->accountTextField, "13900000077"));
    ASSERT_TRUE(test::tap(screen->securitycodeLabel));
    // The binding screen's code request goes to its own path and carries the typed phone in the
    // form.
    waitForRequests(kBindCodePath);
    EXPECT_EQ(requestsTo(kBindCodePath)[0].formValue("phone"), "13900000077");
    ASSERT_TRUE(test::typeText(screen->securityCodeTextField, "135790"));
    ASSERT_TRUE(test::tap(screen->nextBtn));
    waitForAnswers();

    const auto sent = requestsTo(kBindPath);
    ASSERT_EQ(sent.size(), 1u);
    // Eight fields are checked by value and deviceNum by length, which makes the nine values;
    // token must be absent.
    const test::Pairs expected{{"phone", "13900000077"}, {"authCode", "135790"}, {"appType", "IOS"},
                               {"openid", "oMLnew"},     {"channel", "store-7"}, {"headimgurl", ""},
                               {"sex", "1"},             {"nickname", "小林"}};
    for (const auto& [key, value] : expected) EXPECT_EQ(sent[0].formValue(key), value) << key;
    // 32 characters is the length of an MD5 hex digest, which is the form deviceNum is tested to
    // have elsewhere.
    EXPECT_EQ(sent[0].formValue("deviceNum").value_or("").size(), 32u);
    EXPECT_FALSE(sent[0].formValue("token"));
    ASSERT_FALSE(test::tips().empty());
    EXPECT_EQ(test::tips().back(), "绑定成功");
    EXPECT_EQ(global().userModel.token, "tok-bind");
    EXPECT_FALSE(screen->securityCode->isTimerRunning);
    // Home is reached only after the one-second advance following success.
    app.advance(1.0);
    waitForHome();
}

// The voice button shows after every countdown and stays through the next one; each screen asks with its own kind.
TEST_F(SignUpScreensTest, TheVoiceCodeShowsAtEveryCountdownEndAndCarriesTheScreensKind) {
    struct Case {
        // kind is the actionType each screen sends with the voice request, "1" for registration
        // and "4" for binding; open returns that screen's code control and phone field.
        const char* kind;
        std::function<std::pair<std::shared_ptr<SecurityCodeControl>, std::shared_ptr<ui::TextField>>()> open;
    };
    const std::vector<Case> cases{
        {"1", [&] { auto s = openRegistration(); return std::pair{s->securityCode, s->accountTextField}; }},
        {"4", [&] { auto s = openBinding(); return std::pair{s->securityCode, s->accountTextField}; }},
    };
    for (const auto& c : cases) {
        // Clearing before opening makes index 0 of the voice requests this case's request.
        server.clearRequests();
        auto [code, phone] = c.open();
        ASSERT_TRUE(test::typeText(phone, "13900000055"));
        EXPECT_TRUE(code->voiceSecurityCodeButton->isHidden());
        // In the first round the voice button stays hidden while the countdown runs; once 30
        // seconds end it shows, and it stays shown through the second countdown.
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(test::tap(code->securitycodeLabel));
            settle();
            ASSERT_TRUE(code->isTimerRunning) << c.kind;
            EXPECT_EQ(code->voiceSecurityCodeButton->isHidden(), round == 0);
            app.advance(30);
            EXPECT_FALSE(code->voiceSecurityCodeButton->isHidden());
        }
        ASSERT_TRUE(test::tap(code->voiceSecurityCodeButton));
        waitForRequests(test::kVoicePath);
        EXPECT_EQ(requestsTo(test::kVoicePath)[0].formValue("actionType"), c.kind);
        settle();
        // Any alert is dismissed, so it does not sit over the next case's screen.
        if (test::topAlert()) {
            ASSERT_TRUE(test::pressAlertButton("我知道了"));
        }
    }
}

TEST_F(SignUpScreensTest, BindingOffersTheHotlineAndShowsAFailedAnswersMessage) {
    auto screen = openBinding();
    // The hotline is read from platform config, so the test compares against whatever value that
    // holds.
    const std::string hotline = platform::Services::current().config().string("hotline");
    EXPECT_EQ(screen->serviceNumBtn->currentTitle(), "客服热线：" + hotline);
    const std::size_t before = platform::UrlOpener::shared().requests().size();
    ASSERT_TRUE(test::tap(screen->serviceNumBtn));
    ASSERT_TRUE(test::topAlert());
    EXPECT_EQ(test::topAlert()->title(), "提示");
    EXPECT_EQ(test::topAlert()->message(), "拨打客服热线：" + hotline);
    // Cancelling opens no URL; the count still matches the one taken before the first tap.
    ASSERT_TRUE(test::pressAlertButton("取消"));
    EXPECT_EQ(platform::UrlOpener::shared().requests().size(), before);
    ASSERT_TRUE(test::tap(screen->serviceNumBtn));
    ASSERT_TRUE(test::pressAlertButton("拨打"));
    ASSERT_EQ(platform::UrlOpener::shared().requests().size(), before + 1);
    EXPECT_NE(platform::UrlOpener::shared().requests().back().url.find("tel://"), std::string::npos);

    // No answer: the request layer says so; the screen adds nothing.
    server.route("POST", kBindPath, test::Reply::text("down", 502));
    fill(screen->accountTextField, screen->securityCodeTextField, "13800000003", "135790", screen->nextBtn);
    waitForAnswers();
    EXPECT_EQ(test::tips(), std::vector<std::string>{"服务器异常，请稍后重试"});

    // The request layer's tip over the window, then the screen's own in its place: one tip shows.
    server.route("POST", kBindPath, test::refusedAnswer("1010", "该手机号已绑定其他微信账号"));
    ASSERT_TRUE(test::tap(screen->nextBtn));
    waitForAnswers();
    // tips() holds exactly one entry, the screen's message from the refused answer.
    EXPECT_EQ(test::tips(), (std::vector<std::string>{"该手机号已绑定其他微信账号"}));
    app.advance(1.0);
    // A second later the binding screen is still on top; a failure never leaves it.
    EXPECT_EQ(test::topScreen(), screen);
}

}  // namespace
}  // namespace mulan
