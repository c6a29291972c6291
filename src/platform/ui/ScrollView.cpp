#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

namespace mulan::ui {

ScrollView::ScrollView(const Rect& frame) : View(frame) {
    setClipsToBounds(true);
    pan_ = std::make_shared<PanGestureRecognizer>();
    pan_->setCancelsTouchesInView(true);
    pan_->shouldBegin = [this](GestureRecognizer& recognizer) {
        if (!scrollEnabled_) return false;
        const Point moved = static_cast<PanGestureRecognizer&>(recognizer).translationInView(this);
        const bool horizontal = contentSize_.width > bounds().width() && contentSize_.height <= bounds().height();
        return horizontal ? std::abs(moved.x) > std::abs(moved.y) : std::abs(moved.y) > std::abs(moved.x);
    };
    pan_->addAction([this](GestureRecognizer& recognizer) { handlePan(static_cast<PanGestureRecognizer&>(recognizer)); });
    addGestureRecognizer(pan_);
}

template <class Call>
void ScrollView::tellObservers(Call&& call) {
    auto observers = observers_;
    for (auto& weak : observers) {
        if (auto observer = weak.lock()) call(*observer);
    }
}

void ScrollView::setContentOffset(Point offset, bool) {
    if (offset == contentOffset()) return;
    setBounds({offset, bounds().size});
    contentOffsetDidChange();
    auto keep = shared();
    if (auto delegate = scrollDelegate()) delegate->scrollViewDidScroll(*this);
    tellObservers([this](ScrollObserver& observer) { observer.scrollViewContentOffsetDidChange(*this); });
}

void ScrollView::setContentSize(Size size) {
    if (size == contentSize_) return;
    contentSize_ = size;
    tellObservers([this](ScrollObserver& observer) { observer.scrollViewContentSizeDidChange(*this); });
}

void ScrollView::setContentInset(const EdgeInsets& inset) { contentInset_ = inset; }

void ScrollView::setScrollEnabled(bool enabled) {
    scrollEnabled_ = enabled;
    pan_->setEnabled(enabled);
}

Point ScrollView::minimumContentOffset() const { return {-contentInset_.left, -contentInset_.top}; }

Point ScrollView::maximumContentOffset() const {
    const Point minimum = minimumContentOffset();
    return {std::max(minimum.x, contentSize_.width + contentInset_.right - bounds().width()),
            std::max(minimum.y, contentSize_.height + contentInset_.bottom - bounds().height())};
}

void ScrollView::addScrollObserver(const std::shared_ptr<ScrollObserver>& observer) {
    if (observer) observers_.push_back(observer);
}

void ScrollView::removeScrollObserver(const ScrollObserver& observer) {
    std::erase_if(observers_, [&](const std::weak_ptr<ScrollObserver>& weak) {
        auto locked = weak.lock();
        return !locked || locked.get() == &observer;
    });
}

void ScrollView::setDragging(bool dragging) {
    if (dragging_ == dragging) return;
    dragging_ = dragging;
    tellObservers([this](ScrollObserver& observer) { observer.scrollViewDraggingDidChange(*this); });
}

void ScrollView::handlePan(PanGestureRecognizer& pan) {
    auto keep = shared();
    switch (pan.state()) {
        case GestureRecognizer::State::Began:
            dragStartOffset_ = contentOffset();
            if (auto delegate = scrollDelegate()) delegate->scrollViewWillBeginDragging(*this);
            setDragging(true);
            [[fallthrough]];
        case GestureRecognizer::State::Changed: {
            // The content follows the finger; past its ends it moves too (the rubber band without its resistance)
            // when the scroll view bounces.
            const Point moved = pan.translationInView(this);
            const bool horizontal = contentSize_.width > bounds().width() && contentSize_.height <= bounds().height();
            Point target = horizontal ? Point{dragStartOffset_.x - moved.x, dragStartOffset_.y}
                                      : Point{dragStartOffset_.x, dragStartOffset_.y - moved.y};
            if (!bounces_) {
                const Point low = minimumContentOffset();
                const Point high = maximumContentOffset();
                target = {std::clamp(target.x, low.x, high.x), std::clamp(target.y, low.y, high.y)};
            }
            setContentOffset(target);
            break;
        }
        case GestureRecognizer::State::Ended:
        case GestureRecognizer::State::Cancelled: {
            setDragging(false);
            if (auto delegate = scrollDelegate()) delegate->scrollViewDidEndDragging(*this, false);
            // Observers may have changed the insets (a refresh starting): settle within the content as it is now.
            const Point low = minimumContentOffset();
            const Point high = maximumContentOffset();
            const Point now = contentOffset();
            setContentOffset({std::clamp(now.x, low.x, high.x), std::clamp(now.y, low.y, high.y)}, true);
            break;
        }
        default:
            break;
    }
}

}  // namespace mulan::ui
