/*
 * Two star ratings. RateStarView draws its row of empty stars and then the full stars over it,
 * clipping the last one to the fractional part of the rate; when editable, touches set a whole
 * rate and tell a weakly held delegate. RatingBar stacks a clipped layer of full-star images over
 * a layer of empty ones and sets the top layer's width from taps and pans.
 */
#include "controls/RateStarView.h"

#include <cmath>

#include "platform/ui/GestureRecognizer.h"

namespace mulan {

RateStarView::RateStarView(const ui::Rect& frame)
    : RateStarView(frame, ui::imageNamed("cardetail_star_click"), ui::imageNamed("cardetail_star")) {}

RateStarView::RateStarView(const ui::Rect& frame, platform::Image fullStar, platform::Image emptyStar)
    : ui::DrawingView(frame), fullStarImage_(std::move(fullStar)), emptyStarImage_(std::move(emptyStar)) {
    setBackgroundColor(ui::Color::clear());
    commonSetup();
}

void RateStarView::commonSetup() {
    // Views start read-only and left-aligned, with 4 points between stars.
    padding_ = 4;
    alignment_ = Left;
    setEditable(false);
}

std::string RateStarView::outlineDescription() const {
    char text[32];
    std::snprintf(text, sizeof text, "rate=%g", rate_);
    return text;
}

void RateStarView::setFullStarImage(platform::Image image) {
    if (image == fullStarImage_) return;
    fullStarImage_ = std::move(image);
    setNeedsDisplay();
}

void RateStarView::setEmptyStarImage(platform::Image image) {
    if (image == emptyStarImage_) return;
    emptyStarImage_ = std::move(image);
    setNeedsDisplay();
}

void RateStarView::setRate(double rate) {
    // Every set, even to the same value, redraws and tells the delegate.
    rate_ = rate;
    setNeedsDisplay();
    notifyDelegate();
}

void RateStarView::setAlignment(int alignment) {
    alignment_ = alignment;
    setNeedsLayout();
    setNeedsDisplay();
}

void RateStarView::setEditable(bool editable) {
    editable_ = editable;
    // Interaction follows editability, so a read-only view gets no touches at all.
    setUserInteractionEnabled(editable);
}

void RateStarView::notifyDelegate() {
    if (auto listener = delegate.lock()) listener->rateView(*this, static_cast<float>(rate_));
}

void RateStarView::placeStars() {
    const double fw = fullStarImage_ ? fullStarImage_->width() : 0;
    // With 20-point stars and 4-point padding, n stars span 24n − 4 points. A 116-point row
    // centred in a 140-point view starts at x = 12.
    const double row = kStarCount * fw + (kStarCount - 1) * padding_;
    const double width = bounds().width();
    switch (alignment_) {
        case Left: origin_ = {0, 0}; break;
        case Center: origin_ = {(width - row) / 2, 0}; break;
        case Right: origin_ = {width - row, 0}; break;
        default: break;
    }
}

void RateStarView::drawRect(ui::GraphicsContext& context, const ui::Rect&) {
    const double fw = fullStarImage_ ? fullStarImage_->width() : 0;
    const double fh = fullStarImage_ ? fullStarImage_->height() : 0;
    placeStars();
    const double emptyWidth = emptyStarImage_ ? emptyStarImage_->width() : 0;
    const double emptyHeight = emptyStarImage_ ? emptyStarImage_->height() : 0;
    double x = origin_.x;
    for (int i = 0; i < kStarCount; ++i) {
        // Empty stars are drawn at their own size but spaced by the full star's width, so both
        // kinds share the same positions.
        context.drawImage(emptyStarImage_, {static_cast<float>(x), origin_.y, emptyWidth, emptyHeight});
        x += fw + padding_;
    }
    // The drawn rate stays within the stars, so that an out-of-range rate neither overdraws nor draws backwards.
    const double shown = std::clamp(rate_, 0.0, static_cast<double>(kStarCount));
    // With 20-point stars, a rate of 3.5 draws three full stars, then a fourth clipped to 10 of
    // its 20 points.
    const float full = std::floor(static_cast<float>(shown));
    auto fx = static_cast<float>(origin_.x);
    for (int i = 0; i < static_cast<int>(full); ++i) {
        context.drawImage(fullStarImage_, {fx, origin_.y, fw, fh});
        fx += static_cast<float>(fw + padding_);
    }
    if (kStarCount - full > 0.01) {
        context.saveGState();
        context.clipToRect({fx, origin_.y, fw * (shown - full), fh});
        context.drawImage(fullStarImage_, {fx, origin_.y, fw, fh});
        context.restoreGState();
    }
}

void RateStarView::handleTouchAtLocation(ui::Point location) {
    if (!editable_) return;
    placeStars();  // the view may have been resized since it was last drawn
    const double fw = fullStarImage_ ? fullStarImage_->width() : 0;
    for (int i = kStarCount - 1; i >= 0; --i) {
        // Each star's threshold is its left edge less half the padding. With 20-point stars,
        // 4-point padding and origin 0, star i counts from x = 24i − 2, so a touch at x = 50 first
        // passes at i = 2 and sets rate 3.
        if (location.x > origin_.x + i * (fw + padding_) - padding_ / 2) {
            setRate(i + 1);
            return;
        }
    }
    // Only a touch at or left of the first threshold (−2 points in that example) clears the rate.
    setRate(0);
}

void RateStarView::touchesBegan(const ui::Touch& touch) { handleTouchAtLocation(touch.locationIn(this)); }
void RateStarView::touchesMoved(const ui::Touch& touch) { handleTouchAtLocation(touch.locationIn(this)); }

RatingBar::RatingBar(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(ui::Color::whiteColor());
    bottomView = std::make_shared<ui::View>(bounds());
    topView = std::make_shared<ui::View>(ui::Rect{});
    topView->setClipsToBounds(true);
    bottomView->setUserInteractionEnabled(false);
    topView->setUserInteractionEnabled(false);
    addSubview(bottomView);
    addSubview(topView);

    auto* bar = this;  // the recognisers belong to the bar and go with it
    addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(
        [bar](ui::GestureRecognizer& recognizer) { bar->tap(recognizer.locationInView(bar).x); }));
    addGestureRecognizer(std::make_shared<ui::PanGestureRecognizer>(
        [bar](ui::GestureRecognizer& recognizer) { bar->pan(recognizer.locationInView(bar).x); }));

    // The width is split into seven slots, and star k (1 to 5) is centred on k slot widths with a
    // side of 0.8 slot. In a 140-point bar, slots are 20 wide and the 16-point stars are centred
    // at 20, 40 … 100.
    starWidth_ = frame.width() / 7;
    const double w = starWidth_;
    const double side = w * static_cast<double>(0.8f);
    const double height = frame.height();
    for (int k = 1; k <= 5; ++k) {
        const ui::Rect starFrame{k * w - side / 2, height / 2 - side / 2, side, side};
        auto empty = std::make_shared<ui::ImageView>(starFrame);
        empty->setImage(ui::imageNamed("star"));
        bottomView->addSubview(empty);
        auto full = std::make_shared<ui::ImageView>(starFrame);
        full->setImage(ui::imageNamed("star_click"));
        topView->addSubview(full);
    }
}

void RatingBar::setStarNumber(long number) {
    if (number == starNumber_) return;
    starNumber_ = number;
    reveal(number);
}

void RatingBar::reveal(long number) {
    // The top layer is (number + 1) slots wide: in a 140-point bar, number 2 shows the full-star
    // layer up to x = 60.
    topView->setFrame({0, 0, static_cast<double>(number + 1) * starWidth_, bounds().height()});
}

void RatingBar::setViewColor(const ui::Color& color) {
    setBackgroundColor(color);
    // All three layers share the colour, so the clipped top layer shows no different background.
    topView->setBackgroundColor(color);
    bottomView->setBackgroundColor(color);
}

void RatingBar::tap(double x) {
    if (!enable_ || starWidth_ <= 0) return;
    // In a 140-point bar, a tap at x = 50 gives 2. A tap at x = 130 gives 6, which reveals all 140
    // points while the stored number is capped at 5.
    const auto d = static_cast<long>(x / starWidth_);
    reveal(d);
    starNumber_ = d < 5 ? d : 5;
}

void RatingBar::pan(double x) {
    if (!enable_ || starWidth_ <= 0) return;
    const auto c = static_cast<long>(x / starWidth_);
    // A pan changes anything only for slots 0 to 5 that differ from the current number.
    if (c >= 0 && c <= 5 && c != starNumber_) {
        reveal(c);
        starNumber_ = c;
    }
}

}  // namespace mulan
