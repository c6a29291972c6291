/*
 * Each data-source and delegate answer calls its block when one is set and otherwise falls back:
 * one section, one row per section, kDefaultRowHeight for rows, kDefaultSectionHeaderHeight for
 * headers, and no action on selection.
 */
#include "controls/RootTableView.h"

namespace mulan {

std::shared_ptr<RootTableView> RootTableView::initWithFrame(const ui::Rect& frame, ui::TableViewStyle style) {
    auto table = std::make_shared<RootTableView>(frame, style);
    // The table answers itself, which needs a shared pointer to itself; that is why tables are
    // made through this factory and not the constructor alone.
    table->setDataSource(table);
    table->setTableDelegate(table);
    return table;
}

RootTableView::RootTableView(const ui::Rect& frame, ui::TableViewStyle style) : ui::TableView(frame, style) {
    setBackgroundColor(ui::Color::clear());
}

// The block's count is returned as is, with no check.
long RootTableView::numberOfSectionsInTableView(ui::TableView&) { return sectionNumber ? sectionNumber() : 1; }

long RootTableView::tableViewNumberOfRowsInSection(ui::TableView&, long section) {
    return rowNumber ? rowNumber(section) : 1;
}

std::shared_ptr<ui::TableViewCell> RootTableView::tableViewCellForRowAtIndexPath(ui::TableView&,
                                                                                const ui::IndexPath& indexPath) {
    return cell ? cell(indexPath) : nullptr;
}

double RootTableView::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    return heightBlock ? heightBlock(indexPath) : kDefaultRowHeight;
}

double RootTableView::tableViewHeightForHeaderInSection(ui::TableView&, long section) {
    return sectionHeaderhegight ? sectionHeaderhegight(section) : kDefaultSectionHeaderHeight;
}

void RootTableView::tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    // An empty select leaves a tap with no effect beyond the table's own selection.
    if (select) select(indexPath);
}

}  // namespace mulan
