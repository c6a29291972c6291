/*
 * Tests the signature editor and the emergency-contact screen, each opened through
 * AccountScreenFixture with a finishChange callback that records what is handed back. The
 * signature tests cover the 40-unit counter and cut, and which way out returns text. The contact
 * tests route the code, voice-call and save requests on the fixture's server. They drive the
 * 30-second countdown by advancing the app clock, then check the order of the save checks and that
 * a failed request resets the button.
 */
#include <gtest/gtest.h>

#include "account/AccountScreenFixture.h"
#include "account/EmergencyContactViewController.h"
#include "account/PersonIdiographController.h"
#include "controls/JXProgressHUD.h"
#include "support/Answers.h"

namespace mulan::test {
namespace {

using nlohmann::json;

constexpr const char* kCodePath = "/jxapi/userapi/getEmergentPhoneValidateCode.do";
constexpr const char* kOutCallPath = "/jxapi/userapi/outCall.do";
constexpr const char* kSaveEmergentPath = "/jxapi/userapi/saveEmergentPhone.do";

class SignatureEditorTest : public AccountScreenFixture {
protected:
    // The starting text and the callback are set before open so both are in place when the screen
    // appears.
    void openEditor(std::optional<std::string> start) {
        editor = std::make_shared<PersonIdiographController>();
        editor->idiographString = std::move(start);
        editor->finishChange = [this](const std::string& text) { handedBack.push_back(text); };
        open(editor);
    }
    std::string counter() const { return editor->textCountLabel->text(); }

    std::shared_ptr<PersonIdiographController> editor;
    std::vector<std::string> handedBack;
};

TEST_F(SignatureEditorTest, TheCounterFollowsTheTextCutToFortyUnits) {
    openEditor(std::nullopt);
    EXPECT_EQ(counter(), "0/40");
    EXPECT_TRUE(editor->idiographTextView->isFirstResponder());
    // Pasting 50 units leaves 40 once the run loop has handled the change.
    ASSERT_TRUE(pasteText(editor->idiographTextView, std::string(50, 'a')));
    app.runLoop().runUntilIdle();
    EXPECT_EQ(editor->idiographTextView->text(), std::string(40, 'a'));
    EXPECT_EQ(counter(), "40/40");

    // A longer signature from the server shows whole until the first edit.
    const std::string long45 = std::string(43, 'b') + "😀";
    openEditor(long45);
    EXPECT_EQ(editor->idiographTextView->text(), long45);
    EXPECT_EQ(counter(), "45/40");
    ASSERT_TRUE(typeText(editor->idiographTextView, "c"));
    app.runLoop().runUntilIdle();
    EXPECT_EQ(editor->idiographTextView->text(), std::string(40, 'b'));
}

TEST_F(SignatureEditorTest, ReturnHandsTheTextBackWithoutALineBreakAndBackHandsNothing) {
    openEditor("周末自驾");
    EXPECT_EQ(counter(), "4/40");
    // The trailing newline acts as return: it is not kept, the text is handed back and the screen
    // is popped.
    ASSERT_TRUE(typeText(editor->idiographTextView, "，说走就走\n"));
    app.advance(ui::kTransitionDuration);
    EXPECT_EQ(handedBack, std::vector<std::string>{"周末自驾，说走就走"});
    EXPECT_EQ(stack->topViewController(), root);

    openEditor("x");
    // Back pops without calling finishChange, so one result is still all there is.
    editor->onLeftButtonPress();
    app.advance(ui::kTransitionDuration);
    EXPECT_EQ(handedBack.size(), 1u);
}

class EmergencyContactTest : public AccountScreenFixture {
protected:
    // All three requests succeed unless a test reroutes them.
    EmergencyContactTest() {
        server.route("POST", kCodePath, okAnswer());
        server.route("POST", kOutCallPath, okAnswer());
        server.route("POST", kSaveEmergentPath, okAnswer());
    }
    void openContact(std::optional<std::string> phone = std::nullopt) {
        contact = std::make_shared<EmergencyContactViewController>();
        contact->EmergencyContactString = std::move(phone);
        contact->finishChange = [this](const std::string& saved) { handedBack.push_back(saved); };
        open(contact);
    }
    std::string label() const { return contact->getVerification->text(); }

    std::shared_ptr<EmergencyContactViewController> contact;
    std::vector<std::string> handedBack;
};

TEST_F(EmergencyContactTest, TheCountdownRunsThirtyToZeroThenOffersTheVoiceCode) {
    openContact();
    // The field takes at most 11 digits.
    ASSERT_TRUE(typeText(contact->phoneTextfiled, "139111122223"));
    EXPECT_EQ(contact->phoneTextfiled->text(), "13911112222") << "a twelfth digit is dropped";
    ASSERT_TRUE(tap(contact->getVerification));
    // These requests raise no loading overlay: the screen's own change tells that the answer came.
    ASSERT_TRUE(app.waitFor([&] { return label() == "30s"; }));
    EXPECT_EQ(requestsTo(kCodePath).at(0).formValue("emergentPhone"), "13911112222");
    EXPECT_FALSE(contact->getVerification->isUserInteractionEnabled());
    // Each second of app time lowers the label by one. At 0s the voice offer is still hidden; one
    // second later the label resets and the button takes taps again.
    app.advance(1);
    EXPECT_EQ(label(), "29s");
    app.advance(29);
    EXPECT_EQ(label(), "0s");
    EXPECT_TRUE(contact->voiceCodeView->isHidden());
    app.advance(1);
    EXPECT_EQ(label(), "再次获取");
    EXPECT_FALSE(contact->voiceCodeView->isHidden());
    EXPECT_TRUE(contact->getVerification->isUserInteractionEnabled());

    // The voice code: nothing changes until "我知道了"; then the notice and a new countdown.
    ASSERT_TRUE(tapText("接听语音验证码"));
    ASSERT_TRUE(app.waitFor([] { return topAlert() != nullptr; }));
    EXPECT_EQ(requestsTo(kOutCallPath).at(0).formValue("actionType"), "3");
    EXPECT_EQ(label(), "再次获取");
    ASSERT_TRUE(pressAlertButton("我知道了"));
    EXPECT_EQ(contact->voiceTips->text(), "请注意接听电话语音验证码");
    // Confirming the alert shows the notice and restarts the countdown at 30. After 31 seconds
    // both the notice and the label are back to rest.
    EXPECT_EQ(label(), "30s");
    app.advance(31);
    EXPECT_EQ(contact->voiceTips->text(), "");
    EXPECT_EQ(label(), "再次获取");
}

TEST_F(EmergencyContactTest, FailuresStopTheCountdownAndTheRulesComeFirst) {
    // The keyboard covers 完成: a touch on the text above puts it away first.
    auto finish = [] {
        auto away = tapText("请填写你的备用号码或者紧急联系人号码");
        return away ? tapText("完成") : away;
    };
    openContact("13900000000");
    EXPECT_EQ(contact->phoneTextfiled->text(), "13900000000");
    ASSERT_TRUE(tap(contact->getVerification));
    ASSERT_TRUE(app.waitFor([&] { return label() == "30s"; }));
    app.advance(5);
    EXPECT_EQ(label(), "25s");
    server.route("POST", kOutCallPath, refusedAnswer("1001", "语音验证码请求校验失败"));
    // The voice request is started through the security-code control while the countdown still
    // runs.
    contact->securityCode->clickVoiceSecurityCodeBtn();
    EXPECT_TRUE(app.waitFor([&] { return label() == "再次获取"; })) << "a failed voice request stops the countdown";

    // Saving checks the phone, then the code, and needs no code request first.
    ASSERT_TRUE(clearText(contact->phoneTextfiled));
    ASSERT_TRUE(finish());
    // An empty phone is refused first: focus returns to the phone field and no save is sent.
    EXPECT_TRUE(contact->phoneTextfiled->isFirstResponder());
    ASSERT_TRUE(typeText(contact->phoneTextfiled, "13911112222"));
    ASSERT_TRUE(typeText(contact->VerificationTextfiled, "12345"));
    ASSERT_TRUE(finish());
    // A five-digit code is refused next, with focus on the code field, for a phone that never had
    // a code requested.
    EXPECT_TRUE(contact->VerificationTextfiled->isFirstResponder());
    EXPECT_TRUE(requestsTo(kSaveEmergentPath).empty());

    server.route("POST", kSaveEmergentPath, refusedAnswer("1005", "验证码错误或已失效"));
    // Six digits pass the screen's own checks. The refusal is shown as a tip, nothing is handed
    // back and the screen stays.
    ASSERT_TRUE(typeText(contact->VerificationTextfiled, "6"));
    ASSERT_TRUE(finish());
    ASSERT_TRUE(app.waitFor([] {
        for (const auto& tip : tips()) {
            if (tip == "验证码错误或已失效") return true;
        }
        return false;
    }));
    EXPECT_TRUE(handedBack.empty());
    EXPECT_EQ(stack->topViewController(), contact);

    server.route("POST", kSaveEmergentPath, okAnswer());
    ASSERT_TRUE(finish());
    ASSERT_TRUE(app.waitFor([&] { return !handedBack.empty(); }));
    app.advance(ui::kTransitionDuration);
    // Index 1 because the first save request was refused.
    auto sent = requestsTo(kSaveEmergentPath).at(1);
    EXPECT_EQ(sent.formValue("emergentPhone"), "13911112222");
    // The code is the five typed digits plus the sixth: 12345 + 6.
    EXPECT_EQ(sent.formValue("validateCode"), "123456");
    EXPECT_EQ(handedBack, std::vector<std::string>{"13911112222"});
    EXPECT_EQ(stack->topViewController(), root);
}

}  // namespace
}  // namespace mulan::test
