#pragma once

#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

namespace mulan::ui {

class SearchBar;

// What a search bar asks and tells. Every call is optional.
class SearchBarDelegate {
public:
    virtual ~SearchBarDelegate() = default;
    // May the text in `range` (UTF-16 units) be replaced by `replacement`?
    virtual bool searchBarShouldChangeTextInRange(SearchBar&, Range, const std::string&) { return true; }
    virtual void searchBarTextDidChange(SearchBar&, const std::string&) {}
    virtual void searchBarTextDidBeginEditing(SearchBar&) {}
    // The keyboard's search key.
    virtual void searchBarSearchButtonClicked(SearchBar&) {}
    virtual void searchBarCancelButtonClicked(SearchBar&) {}
};

// A search field on a light grey band, with a placeholder, an optional "取消" button at its right end and the
// keyboard's search key. Typing into `textField` reports every accepted change; the search key and "取消" report
// to the delegate (held weakly). Main thread only.
class SearchBar : public View {
public:
    static constexpr double kHeight = 44;

    explicit SearchBar(const Rect& frame = {});
    std::string className() const override { return "SearchBar"; }

    void setDelegate(std::weak_ptr<SearchBarDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<SearchBarDelegate> delegate() const { return delegate_.lock(); }

    const std::string& text() const { return textField_->text(); }
    void setText(std::string text) { textField_->setText(std::move(text)); }
    const std::string& placeholder() const { return textField_->placeholder(); }
    void setPlaceholder(std::string placeholder) { textField_->setPlaceholder(std::move(placeholder)); }
    bool showsCancelButton() const { return !cancelButton_->isHidden(); }
    void setShowsCancelButton(bool shows);

    const std::shared_ptr<TextField>& textField() const { return textField_; }
    const std::shared_ptr<Button>& cancelButton() const { return cancelButton_; }

    bool resignFirstResponder() override { return textField_->resignFirstResponder(); }
    void layoutSubviews() override;

private:
    class Relay;
    std::weak_ptr<SearchBarDelegate> delegate_;
    std::shared_ptr<Relay> relay_;
    std::shared_ptr<TextField> textField_;
    std::shared_ptr<Button> cancelButton_;
};

}  // namespace mulan::ui
