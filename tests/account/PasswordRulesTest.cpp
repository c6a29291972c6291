/*
 * Checks the rules behind the password forms, with no screen involved. checkChange and checkReset
 * return the first Refusal, a tip with the field to focus, or nullopt when the whole form passes.
 * resetCodeFailureTip picks what the reset screen shows after a failed code request.
 */
#include <gtest/gtest.h>

#include "account/PasswordRules.h"

namespace mulan::passwordrules {
namespace {

TEST(PasswordRules, TheChangeFormIsCheckedFieldByFieldAndTheFirstFailureWins) {
    struct Case {
        const char* current;
        const char* fresh;
        const char* confirmation;
        std::optional<Refusal> expected;
    };
    // The current password is checked before the other fields, so a short one wins even when both
    // new fields are empty.
    const Refusal oldShort{"请输入6-16原始密码", Field::Current};
    const std::vector<Case> cases{
        {"12345", "", "", oldShort},                                // looked at before the others
        {"12345678901234567", "abcdef", "abcdef", oldShort},       // 17 units
        {"      ", "abcdef", "abcdef", oldShort},                   // blanks only count as empty
        {"mulan123", "abcde", "abcdef", Refusal{"请输入6-16位新密码", Field::New}},
        {"mulan123", "abcdef", "", Refusal{"请输入6-16位新密码", Field::Confirmation}},
        {"mulan123", "abcdef", "abcdeg", Refusal{"两次输入的密码不一致，请重新输入", Field::None}},
        {"mulan123", "一二三四五六七八九十一二三四五六", "一二三四五六七八九十一二三四五六", std::nullopt},
        {"mulan123", "abcdef", "abcdef", std::nullopt},
    };
    // Sixteen Chinese characters pass, so length is counted in characters, not in the 48 bytes
    // they take in UTF-8.
    for (const auto& c : cases) {
        EXPECT_EQ(checkChange(c.current, c.fresh, c.confirmation), c.expected)
            << c.current << " / " << c.fresh << " / " << c.confirmation;
    }
}

TEST(PasswordRules, TheResetFormChecksPhoneThenCodeThenPassword) {
    const Refusal phone{"请输入11位正确的手机号", Field::Phone};
    const Refusal code{"请输入正确的验证码", Field::Code};
    const Refusal password{"请输入6-16位密码", Field::Password};
    // Empty input fails on the phone first, and sixteen letters is the longest password accepted.
    EXPECT_EQ(checkReset("", "", ""), phone);
    EXPECT_EQ(checkReset("23800000001", "135790", "abcdef"), phone);
    EXPECT_EQ(checkReset("13800000001", "13579", "abcdef"), code);
    EXPECT_EQ(checkReset("13800000001", "135790", "abcde"), password);
    EXPECT_EQ(checkReset("13800000001", "135790", ""), password);
    EXPECT_EQ(checkReset("13800000001", "135790", "      "), password);
    EXPECT_EQ(checkReset("13800000001", "135790", std::string(16, 'a')), std::nullopt);
}

TEST(PasswordRules, OnlyTheNotRegisteredMessageReachesTheResetScreen) {
    // Only the exact not-registered message is passed through. Any other server message, or none
    // at all, becomes the generic send-failure tip.
    EXPECT_EQ(resetCodeFailureTip(std::string("您输入的手机号码尚未注册")), "您输入的手机号码尚未注册");
    EXPECT_EQ(resetCodeFailureTip(std::string("系统繁忙")), "发送失败");
    EXPECT_EQ(resetCodeFailureTip(std::nullopt), "发送失败");
}

}  // namespace
}  // namespace mulan::passwordrules
