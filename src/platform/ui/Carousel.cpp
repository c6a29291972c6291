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
    void scrollViewDidEndDecelerating(ScrollView&) override { carousel_.settle(); }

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
    tap_->addAction([this](GestureRecognizer&) {
        if (items_.empty()) return;
        if (auto d = delegate_.lock()) d->carouselDidSelectItemAtIndex(*this, current_);
    });
    addGestureRecognizer(tap_);
}

void Carousel::setFrame(const Rect& frame) {
    View::setFrame(frame);
    scrollView_->setFrame({0, 0, frame.width(), frame.height()});
    layoutPages();
}

void Carousel::reloadData() {
    std::vector<std::shared_ptr<View>> reusable = items_;
    reusable.insert(reusable.end(), copies_.begin(), copies_.end());
    for (const auto& view : reusable) view->removeFromSuperview();
    items_.clear();
    copies_.clear();
    auto source = dataSource_.lock();
    const long count = source ? std::max(0L, source->numberOfItemsInCarousel(*this)) : 0;
    auto take = [&](long index) {
        std::shared_ptr<View> reuse;
        if (!reusable.empty()) {
            reuse = reusable.front();
            reusable.erase(reusable.begin());
        }
        auto view = source->carouselViewForItemAtIndex(*this, index, reuse);
        return view ? view : std::make_shared<View>();
    };
    for (long i = 0; i < count; ++i) items_.push_back(take(i));
    if (hasCopies()) {
        copies_.push_back(take(count - 1));
        copies_.push_back(take(0));
    }
    for (const auto& view : copies_) scrollView_->addSubview(view);
    for (const auto& view : items_) scrollView_->addSubview(view);
    current_ = std::clamp(current_, 0L, std::max(0L, count - 1));
    layoutPages();
}

void Carousel::layoutPages() {
    const double w = bounds().width(), h = bounds().height();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        items_[i]->setFrame({pageOf(static_cast<long>(i)) * w, 0, w, h});
    }
    if (hasCopies()) {
        copies_[0]->setFrame({0, 0, w, h});
        copies_[1]->setFrame({(static_cast<double>(items_.size()) + 1) * w, 0, w, h});
    }
    const auto pages = static_cast<double>(items_.size() + copies_.size());
    scrollView_->setContentSize({pages * w, h});
    if (!items_.empty()) showPage(pageOf(current_));
}

void Carousel::showPage(long page) { scrollView_->setContentOffset({page * bounds().width(), 0}); }

std::shared_ptr<View> Carousel::itemViewAtIndex(long index) const {
    return index >= 0 && index < numberOfItems() ? items_[index] : nullptr;
}

void Carousel::scrollToItemAtIndex(long index, double duration) {
    const long n = numberOfItems();
    if (n == 0) return;
    long target = wrap_ ? ((index % n) + n) % n : std::clamp(index, 0L, n - 1);
    long page = pageOf(target);
    // Going round the end forwards or backwards turns onto the copy, then jumps to the item itself.
    if (hasCopies() && current_ == n - 1 && target == 0) page = n + 1;
    if (hasCopies() && current_ == 0 && target == n - 1 && n > 2) page = 0;
    setCurrent(target);
    animate(duration, [this, page] { showPage(page); },
            bindWeak(*this, [](Carousel& carousel, bool) { carousel.showPage(carousel.pageOf(carousel.current_)); }));
}

void Carousel::settle() {
    const double w = bounds().width();
    const long n = numberOfItems();
    if (n == 0 || w <= 0) return;
    long page = std::lround(scrollView_->contentOffset().x / w);
    long index = hasCopies() ? page - 1 : page;
    if (hasCopies() && (page == 0 || page == n + 1)) index = page == 0 ? n - 1 : 0;
    index = std::clamp(index, 0L, n - 1);
    showPage(pageOf(index));
    setCurrent(index);
}

void Carousel::setCurrent(long index) {
    if (index == current_) return;
    current_ = index;
    if (auto d = delegate_.lock()) d->carouselCurrentItemIndexDidChange(*this);
}

}  // namespace mulan::ui
