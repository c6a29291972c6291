/*
 * Fills in the TextInput hooks for a scrolling text view: each should-question goes to the
 * delegate and is yes when none is set or it is gone, and each piece of did-news goes to the
 * delegate when one is present.
 */
#include "platform/ui/TextView.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/TextField.h"

namespace mulan::ui {

TextView::TextView(const Rect& frame) : ScrollView(frame), TextInput(static_cast<View&>(*this), Font::system(12)) {
    setBackgroundColor(Color::whiteColor());
}

std::string TextView::outlineDescription() const {
    // Empty text gives no outline text, so an empty view that is editing reads just "editing",
    // with no leading blank.
    std::string out = text().empty() ? std::string() : outlineText(text(), false);
    if (isEditing()) out += out.empty() ? "editing" : " editing";
    return out;
}

void TextView::touchesEnded(const Touch& touch) {
    // Only a touch that lifts inside the view starts editing, and becomeFirstResponder itself
    // refuses when the view is not editable.
    if (pointInside(touch.locationIn(this))) becomeFirstResponder();
}

void TextView::didMoveToWindow() {
    if (window() == nullptr) stopEditing(true);
}

bool TextView::shouldBeginEditing() {
    auto d = delegate();
    return !d || d->textViewShouldBeginEditing(*this);
}

void TextView::didBeginEditing() {
    if (auto d = delegate()) d->textViewDidBeginEditing(*this);
}

bool TextView::shouldEndEditing() {
    auto d = delegate();
    return !d || d->textViewShouldEndEditing(*this);
}

void TextView::didEndEditing() {
    if (auto d = delegate()) d->textViewDidEndEditing(*this);
}

bool TextView::shouldChange(Range range, const std::string& replacement) {
    auto d = delegate();
    return !d || d->textView(*this, range, replacement);
}

void TextView::didChange() {
    // The subclass hook runs first, then the delegate, and the notification is posted last, so its
    // observers run after both.
    textDidChange();
    if (auto d = delegate()) d->textViewDidChange(*this);
    platform::NotificationCenter::defaultCenter().post(kTextViewTextDidChangeNotification, std::any(this));
}

}  // namespace mulan::ui
