#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/base/RunLoop.h"

namespace mulan::ui {

namespace {

// The drag of a scroll view. It leaves a movement along an axis it cannot scroll to a swipe recogniser of a view
// inside it that swipes along that axis (a strip that turns its pages by swipes).
class ScrollPanGestureRecognizer : public PanGestureRecognizer {
protected:
    bool defersTo(const GestureRecognizer& other) const override {
        const auto* scrollView = dynamic_cast<const ScrollView*>(view());
        const auto* swipe = dynamic_cast<const SwipeGestureRecognizer*>(&other);
        if (scrollView == nullptr || swipe == nullptr || !inside(swipe->view(), *scrollView)) return false;
        const Point moved = touch().location - startLocation();
        const Size content = scrollView->contentSize();
        const Size shown = scrollView->bounds().size;
        if (std::abs(moved.x) >= std::abs(moved.y)) return swipe->isHorizontal() && content.width <= shown.width;
        return swipe->isVertical() && content.height <= shown.height && !scrollView->alwaysBounceVertical();
    }

private:
    static bool inside(const View* view, const ScrollView& scrollView) {
        for (const View* v = view != nullptr ? view->superview() : nullptr; v != nullptr; v = v->superview()) {
            if (v == &scrollView) return true;
        }
        return false;
    }
};

}  // namespace

ScrollView::ScrollView(const Rect& frame)
    : View(frame), panRecognizer_(std::make_shared<ScrollPanGestureRecognizer>()) {
    panRecognizer_->addAction([this](GestureRecognizer& recognizer) {
        handlePan(static_cast<PanGestureRecognizer&>(recognizer));
    });
    addGestureRecognizer(panRecognizer_);
}

template <class Call>
void ScrollView::tellObservers(Call&& call) {
    auto observers = observers_;
    for (auto& weak : observers) {
        if (auto observer = weak.lock()) call(*observer);
    }
}

void ScrollView::setContentOffset(Point offset, bool) {
    Rect b = bounds();
    b.origin = offset;
    setBounds(b);
    contentOffsetDidChange();
    if (auto d = delegate()) d->scrollViewDidScroll(*this);
    tellObservers([this](ScrollObserver& observer) { observer.scrollViewContentOffsetDidChange(*this); });
}

void ScrollView::setContentSize(Size size) {
    if (size == contentSize_) return;
    contentSize_ = size;
    tellObservers([this](ScrollObserver& observer) { observer.scrollViewContentSizeDidChange(*this); });
    // Content that shrank below the offset brings the offset back to its new end, as a phone's does; a finger
    // that drags the content keeps it where it is until it lifts.
    const Point max = maximumContentOffset();
    const Point offset = contentOffset();
    if (!dragging_ && (offset.x > max.x || offset.y > max.y)) {
        setContentOffset({std::min(offset.x, max.x), std::min(offset.y, max.y)});
    }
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
    // The run loop is in its tracking mode while a finger drags the content.
    trackingToken_ = dragging ? platform::RunLoop::main().beginTracking() : nullptr;
    tellObservers([this](ScrollObserver& observer) { observer.scrollViewDraggingDidChange(*this); });
}

Point ScrollView::maximumContentOffset() const {
    return {std::max(-contentInset_.left, contentSize_.width + contentInset_.right - bounds().width()),
            std::max(-contentInset_.top, contentSize_.height + contentInset_.bottom - bounds().height())};
}

Point ScrollView::clamp(Point offset) const {
    const Point max = maximumContentOffset();
    return {std::clamp(offset.x, -contentInset_.left, max.x), std::clamp(offset.y, -contentInset_.top, max.y)};
}

void ScrollView::handlePan(PanGestureRecognizer& pan) {
    const Point translation = pan.translationInView(this);
    switch (pan.state()) {
        case GestureRecognizer::State::Began:
            dragStart_ = contentOffset();
            if (auto d = delegate()) d->scrollViewWillBeginDragging(*this);
            setDragging(true);
            [[fallthrough]];
        case GestureRecognizer::State::Changed: {
            const Point target = dragStart_ - translation;
            if (alwaysBounceVertical_) {
                setContentOffset({clamp(target).x, target.y});
            } else {
                setContentOffset(clamp(target));
            }
            break;
        }
        case GestureRecognizer::State::Ended:
        case GestureRecognizer::State::Cancelled: {
            auto keep = shared();
            setDragging(false);
            if (auto d = delegate()) d->scrollViewDidEndDragging(*this, paging_);
            if (!paging_) {
                // Back within the content as it is now (an observer may have changed the insets).
                if (contentOffset() != clamp(contentOffset())) setContentOffset(clamp(contentOffset()), true);
                break;
            }
            // Settle on a page: the nearest one, or the next one in the drag's direction past a quarter page.
            auto settle = [](double start, double now, double page) {
                if (page <= 0) return now;
                const double moved = (now - start) / page;
                const double base = std::round(start / page);
                const double step = std::abs(moved) >= 0.25 ? (moved > 0 ? 1 : -1) : 0;
                return (base + step) * page;
            };
            const Point target = clamp({settle(dragStart_.x, contentOffset().x, bounds().width()),
                                        settle(dragStart_.y, contentOffset().y, bounds().height())});
            setContentOffset(target);
            if (auto d = delegate()) d->scrollViewDidEndDecelerating(*this);
            break;
        }
        default:
            break;
    }
}

}  // namespace mulan::ui
