#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace mulan::ui {

class TableView;

// A row of a table: its section and its row within the section.
struct IndexPath {
    long section = 0;
    long row = 0;
    friend auto operator<=>(const IndexPath&, const IndexPath&) = default;
};

enum class TableViewStyle { Plain, Grouped };
enum class TableViewCellStyle { Default, Value1, Value2, Subtitle };
enum class TableViewCellSelectionStyle { None, Blue, Gray, Default };
enum class TableViewCellSeparatorStyle { None, SingleLine };
enum class TableViewCellAccessoryType { None, DisclosureIndicator, Checkmark };

// One row of a table. The cell's own views go into its content view, which covers the cell up to its accessory (a
// disclosure indicator or a checkmark takes kAccessoryWidth at the right end, so texts laid out in the content view
// end before it). The default style also has a text label and an image view (made on first use); the subtitle and
// value styles add a detail label. A cell made by code starts 320 × 44, as on the phone; the table sets its frame
// when it shows it.
class TableViewCell : public View {
public:
    static constexpr double kAccessoryWidth = 33;

    explicit TableViewCell(TableViewCellStyle style = TableViewCellStyle::Default, std::string reuseIdentifier = {});
    std::string className() const override { return "TableViewCell"; }

    TableViewCellStyle style() const { return style_; }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    const std::shared_ptr<View>& contentView() const { return contentView_; }
    const std::shared_ptr<Label>& textLabel();
    const std::shared_ptr<Label>& detailTextLabel();
    const std::shared_ptr<ImageView>& imageView();

    TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(TableViewCellSelectionStyle style) { selectionStyle_ = style; }
    TableViewCellAccessoryType accessoryType() const { return accessoryType_; }
    void setAccessoryType(TableViewCellAccessoryType type);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected, bool animated = false);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted, bool animated = false);
    // The inset of the line along the row's bottom: the cell's own once set, else its table's.
    EdgeInsets separatorInset() const { return separatorInset_.value_or(EdgeInsets{0, 15, 0, 0}); }
    const std::optional<EdgeInsets>& ownSeparatorInset() const { return separatorInset_; }
    void setSeparatorInset(const EdgeInsets& inset) { separatorInset_ = inset; }

    // Called when the table hands the cell out again from its reuse pool.
    virtual void prepareForReuse() {}
    void layoutSubviews() override;

private:
    TableViewCellStyle style_;
    std::string reuseIdentifier_;
    std::shared_ptr<View> contentView_;
    std::shared_ptr<Label> textLabel_;
    std::shared_ptr<Label> detailTextLabel_;
    std::shared_ptr<ImageView> imageView_;
    TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::Default;
    TableViewCellAccessoryType accessoryType_ = TableViewCellAccessoryType::None;
    std::optional<EdgeInsets> separatorInset_;
    bool selected_ = false;
    bool highlighted_ = false;
};

// Where a table gets its rows. Operations follow the phone's names, joined where they would clash.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual long numberOfSectionsInTableView(TableView&) { return 1; }
    virtual long tableViewNumberOfRowsInSection(TableView& tableView, long section) = 0;
    virtual std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& tableView,
                                                                           const IndexPath& indexPath) = 0;
    // The side index: its titles, top to bottom (none: no index), and the section a tapped title leads to (below
    // 0 or past the last section: nowhere).
    virtual std::vector<std::string> sectionIndexTitlesForTableView(TableView&) { return {}; }
    virtual long tableViewSectionForSectionIndexTitle(TableView&, const std::string&, long index) { return index; }
    // Swipe to delete: whether a row offers it, and the deletion the user confirmed with the row's delete button.
    virtual bool tableViewCanEditRowAtIndexPath(TableView&, const IndexPath&) { return false; }
    virtual void tableViewCommitDeleteForRowAtIndexPath(TableView&, const IndexPath&) {}
};

// What a table asks about its looks and tells about taps and scrolling. Every call is optional; a height below 0
// means "the table's own default".
class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual double tableViewHeightForRowAtIndexPath(TableView&, const IndexPath&) { return -1; }
    virtual double tableViewHeightForHeaderInSection(TableView&, long) { return -1; }
    virtual double tableViewHeightForFooterInSection(TableView&, long) { return -1; }
    virtual std::shared_ptr<View> tableViewViewForHeaderInSection(TableView&, long) { return nullptr; }
    virtual std::shared_ptr<View> tableViewViewForFooterInSection(TableView&, long) { return nullptr; }
    virtual void tableViewDidSelectRowAtIndexPath(TableView&, const IndexPath&) {}
    virtual void tableViewDidDeselectRowAtIndexPath(TableView&, const IndexPath&) {}
    virtual std::string tableViewTitleForDeleteConfirmationButton(TableView&, const IndexPath&) { return "删除"; }
};

// A vertical list of rows in sections, each section with an optional header and footer view, between an optional
// table header view and table footer view. The table asks its data source for counts and cells and its delegate
// for heights, section views and taps (both held weakly). Rows are laid out top to bottom; only the cells whose rows
// meet the visible part of the table are made and shown, and a cell that leaves it goes to a pool by its reuse
// identifier, from which dequeueReusableCellWithIdentifier hands it out again. A tap on a row (not on a control in
// it) selects the row and tells the delegate. The table loads its rows at its first layout and on reloadData.
// A plain table keeps the header of the section at its top pinned there while the section's rows scroll under it,
// and the next section's header pushes it up; a grouped table's headers and the table header view scroll with the
// rows.
class TableView : public ScrollView {
public:
    static constexpr double kDefaultRowHeight = 44;
    // The height a grouped table gives a section header or footer that nothing sizes.
    static constexpr double kGroupedSectionSpacing = 10;

    explicit TableView(const Rect& frame = {}, TableViewStyle style = TableViewStyle::Plain);
    std::string className() const override { return "TableView"; }

    TableViewStyle style() const { return style_; }
    void setDataSource(std::weak_ptr<TableViewDataSource> dataSource);
    std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
    // Sets the table's delegate, which is also its scroll view delegate.
    void setTableDelegate(std::weak_ptr<TableViewDelegate> delegate);
    std::shared_ptr<TableViewDelegate> tableDelegate() const { return delegate_.lock(); }

    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double height) { rowHeight_ = height; }
    double sectionHeaderHeight() const { return sectionHeaderHeight_; }
    void setSectionHeaderHeight(double height) { sectionHeaderHeight_ = height; }
    double sectionFooterHeight() const { return sectionFooterHeight_; }
    void setSectionFooterHeight(double height) { sectionFooterHeight_ = height; }
    TableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(TableViewCellSeparatorStyle style) { separatorStyle_ = style; }
    const Color& separatorColor() const { return separatorColor_; }
    void setSeparatorColor(const Color& color) { separatorColor_ = color; }
    EdgeInsets separatorInset() const { return separatorInset_; }
    void setSeparatorInset(const EdgeInsets& inset) { separatorInset_ = inset; }
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool allows) { allowsSelection_ = allows; }
    // A table laid out at the height of all its rows inside another scroll view (a list's footer) shows only the part
    // its ancestors let through: with this set, cells, headers and footers are built for that part alone, and the
    // owner lays the table out again when the outer view scrolls.
    bool tilesOnlyWhereShown() const { return tilesOnlyWhereShown_; }
    void setTilesOnlyWhereShown(bool only) { tilesOnlyWhereShown_ = only; }

    const std::shared_ptr<View>& tableHeaderView() const { return tableHeaderView_; }
    void setTableHeaderView(std::shared_ptr<View> view);
    const std::shared_ptr<View>& tableFooterView() const { return tableFooterView_; }
    void setTableFooterView(std::shared_ptr<View> view);
    const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<View> view);

    // Separator lines, as the picture draws them. A row shown by the table has a line along its bottom edge (in the
    // cell's coordinates, kSeparatorThickness high, from its separator inset's left to its right), unless the style
    // is None or the row is the table's last and the table has a footer view. A plain table without a footer view
    // goes on drawing lines, a row height apart, in the empty part below its content (in content coordinates).
    static constexpr double kSeparatorThickness = 0.5;
    std::optional<Rect> separatorRectForCell(const TableViewCell& cell) const;
    std::vector<Rect> fillerSeparatorRects() const;

    // Cells. A factory registered for an identifier makes a cell when the pool has none.
    void registerCellFactory(const std::string& identifier,
                             std::function<std::shared_ptr<TableViewCell>(const std::string&)> factory);
    // A pooled cell with that identifier (prepared for reuse), else nullptr.
    std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);
    // A pooled cell, else one made by the identifier's factory; nullptr when neither exists.
    std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifierForIndexPath(const std::string& identifier,
                                                                                const IndexPath& indexPath);

    // Forgets every row, asks the data source and delegate again and shows the rows now visible.
    void reloadData();
    // Asks the data source again for the cells of these rows (those now visible); every other row keeps its cell and
    // every row its height.
    void reloadRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths);
    bool hasLoadedData() const { return loaded_; }
    long numberOfSections() const { return static_cast<long>(sections_.size()); }
    long numberOfRowsInSection(long section) const;
    // The cell shown for the row, or nullptr when the row is not visible (or does not exist).
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(const IndexPath& indexPath) const;
    std::vector<std::shared_ptr<TableViewCell>> visibleCells() const;
    std::vector<IndexPath> indexPathsForVisibleRows() const;
    // The section header or footer view shown now, if any.
    std::shared_ptr<View> headerViewForSection(long section) const;
    std::shared_ptr<View> footerViewForSection(long section) const;
    // In the table's content coordinates.
    Rect rectForRowAtIndexPath(const IndexPath& indexPath) const;
    Rect rectForHeaderInSection(long section) const;
    Rect rectForFooterInSection(long section) const;
    std::optional<IndexPath> indexPathForRowAtPoint(Point point) const;
    // The row a cell shown by the table stands for.
    std::optional<IndexPath> indexPathForCell(const TableViewCell& cell) const;

    void selectRowAtIndexPath(const IndexPath& indexPath, bool animated);
    void deselectRowAtIndexPath(const IndexPath& indexPath, bool animated);
    std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }
    void scrollToRowAtIndexPath(const IndexPath& indexPath, bool animated);
    // Scrolls so that the section's header stands at the top (as far as the content allows).
    void scrollToSection(long section, bool animated);
    // The row whose delete button shows after a swipe to the left (another swipe, a tap beside it or a reload hides
    // it).
    std::optional<IndexPath> indexPathForEditingRow() const { return editing_; }
    static constexpr double kDeleteButtonWidth = 74;
    // The side index strip along the right edge (a button per title), or nullptr without titles.
    const std::shared_ptr<View>& sectionIndexView() const { return indexView_; }
    static constexpr double kSectionIndexWidth = 20;

    void layoutSubviews() override;

protected:
    void contentOffsetDidChange() override { tile(); }

private:
    struct Section {
        double headerY = 0;
        double headerHeight = 0;
        double footerY = 0;
        double footerHeight = 0;
        std::vector<double> rowY;
        std::vector<double> rowHeight;
        std::shared_ptr<View> header;
        std::shared_ptr<View> footer;
        bool askedForViews = false;
    };

    void measure();
    void tile();
    // Where a section's header stands in content coordinates: at its place, or held at the top of a plain table.
    double shownHeaderY(const Section& section) const;
    bool sectionViewContains(Point point) const;
    void recycle(const std::shared_ptr<TableViewCell>& cell);
    void handleTap(GestureRecognizer& tap);
    void handleSwipe(GestureRecognizer& swipe);
    void endRowEditing();
    void buildSectionIndex();
    double defaultSectionSpacing(double height) const;

    TableViewStyle style_;
    std::weak_ptr<TableViewDataSource> dataSource_;
    std::weak_ptr<TableViewDelegate> delegate_;
    double rowHeight_ = kDefaultRowHeight;
    double sectionHeaderHeight_ = -1;
    double sectionFooterHeight_ = -1;
    TableViewCellSeparatorStyle separatorStyle_ = TableViewCellSeparatorStyle::SingleLine;
    Color separatorColor_ = Color::white(0.8);
    EdgeInsets separatorInset_{0, 15, 0, 0};
    bool allowsSelection_ = true;
    bool loaded_ = false;
    bool tiling_ = false;
    bool tilesOnlyWhereShown_ = false;
    std::shared_ptr<View> tableHeaderView_;
    std::shared_ptr<View> tableFooterView_;
    std::shared_ptr<View> backgroundView_;
    std::vector<Section> sections_;
    std::map<IndexPath, std::shared_ptr<TableViewCell>> visible_;
    std::map<std::string, std::vector<std::shared_ptr<TableViewCell>>> pool_;
    std::map<std::string, std::function<std::shared_ptr<TableViewCell>(const std::string&)>> factories_;
    std::optional<IndexPath> selected_;
    std::shared_ptr<TapGestureRecognizer> tap_;
    std::shared_ptr<SwipeGestureRecognizer> swipe_;
    std::optional<IndexPath> editing_;
    std::shared_ptr<View> deleteButton_;
    std::shared_ptr<View> indexView_;
};

}  // namespace mulan::ui
