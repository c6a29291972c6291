/*
 * Builds a scrolling list of cells laid out from a data source and delegate. measure asks for
 * section and row counts and heights, stores each section's header, row and footer positions in
 * sections_, and sets the content size. tile uses those positions to place cells only for rows
 * meeting the visible part. Cells that leave go into a pool keyed by reuse identifier, which
 * dequeue hands back. layoutSubviews loads the data on its first pass and re-measures and re-tiles
 * on later ones. Taps select rows through the delegate, and a left swipe on an editable row shows
 * a delete button whose tap the data source commits.
 */
#include "platform/ui/TableView.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Button.h"

namespace mulan::ui {

// ---- TableViewCell ----

TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : View(Rect{0, 0, 320, TableView::kDefaultRowHeight}), style_(style), reuseIdentifier_(std::move(reuseIdentifier)) {
    setBackgroundColor(Color::whiteColor());
    // The content view starts at the cell's initial bounds; layoutSubviews resizes it to leave
    // room for an accessory.
    contentView_ = std::make_shared<View>(bounds());
    addSubview(contentView_);
}

const std::shared_ptr<Label>& TableViewCell::textLabel() {
    // Labels and the image view are made on first ask; setNeedsLayout gets them placed in the next
    // layout pass.
    if (!textLabel_) {
        textLabel_ = std::make_shared<Label>();
        contentView_->addSubview(textLabel_);
        setNeedsLayout();
    }
    return textLabel_;
}

const std::shared_ptr<Label>& TableViewCell::detailTextLabel() {
    // A Default cell never gets a detail label, so callers receive a null pointer.
    if (!detailTextLabel_ && style_ != TableViewCellStyle::Default) {
        detailTextLabel_ = std::make_shared<Label>();
        detailTextLabel_->setFont(Font::system(style_ == TableViewCellStyle::Subtitle ? 12 : 17));
        detailTextLabel_->setTextColor(Color::gray());
        if (style_ == TableViewCellStyle::Value1) detailTextLabel_->setTextAlignment(TextAlignment::Right);
        contentView_->addSubview(detailTextLabel_);
        setNeedsLayout();
    }
    return detailTextLabel_;
}

const std::shared_ptr<ImageView>& TableViewCell::imageView() {
    if (!imageView_) {
        imageView_ = std::make_shared<ImageView>();
        contentView_->addSubview(imageView_);
        setNeedsLayout();
    }
    return imageView_;
}

// Only the flag is stored; the animated argument is ignored.
void TableViewCell::setSelected(bool selected, bool) { selected_ = selected; }

void TableViewCell::setAccessoryType(TableViewCellAccessoryType type) {
    // Setting the same type again skips the layout pass.
    if (type == accessoryType_) return;
    accessoryType_ = type;
    setNeedsLayout();
}

void TableViewCell::setHighlighted(bool highlighted, bool) { highlighted_ = highlighted; }

void TableViewCell::layoutSubviews() {
    // Example: a 320-wide cell with any accessory gets a content view 320 − kAccessoryWidth wide;
    // with None it fills the cell.
    const double accessory = accessoryType_ == TableViewCellAccessoryType::None ? 0 : kAccessoryWidth;
    contentView_->setFrame({0, 0, std::max(0.0, bounds().width() - accessory), bounds().height()});
    const Rect b = contentView_->bounds();
    // The standard parts: image at the left, text after it, detail right-aligned (value 1) or below (subtitle).
    double x = 15;
    // The image view is placed only when it holds an image, at its natural size, centred
    // vertically. Example: a 30-wide image moves the text to x 60.
    if (imageView_ && imageView_->image()) {
        const Size size = imageView_->sizeThatFits({});
        imageView_->setFrame({15, (b.height() - size.height) / 2, size.width, size.height});
        x = 15 + size.width + 15;
    }
    // The text takes what is left after a 15-point right margin, floored at 0.
    const double width = std::max(0.0, b.width() - x - 15);
    if (textLabel_) {
        // A Subtitle cell splits its height, with text on top and detail below; other styles give
        // both labels the full height.
        const double height = style_ == TableViewCellStyle::Subtitle ? b.height() / 2 : b.height();
        textLabel_->setFrame({x, 0, width, height});
    }
    if (detailTextLabel_) {
        if (style_ == TableViewCellStyle::Subtitle) {
            detailTextLabel_->setFrame({x, b.height() / 2, width, b.height() / 2});
        } else {
            detailTextLabel_->setFrame({x, 0, width, b.height()});
        }
    }
}

// ---- TableView ----

TableView::TableView(const Rect& frame, TableViewStyle style) : ScrollView(frame), style_(style) {
    setBackgroundColor(style == TableViewStyle::Grouped ? Color::rgb(239, 239, 244) : Color::whiteColor());
    // A list may be pulled past its top and bottom even when its rows fit.
    setAlwaysBounceVertical(true);
    tap_ = std::make_shared<TapGestureRecognizer>();
    // The tap and swipe recognisers leave touches to the views under the finger, so buttons inside
    // cells still work.
    tap_->setCancelsTouchesInView(false);
    tap_->addAction([this](GestureRecognizer& tap) { handleTap(tap); });
    addGestureRecognizer(tap_);
    swipe_ = std::make_shared<SwipeGestureRecognizer>();
    // Both directions are recognised: handleSwipe opens on a left swipe and only closes on a right
    // one.
    swipe_->direction = SwipeGestureRecognizer::Left | SwipeGestureRecognizer::Right;
    swipe_->setCancelsTouchesInView(false);
    swipe_->addAction([this](GestureRecognizer& swipe) { handleSwipe(swipe); });
    addGestureRecognizer(swipe_);
    // A sideways drag over rows that cannot scroll sideways is a swipe on a row, not a scroll.
    panGestureRecognizer()->shouldBegin = [this](GestureRecognizer& pan) {
        // Example: moving (30, 10) is mostly sideways, so the pan begins only when the content is
        // wider than the table, leaving the swipe to the row.
        const Point moved = pan.locationInView(nullptr) - pan.startLocation();
        return std::abs(moved.y) >= std::abs(moved.x) || contentSize().width > bounds().width();
    };
}

void TableView::setDataSource(std::weak_ptr<TableViewDataSource> dataSource) { dataSource_ = std::move(dataSource); }

void TableView::setTableDelegate(std::weak_ptr<TableViewDelegate> delegate) {
    // The same object is held twice: once as the scroll view's delegate for scroll events, and
    // once typed for table questions.
    setDelegate(std::weak_ptr<ScrollViewDelegate>(delegate));
    delegate_ = std::move(delegate);
}

void TableView::setTableHeaderView(std::shared_ptr<View> view) {
    if (tableHeaderView_) tableHeaderView_->removeFromSuperview();
    tableHeaderView_ = std::move(view);
    if (tableHeaderView_) addSubview(tableHeaderView_);
    // Before the first load the layout pass measures anyway; afterwards the rows must move by the
    // new header's height at once.
    if (loaded_) measure();
    setNeedsLayout();
}

void TableView::setTableFooterView(std::shared_ptr<View> view) {
    if (tableFooterView_) tableFooterView_->removeFromSuperview();
    tableFooterView_ = std::move(view);
    if (tableFooterView_) addSubview(tableFooterView_);
    if (loaded_) measure();
    setNeedsLayout();
}

void TableView::setBackgroundView(std::shared_ptr<View> view) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    // Index 0 keeps the background behind everything; tile inserts rows at index 1 above it.
    if (backgroundView_) insertSubview(backgroundView_, 0);
    setNeedsLayout();
}

void TableView::registerCellFactory(const std::string& identifier,
                                    std::function<std::shared_ptr<TableViewCell>(const std::string&)> factory) {
    // A later registration for the same identifier replaces the earlier factory.
    factories_[identifier] = std::move(factory);
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
    auto it = pool_.find(identifier);
    if (it == pool_.end() || it->second.empty()) return nullptr;
    // The pool is used last in, first out. A reused cell is cleared of selection and highlight
    // before prepareForReuse and the caller see it.
    auto cell = std::move(it->second.back());
    it->second.pop_back();
    cell->setSelected(false);
    cell->setHighlighted(false);
    cell->prepareForReuse();
    return cell;
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifierForIndexPath(const std::string& identifier,
                                                                                       const IndexPath&) {
    if (auto cell = dequeueReusableCellWithIdentifier(identifier)) return cell;
    auto factory = factories_.find(identifier);
    // Without a pooled cell, the registered factory makes one; with no factory, or an empty one,
    // the result is null. The index path is not used.
    return factory != factories_.end() && factory->second ? factory->second(identifier) : nullptr;
}

double TableView::defaultSectionSpacing(double tableValue) const {
    // A negative value means the style's default: kGroupedSectionSpacing for grouped tables, 0 for
    // plain ones.
    if (tableValue >= 0) return tableValue;
    return style_ == TableViewStyle::Grouped ? kGroupedSectionSpacing : 0;
}

void TableView::recycle(const std::shared_ptr<TableViewCell>& cell) {
    cell->removeFromSuperview();
    // A cell with an empty reuse identifier is only detached, never pooled.
    if (!cell->reuseIdentifier().empty()) pool_[cell->reuseIdentifier()].push_back(cell);
}

void TableView::reloadData() {
    // Closes any open delete button first, so it does not stay in a recycled cell.
    endRowEditing();
    loaded_ = true;
    auto shown = std::move(visible_);
    // Clearing after the move leaves visible_ in a known empty state.
    visible_.clear();
    for (auto& [path, cell] : shown) recycle(cell);
    for (auto& section : sections_) {
        if (section.header) section.header->removeFromSuperview();
        if (section.footer) section.footer->removeFromSuperview();
    }
    // Dropping the sections makes measure and tile ask the delegate for header and footer views
    // again.
    sections_.clear();
    // The selection is forgotten on reload.
    selected_.reset();
    measure();
    buildSectionIndex();
    tile();
}

void TableView::reloadRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths) {
    // Only rows on screen are refreshed: their cells are pooled and tile asks the data source for
    // them again. Heights are not re-measured, and nothing happens before the first load.
    if (!loaded_) return;
    for (const auto& path : indexPaths) {
        auto found = visible_.find(path);
        if (found == visible_.end()) continue;
        recycle(found->second);
        visible_.erase(found);
    }
    tile();
}

void TableView::buildSectionIndex() {
    if (indexView_) indexView_->removeFromSuperview();
    indexView_.reset();
    auto source = dataSource();
    const auto titles = source ? source->sectionIndexTitlesForTableView(*this) : std::vector<std::string>();
    // An empty title list, or no data source, leaves the table without an index.
    if (titles.empty()) return;
    indexView_ = std::make_shared<View>();
    const double step = 16;
    for (std::size_t i = 0; i < titles.size(); ++i) {
        auto button = std::make_shared<Button>(Rect{0, static_cast<double>(i) * step, kSectionIndexWidth, step});
        button->setTitle(titles[i]);
        button->setTitleColor(Color::rgb(0, 105, 183));
        button->titleLabel()->setFont(Font::system(11));
        const std::string title = titles[i];
        const long index = static_cast<long>(i);
        // The button holds the table weakly, so the index does not keep its own table alive; the
        // data source maps the title and position to a section.
        button->addAction(ControlEvent::TouchUpInside, [weak = weak_from_this(), title, index](Control&) {
            auto table = std::static_pointer_cast<TableView>(weak.lock());
            auto asked = table ? table->dataSource() : nullptr;
            if (!asked) return;
            table->scrollToSection(asked->tableViewSectionForSectionIndexTitle(*table, title, index), false);
        });
        indexView_->addSubview(button);
    }
    indexView_->setFrame({0, 0, kSectionIndexWidth, static_cast<double>(titles.size()) * step});
    addSubview(indexView_);
}

void TableView::scrollToSection(long section, bool animated) {
    if (section < 0 || section >= numberOfSections()) return;
    const Point high = maximumContentOffset();
    const double y = sections_[static_cast<std::size_t>(section)].headerY;
    // Puts the section's header at the top, bounded below by −top inset and above by the largest
    // offset, which is never taken below −top. Example: header at 600 with a largest offset of 400
    // scrolls to 400.
    setContentOffset({contentOffset().x, std::clamp(y, -contentInset().top, std::max(-contentInset().top, high.y))},
                     animated);
}

void TableView::measure() {
    auto source = dataSource();
    auto delegate = tableDelegate();
    const long sectionCount = source ? std::max(0L, source->numberOfSectionsInTableView(*this)) : 0;
    // With the same section count, header and footer views and the asked flag carry over, so a
    // relayout does not ask the delegate for them again.
    const bool keepViews = sections_.size() == static_cast<std::size_t>(sectionCount);
    std::vector<Section> measured(static_cast<std::size_t>(sectionCount));
    double y = tableHeaderView_ ? tableHeaderView_->frame().height() : 0;
    for (long s = 0; s < sectionCount; ++s) {
        Section& section = measured[static_cast<std::size_t>(s)];
        if (keepViews) {
            section.header = sections_[static_cast<std::size_t>(s)].header;
            section.footer = sections_[static_cast<std::size_t>(s)].footer;
            section.askedForViews = sections_[static_cast<std::size_t>(s)].askedForViews;
        }
        // A negative or missing delegate height means the default for the header, row or footer.
        const double askedHeader = delegate ? delegate->tableViewHeightForHeaderInSection(*this, s) : -1;
        section.headerY = y;
        section.headerHeight = askedHeader >= 0 ? askedHeader : defaultSectionSpacing(sectionHeaderHeight_);
        y += section.headerHeight;
        // A non-zero section count implies a data source, so source is set here.
        const long rows = std::max(0L, source->tableViewNumberOfRowsInSection(*this, s));
        for (long r = 0; r < rows; ++r) {
            const double asked = delegate ? delegate->tableViewHeightForRowAtIndexPath(*this, {s, r}) : -1;
            const double height = asked >= 0 ? asked : rowHeight_;
            section.rowY.push_back(y);
            section.rowHeight.push_back(height);
            // Example: a 50-tall table header, a 0-tall plain header and two 44-point rows give
            // rowY 50 and 94 and a footer at 138.
            y += height;
        }
        const double askedFooter = delegate ? delegate->tableViewHeightForFooterInSection(*this, s) : -1;
        section.footerY = y;
        section.footerHeight = askedFooter >= 0 ? askedFooter : defaultSectionSpacing(sectionFooterHeight_);
        y += section.footerHeight;
    }
    sections_ = std::move(measured);
    const double width = bounds().width();
    if (tableHeaderView_) tableHeaderView_->setFrame({0, 0, width, tableHeaderView_->frame().height()});
    if (tableFooterView_) {
        tableFooterView_->setFrame({0, y, width, tableFooterView_->frame().height()});
        y += tableFooterView_->frame().height();
    }
    // The content is exactly as wide as the table, so it never scrolls sideways by default.
    setContentSize({width, y});
}

void TableView::tile() {
    // tiling_ stops a nested call, for example from a layout pass started while cells are added,
    // from tiling twice at once.
    if (!loaded_ || tiling_) return;
    tiling_ = true;
    auto source = dataSource();
    auto delegate = tableDelegate();
    Rect visibleRect = bounds();
    if (tilesOnlyWhereShown_) {
        for (const View* ancestor = superview(); ancestor != nullptr; ancestor = ancestor->superview()) {
            const Rect shown = ancestor->convertRectTo(ancestor->bounds(), this);
            const double top = std::max(visibleRect.minY(), shown.minY());
            const double bottom = std::min(visibleRect.maxY(), shown.maxY());
            // Only the vertical extent is cut. Example: table bounds 0…1000 with an ancestor
            // showing 200…500 of it gives a visible rect 200…500, so cells are made only for rows
            // on screen.
            visibleRect = {visibleRect.x(), top, visibleRect.width(), std::max(0.0, bottom - top)};
        }
    }
    const auto meets = [&](double y, double height) {
        // Zero-height items never meet. The overlap is open at both ends: a row at 44 of height 44
        // does not meet a visible range 0…44.
        return height > 0 && y < visibleRect.maxY() && y + height > visibleRect.minY();
    };
    // Cells that left the visible part go to the pool first, so that the rows coming in can take them.
    for (auto it = visible_.begin(); it != visible_.end();) {
        const auto& path = it->first;
        // A shown cell stays only if its row still exists after re-measuring and still meets the
        // visible rect.
        const bool stillThere = path.section < numberOfSections() &&
                                path.row < numberOfRowsInSection(path.section) &&
                                meets(sections_[static_cast<std::size_t>(path.section)].rowY[static_cast<std::size_t>(path.row)],
                                      sections_[static_cast<std::size_t>(path.section)].rowHeight[static_cast<std::size_t>(path.row)]);
        if (stillThere) {
            ++it;
        } else {
            recycle(it->second);
            it = visible_.erase(it);
        }
    }
    const double width = bounds().width();
    for (long s = 0; s < numberOfSections(); ++s) {
        Section& section = sections_[static_cast<std::size_t>(s)];
        const double headerY = shownHeaderY(section);
        // Header and footer views are asked for once per section, when either first comes into
        // view; a null answer is not asked for again.
        if (!section.askedForViews && (meets(headerY, section.headerHeight) ||
                                       meets(section.footerY, section.footerHeight))) {
            section.askedForViews = true;
            if (delegate) {
                section.header = delegate->tableViewViewForHeaderInSection(*this, s);
                section.footer = delegate->tableViewViewForFooterInSection(*this, s);
            }
        }
        if (section.header) {
            // Frames are set on every tile, so a plain table's header follows shownHeaderY as the
            // table scrolls.
            section.header->setFrame({0, headerY, width, section.headerHeight});
            if (section.header->superview() != this) addSubview(section.header);
        }
        if (section.footer) {
            section.footer->setFrame({0, section.footerY, width, section.footerHeight});
            if (section.footer->superview() != this) addSubview(section.footer);
        }
        // Rows lie in order: start at the last one beginning at or above the visible top, stop below its bottom, so
        // a scroll step costs the rows shown, not the rows of the list.
        const auto first = std::upper_bound(section.rowY.begin(), section.rowY.end(), visibleRect.minY());
        // upper_bound finds the first row starting below the top, and one back is the row holding
        // the top. Example: rowY {0, 44, 88} with the top at 50 gives 2 − 1 = 1. The result is
        // floored at 0 when the top is above the first row.
        for (auto r = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, first - section.rowY.begin() - 1));
             r < section.rowY.size() && section.rowY[r] < visibleRect.maxY(); ++r) {
            if (!meets(section.rowY[r], section.rowHeight[r])) continue;
            const IndexPath path{s, static_cast<long>(r)};
            // operator[] adds an empty slot for a new row, which is filled from the data source; a
            // null cell from the data source becomes a plain TableViewCell.
            auto& cell = visible_[path];
            if (!cell && source) {
                cell = source->tableViewCellForRowAtIndexPath(*this, path);
                if (!cell) cell = std::make_shared<TableViewCell>();
                // A freshly shown cell takes its selection from selected_.
                cell->setSelected(selected_ == path);
            }
            if (!cell) {
                // Without a data source the empty slot is removed again.
                visible_.erase(path);
                continue;
            }
            cell->setFrame({0, section.rowY[r], width, section.rowHeight[r]});
            if (cell->superview() != this) {
                // Rows lie below the section views and the table's own header and footer.
                insertSubview(cell, backgroundView_ ? 1 : 0);
            }
        }
    }
    // The background follows the visible rect, so it stays still while the rows scroll over it.
    if (backgroundView_) backgroundView_->setFrame(visibleRect);
    if (indexView_) {
        // The index stands still along the right edge, vertically centred, over the rows.
        const double height = indexView_->frame().height();
        // Example: a visible height of 500 and 10 titles (160 points) put the index at minY + 170;
        // an index taller than the view starts at the visible top.
        const double top = visibleRect.minY() + std::max(0.0, (visibleRect.height() - height) / 2);
        indexView_->setFrame({width - kSectionIndexWidth, top, kSectionIndexWidth, height});
        // Brought forward on each tile so header and footer views added in this pass do not cover
        // it.
        bringSubviewToFront(*indexView_);
    }
    tiling_ = false;
}

double TableView::shownHeaderY(const Section& section) const {
    if (style_ != TableViewStyle::Plain || section.headerHeight <= 0) return section.headerY;
    // A plain table holds the header of the section at its top while that section's rows pass under it, until the
    // section's end pushes it up.
    const double top = bounds().minY() + contentInset().top;
    const double sectionEnd = section.footerY + section.footerHeight;
    // Example: a header at 100, 30 tall, in a section ending at 400. With the top at 250 it shows
    // at 250; at 390 it is pushed to 370; at 50 it stays at 100.
    return std::max(section.headerY, std::min(top, sectionEnd - section.headerHeight));
}

bool TableView::sectionViewContains(Point point) const {
    for (const auto& section : sections_) {
        for (const auto* view : {section.header.get(), section.footer.get()}) {
            // Only attached, shown views count.
            if (view && view->superview() == this && !view->isHidden() && view->frame().contains(point)) return true;
        }
    }
    return false;
}

void TableView::layoutSubviews() {
    if (!loaded_) {
        // The first pass loads everything; later passes keep cells and re-measure before tiling.
        reloadData();
    } else {
        measure();
        tile();
    }
}

long TableView::numberOfRowsInSection(long section) const {
    if (section < 0 || section >= numberOfSections()) return 0;
    // Counts come from the last measure, not from the data source.
    return static_cast<long>(sections_[static_cast<std::size_t>(section)].rowY.size());
}

std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(const IndexPath& indexPath) const {
    auto it = visible_.find(indexPath);
    // Only rows with a cell on screen give a cell; others give null.
    return it == visible_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() const {
    std::vector<std::shared_ptr<TableViewCell>> cells;
    for (const auto& [path, cell] : visible_) cells.push_back(cell);
    return cells;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const {
    std::vector<IndexPath> paths;
    for (const auto& [path, cell] : visible_) paths.push_back(path);
    return paths;
}

std::shared_ptr<View> TableView::headerViewForSection(long section) const {
    if (section < 0 || section >= numberOfSections()) return nullptr;
    const auto& view = sections_[static_cast<std::size_t>(section)].header;
    // A view that was made but is not attached to the table gives null.
    return view && view->superview() == this ? view : nullptr;
}

std::shared_ptr<View> TableView::footerViewForSection(long section) const {
    if (section < 0 || section >= numberOfSections()) return nullptr;
    const auto& view = sections_[static_cast<std::size_t>(section)].footer;
    return view && view->superview() == this ? view : nullptr;
}

Rect TableView::rectForRowAtIndexPath(const IndexPath& indexPath) const {
    // numberOfRowsInSection gives 0 for a bad section, so this test also rejects out-of-range
    // sections and gives an empty Rect.
    if (indexPath.row < 0 || indexPath.row >= numberOfRowsInSection(indexPath.section)) return {};
    const auto& section = sections_[static_cast<std::size_t>(indexPath.section)];
    const auto r = static_cast<std::size_t>(indexPath.row);
    return {0, section.rowY[r], bounds().width(), section.rowHeight[r]};
}

Rect TableView::rectForHeaderInSection(long section) const {
    if (section < 0 || section >= numberOfSections()) return {};
    const auto& s = sections_[static_cast<std::size_t>(section)];
    return {0, s.headerY, bounds().width(), s.headerHeight};
}

Rect TableView::rectForFooterInSection(long section) const {
    if (section < 0 || section >= numberOfSections()) return {};
    const auto& s = sections_[static_cast<std::size_t>(section)];
    return {0, s.footerY, bounds().width(), s.footerHeight};
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) const {
    for (const auto& [path, shown] : visible_) {
        // Only cells on screen have an index path.
        if (shown.get() == &cell) return path;
    }
    return std::nullopt;
}

std::optional<Rect> TableView::separatorRectForCell(const TableViewCell& cell) const {
    if (separatorStyle_ == TableViewCellSeparatorStyle::None) return std::nullopt;
    const auto path = indexPathForCell(cell);
    if (!path) return std::nullopt;
    if (tableFooterView_) {
        // Nothing follows the table's last row: its line would stand alone above the footer.
        long lastSection = numberOfSections() - 1;
        while (lastSection >= 0 && numberOfRowsInSection(lastSection) == 0) --lastSection;
        if (path->section == lastSection && path->row == numberOfRowsInSection(lastSection) - 1) return std::nullopt;
    }
    const EdgeInsets inset = cell.ownSeparatorInset().value_or(separatorInset_);
    const Rect box = cell.bounds();
    // The cell's own inset wins over the table's, and negative sides count as 0. Example: a 320 ×
    // 44 cell with left inset 15 gives {15, 44 − thickness, 305, thickness}.
    const double left = std::max(0.0, inset.left);
    const double right = box.width() - std::max(0.0, inset.right);
    // Insets that meet, or a cell thinner than the line, give no line.
    if (right <= left || box.height() < kSeparatorThickness) return std::nullopt;
    return Rect{left, box.height() - kSeparatorThickness, right - left, kSeparatorThickness};
}

std::vector<Rect> TableView::fillerSeparatorRects() const {
    std::vector<Rect> lines;
    // Filler lines appear only in a loaded plain table without a footer view, with separators on
    // and a positive row height.
    if (!loaded_ || tableFooterView_ || style_ != TableViewStyle::Plain ||
        separatorStyle_ == TableViewCellSeparatorStyle::None || rowHeight_ <= 0) {
        return lines;
    }
    const Rect shown = bounds();
    const double left = std::max(0.0, separatorInset_.left);
    const double right = shown.width() - std::max(0.0, separatorInset_.right);
    if (right <= left) return lines;
    // The empty rows below the content, each with its line along its bottom, as far as the table shows.
    for (double y = contentSize().height + rowHeight_; y - kSeparatorThickness < shown.maxY(); y += rowHeight_) {
        if (y > shown.minY()) lines.push_back({left, y - kSeparatorThickness, right - left, kSeparatorThickness});
    }
    return lines;
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point point) const {
    for (long s = 0; s < numberOfSections(); ++s) {
        for (long r = 0; r < numberOfRowsInSection(s); ++r) {
            // A linear scan of every row, in content coordinates.
            if (rectForRowAtIndexPath({s, r}).contains(point)) return IndexPath{s, r};
        }
    }
    return std::nullopt;
}

void TableView::selectRowAtIndexPath(const IndexPath& indexPath, bool animated) {
    if (selected_ && *selected_ != indexPath) {
        // The old cell is deselected only if it is on screen; off-screen rows pick up selected_
        // when tile shows them.
        if (auto previous = cellForRowAtIndexPath(*selected_)) previous->setSelected(false, animated);
    }
    selected_ = indexPath;
    if (auto cell = cellForRowAtIndexPath(indexPath)) cell->setSelected(true, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath& indexPath, bool animated) {
    if (auto cell = cellForRowAtIndexPath(indexPath)) cell->setSelected(false, animated);
    if (selected_ == indexPath) selected_.reset();
}

void TableView::scrollToRowAtIndexPath(const IndexPath& indexPath, bool animated) {
    const Rect row = rectForRowAtIndexPath(indexPath);
    const Point high = maximumContentOffset();
    // The row's top goes to the top of the view, kept within the inset and the largest offset. An
    // invalid path gives a row at y 0.
    setContentOffset({contentOffset().x, std::clamp(row.y(), -contentInset().top, high.y)}, animated);
}

void TableView::handleSwipe(GestureRecognizer& swipe) {
    if (swipe.state() != GestureRecognizer::State::Ended) return;
    // Any finished swipe first closes an open button; one that closed a button, or went right,
    // stops there.
    const bool wasEditing = editing_.has_value();
    endRowEditing();
    // The start is in window coordinates and becomes table content coordinates, matching
    // locationInView(this), so the x difference gives the direction.
    const Point inContent = convertPointFrom(swipe.startLocation(), nullptr);
    if (swipe.locationInView(this).x > inContent.x || wasEditing) return;  // a swipe to the right only closes
    auto path = indexPathForRowAtPoint(inContent);
    auto source = dataSource();
    // A button opens only on an existing row that the data source allows to edit and whose cell is
    // on screen.
    if (!path || !source || !source->tableViewCanEditRowAtIndexPath(*this, *path)) return;
    auto cell = cellForRowAtIndexPath(*path);
    if (!cell) return;
    // This is the default title when there is no delegate to give one.
    std::string title = "删除";
    if (auto delegate = tableDelegate()) title = delegate->tableViewTitleForDeleteConfirmationButton(*this, *path);
    auto button = std::make_shared<Button>(
        Rect{cell->bounds().width() - kDeleteButtonWidth, 0, kDeleteButtonWidth, cell->bounds().height()});
    button->setBackgroundColor(Color::rgb(255, 59, 48));
    button->setTitle(title);
    button->setTitleColor(Color::whiteColor());
    // The button lives in one of the table's own cells and goes with the table: it may call back plainly.
    button->addAction(ControlEvent::TouchUpInside, [this, row = *path](Control&) {
        // keep holds the table while the data source runs, and the button is closed before the
        // delete is committed.
        auto keep = shared();
        endRowEditing();
        if (auto owner = dataSource()) owner->tableViewCommitDeleteForRowAtIndexPath(*this, row);
    });
    cell->addSubview(button);
    deleteButton_ = button;
    editing_ = path;
}

void TableView::endRowEditing() {
    if (deleteButton_) deleteButton_->removeFromSuperview();
    deleteButton_.reset();
    editing_.reset();
}

void TableView::handleTap(GestureRecognizer& tap) {
    if (!allowsSelection_ || tap.state() != GestureRecognizer::State::Ended) return;
    // While a delete button is open, any tap selects nothing.
    if (editing_) {
        // A tap beside the delete button only closes it.
        endRowEditing();
        return;
    }
    const Point point = tap.locationInView(this);
    // A header held over the rows takes the tap, not the row under it.
    if (sectionViewContains(point)) return;
    // The tap point is in content coordinates, as indexPathForRowAtPoint expects.
    auto path = indexPathForRowAtPoint(point);
    if (!path) return;
    auto keep = shared();
    // The row is selected before the delegate is told, so the delegate may deselect it again.
    selectRowAtIndexPath(*path, false);
    if (auto delegate = tableDelegate()) delegate->tableViewDidSelectRowAtIndexPath(*this, *path);
}

}  // namespace mulan::ui
