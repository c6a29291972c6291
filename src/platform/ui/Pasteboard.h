#pragma once

#include <optional>
#include <string>

namespace mulan::ui {

// The general pasteboard: the one text a person copied last, for any app to paste. A facility of the installed
// platform services; a copy shows on the phone's activity, as a person sees the "copied" confirmation.
class Pasteboard {
public:
    static Pasteboard& general();

    void setString(const std::string& text);
    // The text on the pasteboard, or nothing when none was copied.
    const std::optional<std::string>& string() const { return text_; }

private:
    std::optional<std::string> text_;
};

}  // namespace mulan::ui
