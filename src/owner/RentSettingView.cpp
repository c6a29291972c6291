/*
 * Shows a car's rent settings as a table with one section per row title. Each row shows a value
 * read from the shared car record. Tapping a row opens the matching screen through the parent
 * screen, and each screen's callback writes its result back into the same record and reloads the
 * table. The "计划出租" row first asks the server whether the car may get a rent plan, then opens the
 * editor in form 2 with this view as its delegate. The view passes the published plan's data on
 * through changeCarStateComplete.
 */
#include "owner/RentSettingView.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "Services/Network/ApiAnswer.h"
#include "Services/Requests/NWCarManage.h"
#include "Utils/Extensions.h"
#include "owner/AddCarFormCells.h"
#include "owner/AutoOrderViewController.h"
#include "owner/CarManageDetailViewController.h"
#include "owner/CarManageRules.h"
#include "owner/CarPriceViewController.h"
#include "owner/LongRentSetViewController.h"
#include "owner/PromotionToolsViewController.h"
#include "owner/SendCarViewController.h"
#include "owner/VoiceRemindViewController.h"
#include "platform/base/WeakBind.h"
#include "platform/outside/Analytics.h"
#include "screen/AbsViewControllerToolbox.h"
#include "search/SetLocationMapViewController.h"

namespace mulan {

std::shared_ptr<RentSettingView> RentSettingView::initWithFrame(const ui::Rect& frame,
                                                                std::shared_ptr<CarDetailModel> withCarDetailModel) {
    auto view = std::make_shared<RentSettingView>(frame);
    // A missing car record is replaced by an empty one, so the rows and handlers can always
    // dereference it.
    view->carDetailModel = withCarDetailModel ? std::move(withCarDetailModel) : std::make_shared<CarDetailModel>();
    // The titles are worked out once from the record, so the set of rows stays fixed while the
    // view lives.
    view->tableArray = carmanage::rentSettingTitles(*view->carDetailModel);
    view->setBackgroundColor(ui::Color::clear());
    // The table fills the view and does not scroll, so the frame must be tall enough for every
    // row.
    view->tableView = std::make_shared<ui::TableView>(ui::Rect(0, 0, frame.width(), frame.height()));
    view->tableView->setBackgroundColor(ui::Color::clear());
    view->tableView->setScrollEnabled(false);
    view->tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    AbsViewControllerToolbox::setExtraCellLineHidden(*view->tableView);
    view->tableView->setDataSource(view);
    view->tableView->setTableDelegate(view);
    view->addSubview(view->tableView);
    return view;
}

std::shared_ptr<ui::TableViewCell> RentSettingView::tableViewCellForRowAtIndexPath(ui::TableView&,
                                                                                   const ui::IndexPath& indexPath) {
    // Each row gets a new cell of type 2, with no selection highlight.
    auto cell = std::make_shared<AddCarTableViewCell>("rentSettingRow");
    cell->setType(2);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // The section number indexes the titles, since each section holds exactly one row.
    const std::string& title = tableArray[static_cast<std::size_t>(indexPath.section)];
    cell->titleLabel->setText(title);
    cell->detailLabel->setText(carmanage::rentSettingValue(title, *carDetailModel));
    return cell;
}

std::shared_ptr<ui::View> RentSettingView::tableViewViewForHeaderInSection(ui::TableView&, long) {
    auto header = std::make_shared<ui::View>();
    header->setBackgroundColor(ui::Color::clear());
    return header;
}

void RentSettingView::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    // The row is deselected first, then the screen for its title opens.
    openRow(tableArray[static_cast<std::size_t>(indexPath.section)]);
}

void RentSettingView::redraw() { tableView->reloadData(); }

void RentSettingView::push(const std::shared_ptr<ui::ViewController>& screen) {
    auto parent = parentVC.lock();
    // Without a live parent screen, a tap opens nothing.
    if (!parent) return;
    parent->push(screen);
}

// Rows are matched by exact title text. A title not listed here does nothing when tapped.
void RentSettingView::openRow(const std::string& title) {
    auto& car = *carDetailModel;
    if (title == "出租价格") {
        auto next = std::make_shared<CarPriceViewController>();
        next->carDetailModel = carDetailModel;
        // The price screen edits the shared record itself, so a redraw is all that is needed when
        // it finishes.
        next->finishCompletion = bindWeak(*this, &RentSettingView::redraw);
        push(next);
    } else if (title == "交车地点") {
        auto next = std::make_shared<SetLocationMapViewController>();
        // The map is centred on the car only when both coordinates are present. Each text is read
        // with atof, so non-numeric text becomes 0.
        if (!Extensions::isEmpty(car.longitude) && !Extensions::isEmpty(car.latitude)) {
            next->centerPoint = platform::Coordinate{std::atof(car.latitude->c_str()), std::atof(car.longitude->c_str())};
            next->centerName = car.address;
        }
        next->carDetailModel = car;
        next->typeFlag = 1;
        // Only the address is written: the record's position stays as it was.
        next->locationCompletion = bindWeak(*this, [](RentSettingView& view, const SearchPlace& place,
                                                      const std::string&, const std::string&) {
            view.carDetailModel->address = place.name;
            view.redraw();
        });
        push(next);
    } else if (title == "送车上门") {
        auto next = std::make_shared<SendCarViewController>();
        next->carDetailModel = carDetailModel;
        // The screen returns only the new value. It is stored in the shared record and the table
        // is redrawn to show it.
        next->carDoorblock = bindWeak(*this, [](RentSettingView& view, const std::string& value) {
            view.carDetailModel->isCarDoor = value;
            view.redraw();
        });
        push(next);
    } else if (title == "自动接单") {
        auto next = std::make_shared<AutoOrderViewController>();
        next->carDetailModel = carDetailModel;
        next->autoOrderblock = bindWeak(*this, [](RentSettingView& view, const std::string& value) {
            view.carDetailModel->isAutoReceived = value;
            view.redraw();
        });
        push(next);
    } else if (title == "计划出租") {
        checkRentPlan();
    } else if (title == "接单语音提醒") {
        platform::AnalyticsService::shared().event("RentPlan_Setup_Click");
        auto next = std::make_shared<VoiceRemindViewController>();
        next->carDetailModel = carDetailModel;
        next->voiceRemindBlock = bindWeak(*this, [](RentSettingView& view, const std::string& value) {
            view.carDetailModel->isVoiceToOrder = value;
            view.redraw();
        });
        push(next);
    } else if (title == "优惠设置") {
        auto next = std::make_shared<PromotionToolsViewController>();
        // The promotion screen receives only the car id and returns nothing, so this row is not
        // redrawn.
        next->carId = car.id;
        push(next);
    } else if (title == "长租设置") {
        auto next = std::make_shared<LongRentSetViewController>();
        next->carDetailModel = carDetailModel;
        next->saveCompletion = bindWeak(*this, [](RentSettingView& view, const std::string& state) {
            view.carDetailModel->longRentState = state;
            view.redraw();
        });
        push(next);
    }
}

void RentSettingView::checkRentPlan() {
    auto parent = parentVC.lock();
    // The car id comes from the parent's record, so without a parent nothing is requested.
    if (!parent) return;
    auto request = std::make_shared<NWCarManage>();
    request->setCompletion(bindWeak(*this, [](RentSettingView& view, const ApiAnswer& answer) {
        if (!answer.ok()) return;  // the request layer has shown the server's message
        auto next = std::make_shared<RentPlanningViewController>();
        next->carDetailModel = view.carDetailModel;
        next->formType = 2;
        // The editor holds its delegate weakly, so the delegate must stay alive through its owner.
        next->delegate = std::static_pointer_cast<RentSettingView>(view.shared());
        view.push(next);
    }));
    request->checkIsCarRentPlan(parent->carDetailModel->id.value_or(""));
}

void RentSettingView::rentPlanningVCChangeCarDetail(const nlohmann::json& data) {
    // Nothing happens when no handler is set.
    if (changeCarStateComplete) changeCarStateComplete(data);
}

}  // namespace mulan
