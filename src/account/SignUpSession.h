#pragma once

#include <memory>
#include <optional>
#include <string>

#include "account/SecurityCodeControl.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

namespace mulan {

class AbsViewController;
class ApiAnswer;

// What registration and the phone binding after a social login share: the phone and code rows of their forms, and
// the session that a successful answer starts.
namespace signup {

inline constexpr double kSideMargin = 36;
inline constexpr double kFieldHeight = 49;
inline constexpr int kPhoneTag = 11;
inline constexpr int kCodeTag = 6;
inline constexpr double kHomeDelay = 1.0;
inline constexpr int kMaxAliasRetries = 3;
inline constexpr const char* kAppType = "IOS";

// The phone field, the code field with the get-code label at its right end, their underlines, and the code
// mechanism; all added to the view.
struct CodeRows {
    std::shared_ptr<ui::TextField> phoneField;
    std::shared_ptr<ui::TextField> codeField;
    std::shared_ptr<SecurityCodeControl> securityCode;
    double codeBottom = 0;  // the code field's bottom edge
};
// Builds the rows from `phoneTop`, the voice button's top at `voiceTop(codeBottom)`.
CodeRows addCodeRows(ui::View& view, double phoneTop, SecurityCodeControl::Settings settings,
                     const std::function<double(double codeBottom)>& voiceTop);
// A text field of these forms: font 15, dark grey text, grey placeholder, clear button while editing.
std::shared_ptr<ui::TextField> formField(const ui::Rect& frame, const char* placeholder);
// The grey 0.5-point underline of a field.
std::shared_ptr<ui::View> formLine(const ui::Rect& frame);

// The end of a successful registration or binding, after the countdown was stopped: the tip, the new user (with the
// typed phone) as the global user, the push alias (retried up to three times), the stored session, "RefreshValidate",
// and one second later a new home stack as the window's root, whether or not the screen is still there. A success
// without the user's record stores nothing and shows its message. False then.
bool startSession(AbsViewController& screen, const ApiAnswer& answer, const std::string& phone,
                  const std::string& tip);

}  // namespace signup
}  // namespace mulan
