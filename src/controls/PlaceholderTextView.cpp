/*
 * Keeps one hidden multi-line label over the text view and shows it only while
 * updateShouldDrawPlaceholder decides so. Text changes, setText and setPlaceholder feed that
 * decision; setFont and layout only resize and re-place the label.
 */
#include "controls/PlaceholderTextView.h"

#include <algorithm>

namespace mulan {

PlaceholderTextView::PlaceholderTextView(const ui::Rect& frame)
    : ui::TextView(frame), placeholderLabel_(std::make_shared<ui::Label>()) {
    placeholderLabel_->setNumberOfLines(0);
    placeholderLabel_->setLineBreakMode(ui::LineBreak::WordWrap);
    placeholderLabel_->setHidden(true);
    addSubview(placeholderLabel_);
}

void PlaceholderTextView::setPlaceholder(std::optional<std::string> placeholder) {
    // An identical placeholder returns early, so nothing is redrawn.
    if (placeholder == placeholder_) return;
    placeholder_ = std::move(placeholder);
    // Passing true redraws even when the placeholder was already shown, so the label takes the new
    // words.
    updateShouldDrawPlaceholder(true);
}

void PlaceholderTextView::setPlaceholderTextColor(std::optional<ui::Color> color) {
    placeholderTextColor_ = std::move(color);
    if (placeholderTextColor_) placeholderLabel_->setTextColor(*placeholderTextColor_);
}

void PlaceholderTextView::setText(std::string text) {
    ui::TextView::setText(std::move(text));
    updateShouldDrawPlaceholder();
}

void PlaceholderTextView::setFont(const ui::Font& font) {
    ui::TextView::setFont(font);
    placeholderLabel_->setFont(font);
    placePlaceholder();
}

void PlaceholderTextView::textDidChange() { updateShouldDrawPlaceholder(); }

void PlaceholderTextView::updateShouldDrawPlaceholder(bool placeholderChanged) {
    const bool previous = shouldDrawPlaceholder_;
    shouldDrawPlaceholder_ = placeholder_ && placeholderTextColor_ && text().empty();
    // Typing the first character turns the decision from shown to hidden and hides the label. A
    // second character changes nothing and draws nothing.
    if (previous != shouldDrawPlaceholder_ || (placeholderChanged && shouldDrawPlaceholder_)) drawPlaceholder();
}

void PlaceholderTextView::drawPlaceholder() {
    placeholderLabel_->setHidden(!shouldDrawPlaceholder_);
    if (!shouldDrawPlaceholder_) return;
    placeholderLabel_->setText(*placeholder_);
    placeholderLabel_->setTextColor(*placeholderTextColor_);
    placeholderLabel_->setFont(font());
    placePlaceholder();
}

void PlaceholderTextView::placePlaceholder() {
    // In content coordinates: the placeholder scrolls with the text it stands for.
    const ui::Rect inner = ui::Rect{{}, frame().size}.inset({kInset, kInset, kInset, kInset});
    // For a 200 by 100 frame, the label is 184 wide at (8, 8) and at most 84 high, however many
    // lines the placeholder wraps to.
    const double width = std::max(0.0, inner.width());
    const double height = std::min(placeholderLabel_->sizeThatFits({width, 0}).height, std::max(0.0, inner.height()));
    placeholderLabel_->setFrame({inner.x(), inner.y(), width, height});
}

void PlaceholderTextView::layoutSubviews() {
    ui::TextView::layoutSubviews();
    placePlaceholder();
}

}  // namespace mulan
