#include "controls/PlaceholderTextView.h"

namespace mulan {

PlaceholderTextView::PlaceholderTextView(const ui::Rect& frame)
    : ui::TextView(frame), placeholderLabel_(std::make_shared<ui::Label>()) {
    placeholderLabel_->setNumberOfLines(0);
    placeholderLabel_->setLineBreakMode(ui::LineBreak::WordWrap);
    placeholderLabel_->setHidden(true);
    addSubview(placeholderLabel_);
}

void PlaceholderTextView::setPlaceholder(std::optional<std::string> placeholder) {
    if (placeholder == placeholder_) return;
    placeholder_ = std::move(placeholder);
    updateShouldDrawPlaceholder(true);
}

void PlaceholderTextView::setText(std::string text) {
    ui::TextView::setText(std::move(text));
    updateShouldDrawPlaceholder();
}

void PlaceholderTextView::textDidChange() { updateShouldDrawPlaceholder(); }

void PlaceholderTextView::updateShouldDrawPlaceholder(bool placeholderChanged) {
    const bool previous = shouldDrawPlaceholder_;
    shouldDrawPlaceholder_ = placeholder_ && placeholderTextColor_ && text().empty();
    if (previous != shouldDrawPlaceholder_ || (placeholderChanged && shouldDrawPlaceholder_)) drawPlaceholder();
}

void PlaceholderTextView::drawPlaceholder() {
    placeholderLabel_->setHidden(!shouldDrawPlaceholder_);
    if (!shouldDrawPlaceholder_) return;
    placeholderLabel_->setText(*placeholder_);
    placeholderLabel_->setTextColor(*placeholderTextColor_);
    placeholderLabel_->setFont(font());
    setNeedsLayout();
}

void PlaceholderTextView::layoutSubviews() {
    ui::TextView::layoutSubviews();
    placeholderLabel_->setFrame(bounds().inset({kInset, kInset, kInset, kInset}));
}

}  // namespace mulan
