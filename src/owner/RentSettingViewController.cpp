/*
 * Builds the rent settings menu as its own screen: a grouped table of four sections with one row
 * each, titled from kTitles and with the matching tipArray note in the section footer. viewDidLoad
 * creates the table, so it must run before redraw or any row is drawn. Rows 0, 1 and 3 show the
 * switch state stored in the shared carDetailModel, and row 2 shows only an arrow. Selecting a row
 * pushes its editor; the editors' blocks write the new value into the same record and reload the
 * table, so the menu shows it as soon as the editor reports.
 */
#include "owner/RentSettingViewController.h"

#include "Utils/TextLayout.h"
#include "controls/PersonInfoCell.h"
#include "controls/Style.h"
#include "owner/AutoOrderViewController.h"
#include "owner/CarManageRules.h"
#include "owner/RentPlanningViewController.h"
#include "owner/SendCarViewController.h"
#include "owner/VoiceRemindViewController.h"
#include "platform/base/WeakBind.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace mulan {

namespace {

// The note text spans the table's width less a 10-point margin on each side, so a 375-wide table
// gives 355; the footer height and the footer label both use this width so they agree.
double menuNoteWidth(const ui::TableView& table) { return table.bounds().width() - 20; }

}  // namespace

void RentSettingViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(style::paper());
    const ui::Rect bounds = view()->bounds();
    // The table starts below the custom bar and fills the rest of the view, so its height is the
    // view's height less kBarHeight.
    tableView = std::make_shared<ui::TableView>(ui::Rect{0, style::kBarHeight, bounds.width(), bounds.height() - style::kBarHeight},
                                                ui::TableViewStyle::Grouped);
    tableView->setBackgroundColor(style::formPaper());
    // The table gets the same weak handle that openRow later locks with .lock(), so it does not
    // keep the controller alive.
    tableView->setDataSource(weakOf(*this));
    tableView->setTableDelegate(weakOf(*this));
    view()->addSubview(tableView);
}

// Needs the table made in viewDidLoad; the editors' blocks call it after changing the record.
void RentSettingViewController::redraw() { tableView->reloadData(); }

std::shared_ptr<ui::TableViewCell> RentSettingViewController::tableViewCellForRowAtIndexPath(ui::TableView&,
                                                                                            const ui::IndexPath& path) {
    // A new cell is made on each call, so the arrow added in the default case is never stacked on
    // a reused cell.
    auto cell = std::make_shared<PersonInfoCell>(ui::TableViewCellStyle::Default, "rentSettingMenuRow");
    // The table has exactly kTitles.size() sections, so the section always indexes kTitles within
    // range.
    cell->leftLabel->setText(kTitles[static_cast<std::size_t>(path.section)]);
    cell->leftLabel->setFont(style::bodyFont());
    cell->rightLabel->setFont(style::bodyFont());
    // carDetailModel starts as a new empty record, and the opener may replace it with the shared
    // car record whose values these rows show.
    const auto& car = *carDetailModel;
    switch (path.section) {
        case 0: cell->rightLabel->setText(carmanage::switchDetail(car.isCarDoor)); break;
        case 1: cell->rightLabel->setText(carmanage::switchDetail(car.isAutoReceived)); break;
        case 3: cell->rightLabel->setText(carmanage::switchDetail(car.isVoiceToOrder)); break;
        // Only section 2, the rent plan, reaches this case: it has no stored value, only an arrow
        // 20 points square, 30 from the right edge and 15 from the top, so it sits centred in the
        // 50-point row (15 + 20 + 15).
        default: {
            cell->rightLabel->setText("");
            const double w = cell->bounds().width();
            auto arrow = std::make_shared<ui::ImageView>(ui::Rect{w - 30, 15, 20, 20});
            arrow->setImage(ui::imageNamed("cell_click"));
            cell->contentView()->addSubview(arrow);
        }
    }
    return cell;
}

std::shared_ptr<ui::View> RentSettingViewController::tableViewViewForHeaderInSection(ui::TableView&, long) {
    // An empty clear view, so only the gap from tableViewHeightForHeaderInSection shows: 20 above
    // the first row and 10 above the others.
    auto header = std::make_shared<ui::View>();
    header->setBackgroundColor(ui::Color::clear());
    return header;
}

double RentSettingViewController::tableViewHeightForFooterInSection(ui::TableView& table, long section) {
    // The last section's footer gets a fixed 40 whatever its note's length; every other footer is
    // the note's measured height plus 10, which is 5 above the label and 5 below, so a note
    // measuring 34 gives 44.
    if (section == static_cast<long>(kTitles.size()) - 1) return 40;
    return textLayout::calculateTextHeight(tipArray[static_cast<std::size_t>(section)], menuNoteWidth(table), kNoteFont) + 10;
}

std::shared_ptr<ui::View> RentSettingViewController::tableViewViewForFooterInSection(ui::TableView& table, long section) {
    const char* note = tipArray[static_cast<std::size_t>(section)];
    const double width = menuNoteWidth(table);
    auto footer = std::make_shared<ui::View>();
    footer->setBackgroundColor(ui::Color::clear());
    auto label = std::make_shared<ui::Label>(
        ui::Rect{10, 5, width, textLayout::calculateTextHeight(note, width, kNoteFont)});
    label->setFont(ui::Font::system(kNoteFont));
    label->setTextColor(style::settingNote());
    label->setNumberOfLines(0);
    label->setText(note);
    footer->addSubview(label);
    return footer;
}

void RentSettingViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    // Deselects first so the row is not left highlighted when the user comes back from the editor.
    table.deselectRowAtIndexPath(path, true);
    openRow(path.section);
}

void RentSettingViewController::openRow(long section) {
    // Without a navigation controller no editor can be pushed, so the tap does nothing.
    auto* navigation = navigationController();
    if (!navigation) return;
    // A strong reference to this menu, used only by the rent plan editor.
    auto self = weakOf(*this).lock();
    switch (section) {
        case 0: {
            auto next = std::make_shared<SendCarViewController>();
            next->carDetailModel = carDetailModel;
            // The block is bound weakly to this menu; it stores the delivery value in the shared
            // record and redraws so row 0 shows it.
            next->carDoorblock = bindWeak(*this, [](RentSettingViewController& menu, const std::string& value) {
                menu.carDetailModel->isCarDoor = value;
                menu.redraw();
            });
            return navigation->pushViewController(next, true);
        }
        case 1: {
            auto next = std::make_shared<AutoOrderViewController>();
            next->carDetailModel = carDetailModel;
            // Same pattern as row 0, for automatic order acceptance in row 1.
            next->autoOrderblock = bindWeak(*this, [](RentSettingViewController& menu, const std::string& value) {
                menu.carDetailModel->isAutoReceived = value;
                menu.redraw();
            });
            return navigation->pushViewController(next, true);
        }
        case 2: {
            // The editor gets no car from here: it publishes nothing and says so.
            auto next = std::make_shared<RentPlanningViewController>();
            // The rent plan editor holds this menu rather than a car record or a block.
            next->rentSettingVC = self;
            next->formType = 2;
            return navigation->pushViewController(next, true);
        }
        case 3: {
            platform::AnalyticsService::shared().event("RentPlan_Setup_Click");
            auto next = std::make_shared<VoiceRemindViewController>();
            next->carDetailModel = carDetailModel;  // the reminder's period is saved for this car
            // Stores the reminder switch in the shared record and redraws so row 3 shows it.
            next->voiceRemindBlock = bindWeak(*this, [](RentSettingViewController& menu, const std::string& value) {
                menu.carDetailModel->isVoiceToOrder = value;
                menu.redraw();
            });
            return navigation->pushViewController(next, true);
        }
        // Any other section opens nothing.
        default: return;
    }
}

}  // namespace mulan
