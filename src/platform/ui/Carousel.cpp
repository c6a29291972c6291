/*
 * Implements the paging strip: a paging ScrollView holds one view per page in pages_, and tile
 * keeps views only for the pages near the offset, handing the others to the data source again
 * through reusable_. Page numbers differ from item indices when copies are present: page 0 copies
 * the last item, pages 1 to n are the items, and page n+1 copies the first. The Pager passes drags
 * to the delegate and calls settle when deceleration ends, which steps off a copy and sets the
 * current index. scrollToItemAtIndex animates to a page and then snaps to the item's own page.
 */
#include "platform/ui/Carousel.h"

#include <algorithm>
#include <cmath>

#include "platform/base/WeakBind.h"
#include "platform/ui/Animation.h"

namespace mulan::ui {

// The strip's scroll delegate: drags reach the carousel's delegate, and a settled drag settles the carousel.
class Carousel::Pager : public ScrollViewDelegate {
public:
    explicit Pager(Carousel& carousel) : carousel_(carousel) {}
    void scrollViewWillBeginDragging(ScrollView&) override {
        if (auto d = carousel_.delegate_.lock()) d->carouselWillBeginDragging(carousel_);
    }
    void scrollViewDidEndDragging(ScrollView&, bool) override {
        if (auto d = carousel_.delegate_.lock()) d->carouselDidEndDragging(carousel_);
    }
    // Only the end of deceleration settles the strip; every scroll retiles.
    void scrollViewDidEndDecelerating(ScrollView&) override { carousel_.settle(); }
    void scrollViewDidScroll(ScrollView&) override { carousel_.tile(); }

private:
    Carousel& carousel_;  // owns this object
};

Carousel::Carousel(const Rect& frame)
    : View(frame),
      scrollView_(std::make_shared<ScrollView>(Rect{0, 0, frame.width(), frame.height()})),
      pager_(std::make_shared<Pager>(*this)),
      tap_(std::make_shared<TapGestureRecognizer>()) {
    scrollView_->setPagingEnabled(true);
    scrollView_->setBounces(false);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setDelegate(pager_);
    addSubview(scrollView_);
    // A tap reports the current index, not the point tapped, and is ignored without items.
    tap_->addAction([this](GestureRecognizer&) {
        if (count_ == 0) return;
        if (auto d = delegate_.lock()) d->carouselDidSelectItemAtIndex(*this, current_);
    });
    addGestureRecognizer(tap_);
}

void Carousel::setFrame(const Rect& frame) {
    View::setFrame(frame);
    scrollView_->setFrame({0, 0, frame.width(), frame.height()});
    // The page width is the carousel's width, so a new frame resizes the strip and lays the pages
    // out again.
    layoutPages();
}

void Carousel::reloadData() {
    // Every page view goes back to the reuse pool before the item count is asked again.
    for (auto& [page, view] : pages_) {
        view->removeFromSuperview();
        reusable_.push_back(std::move(view));
    }
    pages_.clear();
    auto source = dataSource_.lock();
    count_ = source ? std::max(0L, source->numberOfItemsInCarousel(*this)) : 0;
    // The current index is kept within the new count; it is 0 when there are no items.
    current_ = std::clamp(current_, 0L, std::max(0L, count_ - 1));
    layoutPages();
}

long Carousel::itemOfPage(long page) const {
    if (!hasCopies()) return page;
    // With 3 items and copies, pages 0 to 4 show items 2, 0, 1, 2, 0.
    if (page == 0) return count_ - 1;
    if (page == count_ + 1) return 0;
    return page - 1;
}

void Carousel::layoutPages() {
    const double w = bounds().width(), h = bounds().height();
    scrollView_->setContentSize({static_cast<double>(pageCount()) * w, h});
    // Jumps to the current item's page without animation; skipped when there are no items.
    if (count_ > 0) showPage(pageOf(current_));
    tile();
}

void Carousel::tile() {
    const double w = bounds().width(), h = bounds().height();
    const long pages = pageCount();
    long first = 0, last = -1;
    if (w > 0 && pages > 0) {
        const double x = scrollView_->contentOffset().x;
        // Keeps the page on screen and one on either side: w 320 and x 640 give pages 1 to 3.
        first = std::max(0L, static_cast<long>(std::floor(x / w)) - 1);
        last = std::min(pages - 1, static_cast<long>(std::ceil((x + w) / w)));
    }
    for (auto it = pages_.begin(); it != pages_.end();) {
        if (it->first >= first && it->first <= last) {
            ++it;
            continue;
        }
        it->second->removeFromSuperview();
        reusable_.push_back(std::move(it->second));
        it = pages_.erase(it);
    }
    auto source = dataSource_.lock();
    for (long page = first; page <= last; ++page) {
        auto& view = pages_[page];
        if (!view) {
            std::shared_ptr<View> reuse;
            if (!reusable_.empty()) {
                reuse = std::move(reusable_.back());
                reusable_.pop_back();
            }
            view = source ? source->carouselViewForItemAtIndex(*this, itemOfPage(page), reuse) : nullptr;
            // A plain view stands in when the source is gone or returns null, so every page in
            // range has a view.
            if (!view) view = std::make_shared<View>();
            scrollView_->addSubview(view);
        }
        // Frames are set on every call so a resize reaches views that are already placed.
        view->setFrame({static_cast<double>(page) * w, 0, w, h});
    }
}

void Carousel::showPage(long page) {
    scrollView_->setContentOffset({static_cast<double>(page) * bounds().width(), 0});
    tile();
}

std::shared_ptr<View> Carousel::itemViewAtIndex(long index) const {
    if (index < 0 || index >= count_) return nullptr;
    auto it = pages_.find(pageOf(index));
    return it == pages_.end() ? nullptr : it->second;
}

void Carousel::scrollToItemAtIndex(long index, double duration) {
    const long n = numberOfItems();
    if (n == 0) return;
    // Wrapping counts around: index -1 with 3 items gives 2. Without wrapping the index is
    // clamped.
    long target = wrap_ ? ((index % n) + n) % n : std::clamp(index, 0L, n - 1);
    long page = pageOf(target);
    // Going round the end forwards or backwards turns onto the copy, then jumps to the item itself.
    if (hasCopies() && current_ == n - 1 && target == 0) page = n + 1;
    // With only two items, the last item's own page is already adjacent forwards, so the leading
    // copy is used only from three items up.
    if (hasCopies() && current_ == 0 && target == n - 1 && n > 2) page = 0;
    // The index changes before the animation runs, so the delegate hears of it at once.
    setCurrent(target);
    animate(duration, [this, page] { showPage(page); },
            bindWeak(*this, [](Carousel& carousel, bool) { carousel.showPage(carousel.pageOf(carousel.current_)); }));
}

void Carousel::settle() {
    const double w = bounds().width();
    const long n = numberOfItems();
    if (n == 0 || w <= 0) return;
    // The page nearest the offset is taken as the one shown.
    long page = std::lround(scrollView_->contentOffset().x / w);
    long index = hasCopies() ? page - 1 : page;
    // The copies map back to their items: page 0 to n−1 and page n+1 to 0.
    if (hasCopies() && (page == 0 || page == n + 1)) index = page == 0 ? n - 1 : 0;
    index = std::clamp(index, 0L, n - 1);
    showPage(pageOf(index));
    setCurrent(index);
}

void Carousel::setCurrent(long index) {
    // Setting the same index again tells the delegate nothing.
    if (index == current_) return;
    current_ = index;
    if (auto d = delegate_.lock()) d->carouselCurrentItemIndexDidChange(*this);
}

}  // namespace mulan::ui
