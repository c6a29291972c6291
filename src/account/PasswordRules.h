#pragma once

#include <optional>
#include <string>

namespace mulan::passwordrules {

// The field a refused form sends the focus to; None keeps it where it is.
enum class Field { None, Phone, Code, Password, Current, New, Confirmation };

// Why a form is refused: the tip and the field that takes the focus.
struct Refusal {
    std::string tip;
    Field field = Field::None;
    bool operator==(const Refusal&) const = default;
};

// A password of 6 to 16 UTF-16 units that is not empty by the client's emptiness rule (blanks only, "(null)"…).
bool isAcceptablePassword(const std::string& password);

// The change form, checked in order (current, new, confirmation, then the two new ones alike); the first failure
// wins. Nothing when the form may be sent.
std::optional<Refusal> checkChange(const std::string& current, const std::string& fresh,
                                   const std::string& confirmation);

// The reset form: phone, code, then the new password.
std::optional<Refusal> checkReset(const std::string& phone, const std::string& code, const std::string& password);

// The reset's tip for a failed code request: the server's "not registered" message as it stands, anything else
// (no answer included) "发送失败".
std::string resetCodeFailureTip(const std::optional<std::string>& message);

}  // namespace mulan::passwordrules
