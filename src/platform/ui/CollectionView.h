#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"

namespace mulan::ui {

class CollectionView;

// One item of a collection view; its own views go into the content view, which covers the cell.
class CollectionViewCell : public View {
public:
    explicit CollectionViewCell(std::string reuseIdentifier = {});
    std::string className() const override { return "CollectionViewCell"; }

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    const std::shared_ptr<View>& contentView() const { return contentView_; }
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected) { selected_ = selected; }
    // True from the touch-down on the item until the finger lifts or the touch becomes a scroll.
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted) { highlighted_ = highlighted; }
    virtual void prepareForReuse() {}
    void layoutSubviews() override;

private:
    std::string reuseIdentifier_;
    std::shared_ptr<View> contentView_;
    bool selected_ = false;
    bool highlighted_ = false;
};

// Where a collection view gets its items (an IndexPath's row is the item).
class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;
    virtual long numberOfSectionsInCollectionView(CollectionView&) { return 1; }
    virtual long collectionViewNumberOfItemsInSection(CollectionView& collectionView, long section) = 0;
    virtual std::shared_ptr<CollectionViewCell> collectionViewCellForItemAtIndexPath(CollectionView& collectionView,
                                                                                     const IndexPath& indexPath) = 0;
    // The header view of a section, asked for when the layout gives headers a height; none leaves the space empty.
    virtual std::shared_ptr<View> collectionViewHeaderForSection(CollectionView&, long) { return nullptr; }
    // An item's own size in a vertical flow; none takes the layout's item size. With sizes of their own, a line
    // takes items while they fit with the least spacing between them; the space left over is shared out between
    // the items of a line that another line follows, the last line keeps the least spacing from the left, and the
    // items of a line are centred on its height.
    virtual std::optional<Size> collectionViewSizeForItemAtIndexPath(CollectionView&, const IndexPath&) {
        return std::nullopt;
    }
};

// Told about taps and scrolling; every call is optional.
class CollectionViewDelegate : public ScrollViewDelegate {
public:
    virtual void collectionViewDidSelectItemAtIndexPath(CollectionView&, const IndexPath&) {}
    // At the touch-down on an item, and when that touch ends or turns into a scroll.
    virtual void collectionViewDidHighlightItemAtIndexPath(CollectionView&, const IndexPath&) {}
    virtual void collectionViewDidUnhighlightItemAtIndexPath(CollectionView&, const IndexPath&) {}
};

enum class CollectionViewScrollDirection { Vertical, Horizontal };
// Where scrollToItemAtIndexPath puts the item: its left or top edge at the visible area's.
enum class CollectionViewScrollPosition { Left, Top };

// The flow layout's measures: every item of one size, lines filled left to right and top to bottom, each section
// starting on a new line within its insets. A horizontal flow fills columns top to bottom and puts them side by
// side, each section starting a new column; the content then grows sideways.
struct CollectionViewFlowLayout {
    CollectionViewScrollDirection scrollDirection = CollectionViewScrollDirection::Vertical;
    Size itemSize{50, 50};
    double minimumLineSpacing = 10;
    double minimumInteritemSpacing = 10;
    EdgeInsets sectionInset;
    // Each section's header above its items, the full width; 0: no headers (vertical flow only).
    double headerHeight = 0;
    // Headers stay at the top of the visible area while their section's items pass under them, and are pushed up
    // by the end of their section.
    bool sectionHeadersPinToVisibleBounds = false;
};

// A grid of items in sections, laid out by a vertical flow layout: a line takes as many items as fit between the
// section's left and right insets; the space left over is shared out between the items of a full line (a line of
// one item centres it). Every item has a cell, made at reloadData (or the first layout) from the data source and
// kept until the next reload. A touch-down on an item highlights it and tells the delegate; a tap on an item (not on
// a control in it) selects it and tells the delegate.
class CollectionView : public ScrollView {
public:
    explicit CollectionView(const Rect& frame = {}, CollectionViewFlowLayout layout = {});
    std::string className() const override { return "CollectionView"; }

    CollectionViewFlowLayout& layout() { return layout_; }
    void setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource) { dataSource_ = std::move(dataSource); }
    void setCollectionDelegate(std::weak_ptr<CollectionViewDelegate> delegate);

    void registerCellFactory(const std::string& identifier,
                             std::function<std::shared_ptr<CollectionViewCell>(const std::string&)> factory);
    // A cell of the last load with that identifier that the new load has not taken yet, else one made by the
    // identifier's factory; nullptr when neither exists.
    std::shared_ptr<CollectionViewCell> dequeueReusableCellWithReuseIdentifier(const std::string& identifier,
                                                                              const IndexPath& indexPath);

    void reloadData();
    bool hasLoadedData() const { return loaded_; }
    long numberOfSections() const { return static_cast<long>(sections_.size()); }
    long numberOfItemsInSection(long section) const;
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(const IndexPath& indexPath) const;
    // In content coordinates.
    std::optional<Rect> frameForItemAtIndexPath(const IndexPath& indexPath) const;
    std::optional<IndexPath> indexPathForItemAtPoint(Point point) const;
    std::optional<IndexPath> indexPathForSelectedItem() const { return selected_; }
    // The header view shown for the section, if any.
    std::shared_ptr<View> headerForSection(long section) const;
    // Scrolls so that the item's leading edge meets the visible area's, as far as the content allows; animated over
    // kScrollAnimationSeconds.
    static constexpr double kScrollAnimationSeconds = 0.3;
    void scrollToItemAtIndexPath(const IndexPath& indexPath, CollectionViewScrollPosition position, bool animated);

    void layoutSubviews() override;

protected:
    void contentOffsetDidChange() override;

private:
    struct Item {
        Rect frame;
        std::shared_ptr<CollectionViewCell> cell;
    };
    struct Header {
        double top = 0;     // where the layout put it
        double bottom = 0;  // the end of its section's items
        std::shared_ptr<View> view;
    };
    void placeHeaders();

    void handleTap(GestureRecognizer& tap);
    class TouchDownWatcher;
    void touchDown(Point point);
    void touchLifted();
    void layOutVertically(CollectionViewDataSource& source, long sectionCount);
    // Lays out a section's items of their own sizes from `y`; the bottom of the last line.
    double flowItemsOfOwnSize(CollectionViewDataSource& source, long section, std::vector<Item>& items, double y);
    void layOutHorizontally(CollectionViewDataSource& source, long sectionCount);
    void addCells(CollectionViewDataSource& source);

    CollectionViewFlowLayout layout_;
    std::weak_ptr<CollectionViewDataSource> dataSource_;
    std::weak_ptr<CollectionViewDelegate> delegate_;
    std::vector<std::vector<Item>> sections_;
    std::vector<Header> headers_;
    std::map<std::string, std::vector<std::shared_ptr<CollectionViewCell>>> pool_;
    std::map<std::string, std::function<std::shared_ptr<CollectionViewCell>(const std::string&)>> factories_;
    std::optional<IndexPath> selected_;
    std::shared_ptr<TapGestureRecognizer> tap_;
    std::shared_ptr<GestureRecognizer> touchDown_;
    std::optional<IndexPath> highlighted_;
    double laidOutWidth_ = -1;
    bool loaded_ = false;
};

}  // namespace mulan::ui
