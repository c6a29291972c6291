/*
 * Draws a two-handle range slider over fixed marks and reports the marks where the handles come to
 * rest. shareSlider builds every view from SliderMarks for the frame's width. resetLeftSlider and
 * resetRigthSlider move a handle together with its bubble, touch area and the front track. Each
 * touch area's pan goes through leftPan or rightPan to beginDrag, which fixes how far the handle
 * may go, then moveDrag, which follows the finger, and endDrag, which settles on a mark and calls
 * report. leftOriX and rightOriX hold each handle's resting edge between drags, and
 * bubbleGeneration_ drops stale bubble updates.
 */
#include "search/CustomSlider.h"

#include <algorithm>

#include "controls/Style.h"
#include "platform/ui/Animation.h"

namespace mulan {

namespace {
constexpr double kTrackTop = 52, kTrackHeight = 5, kHandleTop = 40, kHandleHeight = 23;
constexpr double kBubbleWidth = 57, kBubbleHeight = 26, kBubbleTop = 11, kBubbleShift = 20;
constexpr double kMarkWidth = 30, kMarkHeight = 20, kMarkGap = 16;
}  // namespace

CustomSlider::CustomSlider(const ui::Rect& frame) : ui::View(frame) {}

void CustomSlider::shareSlider(const ui::Rect& frame, const std::string& backTrack, const std::string& frontTrack,
                               const std::string& leftSlider, const std::string& rightSlider,
                               const ui::Color& fontColor, const std::string& bubble) {
    setFrame(frame);
    // Copies the subview list before removing, since each removal changes it; this lets
    // shareSlider rebuild the same slider again.
    for (const auto& view : std::vector(subviews())) view->removeFromSuperview();
    marks_ = SliderMarks{frame.width()};
    titiles.assign(SliderMarks::kTitles.begin(), SliderMarks::kTitles.end());
    // Both track images start with this frame; the front one is then narrowed to the span between
    // the handles.
    const ui::Rect track{SliderMarks::kMargin, kTrackTop, marks_.track(), kTrackHeight};
    bgTrackImageView = std::make_shared<ui::ImageView>(track);
    bgTrackImageView->setImage(ui::imageNamed(backTrack));
    frontTrackImageView = std::make_shared<ui::ImageView>(track);
    frontTrackImageView->setImage(ui::imageNamed(frontTrack));
    addSubview(bgTrackImageView);
    addSubview(frontTrackImageView);

    centerArray.clear();
    for (std::size_t i = 0; i <= SliderMarks::kLast; ++i) {
        const double centre = marks_.centre(i);
        centerArray.push_back(centre);
        auto mark = std::make_shared<ui::Label>(
            ui::Rect{centre - kMarkWidth / 2, track.maxY() + kMarkGap, kMarkWidth, kMarkHeight});
        mark->setText(titiles[i]);
        mark->setFont(style::smallFont());
        mark->setTextColor(fontColor);
        mark->setTextAlignment(ui::TextAlignment::Center);
        addSubview(mark);
    }

    minX = marks_.minX();
    maxX = marks_.maxX();
    auto makeHandle = [&](const std::string& image, double x) {
        auto handle = std::make_shared<ui::ImageView>(ui::Rect{x, kHandleTop, SliderMarks::kHandleWidth, kHandleHeight});
        handle->setImage(ui::imageNamed(image));
        addSubview(handle);
        return handle;
    };
    auto makeBubble = [&](std::shared_ptr<ui::Label>& text, const std::string& title) {
        auto view = std::make_shared<ui::ImageView>(ui::Rect{0, kBubbleTop, kBubbleWidth, kBubbleHeight});
        view->setImage(ui::imageNamed(bubble));
        text = std::make_shared<ui::Label>(ui::Rect{0, 0, kBubbleWidth, kBubbleHeight});
        text->setText(title);
        text->setFont(style::bodyFont());
        text->setTextColor(ui::Color::whiteColor());
        text->setTextAlignment(ui::TextAlignment::Center);
        view->addSubview(text);
        addSubview(view);
        return view;
    };
    leftImageView = makeHandle(leftSlider, minX);
    rightImageView = makeHandle(rightSlider, maxX);
    leftBubbleView = makeBubble(leftBubbleLable, titiles.front());
    rightBubbleView = makeBubble(rightBubbleLable, titiles.back());

    // Pan handlers hold the slider weakly, so the recognizers on its subviews do not keep it
    // alive.
    std::weak_ptr<View> weak = weak_from_this();
    auto makeArea = [&](Handle handle) {
        auto area = std::make_shared<ui::View>(ui::Rect{0, kBubbleTop, kBubbleWidth, frame.height()});
        auto pan = std::make_shared<ui::PanGestureRecognizer>([weak, handle](ui::GestureRecognizer& recognizer) {
            auto slider = std::static_pointer_cast<CustomSlider>(weak.lock());
            if (!slider) return;
            auto& gesture = static_cast<ui::PanGestureRecognizer&>(recognizer);
            handle == Handle::Lower ? slider->leftPan(gesture) : slider->rightPan(gesture);
        });
        area->addGestureRecognizer(pan);
        addSubview(area);
        return area;
    };
    leftLabel = makeArea(Handle::Lower);
    rightLabel = makeArea(Handle::Upper);

    // Both handles already exist here, as each reset reads the other handle's frame to size the
    // front track.
    resetLeftSlider(minX);
    resetRigthSlider(maxX);
    leftOriX = minX;
    rightOriX = maxX;
    leftCenterX = marks_.centre(0);
    rightCenterX = marks_.centre(SliderMarks::kLast);

    // Runs on every build, so the delegate first sees the full range; a delegate set after
    // shareSlider misses it.
    if (auto delegate = delegate_.lock()) {
        delegate->selectMinValue(titiles.front());
        delegate->selectMaxValue(titiles.back());
    }
}

// Example with a 300-wide slider: a handle at 10 gives -10, clamped to 0. The max with 0 keeps the
// upper bound from dropping below the lower when the frame is narrower than a bubble.
double CustomSlider::bubbleX(double handleX) const {
    // 20 left of its handle, but never out of the slider's box: at the first mark the handle's bubble would stand
    // 5 points out of the card it is drawn on.
    return std::clamp(handleX - kBubbleShift, 0.0, std::max(0.0, frame().width() - kBubbleWidth));
}

void CustomSlider::resetLeftSlider(double x) {
    if (!leftImageView) return;
    leftImageView->setFrame({x, kHandleTop, SliderMarks::kHandleWidth, kHandleHeight});
    leftBubbleView->setFrame({bubbleX(x), kBubbleTop, kBubbleWidth, kBubbleHeight});
    leftLabel->setFrame({bubbleX(x), kBubbleTop, kBubbleWidth, frame().height()});
    const ui::Rect front = frontTrackImageView->frame();
    frontTrackImageView->setFrame({x, front.y(), rightImageView->frame().maxX() - x, front.height()});
}

void CustomSlider::resetRigthSlider(double x) {
    if (!rightImageView) return;
    rightImageView->setFrame({x, kHandleTop, SliderMarks::kHandleWidth, kHandleHeight});
    rightBubbleView->setFrame({bubbleX(x), kBubbleTop, kBubbleWidth, kBubbleHeight});
    rightLabel->setFrame({bubbleX(x), kBubbleTop, kBubbleWidth, frame().height()});
    const ui::Rect front = frontTrackImageView->frame();
    const double left = leftImageView->frame().x();
    frontTrackImageView->setFrame({left, front.y(), x + SliderMarks::kHandleWidth - left, front.height()});
}

void CustomSlider::leftPan(ui::PanGestureRecognizer& pan) {
    const double x = pan.locationInView(this).x;
    // Ended, Cancelled and Failed all go to endDrag, so an interrupted drag still settles the
    // handle.
    switch (pan.state()) {
        case ui::GestureRecognizer::State::Began: return beginDrag(Handle::Lower, x);
        case ui::GestureRecognizer::State::Changed: return moveDrag(Handle::Lower, x);
        case ui::GestureRecognizer::State::Ended:
        case ui::GestureRecognizer::State::Cancelled:
        case ui::GestureRecognizer::State::Failed: return endDrag(Handle::Lower, x);
        default: return;
    }
}

void CustomSlider::rightPan(ui::PanGestureRecognizer& pan) {
    const double x = pan.locationInView(this).x;
    switch (pan.state()) {
        case ui::GestureRecognizer::State::Began: return beginDrag(Handle::Upper, x);
        case ui::GestureRecognizer::State::Changed: return moveDrag(Handle::Upper, x);
        case ui::GestureRecognizer::State::Ended:
        case ui::GestureRecognizer::State::Cancelled:
        case ui::GestureRecognizer::State::Failed: return endDrag(Handle::Upper, x);
        default: return;
    }
}

std::size_t CustomSlider::restingMark(Handle handle) const {
    // The mark nearest a handle's resting edge; endDrag updates that edge as soon as the handle is
    // released.
    return marks_.nearest(handle == Handle::Lower ? leftOriX : rightOriX);
}

void CustomSlider::beginDrag(Handle handle, double touchX) {
    // The limit comes from the other handle's resting mark, taken as the drag begins.
    if (handle == Handle::Lower) {
        leftBeginPoint = touchX;
        // Example: with the upper handle resting on mark 4, the lower may go no further right than
        // mark 3's resting edge; the upper is limited likewise from below, which keeps the two off
        // one mark.
        currentX = marks_.restingEdge(restingMark(Handle::Upper) - 1);
    } else {
        rightBeginPoint = touchX;
        currentX = marks_.restingEdge(restingMark(Handle::Lower) + 1);
    }
}

void CustomSlider::moveDrag(Handle handle, double touchX) {
    const bool lower = handle == Handle::Lower;
    // The touch's movement since the drag began is added to the resting edge: resting at 15, began
    // at 40, now at 70 gives 45.
    double x = lower ? leftOriX + (touchX - leftBeginPoint) : rightOriX + (touchX - rightBeginPoint);
    // The max and min keep std::clamp's lower bound no greater than its upper, as std::clamp
    // requires, should the limit fall past the track's end.
    x = lower ? std::clamp(x, minX, std::max(minX, currentX)) : std::clamp(x, std::min(currentX, maxX), maxX);
    lower ? resetLeftSlider(x) : resetRigthSlider(x);
    auto& bubble = lower ? leftBubbleLable : rightBubbleLable;
    // Every move bumps this handle's counter, and a delayed update applies only if the counter
    // still matches, so only the last move's title shows.
    unsigned& generation = bubbleGeneration_[lower ? 0 : 1];
    ++generation;
    // At the track's end the bubble shows the first or last title at once, and the bump above has
    // already dropped any pending update.
    if (x == (lower ? minX : maxX)) {
        bubble->setText(lower ? titiles.front() : titiles.back());
        return;
    }
    // The bubble follows the nearest mark a moment later, as the finger moves on.
    const std::string title = titiles[marks_.nearest(x)];
    std::weak_ptr<View> weak = weak_from_this();
    // The empty animation serves only as a kSettle-second delay before the completion.
    ui::animate(kSettle, [] {}, [weak, lower, title, expected = generation](bool) {
        auto slider = std::static_pointer_cast<CustomSlider>(weak.lock());
        if (!slider || slider->bubbleGeneration_[lower ? 0 : 1] != expected) return;
        (lower ? slider->leftBubbleLable : slider->rightBubbleLable)->setText(title);
    });
}

void CustomSlider::endDrag(Handle handle, double touchX) {
    const bool lower = handle == Handle::Lower;
    // Applies the final touch position first, then bumps the counter so pending updates from the
    // drag cannot overwrite what report shows.
    moveDrag(handle, touchX);
    ++bubbleGeneration_[lower ? 0 : 1];
    const double x = (lower ? leftImageView : rightImageView)->frame().x();
    // At an end the handle is already in place, so the end mark is reported at once, with no
    // animation.
    if (x == (lower ? minX : maxX)) {
        const std::size_t end = lower ? 0 : SliderMarks::kLast;
        (lower ? leftOriX : rightOriX) = x;
        (lower ? leftCenterX : rightCenterX) = marks_.centre(end);
        report(handle, end);
        return;
    }
    const std::size_t mark = marks_.nearest(x);
    const double rest = marks_.restingEdge(mark);
    std::weak_ptr<View> weak = weak_from_this();
    // Snaps to the nearest mark's resting edge, and reports only once the animation completes and
    // only if the slider still exists.
    ui::animate(
        kSettle, [this, lower, rest] { lower ? resetLeftSlider(rest) : resetRigthSlider(rest); },
        [weak, handle, mark](bool) {
            if (auto slider = std::static_pointer_cast<CustomSlider>(weak.lock())) slider->report(handle, mark);
        });
    (lower ? leftOriX : rightOriX) = rest;
    (lower ? leftCenterX : rightCenterX) = marks_.centre(mark);
}

void CustomSlider::report(Handle handle, std::size_t mark) {
    const std::string& title = titiles[mark];
    (handle == Handle::Lower ? leftBubbleLable : rightBubbleLable)->setText(title);
    auto delegate = delegate_.lock();
    if (!delegate) return;
    handle == Handle::Lower ? delegate->selectMinValue(title) : delegate->selectMaxValue(title);
}

}  // namespace mulan
