#pragma once

#include <functional>
#include <memory>

#include "platform/ui/TableView.h"

namespace mulan {

// A table that is its own data source and delegate and asks blocks for its counts, heights, cells and selection.
// Made with initWithFrame (a shared pointer is needed for the table to answer itself).
class RootTableView : public ui::TableView, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr double kDefaultSectionHeaderHeight = 0.1;

    // initWithFrame:style: the table answers itself; clear background.
    static std::shared_ptr<RootTableView> initWithFrame(const ui::Rect& frame, ui::TableViewStyle style);
    RootTableView(const ui::Rect& frame, ui::TableViewStyle style);
    std::string className() const override { return "RootTableView"; }

    std::function<long()> sectionNumber;                                       // absent: 1
    std::function<long(long section)> rowNumber;                               // absent: 1
    std::function<double(const ui::IndexPath&)> heightBlock;                   // absent: 44
    std::function<double(long section)> sectionHeaderhegight;                  // absent: 0.1
    std::function<std::shared_ptr<ui::TableViewCell>(const ui::IndexPath&)> cell;
    std::function<void(const ui::IndexPath&)> select;                          // absent: nothing
    std::function<long()> sectionnumber;                                       // kept as declared; never used

    void setSectionNumber(std::function<long()> block) { sectionNumber = std::move(block); }
    void setRowNumber(std::function<long(long)> block) { rowNumber = std::move(block); }
    void setHeightBlock(std::function<double(const ui::IndexPath&)> block) { heightBlock = std::move(block); }
    void setSectionHeaderhegight(std::function<double(long)> block) { sectionHeaderhegight = std::move(block); }
    void setCell(std::function<std::shared_ptr<ui::TableViewCell>(const ui::IndexPath&)> block) {
        cell = std::move(block);
    }
    void setSelect(std::function<void(const ui::IndexPath&)> block) { select = std::move(block); }

    long numberOfSectionsInTableView(ui::TableView&) override;
    long tableViewNumberOfRowsInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView&,
                                                                       const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) override;
    double tableViewHeightForHeaderInSection(ui::TableView&, long section) override;
    // A row tap calls `select`; the row stays selected.
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) override;
};

}  // namespace mulan
