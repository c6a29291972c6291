#pragma once

#include <memory>
#include <string>

#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextInput.h"

namespace mulan::ui {

class TextField;

// The questions and news of a text field; every answer defaults to yes.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField&) { return true; }
    virtual void textFieldDidBeginEditing(TextField&) {}
    virtual bool textFieldShouldEndEditing(TextField&) { return true; }
    virtual void textFieldDidEndEditing(TextField&) {}
    // shouldChangeCharactersInRange: the range in UTF-16 units of the current text, and what replaces it.
    virtual bool textField(TextField&, Range, const std::string&) { return true; }
    virtual bool textFieldShouldClear(TextField&) { return true; }
    virtual bool textFieldShouldReturn(TextField&) { return true; }
};

enum class TextFieldViewMode { Never, WhileEditing, UnlessEditing, Always };

// A one-line text input. A tap makes it the first responder (editing begins, EditingDidBegin); every accepted
// keystroke sends EditingChanged; resigning sends EditingDidEnd; the return key asks the delegate and sends
// EditingDidEndOnExit. Secure entry shows bullets in the outline.
class TextField : public Control, public TextInput {
public:
    explicit TextField(const Rect& frame = {});
    std::string className() const override { return "TextField"; }
    std::string outlineDescription() const override;

    std::shared_ptr<TextFieldDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TextFieldDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(std::string placeholder) { placeholder_ = std::move(placeholder); }
    const Color& placeholderColor() const { return placeholderColor_; }
    void setPlaceholderColor(const Color& color) { placeholderColor_ = color; }
    bool isSecureTextEntry() const { return secure_; }
    void setSecureTextEntry(bool secure) { secure_ = secure; }
    TextFieldViewMode clearButtonMode() const { return clearButtonMode_; }
    void setClearButtonMode(TextFieldViewMode mode) { clearButtonMode_ = mode; }
    // Whether the clear button shows now.
    bool isClearButtonShown() const;
    // The room kept between the field's edges and its text or placeholder, as a left view or a narrower text rect
    // keeps it on the phone; none unless set.
    const EdgeInsets& textInsets() const { return textInsets_; }
    void setTextInsets(const EdgeInsets& insets) { textInsets_ = insets; }
    // The one line the field shows in a text box that wide: its text (bullets when secure), else its placeholder.
    // A text wider than the box loses its tail to "…" while the field rests; while it is typed the field scrolls
    // so that the text's end, where the caret stands, stays in sight: it loses its head to "…" instead.
    TextLine shownLine(double width) const;
    // The text as the field shows it: one bullet per character when secure.
    std::string shownText() const;
    // The width of the field's text box: its bounds less the text insets.
    double textWidth() const;

    bool canBecomeFirstResponder() const override { return true; }
    bool becomeFirstResponder() override { return isEnabled() && startEditing(); }
    bool resignFirstResponder() override { return stopEditing(false); }

    // The clear button: asks the delegate, empties the field and sends EditingChanged.
    bool clear();
    // The return key: asks the delegate; on yes sends EditingDidEndOnExit.
    bool pressReturn();

protected:
    void endTracking(const Touch& touch, bool inside) override;
    void didMoveToWindow() override;
    bool shouldBeginEditing() override;
    void didBeginEditing() override;
    bool shouldEndEditing() override;
    void didEndEditing() override;
    bool shouldChange(Range range, const std::string& replacement) override;
    void didChange() override;

private:
    std::weak_ptr<TextFieldDelegate> delegate_;
    std::string placeholder_;
    Color placeholderColor_ = Color::white(0.7);
    TextFieldViewMode clearButtonMode_ = TextFieldViewMode::Never;
    EdgeInsets textInsets_;
    bool secure_ = false;
};

// One bullet per character (UTF-16 unit), as a secure field shows a text.
std::string secureBullets(const std::string& text);
// The text as the outline shows it: quoted, or one bullet per character when secure.
std::string outlineText(const std::string& text, bool secure);

}  // namespace mulan::ui
