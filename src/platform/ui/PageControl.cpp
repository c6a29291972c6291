/*
 * Keeps a page count and a current page clamped into range, sizes itself from its dots, and turns
 * a tap into a one-page step.
 */
#include "platform/ui/PageControl.h"

#include <algorithm>

namespace mulan::ui {

PageControl::PageControl(const Rect& frame) : Control(frame) {}

std::string PageControl::outlineDescription() const {
    return "page " + std::to_string(current_ + 1) + "/" + std::to_string(pages_) + stateDescription();
}

void PageControl::setNumberOfPages(long pages) {
    // Negative counts become 0. The current page is then clamped again, so lowering the count
    // pulls it back.
    pages_ = std::max(0L, pages);
    setCurrentPage(current_);
}

// With 3 pages, 5 becomes 2 and -1 becomes 0. With 0 pages the range collapses to 0.
void PageControl::setCurrentPage(long page) { current_ = std::clamp(page, 0L, std::max(0L, pages_ - 1)); }

Size PageControl::sizeForNumberOfPages(long pages) {
    if (pages <= 0) return {0, kHeight};
    // For 3 pages the width is 3*7 + 2*9 = 39.
    return {pages * kDotSize + (pages - 1) * kDotSpacing, kHeight};
}

Size PageControl::sizeThatFits(Size) const { return sizeForNumberOfPages(pages_); }

void PageControl::endTracking(const Touch& touch, bool inside) {
    if (!inside || pages_ <= 1) return;
    const long before = current_;
    // A tap on the right half at the last page clamps back to the same page, so no ValueChanged is
    // sent.
    setCurrentPage(touch.locationIn(this).x >= bounds().width() / 2 ? current_ + 1 : current_ - 1);
    if (current_ != before) sendActionsForControlEvents(ControlEvent::ValueChanged);
}

}  // namespace mulan::ui
