#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

namespace mulan::ui {

class Carousel;

// Where a carousel gets its items: one view per item, the size of the carousel. `reusingView` is a view of another
// item that left the strip, which the data source may fill again (or nullptr).
class CarouselDataSource {
public:
    virtual ~CarouselDataSource() = default;
    virtual long numberOfItemsInCarousel(Carousel& carousel) = 0;
    virtual std::shared_ptr<View> carouselViewForItemAtIndex(Carousel& carousel, long index,
                                                             std::shared_ptr<View> reusingView) = 0;
};

// Told about taps, turns and drags; every call is optional.
class CarouselDelegate {
public:
    virtual ~CarouselDelegate() = default;
    virtual void carouselDidSelectItemAtIndex(Carousel&, long) {}
    virtual void carouselCurrentItemIndexDidChange(Carousel&) {}
    virtual void carouselWillBeginDragging(Carousel&) {}
    virtual void carouselDidEndDragging(Carousel&) {}
};

// A horizontal strip of pages, one item a page, that the finger drags page by page and code turns with an
// animation. With wrapping (and two items or more) the last item is followed by the first and the first preceded
// by the last: the strip holds a copy of each at its ends and jumps to the real item once a turn or drag ends on a
// copy. A tap on the shown item tells the delegate its index. Only the pages on screen and beside it have views: a
// page that leaves gives its view back for the next page to come, so a carousel of any length holds a few views.
class Carousel : public View {
public:
    explicit Carousel(const Rect& frame = {});
    std::string className() const override { return "Carousel"; }

    void setDataSource(std::weak_ptr<CarouselDataSource> dataSource) { dataSource_ = std::move(dataSource); }
    void setDelegate(std::weak_ptr<CarouselDelegate> delegate) { delegate_ = std::move(delegate); }
    bool isWrapEnabled() const { return wrap_; }
    void setWrapEnabled(bool wrap) { wrap_ = wrap; }

    void reloadData();
    long numberOfItems() const { return count_; }
    // 0 without items.
    long currentItemIndex() const { return current_; }
    // Turns to the item (kept within the items; with wrapping, counted around) in `duration` seconds; the current
    // index changes at once and the delegate is told.
    void scrollToItemAtIndex(long index, double duration);
    // The view of the item's own page while it has one (the page on screen and those beside it), else nullptr.
    std::shared_ptr<View> itemViewAtIndex(long index) const;
    const std::shared_ptr<ScrollView>& scrollView() const { return scrollView_; }

    void setFrame(const Rect& frame) override;

private:
    class Pager;
    bool hasCopies() const { return wrap_ && count_ >= 2; }
    // The strip's page of an item (copies come first when present), and the item a page shows.
    long pageOf(long index) const { return hasCopies() ? index + 1 : index; }
    long itemOfPage(long page) const;
    long pageCount() const { return hasCopies() ? count_ + 2 : count_; }
    void layoutPages();
    // Gives views to the pages on screen and beside it, and takes them from the others.
    void tile();
    void showPage(long page);
    // After a drag or turn ended: off a copy onto its item, and the current index from the page shown.
    void settle();
    void setCurrent(long index);

    std::shared_ptr<ScrollView> scrollView_;
    std::shared_ptr<Pager> pager_;
    std::shared_ptr<TapGestureRecognizer> tap_;
    std::weak_ptr<CarouselDataSource> dataSource_;
    std::weak_ptr<CarouselDelegate> delegate_;
    long count_ = 0;
    std::map<long, std::shared_ptr<View>> pages_;  // the views of the pages that have one, by page
    std::vector<std::shared_ptr<View>> reusable_;  // views of pages that left
    long current_ = 0;
    bool wrap_ = false;
};

}  // namespace mulan::ui
