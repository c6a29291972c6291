/*
 * A single-line text field that keeps the typed text, shows it masked when secure, fits it to one
 * line inside its insets and describes its state as an outline string. The editing hooks that
 * TextInput calls ask the delegate first, which can refuse beginning, ending, a change, clearing
 * or return. Without a delegate, every request is allowed. After each allowed step, the field
 * sends the matching control event to its targets.
 */
#include "platform/ui/TextField.h"

#include "platform/base/Utf16.h"

namespace mulan::ui {

std::string secureBullets(const std::string& text) {
    std::string out;
    // Appends the same byte sequence once for each unit that utf16::length counts, so the masked
    // string's length follows the UTF-16 length and not the byte length.
    for (std::size_t i = 0, n = utf16::length(text); i < n; ++i) out += "\xE2\x80\xA2";
    return out;
}

std::string outlineText(const std::string& text, bool secure) { return "\"" + (secure ? secureBullets(text) : text) + "\""; }

TextField::TextField(const Rect& frame) : Control(frame), TextInput(static_cast<View&>(*this), Font::system(17)) {}

std::string TextField::outlineDescription() const {
    // When there is no text, this falls back to the placeholder. With neither text nor placeholder
    // it stays empty, which is why "editing" is then added without a leading space.
    std::string out = text().empty() ? (placeholder_.empty() ? std::string() : "placeholder=\"" + placeholder_ + "\"")
                                     : outlineText(text(), secure_);
    if (isEditing()) {
        out += out.empty() ? "editing" : " editing";
        // A typed text longer than the field: the part in sight, its end.
        if (const std::string line = shownLine(textWidth()).text; !text().empty() && line != shownText()) {
            out += " shows=\"" + line + "\"";
        }
    }
    return out + stateDescription();
}

std::string TextField::shownText() const { return secure_ ? secureBullets(text()) : text(); }

double TextField::textWidth() const {
    // Clamped at 0, so that insets wider than the bounds never give the layout a negative width.
    return std::max(0.0, bounds().width() - textInsets_.left - textInsets_.right);
}

TextLine TextField::shownLine(double width) const {
    const bool placeholder = text().empty();
    const std::string shown = placeholder ? placeholder_ : shownText();
    if (shown.empty()) return {};
    TextLayoutOptions options;
    options.maxWidth = width;
    options.maxLines = 1;
    // Cutting the head while real text is edited keeps its end, where typing happens, in sight.
    // The placeholder, and text not being edited, are cut at the tail.
    options.lineBreak = isEditing() && !placeholder ? LineBreak::TruncateHead : LineBreak::TruncateTail;
    const TextLayout layout = text::layout(shown, font(), options);
    return layout.lines.empty() ? TextLine{} : layout.lines.front();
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
    // A refusing delegate leaves the text as it was. An allowed clear counts as an edit and sends
    // EditingChanged.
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
    // The field starts editing only when the touch ends inside it.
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
