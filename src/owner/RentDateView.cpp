/*
 * A table view for a car's rent dates, built around a shared car record. setCarDetailModel makes a
 * RentPauseControl for that record, and the control decides how many sections show. The control's
 * `changed` callback reloads the table, so the sections follow the pause state. Tapping a row asks
 * the control to push its screen on the parent screen's navigation controller.
 */
#include "owner/RentDateView.h"

#include "owner/AddCarFormCells.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "screen/AbsViewController.h"

namespace mulan {

// A null model is replaced by an empty record. Each call makes a new control and removes any old
// table, so calling it again never stacks two tables.
void RentDateView::setCarDetailModel(std::shared_ptr<CarDetailModel> model) {
    carDetailModel = model ? std::move(model) : std::make_shared<CarDetailModel>();
    pauseControl = std::make_shared<RentPauseControl>(carDetailModel);
    pauseControl->changed = bindWeak(*this, [](RentDateView& view) { view.tableView->reloadData(); });
    if (tableView) tableView->removeFromSuperview();
    setBackgroundColor(ui::Color::clear());
    // The table takes the view's current bounds, so the frame must be set before this call.
    tableView = std::make_shared<ui::TableView>(ui::Rect(0, 0, bounds().width(), bounds().height()));
    tableView->setBackgroundColor(ui::Color::clear());
    tableView->setScrollEnabled(false);
    AbsViewController::setExtraCellLineHidden(*tableView);
    tableView->setDataSource(weakOf(*this));
    tableView->setTableDelegate(weakOf(*this));
    addSubview(tableView);
}

std::shared_ptr<ui::TableViewCell> RentDateView::tableViewCellForRowAtIndexPath(ui::TableView&,
                                                                                const ui::IndexPath& indexPath) {
    // The first section holds the switch cell (type 1); the others are row cells (type 2).
    auto cell = std::make_shared<AddCarTableViewCell>(indexPath.section == 0 ? "rentDateSwitch" : "rentDateRow");
    cell->setType(indexPath.section == 0 ? 1 : 2);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->titleLabel->setText(RentPauseControl::kRowTitles[static_cast<std::size_t>(indexPath.section)]);
    // The switch is attached again each time the cell is built, so the control always holds the
    // latest switch.
    if (indexPath.section == 0) pauseControl->attachSwitch(cell->rentSwitch);
    return cell;
}

std::shared_ptr<ui::View> RentDateView::tableViewViewForHeaderInSection(ui::TableView&, long) {
    auto header = std::make_shared<ui::View>();
    header->setBackgroundColor(ui::Color::clear());
    return header;
}

double RentDateView::tableViewHeightForFooterInSection(ui::TableView&, long section) {
    // Footers are measured against the screen width, not this view's width.
    return RentPauseControl::footerHeight(section, ui::Application::shared().screenBounds().width());
}

std::shared_ptr<ui::View> RentDateView::tableViewViewForFooterInSection(ui::TableView&, long section) {
    return RentPauseControl::footerView(section, ui::Application::shared().screenBounds().width());
}

// Nothing is pushed once the parent is gone or has no navigation controller. Section 0, the switch
// row, opens nothing.
void RentDateView::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, false);
    auto parent = parentVC.lock();
    auto* navigation = parent ? parent->navigationController() : nullptr;
    if (!navigation) return;
    if (indexPath.section == 1) pauseControl->openNotRentDays(*navigation);
    if (indexPath.section == 2) pauseControl->openHours(*navigation);
}

}  // namespace mulan
