/*
 * Builds a search bar from a text field and a cancel button on a grey band, and passes the field's
 * events to the bar's delegate. A private Relay acts as the field's delegate and forwards each
 * question to whatever delegate the bar holds at that moment. The constructor styles both
 * subviews, wires the field's EditingChanged and the button's TouchUpInside to the delegate, and
 * lays them out at once. After that, layoutSubviews and setShowsCancelButton keep the field's
 * width in step with whether the button is shown.
 */
#include "platform/ui/SearchBar.h"

namespace mulan::ui {

namespace {
// Example: for a 320 × 44 bar showing the button, layoutSubviews gives the field {8, 8, 254, 28}
// and the button {270, 0, 50, 44}; with the button hidden the field is 304 wide.
constexpr double kFieldInset = 8, kCancelWidth = 50;
// The room between the field's rounded edge and its text (where the phone's bar draws its magnifier).
constexpr double kFieldTextInset = 8;
}

// The field's delegate, handing its questions to the bar's delegate.
class SearchBar::Relay : public TextFieldDelegate {
public:
    explicit Relay(SearchBar& bar) : bar_(bar) {}
    bool textField(TextField&, Range range, const std::string& replacement) override {
        auto delegate = bar_.delegate();
        // With no delegate, or one that has gone away, every edit is allowed.
        return !delegate || delegate->searchBarShouldChangeTextInRange(bar_, range, replacement);
    }
    void textFieldDidBeginEditing(TextField&) override {
        if (auto delegate = bar_.delegate()) delegate->searchBarTextDidBeginEditing(bar_);
    }
    // The search key is reported to the delegate, and the field is always told yes, whether or not
    // there is a delegate.
    bool textFieldShouldReturn(TextField&) override {
        if (auto delegate = bar_.delegate()) delegate->searchBarSearchButtonClicked(bar_);
        return true;
    }

private:
    SearchBar& bar_;
};

SearchBar::SearchBar(const Rect& frame)
    : View(frame),
      relay_(std::make_shared<Relay>(*this)),
      textField_(std::make_shared<TextField>()),
      cancelButton_(std::make_shared<Button>()) {
    setBackgroundColor(Color::rgb(201, 201, 206));
    textField_->setBackgroundColor(Color::whiteColor());
    textField_->setCornerRadius(5);
    textField_->setFont(Font::system(14));
    textField_->setTextInsets({0, kFieldTextInset, 0, kFieldTextInset});
    textField_->setReturnKeyType(ReturnKeyType::Search);
    textField_->setClearButtonMode(TextFieldViewMode::WhileEditing);
    // The relay is kept in relay_, so it lives as long as the bar and can hold a plain reference
    // to it.
    textField_->setDelegate(relay_);
    textField_->addTarget(this, "textChanged", ControlEvent::EditingChanged, [this](Control&) {
        if (auto delegate = this->delegate()) delegate->searchBarTextDidChange(*this, textField_->text());
    });
    cancelButton_->setTitle("取消");
    cancelButton_->setTitleColor(Color::rgb(0, 105, 183));
    cancelButton_->titleLabel()->setFont(Font::system(15));
    cancelButton_->setHidden(true);
    cancelButton_->addTarget(this, "cancel", ControlEvent::TouchUpInside, [this](Control&) {
        if (auto delegate = this->delegate()) delegate->searchBarCancelButtonClicked(*this);
    });
    addSubview(textField_);
    addSubview(cancelButton_);
    // Laid out here so the subviews have frames before the bar's first layout pass.
    layoutSubviews();
}

void SearchBar::setShowsCancelButton(bool shows) {
    cancelButton_->setHidden(!shows);
    // The field's width depends on the button's visibility, so the layout is redone at once.
    layoutSubviews();
}

void SearchBar::layoutSubviews() {
    const double width = bounds().width(), height = bounds().height();
    const double cancel = showsCancelButton() ? kCancelWidth : 0;
    // The width is floored at 0 so a bar narrower than its insets and button gives an empty field,
    // not a negative one.
    textField_->setFrame({kFieldInset, kFieldInset, std::max(0.0, width - 2 * kFieldInset - cancel), height - 2 * kFieldInset});
    // The button's frame is set even while it is hidden, so showing it needs only the field to
    // shrink.
    cancelButton_->setFrame({width - kCancelWidth, 0, kCancelWidth, height});
}

}  // namespace mulan::ui
