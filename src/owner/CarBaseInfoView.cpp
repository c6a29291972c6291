/*
 * Lists the car's five editable parts as one-row table sections and pushes the matching editing
 * screen when a row is tapped. initWithFrame builds the table with this view as its own data
 * source and delegate. A tap does nothing until setParentVC and setCarDetailModel have given it a
 * live parent with a navigation controller and a record. Row titles come from tableArray by
 * section, and only the documents row shows a detail text. The configuration and description
 * screens get the same shared record, so their saves show up here, while the info screen gets a
 * copy.
 */
#include "owner/CarBaseInfoView.h"

#include "Services/Notifications.h"
#include "Services/Singleton/GlobalModel.h"
#include "Services/Singleton/JXSingleton.h"
#include "controls/Style.h"
#include "owner/AddCarFormCells.h"
#include "owner/CarBaseInfoViewController.h"
#include "owner/CarConfigurationViewController.h"
#include "owner/CarDescriptionViewController.h"
#include "owner/OwnerCarImagesViewController.h"
#include "owner/OwnerMaterialAuthViewController.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/NavigationController.h"
#include "screen/AbsViewController.h"

namespace mulan {

std::shared_ptr<CarBaseInfoView> CarBaseInfoView::initWithFrame(const ui::Rect& frame) {
    auto menu = std::make_shared<CarBaseInfoView>(frame);
    menu->setBackgroundColor(ui::Color::clear());
    menu->tableView = std::make_shared<ui::TableView>(menu->bounds(), ui::TableViewStyle::Plain);
    menu->tableView->setBackgroundColor(ui::Color::clear());
    menu->tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    // With scrolling off, any row below the frame's height cannot be reached.
    menu->tableView->setScrollEnabled(false);
    menu->tableView->registerCellFactory(kCellIdentifier,
                                         [](const std::string& id) { return std::make_shared<AddCarTableViewCell>(id); });
    menu->tableView->setDataSource(menu);
    menu->tableView->setTableDelegate(menu);
    menu->addSubview(menu->tableView);
    return menu;
}

void CarBaseInfoView::setCarDetailModel(std::shared_ptr<CarDetailModel> model) {
    carDetailModel = std::move(model);
    tableView->reloadData();
}

// Each header is an empty, transparent 8-point strip that spaces the one-row sections apart; its
// height comes from tableViewHeightForHeaderInSection.
std::shared_ptr<ui::View> CarBaseInfoView::tableViewViewForHeaderInSection(ui::TableView& table, long) {
    auto gap = std::make_shared<ui::View>(ui::Rect(0, 0, table.bounds().width(), 8));
    gap->setBackgroundColor(ui::Color::clear());
    return gap;
}

std::shared_ptr<ui::TableViewCell> CarBaseInfoView::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                  const ui::IndexPath& indexPath) {
    auto cell = std::static_pointer_cast<AddCarTableViewCell>(table.dequeueReusableCellWithIdentifierForIndexPath(kCellIdentifier, indexPath));
    cell->setType(2);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const auto section = static_cast<std::size_t>(indexPath.section);
    // A section past the end of tableArray gets an empty title instead of an out-of-range read.
    cell->titleLabel->setText(section < tableArray.size() ? tableArray[section] : "");
    const bool documents = section == 1;
    // Only section 1 shows a detail, the record's certificate description; it is empty when no
    // record is set yet or the description is absent.
    cell->detailLabel->setText(documents && carDetailModel ? carDetailModel->carCertificateDesc.value_or("") : "");
    cell->detailLabel->setTextColor(style::accent());
    return cell;
}

void CarBaseInfoView::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    auto parent = parentVC.lock();
    // The row is deselected first, so an ignored tap still clears its highlight.
    if (!parent || !parent->navigationController() || !carDetailModel) return;
    std::shared_ptr<ui::ViewController> next;
    switch (indexPath.section) {
        case 0: {
            auto info = std::make_shared<CarBaseInfoViewController>();
            // Copies the record by value, so edits made on that screen do not reach the shared
            // record held here.
            info->carDetailModel = *carDetailModel;
            next = info;
            break;
        }
        case 1: {
            auto documents = std::make_shared<OwnerMaterialAuthViewController>();
            documents->userModel = JXSingleton::shareInstance().global.userModel;
            documents->materialType = 2;
            documents->carId = carDetailModel->id;
            // After the documents are committed, a notification asks for the car's details to be
            // refreshed; the callback does not reload this table itself.
            documents->finishCommit = [] { notify::post(notify::RefreshCarManageDetailInfo); };
            next = documents;
            break;
        }
        case 2: {
            auto photos = std::make_shared<OwnerCarImagesViewController>();
            photos->carId = carDetailModel->id;
            // Bound weakly: if this view is gone when the photos screen reports a new head-picture
            // state, the callback does nothing.
            photos->settingImgCompletion = bindWeak(*this, [](CarBaseInfoView& menu, const std::string& state) {
                if (menu.carDetailModel) menu.carDetailModel->carHeadPicState = state;
            });
            next = photos;
            break;
        }
        case 3: {
            auto configuration = std::make_shared<CarConfigurationViewController>();
            // Shares the pointer, as the description screen does in case 4, so a successful save
            // there writes into this same record.
            configuration->carDetailModel = carDetailModel;
            next = configuration;
            break;
        }
        case 4: {
            auto description = std::make_shared<CarDescriptionViewController>();
            description->carDetailModel = carDetailModel;
            next = description;
            break;
        }
        // A section with no screen pushes nothing.
        default: return;
    }
    parent->navigationController()->pushViewController(next, true);
}

}  // namespace mulan
