/*
 * Shows one car's rent settings as a grouped table whose sections come from a RentPauseControl
 * built on the screen's own car record, so both read and write the same CarDetailModel. Section 0
 * holds the pause switch; each other section is one tappable row whose title, footer and target
 * the control supplies. Any change the control reports reloads the table, so the section count
 * follows the switch.
 */
#include "owner/OwnerRentConditionController.h"

#include "controls/PersonInfoCell.h"
#include "controls/Style.h"
#include "owner/CarManageNoRentCell.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/NavigationController.h"

namespace mulan {

void OwnerRentConditionController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(style::paper());
    mCustomBar()->addNavigationBarTitle("租期设置");
    // The control is handed the same shared record, so values the opener put into carDetailModel
    // are the ones it shows and edits.
    pauseControl = std::make_shared<RentPauseControl>(carDetailModel);
    // Bound weakly, so a change reported after the screen is gone reloads nothing.
    pauseControl->changed = bindWeak(*this, [](OwnerRentConditionController& screen) {
        screen.tableViewOfCondition->reloadData();
    });

    const ui::Rect bounds = view()->bounds();
    tableViewOfCondition = std::make_shared<ui::TableView>(ui::Rect(0, 64, bounds.width(), bounds.height() - 64),
                                                           ui::TableViewStyle::Grouped);
    tableViewOfCondition->setBackgroundColor(style::formPaper());
    tableViewOfCondition->setDataSource(weakOf(*this));
    tableViewOfCondition->setTableDelegate(weakOf(*this));
    view()->addSubview(tableViewOfCondition);
}

std::shared_ptr<ui::TableViewCell> OwnerRentConditionController::tableViewCellForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath& indexPath) {
    if (indexPath.section == 0) {
        // The switch cell is built once and kept, so the switch is attached to the control only
        // once, however often the row reloads.
        if (!switchCell) {
            switchCell = std::make_shared<CarManageNoRentCell>("rentConditionSwitch");
            switchCell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
            switchCell->textLabel()->setText(std::string("   ") + RentPauseControl::kRowTitles[0]);
            pauseControl->attachSwitch(switchCell->rentSwitch);
        }
        return switchCell;
    }
    auto cell = std::make_shared<PersonInfoCell>(ui::TableViewCellStyle::Default, "rentConditionRow");
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    // Section n takes kRowTitles[n], so the sections the control reports must stay within that
    // table.
    cell->leftLabel->setText(RentPauseControl::kRowTitles[static_cast<std::size_t>(indexPath.section)]);
    cell->leftLabel->setFont(style::bodyFont());
    return cell;
}

double OwnerRentConditionController::tableViewHeightForFooterInSection(ui::TableView& table, long section) {
    return RentPauseControl::footerHeight(section, table.bounds().width());
}

std::shared_ptr<ui::View> OwnerRentConditionController::tableViewViewForFooterInSection(ui::TableView& table,
                                                                                      long section) {
    return RentPauseControl::footerView(section, table.bounds().width());
}

void OwnerRentConditionController::tableViewDidSelectRowAtIndexPath(ui::TableView& table,
                                                                   const ui::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    auto* navigation = navigationController();
    if (!navigation) return;
    // A tap on section 0 (the switch row) or on any section past 2 only clears the selection.
    if (indexPath.section == 1) pauseControl->openNotRentDays(*navigation);
    if (indexPath.section == 2) pauseControl->openHours(*navigation);
}

}  // namespace mulan
