/*
 * Checks the password forms before they are sent and picks their tips. Each check returns the
 * first failure found, with the field to focus, or nothing when the form may go.
 */
#include "account/PasswordRules.h"

#include "Utils/Extensions.h"
#include "Utils/TextRules.h"
#include "Utils/Utf16.h"

namespace mulan::passwordrules {

namespace {
constexpr std::size_t kPasswordMin = 6;
constexpr std::size_t kPasswordMax = 16;
constexpr std::size_t kCodeLength = 6;
constexpr const char* kNotRegistered = "您输入的手机号码尚未注册";
}  // namespace

bool isAcceptablePassword(const std::string& password) {
    // Length counts UTF-16 units: "abc123" (6) passes, 17 units fail, and a character outside the
    // basic plane counts as 2.
    const std::size_t length = utf16::length(password);
    return !Extensions::isEmpty(password) && length >= kPasswordMin && length <= kPasswordMax;
}

std::optional<Refusal> checkChange(const std::string& current, const std::string& fresh,
                                   const std::string& confirmation) {
    if (!isAcceptablePassword(current)) return Refusal{"请输入6-16原始密码", Field::Current};
    if (!isAcceptablePassword(fresh)) return Refusal{"请输入6-16位新密码", Field::New};
    if (!isAcceptablePassword(confirmation)) return Refusal{"请输入6-16位新密码", Field::Confirmation};
    // The match is tested only once all three are acceptable, so a short confirmation reports its
    // length, not a mismatch.
    if (fresh != confirmation) return Refusal{"两次输入的密码不一致，请重新输入", Field::None};
    return std::nullopt;
}

std::optional<Refusal> checkReset(const std::string& phone, const std::string& code, const std::string& password) {
    if (Extensions::isEmpty(phone) || !textRules::validateMobile(phone)) {
        return Refusal{"请输入11位正确的手机号", Field::Phone};
    }
    // The code must be exactly 6 units long: "12345" and "1234567" both fail.
    if (Extensions::isEmpty(code) || utf16::length(code) != kCodeLength) {
        return Refusal{"请输入正确的验证码", Field::Code};
    }
    if (!isAcceptablePassword(password)) return Refusal{"请输入6-16位密码", Field::Password};
    return std::nullopt;
}

std::string resetCodeFailureTip(const std::optional<std::string>& message) {
    // Only an exact match of the not-registered text is shown as it stands; any other message, or
    // none, becomes "发送失败".
    return message && *message == kNotRegistered ? *message : std::string("发送失败");
}

}  // namespace mulan::passwordrules
