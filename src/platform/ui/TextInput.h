#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace mulan::ui {

enum class KeyboardType { Default, ASCIICapable, NumbersAndPunctuation, URL, NumberPad, PhonePad, EmailAddress, DecimalPad };
enum class ReturnKeyType { Default, Go, Next, Search, Send, Done };

// The keys a pad of digits has besides the ten digits, as the phone's pads show them: none on the number pad, the
// decimal point on the decimal pad, "+*#" on the phone pad. Null for the keyboards with letters, which type any
// character (a letter keyboard switches to digits, symbols, other languages and emoji).
const char* padKeys(KeyboardType type);
// What of `text` a keyboard of that type can type: all of it on a keyboard with letters, else its digits and the
// pad's keys, the rest left out.
std::string typableOn(KeyboardType type, std::string_view text);

// The editing shared by text fields and text views: the text, the first-responder role and simulated typing.
// The caret stays at the end of the text. Each keystroke (a character typed, a backspace, a whole pasted text)
// is one replacement of a UTF-16 range that the owner's delegate may refuse; setText changes the text without
// asking or telling anyone. Typing only works while the view is editing (the first responder), and only what the
// keyboard has keys for: a pad of digits types no letter, and a text pasted into its field keeps only what the pad
// could have typed (typableOn), so a field with a number pad holds digits whatever comes.
class TextInput {
public:
    virtual ~TextInput() = default;
    TextInput(const TextInput&) = delete;
    TextInput& operator=(const TextInput&) = delete;

    const std::string& text() const { return text_; }
    virtual void setText(std::string text) { text_ = std::move(text); }
    bool isEditing() const { return editing_; }

    const Font& font() const { return font_; }
    virtual void setFont(const Font& font) { font_ = font; }
    const Color& textColor() const { return textColor_; }
    void setTextColor(const Color& color) { textColor_ = color; }
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment) { alignment_ = alignment; }
    KeyboardType keyboardType() const { return keyboardType_; }
    void setKeyboardType(KeyboardType type) { keyboardType_ = type; }
    ReturnKeyType returnKeyType() const { return returnKeyType_; }
    void setReturnKeyType(ReturnKeyType type) { returnKeyType_ = type; }
    // A bar shown on top of the keyboard while the view edits: full width at its own height, right above the
    // keyboard (kKeyboardHeight from the window's bottom), over everything else in the window.
    const std::shared_ptr<View>& inputAccessoryView() const { return inputAccessoryView_; }
    void setInputAccessoryView(std::shared_ptr<View> view) { inputAccessoryView_ = std::move(view); }

    // Typing; false when not editing, the keyboard has no key for any of it, or the delegate refused. A keystroke of an emoji character is typed on the
    // emoji keyboard: the keyboard's input mode is "emoji" (Application::keyboardPrimaryLanguage) while the
    // delegate is asked, and back to what it was after.
    bool insertText(std::string_view text);
    bool deleteBackward();
    // Select all, then delete: one replacement of the whole text.
    bool deleteAll();
    // A whole text at once, less what the keyboard up has no key for; false when nothing of it is left.
    bool paste(std::string_view text);

protected:
    TextInput(View& self, const Font& font) : self_(self), font_(font) {}
    bool startEditing();
    bool stopEditing(bool force);

    virtual bool shouldBeginEditing() { return true; }
    virtual void didBeginEditing() {}
    virtual bool shouldEndEditing() { return true; }
    virtual void didEndEditing() {}
    virtual bool shouldChange(Range, const std::string&) { return true; }
    virtual void didChange() {}

private:
    bool replace(Range range, std::string_view replacement);

    void showInputAccessoryView();
    void hideInputAccessoryView();

    View& self_;
    std::shared_ptr<View> inputAccessoryView_;
    std::string text_;
    Font font_;
    Color textColor_ = Color::black();
    TextAlignment alignment_ = TextAlignment::Left;
    KeyboardType keyboardType_ = KeyboardType::Default;
    ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
    bool editing_ = false;
};

}  // namespace mulan::ui
