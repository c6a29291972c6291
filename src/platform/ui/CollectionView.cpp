/*
 * Implements a grid that lays out every item at once on reloadData. It asks the data source for
 * section and item counts, computes each item's frame in a flow layout (vertical rows or
 * horizontal columns), then asks for every cell and adds it as a subview. Cells from the previous
 * load wait in per-identifier pools that dequeueReusableCellWithReuseIdentifier draws from during
 * the reload; the pools are emptied afterwards. A tap recogniser selects the item under the point,
 * while a watcher highlights on touch-down and clears the highlight on lift, cancel or when a drag
 * scrolls. Headers can be pinned to the visible top on every offset change.
 */
#include "platform/ui/CollectionView.h"

#include <algorithm>

#include "platform/ui/Animation.h"

namespace mulan::ui {

// Sees every touch that starts in the collection view without ever claiming it: the touch-down highlights the item
// under the finger, the lift (or a cancel) takes the highlight away.
class CollectionView::TouchDownWatcher : public GestureRecognizer {
public:
    explicit TouchDownWatcher(CollectionView& owner) : owner_(owner) {}
    std::string className() const override { return "CollectionViewTouchDown"; }

protected:
    void began(const Touch& touch) override { owner_.touchDown(touch.locationIn(&owner_)); }
    void ended(const Touch&) override { owner_.touchLifted(); }
    void cancelled(const Touch& touch) override {
        // The base class handles the cancel first, then the highlight is removed.
        GestureRecognizer::cancelled(touch);
        owner_.touchLifted();
    }

private:
    CollectionView& owner_;  // the recogniser is the view's own and never outlives it
};

CollectionViewCell::CollectionViewCell(std::string reuseIdentifier)
    : View(Rect{0, 0, 50, 50}), reuseIdentifier_(std::move(reuseIdentifier)), contentView_(std::make_shared<View>()) {
    addSubview(contentView_);
}

void CollectionViewCell::layoutSubviews() { contentView_->setFrame({0, 0, bounds().width(), bounds().height()}); }

CollectionView::CollectionView(const Rect& frame, CollectionViewFlowLayout layout)
    : ScrollView(frame), layout_(layout), tap_(std::make_shared<TapGestureRecognizer>()) {
    tap_->addAction([this](GestureRecognizer& recognizer) { handleTap(recognizer); });
    addGestureRecognizer(tap_);
    touchDown_ = std::make_shared<TouchDownWatcher>(*this);
    addGestureRecognizer(touchDown_);
}

void CollectionView::setCollectionDelegate(std::weak_ptr<CollectionViewDelegate> delegate) {
    // The same object becomes the scroll delegate, so it also gets scroll calls; the typed pointer
    // is kept for the collection calls.
    setDelegate(std::weak_ptr<ScrollViewDelegate>(delegate));
    delegate_ = std::move(delegate);
}

void CollectionView::registerCellFactory(
    const std::string& identifier, std::function<std::shared_ptr<CollectionViewCell>(const std::string&)> factory) {
    factories_[identifier] = std::move(factory);
}

std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCellWithReuseIdentifier(
    const std::string& identifier, const IndexPath&) {
    // An unknown identifier gets an empty pool here, so the factory is asked.
    auto& pool = pool_[identifier];
    if (!pool.empty()) {
        auto cell = pool.back();
        pool.pop_back();
        // A pooled cell comes back deselected and prepared before it is handed out.
        cell->setSelected(false);
        cell->prepareForReuse();
        return cell;
    }
    auto factory = factories_.find(identifier);
    // Null when neither a pooled cell nor a factory exists; addCells skips such items.
    return factory != factories_.end() ? factory->second(identifier) : nullptr;
}

long CollectionView::numberOfItemsInSection(long section) const {
    // A section out of range counts as empty, so callers can check indices through this alone.
    return section >= 0 && section < numberOfSections() ? static_cast<long>(sections_[section].size()) : 0;
}

std::shared_ptr<CollectionViewCell> CollectionView::cellForItemAtIndexPath(const IndexPath& indexPath) const {
    if (indexPath.row < 0 || indexPath.row >= numberOfItemsInSection(indexPath.section)) return nullptr;
    return sections_[indexPath.section][indexPath.row].cell;
}

std::optional<Rect> CollectionView::frameForItemAtIndexPath(const IndexPath& indexPath) const {
    if (indexPath.row < 0 || indexPath.row >= numberOfItemsInSection(indexPath.section)) return std::nullopt;
    return sections_[indexPath.section][indexPath.row].frame;
}

std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(Point point) const {
    for (long s = 0; s < numberOfSections(); ++s) {
        for (long i = 0; i < numberOfItemsInSection(s); ++i) {
            // Searches in section and item order; the first frame containing the point wins.
            if (sections_[s][i].frame.contains(point)) return IndexPath{s, i};
        }
    }
    return std::nullopt;
}

void CollectionView::reloadData() {
    // The cells of the last load go back to the pool, to be handed out again in their order.
    std::vector<std::shared_ptr<CollectionViewCell>> previous;
    for (auto& section : sections_) {
        for (auto& item : section) {
            if (item.cell) previous.push_back(item.cell);
        }
    }
    for (auto it = previous.rbegin(); it != previous.rend(); ++it) {
        (*it)->removeFromSuperview();
        pool_[(*it)->reuseIdentifier()].push_back(*it);
    }
    for (auto& header : headers_) {
        if (header.view) header.view->removeFromSuperview();
    }
    headers_.clear();
    sections_.clear();
    // Selection and highlight are dropped because the index paths may now name other items.
    selected_.reset();
    highlighted_.reset();
    loaded_ = true;
    auto source = dataSource_.lock();
    const long sectionCount = source ? std::max(0L, source->numberOfSectionsInCollectionView(*this)) : 0;
    if (source && layout_.scrollDirection == CollectionViewScrollDirection::Horizontal) {
        layOutHorizontally(*source, sectionCount);
    } else if (source) {
        layOutVertically(*source, sectionCount);
    } else {
        // Without a data source, the content is empty at the view's width.
        setContentSize({bounds().width(), 0});
    }
    // Cells not taken again during this load leave the pool here.
    pool_.clear();
    // Remembered so layoutSubviews reloads only when the width changes.
    laidOutWidth_ = bounds().width();
    placeHeaders();
}

void CollectionView::layOutVertically(CollectionViewDataSource& source, long sectionCount) {
    const double width = bounds().width();
    const auto& inset = layout_.sectionInset;
    double y = 0;
    for (long s = 0; s < sectionCount; ++s) {
        const long count = std::max(0L, source.collectionViewNumberOfItemsInSection(*this, s));
        std::vector<Item> items(static_cast<std::size_t>(count));
        Header header;
        header.top = y;
        if (layout_.headerHeight > 0) {
            header.view = source.collectionViewHeaderForSection(*this, s);
            y += layout_.headerHeight;
        }
        y += inset.top;
        const double available = width - inset.left - inset.right;
        // The size query for the first item decides the whole section: if it gives a size, every
        // item flows at its own size; otherwise the section uses the fixed item size.
        if (count > 0 && source.collectionViewSizeForItemAtIndexPath(*this, {s, 0})) {
            y = flowItemsOfOwnSize(source, s, items, y);
            y += inset.bottom;
            header.bottom = y;
            headers_.push_back(std::move(header));
            sections_.push_back(std::move(items));
            continue;
        }
        const double w = layout_.itemSize.width, h = layout_.itemSize.height;
        // At least one item per line: available 300, item width 90 and spacing 10 give 310 / 100,
        // so 3.
        const long perLine = std::max(1L, static_cast<long>((available + layout_.minimumInteritemSpacing) /
                                                            (w + layout_.minimumInteritemSpacing)));
        for (long first = 0; first < count; first += perLine) {
            const long inLine = std::min(perLine, count - first);
            // Several items on a line are spread to both edges: three of width 90 in 300 leave
            // gaps of 15. A single item is centred. A short last line is spread the same way.
            const double spacing = inLine > 1 ? (available - inLine * w) / (inLine - 1) : 0;
            double x = inLine > 1 ? inset.left : inset.left + (available - w) / 2;
            for (long i = first; i < first + inLine; ++i) {
                items[i].frame = {x, y, w, h};
                x += w + spacing;
            }
            // Line spacing is added only between lines, not after the last one.
            y += h + (first + inLine < count ? layout_.minimumLineSpacing : 0);
        }
        y += inset.bottom;
        header.bottom = y;
        headers_.push_back(std::move(header));
        sections_.push_back(std::move(items));
    }
    addCells(source);
    for (auto& header : headers_) {
        if (!header.view) continue;
        // Headers are added after the cells, so they are drawn above them.
        header.view->setFrame({0, header.top, width, layout_.headerHeight});
        addSubview(header.view);
    }
    setContentSize({width, y});
}

double CollectionView::flowItemsOfOwnSize(CollectionViewDataSource& source, long section, std::vector<Item>& items,
                                          double y) {
    const auto& inset = layout_.sectionInset;
    const double available = bounds().width() - inset.left - inset.right;
    const double gap = layout_.minimumInteritemSpacing;
    std::vector<Size> sizes;
    for (long i = 0; i < static_cast<long>(items.size()); ++i) {
        sizes.push_back(source.collectionViewSizeForItemAtIndexPath(*this, {section, i}).value_or(layout_.itemSize));
    }
    for (std::size_t first = 0; first < items.size();) {
        std::size_t end = first + 1;
        double used = sizes[first].width;
        while (end < items.size() && used + gap + sizes[end].width <= available) used += gap + sizes[end++].width;
        double lineHeight = 0;
        for (std::size_t i = first; i < end; ++i) lineHeight = std::max(lineHeight, sizes[i].height);
        const std::size_t inLine = end - first;
        const bool last = end == items.size();
        // Lines other than the last spread the leftover space over their gaps: widths 100 and 120
        // in 300 with gap 10 use 230, so the spacing is 10 + 70 = 80. The last line keeps the
        // plain gap.
        const double spacing = inLine > 1 && !last ? gap + (available - used) / static_cast<double>(inLine - 1) : gap;
        // A lone item on a line other than the last is centred; the last line starts at the left
        // inset.
        double x = inLine == 1 && !last ? inset.left + (available - used) / 2 : inset.left;
        for (std::size_t i = first; i < end; ++i) {
            // Each item is centred vertically within the tallest item of its line.
            items[i].frame = {x, y + (lineHeight - sizes[i].height) / 2, sizes[i].width, sizes[i].height};
            x += sizes[i].width + spacing;
        }
        y += lineHeight + (last ? 0 : layout_.minimumLineSpacing);
        first = end;
    }
    return y;
}

void CollectionView::layOutHorizontally(CollectionViewDataSource& source, long sectionCount) {
    const double height = bounds().height();
    const auto& inset = layout_.sectionInset;
    const double available = height - inset.top - inset.bottom;
    const double w = layout_.itemSize.width, h = layout_.itemSize.height;
    const long perColumn = std::max(1L, static_cast<long>((available + layout_.minimumInteritemSpacing) /
                                                          (h + layout_.minimumInteritemSpacing)));
    double x = 0;
    for (long s = 0; s < sectionCount; ++s) {
        const long count = std::max(0L, source.collectionViewNumberOfItemsInSection(*this, s));
        std::vector<Item> items(static_cast<std::size_t>(count));
        x += inset.left;
        for (long first = 0; first < count; first += perColumn) {
            const long inColumn = std::min(perColumn, count - first);
            const double spacing = inColumn > 1 ? (available - inColumn * h) / (inColumn - 1) : 0;
            double y = inColumn > 1 ? inset.top : inset.top + (available - h) / 2;
            for (long i = first; i < first + inColumn; ++i) {
                items[i].frame = {x, y, w, h};
                y += h + spacing;
            }
            x += w + (first + inColumn < count ? layout_.minimumLineSpacing : 0);
        }
        x += inset.right;
        // Empty header entries keep headers_ indexed like sections_; this direction places no
        // header views.
        headers_.push_back({});
        sections_.push_back(std::move(items));
    }
    addCells(source);
    setContentSize({x, height});
}

void CollectionView::addCells(CollectionViewDataSource& source) {
    for (long s = 0; s < numberOfSections(); ++s) {
        for (long i = 0; i < numberOfItemsInSection(s); ++i) {
            auto cell = source.collectionViewCellForItemAtIndexPath(*this, {s, i});
            if (!cell) continue;
            cell->setFrame(sections_[s][i].frame);
            addSubview(cell);
            sections_[s][i].cell = std::move(cell);
        }
    }
}

std::shared_ptr<View> CollectionView::headerForSection(long section) const {
    return section >= 0 && section < static_cast<long>(headers_.size()) ? headers_[section].view : nullptr;
}

void CollectionView::placeHeaders() {
    if (!layout_.sectionHeadersPinToVisibleBounds) return;
    const double visibleTop = contentOffset().y + contentInset().top;
    for (auto& header : headers_) {
        if (!header.view) continue;
        const double height = layout_.headerHeight;
        // Pins the header to the visible top, but never above its section's top nor lower than its
        // section's bottom less its height: with top 100, bottom 400 and height 40, a visible top
        // of 250 gives 250, 380 gives 360 and 50 gives 100.
        const double y = std::min(std::max(visibleTop, header.top), std::max(header.top, header.bottom - height));
        header.view->setFrame({0, y, bounds().width(), height});
        // Brought to the front so cells scrolling under it do not cover it.
        bringSubviewToFront(*header.view);
    }
}

void CollectionView::scrollToItemAtIndexPath(const IndexPath& indexPath, CollectionViewScrollPosition position,
                                            bool animated) {
    auto frame = frameForItemAtIndexPath(indexPath);
    if (!frame) return;
    const Point largest = maximumContentOffset();
    Point offset = contentOffset();
    // Left moves only the horizontal offset and any other position only the vertical one, leaving
    // the section inset before the item and staying within 0 and the largest offset.
    if (position == CollectionViewScrollPosition::Left) {
        offset.x = std::clamp(frame->x() - layout_.sectionInset.left, 0.0, std::max(0.0, largest.x));
    } else {
        offset.y = std::clamp(frame->y() - layout_.sectionInset.top, 0.0, std::max(0.0, largest.y));
    }
    if (!animated) return setContentOffset(offset, false);
    animate(kScrollAnimationSeconds, [&] { setContentOffset(offset, true); });
}

void CollectionView::touchDown(Point point) {
    // Any earlier highlight is cleared first, so at most one item is highlighted.
    touchLifted();
    auto indexPath = indexPathForItemAtPoint(point);
    if (!indexPath) return;
    highlighted_ = indexPath;
    if (auto cell = cellForItemAtIndexPath(*indexPath)) cell->setHighlighted(true);
    if (auto d = delegate_.lock()) d->collectionViewDidHighlightItemAtIndexPath(*this, *indexPath);
}

void CollectionView::contentOffsetDidChange() {
    placeHeaders();
    if (isDragging()) touchLifted();  // the touch became a scroll
}

void CollectionView::touchLifted() {
    // Without a highlight this does nothing, so repeated lifts are harmless.
    if (!highlighted_) return;
    const IndexPath indexPath = *highlighted_;
    highlighted_.reset();
    if (auto cell = cellForItemAtIndexPath(indexPath)) cell->setHighlighted(false);
    if (auto d = delegate_.lock()) d->collectionViewDidUnhighlightItemAtIndexPath(*this, indexPath);
}

void CollectionView::layoutSubviews() {
    // The first layout and every width change rebuild all cells through a full reload.
    if (!loaded_ || laidOutWidth_ != bounds().width()) reloadData();
}

void CollectionView::handleTap(GestureRecognizer& tap) {
    auto indexPath = indexPathForItemAtPoint(tap.locationInView(this));
    if (!indexPath) return;
    // The earlier selection is cleared only for another item; tapping the selected item again
    // keeps it and tells the delegate again.
    if (selected_ && *selected_ != *indexPath) {
        if (auto previous = cellForItemAtIndexPath(*selected_)) previous->setSelected(false);
    }
    selected_ = indexPath;
    if (auto cell = cellForItemAtIndexPath(*indexPath)) cell->setSelected(true);
    if (auto d = delegate_.lock()) d->collectionViewDidSelectItemAtIndexPath(*this, *indexPath);
}

}  // namespace mulan::ui
