/*
 * Implements the picker wheel. reloadAllComponents and reloadComponent fill rowCounts_ and
 * selected_ from the data source, and both vectors stay the same length. Each column is a
 * non-interactive child view that rebuildColumn refills from scratch with the selected row and up
 * to kVisibleRowsAround rows on each side, each row in a cell view tagged with its row. Column
 * frames come from componentWidths: delegate widths or an equal share, centred as a group. The
 * picker handles touches itself: touchesBegan records the start point and column, and touchesEnded
 * turns the movement into a row, selects it and only then tells the delegate.
 */
#include "platform/ui/PickerView.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Label.h"

namespace mulan::ui {

namespace {
// A touch that moves less than this is a tap.
constexpr double kTapSlop = 10;
}  // namespace

PickerView::PickerView(const Rect& frame) : View(frame) { setClipsToBounds(true); }

// Gives e.g. "row0=3 row1=-1" for two columns, and an empty string without columns.
std::string PickerView::outlineDescription() const {
    std::string text;
    for (std::size_t c = 0; c < selected_.size(); ++c) {
        text += (c ? " " : "") + std::string("row") + std::to_string(c) + "=" + std::to_string(selected_[c]);
    }
    return text;
}

void PickerView::setDataSource(std::weak_ptr<PickerViewDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    reloadAllComponents();
}

void PickerView::setDelegate(std::weak_ptr<PickerViewDelegate> delegate) {
    delegate_ = std::move(delegate);
    rebuildColumns();
}

long PickerView::numberOfRowsInComponent(long component) const {
    if (component < 0 || component >= numberOfComponents()) return 0;
    return rowCounts_[static_cast<std::size_t>(component)];
}

long PickerView::selectedRowInComponent(long component) const {
    if (component < 0 || component >= numberOfComponents()) return -1;
    return selected_[static_cast<std::size_t>(component)];
}

// The animated flag is not used here. A column with no rows, or a component out of range (which
// reports 0 rows), is left alone, so selected_ is only indexed with a valid component. With 5
// rows, row 9 becomes 4 and row -2 becomes 0. Only this column is rebuilt, and no delegate is
// told.
void PickerView::selectRow(long row, long component, bool) {
    const long rows = numberOfRowsInComponent(component);
    if (rows <= 0) return;
    selected_[static_cast<std::size_t>(component)] = std::clamp(row, 0L, rows - 1);
    rebuildColumn(component);
}

// Negative counts from the data source count as 0. assign resets every row count, but resize keeps
// the existing selections of columns that remain and gives new columns 0 before clamping: a
// selection of 7 in a column that now has 5 rows becomes 4, and a column with 0 rows gets -1.
void PickerView::reloadAllComponents() {
    auto source = dataSource_.lock();
    const long count = source ? std::max(0L, source->numberOfComponentsInPickerView(*this)) : 0;
    rowCounts_.assign(static_cast<std::size_t>(count), 0);
    selected_.resize(static_cast<std::size_t>(count), 0);
    for (long c = 0; c < count; ++c) {
        const auto index = static_cast<std::size_t>(c);
        rowCounts_[index] = std::max(0L, source->numberOfRowsInComponent(*this, c));
        selected_[index] = rowCounts_[index] == 0 ? -1 : std::clamp(selected_[index], 0L, rowCounts_[index] - 1);
    }
    rebuildColumns();
}

// Asks only for this column's rows. The number of columns is not asked again, so a component that
// does not exist now is ignored.
void PickerView::reloadComponent(long component) {
    auto source = dataSource_.lock();
    if (!source || component < 0 || component >= numberOfComponents()) return;
    const auto index = static_cast<std::size_t>(component);
    rowCounts_[index] = std::max(0L, source->numberOfRowsInComponent(*this, component));
    selected_[index] = rowCounts_[index] == 0 ? -1 : std::clamp(selected_[index], 0L, rowCounts_[index] - 1);
    rebuildColumn(component);
}

// Without a delegate, or when it answers 0 or less, the row height is kPickerRowHeight, so the
// result is always positive.
double PickerView::rowHeight(long component) const {
    auto delegate = delegate_.lock();
    const double height = delegate ? delegate->rowHeightForComponent(const_cast<PickerView&>(*this), component) : 0;
    return height > 0 ? height : kPickerRowHeight;
}

// The share splits the width left after the gaps: 320 wide with 3 columns gives (320 - 10) / 3 ≈
// 103.3 each. A positive delegate width replaces the share for that column only, so the widths
// need not add up to the picker's width.
std::vector<double> PickerView::componentWidths() const {
    const long count = numberOfComponents();
    std::vector<double> widths(static_cast<std::size_t>(count), 0);
    if (count == 0) return widths;
    const double share = (bounds().width() - kColumnGap * static_cast<double>(count - 1)) / static_cast<double>(count);
    auto delegate = delegate_.lock();
    for (long c = 0; c < count; ++c) {
        const double asked = delegate ? delegate->widthForComponent(const_cast<PickerView&>(*this), c) : 0;
        widths[static_cast<std::size_t>(c)] = asked > 0 ? asked : share;
    }
    return widths;
}

// The columns are centred as a group: widths 100 and 150 in a picker 320 wide total 255, so the
// first starts at 32.5 and the second at 137.5. Each column spans the picker's full height; an
// unknown component gives an empty rect.
Rect PickerView::frameOfComponent(long component) const {
    const auto widths = componentWidths();
    if (component < 0 || component >= static_cast<long>(widths.size())) return {};
    double total = kColumnGap * static_cast<double>(widths.size() - 1);
    for (double w : widths) total += w;
    double x = (bounds().width() - total) / 2;
    for (long c = 0; c < component; ++c) x += widths[static_cast<std::size_t>(c)] + kColumnGap;
    return {x, 0, widths[static_cast<std::size_t>(component)], bounds().height()};
}

// Offsets from the picker's vertical middle by whole rows: selected row 3, row 5 and height 32 put
// the centre 64 below the middle.
Point PickerView::centerOfRow(long row, long component) const {
    const Rect column = frameOfComponent(component);
    const double offset = static_cast<double>(row - selectedRowInComponent(component)) * rowHeight(component);
    return {column.midX(), bounds().midY() + offset};
}

// The band uses the tallest row height of all columns. That height is positive whenever a column
// exists, so only a picker without columns gets an empty rect.
Rect PickerView::selectionBand() const {
    double height = 0;
    for (long c = 0; c < numberOfComponents(); ++c) height = std::max(height, rowHeight(c));
    if (height <= 0) return {};
    return {0, bounds().midY() - height / 2, bounds().width(), height};
}

// Rows outside the visible window have no cell and give nullptr. The view returned is the
// delegate's own view or the fallback label.
std::shared_ptr<View> PickerView::viewForRow(long row, long component) const {
    if (component < 0 || component >= static_cast<long>(columns_.size())) return nullptr;
    for (const auto& cell : columns_[static_cast<std::size_t>(component)]->subviews()) {
        if (cell->tag() == row && !cell->subviews().empty()) return cell->subviews().front();
    }
    return nullptr;
}

// Columns are made non-interactive so that touches on them reach the picker's own touch handlers.
void PickerView::rebuildColumns() {
    for (auto& column : columns_) column->removeFromSuperview();
    columns_.clear();
    for (long c = 0; c < numberOfComponents(); ++c) {
        auto column = std::make_shared<View>(frameOfComponent(c));
        column->setUserInteractionEnabled(false);
        columns_.push_back(column);
        addSubview(column);
        rebuildColumn(c);
    }
}

void PickerView::rebuildColumn(long component) {
    if (component < 0 || component >= static_cast<long>(columns_.size())) return;
    auto& column = columns_[static_cast<std::size_t>(component)];
    column->setFrame(frameOfComponent(component));
    // Iterates over a copy, because removeFromSuperview changes the column's subview list.
    for (auto cell : std::vector<std::shared_ptr<View>>(column->subviews())) cell->removeFromSuperview();
    const long selected = selectedRowInComponent(component);
    // A column without rows stays empty.
    if (selected < 0) return;
    auto delegate = delegate_.lock();
    const double height = rowHeight(component);
    const double width = column->bounds().width();
    const long last = numberOfRowsInComponent(component) - 1;
    // With 10 rows and row 0 selected, cells are made for rows 0 to 2; with row 5 selected, for
    // rows 3 to 7.
    for (long row = std::max(0L, selected - kVisibleRowsAround); row <= std::min(last, selected + kVisibleRowsAround);
         ++row) {
        // The column starts at y 0 and spans the picker's full height, so picker coordinates work
        // here; the selected row sits centred on the middle.
        const double y = bounds().midY() - height / 2 + static_cast<double>(row - selected) * height;
        auto cell = std::make_shared<View>(Rect{0, y, width, height});
        cell->setTag(static_cast<int>(row));
        std::shared_ptr<View> content = delegate ? delegate->viewForRow(*this, row, component) : nullptr;
        if (!content) {
            auto label = std::make_shared<Label>(Rect{0, 0, width, height});
            label->setTextAlignment(TextAlignment::Center);
            label->setFont(Font::system(21));
            if (delegate) label->setText(delegate->titleForRow(*this, row, component).value_or(""));
            content = label;
        }
        cell->addSubview(content);
        column->addSubview(cell);
    }
}

// Each layout pass rebuilds every column's cells, so frames follow size changes and the delegate
// is asked for row views again.
void PickerView::layoutSubviews() {
    for (long c = 0; c < static_cast<long>(columns_.size()); ++c) rebuildColumn(c);
}

// Only x is tested, with half-open ranges, so a point in a gap between columns or beside them
// gives -1.
long PickerView::componentAt(Point point) const {
    for (long c = 0; c < numberOfComponents(); ++c) {
        const Rect column = frameOfComponent(c);
        if (point.x >= column.minX() && point.x < column.maxX()) return c;
    }
    return -1;
}

void PickerView::touchesBegan(const Touch& touch) {
    const Point point = touch.locationIn(this);
    touchStart_ = point;
    // May be -1; touchesEnded then finds no selected row and does nothing.
    touchComponent_ = componentAt(point);
}

void PickerView::touchesEnded(const Touch& touch) {
    if (!touchStart_) return;
    const Point start = *touchStart_;
    const long component = touchComponent_;
    // The tracking state is cleared first, so a second end without a new begin returns at once.
    touchStart_.reset();
    touchComponent_ = -1;
    const long current = selectedRowInComponent(component);
    if (current < 0) return;
    const Point end = touch.locationIn(this);
    const double height = rowHeight(component);
    const double dy = end.y - start.y;
    // A tap settles the column on the tapped row; a drag turns it by the distance moved.
    const double rows = std::hypot(end.x - start.x, dy) < kTapSlop ? (end.y - bounds().midY()) / height : -dy / height;
    const long target = std::clamp(current + static_cast<long>(std::lround(rows)), 0L,
                                   numberOfRowsInComponent(component) - 1);
    if (target == current) return;
    selectRow(target, component, true);
    // keep holds the picker across the delegate call.
    auto keep = shared();
    if (auto delegate = delegate_.lock()) delegate->didSelectRow(*this, target, component);
}

// A cancelled touch drops the tracking without selecting anything.
void PickerView::touchesCancelled(const Touch&) {
    touchStart_.reset();
    touchComponent_ = -1;
}

}  // namespace mulan::ui
