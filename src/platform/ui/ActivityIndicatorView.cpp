/*
 * Tracks whether the indicator is turning and shows or hides the view to match; it is sized 37 or
 * 20 points by style and never takes touches.
 */
#include "platform/ui/ActivityIndicatorView.h"

namespace mulan::ui {

ActivityIndicatorView::ActivityIndicatorView(Style style) : style_(style) {
    const double side = style == Style::WhiteLarge ? 37 : 20;
    setFrame({0, 0, side, side});
    setHidden(true);
    setUserInteractionEnabled(false);
}

void ActivityIndicatorView::startAnimating() {
    animating_ = true;
    setHidden(false);
}

void ActivityIndicatorView::stopAnimating() {
    animating_ = false;
    if (hidesWhenStopped_) setHidden(true);
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides) {
    hidesWhenStopped_ = hides;
    // Turning this off shows a stopped indicator.
    setHidden(hides && !animating_);
}

}  // namespace mulan::ui
