#pragma once

#include <memory>
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextInput.h"

namespace mulan::ui {

class TextView;

// Posted after every accepted edit of a text view, with the text view as object (a pointer to it).
inline constexpr const char* kTextViewTextDidChangeNotification = "UITextViewTextDidChangeNotification";

// The questions and news of a text view; every answer defaults to yes.
class TextViewDelegate {
public:
    virtual ~TextViewDelegate() = default;
    virtual bool textViewShouldBeginEditing(TextView&) { return true; }
    virtual void textViewDidBeginEditing(TextView&) {}
    virtual bool textViewShouldEndEditing(TextView&) { return true; }
    virtual void textViewDidEndEditing(TextView&) {}
    // shouldChangeTextInRange: the range in UTF-16 units, and what replaces it.
    virtual bool textView(TextView&, Range, const std::string&) { return true; }
    virtual void textViewDidChange(TextView&) {}
};

// A multi-line, scrollable text input. A tap starts editing when it is editable; the return key types a line
// break. Subclasses hear about every accepted edit through textDidChange, the delegate after them, and then the
// text-did-change notification is posted.
class TextView : public ScrollView, public TextInput {
public:
    explicit TextView(const Rect& frame = {});
    std::string className() const override { return "TextView"; }
    std::string outlineDescription() const override;

    std::shared_ptr<TextViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TextViewDelegate> delegate) { delegate_ = std::move(delegate); }

    bool isEditable() const { return editable_; }
    void setEditable(bool editable) { editable_ = editable; }

    bool canBecomeFirstResponder() const override { return editable_; }
    bool becomeFirstResponder() override { return editable_ && startEditing(); }
    bool resignFirstResponder() override { return stopEditing(false); }
    bool pressReturn() { return insertText("\n"); }

    void touchesEnded(const Touch& touch) override;

protected:
    // After every accepted edit (not after setText).
    virtual void textDidChange() {}
    void didMoveToWindow() override;
    bool shouldBeginEditing() override;
    void didBeginEditing() override;
    bool shouldEndEditing() override;
    void didEndEditing() override;
    bool shouldChange(Range range, const std::string& replacement) override;
    void didChange() override;

private:
    std::weak_ptr<TextViewDelegate> delegate_;
    bool editable_ = true;
};

}  // namespace mulan::ui
