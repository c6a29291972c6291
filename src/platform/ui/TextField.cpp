#include "platform/ui/TextField.h"

#include "platform/base/Utf16.h"

namespace mulan::ui {

std::string outlineText(const std::string& text, bool secure) {
    if (!secure) return "\"" + text + "\"";
    std::string bullets;
    for (std::size_t i = 0, n = utf16::length(text); i < n; ++i) bullets += "\xE2\x80\xA2";
    return "\"" + bullets + "\"";
}

TextField::TextField(const Rect& frame) : Control(frame), TextInput(static_cast<View&>(*this), Font::system(17)) {}

std::string TextField::outlineDescription() const {
    std::string out = text().empty() ? (placeholder_.empty() ? std::string() : "placeholder=\"" + placeholder_ + "\"")
                                     : outlineText(text(), secure_);
    if (isEditing()) out += out.empty() ? "editing" : " editing";
    return out + stateDescription();
}

bool TextField::isClearButtonShown() const {
    if (text().empty()) return false;
    switch (clearButtonMode_) {
        case TextFieldViewMode::Always: return true;
        case TextFieldViewMode::WhileEditing: return isEditing();
        case TextFieldViewMode::UnlessEditing: return !isEditing();
        case TextFieldViewMode::Never: return false;
    }
    return false;
}

bool TextField::clear() {
    if (auto d = delegate(); d && !d->textFieldShouldClear(*this)) return false;
    setText("");
    sendActionsForControlEvents(ControlEvent::EditingChanged);
    return true;
}

bool TextField::pressReturn() {
    if (auto d = delegate(); d && !d->textFieldShouldReturn(*this)) return false;
    sendActionsForControlEvents(ControlEvent::EditingDidEndOnExit);
    return true;
}

void TextField::endTracking(const Touch&, bool inside) {
    if (inside) becomeFirstResponder();
}

void TextField::didMoveToWindow() {
    if (window() == nullptr) stopEditing(true);
}

bool TextField::shouldBeginEditing() {
    auto d = delegate();
    return !d || d->textFieldShouldBeginEditing(*this);
}

void TextField::didBeginEditing() {
    if (auto d = delegate()) d->textFieldDidBeginEditing(*this);
    sendActionsForControlEvents(ControlEvent::EditingDidBegin);
}

bool TextField::shouldEndEditing() {
    auto d = delegate();
    return !d || d->textFieldShouldEndEditing(*this);
}

void TextField::didEndEditing() {
    if (auto d = delegate()) d->textFieldDidEndEditing(*this);
    sendActionsForControlEvents(ControlEvent::EditingDidEnd);
}

bool TextField::shouldChange(Range range, const std::string& replacement) {
    auto d = delegate();
    return !d || d->textField(*this, range, replacement);
}

void TextField::didChange() { sendActionsForControlEvents(ControlEvent::EditingChanged); }

}  // namespace mulan::ui
