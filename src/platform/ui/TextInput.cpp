/*
 * Implements the editing behind text fields and text views: starting and ending an editing
 * session, the input accessory bar, keyboard notifications and simulated keystrokes. startEditing
 * and stopEditing keep editing_ and the application's first responder in step, and post the
 * keyboard notifications around the owner's didBeginEditing and didEndEditing hooks. Every
 * keystroke path (insertText, paste, deleteBackward, deleteAll) ends in replace. replace refuses
 * while not editing, asks shouldChange, and only then edits text_ and calls didChange. Text is
 * filtered through typableOn before replace, so the owner is only asked about what the keyboard
 * could type.
 */
#include "platform/ui/TextInput.h"

#include "platform/Services.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Utf16.h"
#include "platform/ui/Application.h"
#include "platform/ui/KeyboardManager.h"
#include "platform/ui/Window.h"

namespace mulan::ui {

namespace {

// Posts the view as the notification's object, with the keyboard's height and animation duration
// as its info; nothing is posted once the services are gone.
void postKeyboardNews(const char* name, View& input) {
    if (!platform::Services::isInstalled()) return;  // a view let go after the client ended
    platform::NotificationCenter::defaultCenter().post(
        name, std::any(&input), {{"height", kKeyboardHeight}, {"duration", kKeyboardAnimationDuration}});
}

}  // namespace

// Being both editing and first responder already returns true without posting anything again.
// Otherwise nothing changes until shouldBeginEditing agrees and the current responder has
// resigned.
bool TextInput::startEditing() {
    auto& app = Application::shared();
    if (editing_ && app.firstResponder().get() == &self_) return true;
    if (self_.window() == nullptr || !shouldBeginEditing()) return false;
    // A responder that refuses to resign blocks the start, and by then nothing has been changed.
    if (auto current = app.firstResponder(); current && current.get() != &self_ && !current->resignFirstResponder()) {
        return false;
    }
    app.setFirstResponder(self_.shared());
    editing_ = true;
    showInputAccessoryView();
    postKeyboardNews(kKeyboardWillShowNotification, self_);
    didBeginEditing();
    postKeyboardNews(kKeyboardDidShowNotification, self_);
    // After the notifications: a screen that moves itself for the keyboard has moved.
    if (editing_ && platform::Services::isInstalled()) {
        // The bar's height lets the keyboard manager allow for the bar above the keyboard; it is 0
        // without one.
        const double bar = inputAccessoryView_ ? inputAccessoryView_->frame().height() : 0;
        KeyboardManager::shared().inputDidBeginEditing(self_, bar);
    }
    return true;
}

// force skips shouldEndEditing. editing_ is cleared before any hook runs, so a nested call returns
// true at once.
bool TextInput::stopEditing(bool force) {
    if (!editing_) return true;
    if (!force && !shouldEndEditing()) return false;
    editing_ = false;
    hideInputAccessoryView();
    if (platform::Services::isInstalled()) KeyboardManager::shared().inputWillEndEditing();
    postKeyboardNews(kKeyboardWillHideNotification, self_);
    // The first responder is cleared only if it is still this view, so a view that has already
    // taken over keeps its role.
    if (auto* app = Application::find(); app != nullptr && app->firstResponder().get() == &self_) {
        app->setFirstResponder(nullptr);
    }
    didEndEditing();
    return true;
}

void TextInput::showInputAccessoryView() {
    Window* window = self_.window();
    if (!inputAccessoryView_ || window == nullptr) return;
    const Rect bounds = window->bounds();
    const double height = inputAccessoryView_->frame().height();
    // With a window 480 high and a bar 44 high, the bar's top is 436 − kKeyboardHeight.
    inputAccessoryView_->setFrame({0, bounds.height() - kKeyboardHeight - height, bounds.width(), height});
    window->addSubview(inputAccessoryView_);
}

void TextInput::hideInputAccessoryView() {
    if (inputAccessoryView_ && inputAccessoryView_->superview() != nullptr) inputAccessoryView_->removeFromSuperview();
}

bool TextInput::replace(Range range, std::string_view replacement) {
    if (!editing_) return false;
    const std::string replacementText(replacement);
    if (!shouldChange(range, replacementText)) return false;
    // The range is in UTF-16 units and is turned into byte offsets. In "a中b", range {1,1} becomes
    // bytes 1 to 4, the 中.
    const std::size_t from = utf16::byteOffset(text_, range.location);
    const std::size_t to = utf16::byteOffset(text_, range.location + range.length);
    text_.replace(from, to - from, replacementText);
    didChange();
    return true;
}

namespace {

// One character that only the emoji keyboard offers: pictographs of the planes above U+1F000, the dingbats and
// symbols of U+2600 to U+27BF, and keycaps (a character followed by U+20E3).
bool isEmojiKeystroke(std::string_view text) {
    const std::u16string units = utf16::toUtf16(text);
    if (units.empty()) return false;
    // A keycap is any text of two or more units ending in U+20E3.
    if (units.size() >= 2 && units.back() == 0x20E3) return true;
    const char16_t first = units[0];
    if (first >= 0xD800 && first < 0xDC00 && units.size() >= 2) {
        // A surrogate pair decodes to a code point: 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 =
        // 0x1F600.
        const char32_t code = 0x10000 + ((static_cast<char32_t>(first) - 0xD800) << 10) + (units[1] - 0xDC00);
        return code >= 0x1F000 && code < 0x1FB00;
    }
    return first >= 0x2600 && first < 0x27C0;
}

}  // namespace

// The number pad's empty string still differs from null: it means digits only, whereas null means
// any character.
const char* padKeys(KeyboardType type) {
    switch (type) {
        case KeyboardType::NumberPad: return "";
        case KeyboardType::DecimalPad: return ".";
        case KeyboardType::PhonePad: return "+*#";
        default: return nullptr;
    }
}

// On the phone pad, "+1 (555)" keeps "+1555". The filter works byte by byte, and UTF-8 bytes of
// non-ASCII characters never match.
std::string typableOn(KeyboardType type, std::string_view text) {
    const char* keys = padKeys(type);
    if (keys == nullptr) return std::string(text);
    const std::string_view extra(keys);
    std::string kept;
    for (char c : text) {
        // Bytes of a character beyond ASCII are never a digit or a pad's key.
        if ((c >= '0' && c <= '9') || extra.find(c) != std::string_view::npos) kept += c;
    }
    return kept;
}

// A non-empty text that filters to nothing is refused. An empty text still goes through as an
// empty replacement at the end.
bool TextInput::insertText(std::string_view text) {
    const std::string keyed = typableOn(keyboardType_, text);
    if (keyed.empty() && !text.empty()) return false;
    text = keyed;
    if (!isEmojiKeystroke(text) || Application::find() == nullptr) return replace({utf16::length(text_), 0}, text);
    auto& app = Application::shared();
    // The previous language is restored after replace, so "emoji" is seen only during shouldChange
    // and didChange.
    const std::string before = app.keyboardPrimaryLanguage;
    app.keyboardPrimaryLanguage = "emoji";
    const bool typed = replace({utf16::length(text_), 0}, text);
    app.keyboardPrimaryLanguage = before;
    return typed;
}

bool TextInput::paste(std::string_view text) {
    const std::string keyed = typableOn(keyboardType_, text);
    if (keyed.empty() && !text.empty()) return false;
    return replace({utf16::length(text_), 0}, keyed);
}

bool TextInput::deleteBackward() {
    const std::size_t length = utf16::length(text_);
    if (length == 0) return false;
    const char16_t last = utf16::unitAt(text_, length - 1);
    // If the last unit is a low surrogate, the whole pair goes. "a😀" has length 3, so the range is
    // {1,2}.
    const std::size_t units = last >= 0xDC00 && last < 0xE000 && length >= 2 ? 2 : 1;
    return replace({length - units, units}, "");
}

bool TextInput::deleteAll() {
    // An empty text returns false without asking the owner.
    if (text_.empty()) return false;
    return replace({0, utf16::length(text_)}, "");
}

}  // namespace mulan::ui
