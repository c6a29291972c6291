/*
 * Edits door delivery for one car. viewDidLoad reads the switch from the record ("1" is on) into
 * both isRentOn and savedRentOn; while on, it loads the fee and delivery area from the service.
 * The table has one section while off (the switch) and three while on (switch, fee, range).
 * Turning the switch sends saveCarDoorConfig: a refusal puts the switch back to savedRentOn, and
 * an acceptance writes the record, tells carDoorblock and then loads the fee again or resets the
 * note. The range row opens a map with the loaded area, centred on the car's coordinates when it
 * has them.
 */
#include "owner/SendCarViewController.h"

#include <cstdlib>

#include "Services/Models/AnswerParts.h"
#include "Services/Network/ApiAnswer.h"
#include "Services/Requests/NWAddOrder.h"
#include "Services/Requests/NWCarManage.h"
#include "Utils/Extensions.h"
#include "Utils/TextLayout.h"
#include "controls/Style.h"
#include "owner/CarManageNoRentCell.h"
#include "owner/PriceRules.h"
#include "platform/base/WeakBind.h"
#include "platform/outside/Analytics.h"
#include "search/SetLocationMapViewController.h"

namespace mulan {

namespace {
constexpr double kDoorNoteFont = 12;
}  // namespace

void SendCarViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(style::paper());
    mCustomBar()->addNavigationBarTitle("送车上门");
    // Both start from the record, so a refused first change returns the switch to the record's
    // value.
    isRentOn = savedRentOn = carDetailModel->isCarDoor == "1";
    // While off, the footer shows this fixed note; while on, the fee load fills moneyStr instead.
    if (!isRentOn) moneyStr = std::string(cardoor::kQuestionsNote);

    const ui::Rect bounds = view()->bounds();
    // The table starts 15 points below the navigation bar.
    const double top = AbsNavigationBar::kHeight + 15;
    tableView = std::make_shared<ui::TableView>(ui::Rect(0, top, bounds.width(), bounds.height() - top));
    tableView->setBackgroundColor(style::formPaper());
    AbsViewController::setExtraCellLineHidden(*tableView);
    tableView->setDataSource(weakOf(*this));
    tableView->setTableDelegate(weakOf(*this));
    view()->addSubview(tableView);
    // Only when on; the load's answer reloads the table itself.
    if (isRentOn) getCarDoorMoneyLimitArea();
}

void SendCarViewController::viewWillAppear(bool animated) {
    AbsViewController::viewWillAppear(animated);
    platform::AnalyticsService::shared().event("RentSetup_Door2door_ShowPage");
}

std::shared_ptr<ui::TableViewCell> SendCarViewController::tableViewCellForRowAtIndexPath(ui::TableView&,
                                                                                         const ui::IndexPath& indexPath) {
    if (indexPath.section == 0) {
        // The switch cell is made once and kept, so its action is attached only once; later
        // reloads only reset its state.
        if (!switchCell) {
            switchCell = std::make_shared<CarManageNoRentCell>("carDoorSwitch");
            switchCell->textLabel()->setText("  送车上门");
            switchCell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
            switchCell->rentSwitch->addAction(ui::ControlEvent::ValueChanged,
                                              bindWeak(*this, [](SendCarViewController& screen) {
                                                  // Reads the switch's state at the moment it changes
                                                  // and passes it to the save.
                                                  screen.changeRentSwitch(screen.switchCell->rentSwitch->isOn());
                                              }));
        }
        // Keeps the switch in step with isRentOn on every reload, including the revert after a
        // refusal.
        switchCell->rentSwitch->setOn(isRentOn);
        return switchCell;
    }
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Value1, "carDoorRow");
    cell->textLabel()->setFont(style::bodyFont());
    cell->textLabel()->setTextColor(style::ink());
    // Section 1 shows the fee formatted by feeDetail, which may still be the empty optional before
    // the load answers; section 2 is the range row, the only one that opens anything.
    if (indexPath.section == 1) {
        cell->textLabel()->setText("送车收入");
        cell->detailTextLabel()->setText(cardoor::feeDetail(carDoorMoney));
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    } else {
        cell->textLabel()->setText("送车范围");
        cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    }
    return cell;
}

std::shared_ptr<ui::Label> SendCarViewController::noteLabel(double width) const {
    // 10 points of margin on each side: a 375-wide table gives 355 points of text width.
    const double textWidth = width - 20;
    auto label = std::make_shared<ui::Label>(
        ui::Rect(10, 5, textWidth, textLayout::calculateTextHeight(moneyStr, textWidth, kDoorNoteFont)));
    label->setFont(ui::Font::system(kDoorNoteFont));
    label->setTextColor(style::settingNote());
    label->setNumberOfLines(0);
    label->setText(moneyStr);
    return label;
}

double SendCarViewController::tableViewHeightForFooterInSection(ui::TableView& table, long section) {
    // Only the last section has a footer: section 0 while off, section 2 while on. An empty note
    // gives no footer. The height is the label's height plus 10, which is 5 above and 5 below.
    if (section != numberOfSectionsInTableView(table) - 1 || moneyStr.empty()) return 0;
    // Builds a label only to measure it, so this height matches the label placed in the footer
    // view.
    return noteLabel(table.bounds().width())->frame().height() + 10;
}

std::shared_ptr<ui::View> SendCarViewController::tableViewViewForFooterInSection(ui::TableView& table, long section) {
    // Other sections and an empty note get no footer view, matching the zero height above.
    if (section != numberOfSectionsInTableView(table) - 1 || moneyStr.empty()) return nullptr;
    auto footer = std::make_shared<ui::View>();
    footer->addSubview(noteLabel(table.bounds().width()));
    return footer;
}

void SendCarViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    // Only the range row reacts; the fee row and the switch row do nothing on selection.
    if (indexPath.section == 2) openRangeMap();
}

void SendCarViewController::changeRentSwitch(bool on) {
    // isRentOn changes at once, but the table is not reloaded here, so the sections stay as drawn
    // until the answer reloads them.
    isRentOn = on;
    platform::AnalyticsService::shared().event("RentSetup_Door2door_Click");
    auto request = std::make_shared<NWCarManage>();
    // Captures the value sent, so a success commits exactly what the server accepted, even if the
    // switch moved again meanwhile.
    request->setCompletion(bindWeak(*this, [on](SendCarViewController& screen, const ApiAnswer& answer) {
        if (!answer.ok()) {
            // Refused or unanswered: the switch shows what the server keeps, and a lost answer is told.
            screen.isRentOn = screen.savedRentOn;
            if (screen.switchCell) screen.switchCell->rentSwitch->setOn(screen.isRentOn);
            return screen.showMessage(answer.noEnvelopeTip());
        }
        // The record, savedRentOn and the opener's block now all agree with the server.
        screen.savedRentOn = on;
        const std::string value = on ? "1" : "0";
        screen.carDetailModel->isCarDoor = value;
        if (screen.carDoorblock) screen.carDoorblock(value);
        // Follows the switch's current state: when on, the fee load reloads the table; when off,
        // the note is reset and the table drops back to one section.
        if (screen.isRentOn) {
            screen.getCarDoorMoneyLimitArea();
        } else {
            screen.moneyStr = std::string(cardoor::kQuestionsNote);
            screen.tableView->reloadData();
        }
    }));
    // Sends an empty id when the car has none.
    request->saveCarDoorConfig(carDetailModel->id.value_or(""), on ? "1" : "0");
}

void SendCarViewController::getCarDoorMoneyLimitArea() {
    auto request = std::make_shared<NWAddOrder>();
    request->setCompletion(bindWeak(*this, [](SendCarViewController& screen, const ApiAnswer& answer) {
        // A failure only shows the message; the fee, area and note stay as they were.
        if (!answer.ok()) return screen.showMessage(answer.noEnvelopeTip());
        // Replaces the fee only when the answer carries one; a missing record or field keeps the
        // previous fee.
        if (auto fee = answer.record<CarDoorFee>().value_or(CarDoorFee{}).carDoorMoney) {
            screen.carDoorMoney = std::move(fee);
        }
        // The area is replaced on each successful load, so an answer without limitArea clears it.
        screen.limitAreaModel = answer.record<OrderCarDoorLimitAreaModel>("limitArea");
        // The note is built from the fee, or from an empty string when no fee has ever arrived.
        screen.moneyStr = cardoor::feeNote(screen.carDoorMoney.value_or(""));
        screen.tableView->reloadData();
    }));
    request->getCarDoorMoneyLimitAreaWithCarId(carDetailModel->id.value_or(""));
}

void SendCarViewController::openRangeMap() {
    auto map = std::make_shared<SetLocationMapViewController>();
    map->typeFlag = 3;
    map->limitAreaModel = limitAreaModel;
    // Centres the map on the car only when both coordinates are non-empty; atof turns unparsable
    // text into 0.
    if (!Extensions::isEmpty(carDetailModel->latitude) && !Extensions::isEmpty(carDetailModel->longitude)) {
        map->centerPoint = platform::Coordinate{std::atof(carDetailModel->latitude->c_str()),
                                                std::atof(carDetailModel->longitude->c_str())};
        map->centerName = carDetailModel->address;
    }
    map->carDetailModel = *carDetailModel;
    push(map);
}

}  // namespace mulan
