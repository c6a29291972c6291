/*
 * Runs the order submission screen, both for a new daily order (orderCommitEnterType 0) and for
 * extending an order (1). The table reads every row from the OrderRows list that rowModel builds,
 * and each change goes through reloadRow or the error-line helpers followed by a full reload. Both
 * chosen times go into orderModel, readSpan turns them into dates, and a positive span asks
 * quotes_ for a quote whose answer fills the prices and enables submission. The delivery switch
 * adds or removes rows and asks totals_ for a new total. commitOrder checks the span and sends the
 * renewal or new order, and didSubmit handles the answer.
 */
#include "booking/OrderCommitViewController.h"

#include "Services/Models/AnswerParts.h"
#include "Services/Network/ApiAnswer.h"
#include "Services/Notifications.h"
#include "Services/Requests/NWAddOrder.h"
#include "Services/Requests/NWCarManage.h"
#include "Services/Singleton/GlobalModel.h"
#include "Utils/ZRCalendarLogic.h"
#include "booking/CalendarHomeViewController.h"
#include "booking/FuelExplainViewController.h"
#include "booking/OrderCommitCells.h"
#include "booking/OrderLeaveMessageViewController.h"
#include "controls/BlockAlert.h"
#include "controls/BlockButton.h"
#include "controls/JXProgressHUD.h"
#include "controls/Style.h"
#include "platform/base/Utf16.h"
#include "misc/AgreementViewController.h"
#include "orders/OrderListViewController.h"
#include "payment/SesameViewController.h"
#include "platform/Services.h"
#include "platform/base/Defaults.h"
#include "platform/base/Utf16.h"
#include "platform/base/WeakBind.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Switch.h"
#include "rules/WebPageRules.h"
#include "search/SetLocationMapViewController.h"

namespace mulan {

namespace {

constexpr const char* kTitleCell = "OrderTitleCellIdentifier";
constexpr const char* kCarDoorCell = "OrderCarDoorCellIdentifier";
constexpr const char* kAgreementCell = "OrderagreeCellIdentifier";
// Error lines get their own identifier: rowCell sets the grey detail and its alignment only for
// them, so a value row never takes those over from a reused cell.
constexpr const char* kErrorCell = "OrdererrorCellIdentifier";
constexpr const char* kRowCell = "OrderCommitCellIdentifier";
// Defaults flag that lets the car's discount notice show; viewDidLoad sets it on each load and the
// notice's first button clears it.
constexpr const char* kFirstEnter = "FirstEnter";

namespace rows = OrderCommitRules;

platform::Defaults& orderDefaults() { return platform::Services::current().defaults(); }

// A missing text and an empty one read the same from here on.
std::string nonEmpty(const std::optional<std::string>& text) { return text.value_or(""); }

}  // namespace

void OrderCommitViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(style::paper());
    mCustomBar()->addNavigationBarTitle("提交订单");
    orderDefaults().set(kFirstEnter, true);
    isCarDoor = false;
    // Does something only if carDetailModel was set before loading and the order is new; an
    // extension never takes delivery.
    getCarDoorMoenyAndLimitArea();

    const ui::Rect screen = ui::Application::shared().screenBounds();
    // The table fills the space between the bar and the commit button.
    tableView = std::make_shared<ui::TableView>(
        ui::Rect{0, style::kBarHeight, screen.width(), screen.height() - style::kBarHeight - style::kButtonHeight});
    tableView->setSeparatorInset({});
    tableView->setBackgroundColor(ui::Color::clear());
    tableView->setShowsVerticalScrollIndicator(false);
    AbsViewController::setExtraCellLineHidden(*tableView);
    tableView->setDataSource(weakOf(*this));
    tableView->setTableDelegate(weakOf(*this));
    view()->addSubview(tableView);

    commitButton = std::make_shared<ui::Button>(ui::Rect{0, screen.height() - style::kButtonHeight, screen.width(), style::kButtonHeight});
    commitButton->setBackgroundColor(style::paper());
    commitButton->setBackgroundImage(ui::imageNamed("common_button_blue"));
    commitButton->setBackgroundImage(ui::imageNamed("common_button_blueclick"), ui::ControlState::Highlighted);
    commitButton->setTitle("提交");
    commitButton->setTitleColor(ui::Color::whiteColor());
    commitButton->addTarget(this, "commitOrder", ui::ControlEvent::TouchUpInside,
                            bindWeak(*this, &OrderCommitViewController::commitOrder));
    // Stays off until a quote succeeds; applyQuote and chooseDate switch it.
    commitButton->setEnabled(false);
    view()->addSubview(commitButton);

    orderModel = OrderListModel{};
    applyOpeningTimes();
    // An extension fetches its car first; its rows and quote follow from that answer.
    if (orderCommitEnterType == 1) getDetailInfo();
}

void OrderCommitViewController::applyOpeningTimes() {
    // An extension's pick-up is fixed when its car arrives; the searched times are a new order's.
    const std::string preset = nonEmpty(preBackCarTime);
    // Only a new order with a preset pick-up applies it; the stored search pair, when complete,
    // then replaces both times.
    if (orderCommitEnterType != 0 || preset.empty()) return;
    rowModel().setTexts(OrderRowId::PickUp, "取车时间", preset);
    orderModel.byCarTime = preset;
    applyStoredSearchTimes();
}

// ---- Extension ----

void OrderCommitViewController::getDetailInfo() {
    auto request = std::make_shared<NWCarManage>();
    request->setCompletion(bindWeak(*this, [](OrderCommitViewController& screen, const ApiAnswer& answer) {
        if (!answer.ok()) return;  // the request layer told; no car, no pick-up, no quote
        auto car = answer.record<CarDetailModel>("car");
        if (!car) return;
        screen.carDetailModel = std::move(car);
        // initOrderEnter needs the car, so it runs only once the car is stored.
        screen.initOrderEnter();
    }));
    request->carDetaiRequestWithCarId(txCarId, "0");
}

void OrderCommitViewController::initOrderEnter() {
    if (!carDetailModel) return;
    auto& model = rowModel();
    model.setTexts(OrderRowId::Car, rows::carLine(*carDetailModel), "");
    orderModel.byCarTime = preBackCarTime;
    model.setTexts(OrderRowId::PickUp, "取车时间", nonEmpty(preBackCarTime));
    model.remove(OrderRowId::Deposit);  // no deposit on an extension
    // The pick-up comes from preBackCarTime. No return can be chosen yet, so endDate reads as
    // nothing and no quote is asked for.
    readSpan();
    if (tableView) tableView->reloadData();
}

void OrderCommitViewController::readSpan() {
    // An empty or unreadable time leaves its date empty, which stops quotes and submission.
    beginDate = ZRCalendarLogic::dateFromString(nonEmpty(orderModel.byCarTime));
    endDate = ZRCalendarLogic::dateFromString(nonEmpty(orderModel.backCarTime));
}

// The times chosen on the search screens apply as a complete, readable pair, and only with a preset pick-up.
void OrderCommitViewController::applyStoredSearchTimes() {
    const auto pickUp = orderDefaults().string("OrderByCarDate"), giveBack = orderDefaults().string("OrderBackCarDate");
    // Both keys must be present and readable, or neither is applied.
    if (!pickUp || !giveBack || !ZRCalendarLogic::dateFromString(*pickUp) || !ZRCalendarLogic::dateFromString(*giveBack)) {
        return;
    }
    rowModel().setTexts(OrderRowId::PickUp, "取车时间", *pickUp);
    rowModel().setTexts(OrderRowId::GiveBack, "还车时间", *giveBack);
    // The first chooseDate finds no return in orderModel yet and stops; the second has both and
    // asks for the quote.
    chooseDate(OrderRowId::PickUp, *pickUp);
    chooseDate(OrderRowId::GiveBack, *giveBack);
}

OrderRows& OrderCommitViewController::rowModel() {
    // Built on first use from the enter type and carDetailModel of that moment; a car set later
    // does not rebuild it.
    if (!rows_) rows_ = initialRowModel();
    return *rows_;
}

OrderRows OrderCommitViewController::initialRowModel() {
    if (orderCommitEnterType != 0) return rows::extensionRows();
    return rows::initialRows(carDetailModel.value_or(CarDetailModel{}));
}

void OrderCommitViewController::reloadRow(OrderRowId id, const std::string& title, const std::string& content) {
    // An id the list lacks, such as Deposit on an extension, changes nothing and skips the reload.
    if (!rowModel().find(id)) return;
    rowModel().setTexts(id, title, content);
    if (tableView) tableView->reloadData();
}

void OrderCommitViewController::reloadErrorRowWithString(const std::string& text, bool hidden) {
    if (hidden) {
        rowModel().hideError();
    } else {
        rowModel().showError(text);
    }
    if (tableView) tableView->reloadData();
}

void OrderCommitViewController::chooseDate(OrderRowId which, const std::string& dateTime) {
    // Each choice clears the error line before the pair is judged again.
    reloadErrorRowWithString("", true);
    const auto date = ZRCalendarLogic::dateFromString(dateTime);
    // The model keeps the time as stringFromDate writes it while the row shows the chosen text; an
    // unreadable choice empties the model's time.
    const std::string normalised = date ? ZRCalendarLogic::stringFromDate(*date) : std::string();
    if (which == OrderRowId::PickUp) {
        orderModel.byCarTime = normalised;
        reloadRow(OrderRowId::PickUp, "取车时间", dateTime);
    } else if (which == OrderRowId::GiveBack) {
        orderModel.backCarTime = normalised;
        reloadRow(OrderRowId::GiveBack, "还车时间", dateTime);
    }
    if (nonEmpty(orderModel.byCarTime).empty() || nonEmpty(orderModel.backCarTime).empty()) return;
    readSpan();
    if (!beginDate || !endDate) return;
    // A positive span asks for a quote: a pick-up at 10:00 and a return at 10:00 the next day give
    // 86400 seconds.
    if (*endDate - *beginDate > 0) return getOrderInfoToReloadAllData();
    dropQuotes();  // a quote under way priced the earlier pair: its answer is dropped
    commitButton->setEnabled(false);
    reloadErrorRowWithString("还车时间必须大于取车时间", false);
    // Zero shows 0天0时0分 and keeps the last positive lastRentTime.
    updateRentTimeWithTimeInterval(0);
    reloadRow(OrderRowId::Rent, rows::kRentTitle, "0");
    reloadRow(OrderRowId::Insurance, rows::kInsuranceTitle, "0");
    if (orderCommitEnterType == 0) reloadRow(OrderRowId::Deposit, rows::kDepositUnquoted, "0元");
    // setContent alone does not reload; the reloadData below shows it.
    rowModel().setContent(OrderRowId::Total, "0");
    if (tableView) tableView->reloadData();
}

void OrderCommitViewController::updateRentTimeWithTimeInterval(double seconds) {
    if (seconds > 0) lastRentTime = rows::lastRentTimeWithTimeInterval(seconds);
    reloadRow(OrderRowId::RentLength, "租车时间", rows::rentTimeText(seconds));
}

// ---- Quote ----

void OrderCommitViewController::getOrderInfoToReloadAllData() {
    // Needs both dates and the car. The span is taken now, so the rent length shows the span this
    // quote priced.
    if (!beginDate || !endDate || !carDetailModel) return;
    const double seconds = *endDate - *beginDate;
    auto request = std::make_shared<NWAddOrder>();
    request->setCompletion(bindWeak(*this, [seconds](OrderCommitViewController& screen, const ApiAnswer& answer) {
        screen.applyQuote(answer, seconds);
    }));
    sendLatestQuote(request);
}

void OrderCommitViewController::sendLatestQuote(const std::shared_ptr<NWAddOrder>& request) {
    totals_.drop();  // a total asked for before this quote adds up the earlier prices
    // quotes_ calls sendQuote to fill in the request it sends.
    quotes_.send(request, [this](NWAddOrder& quote) { sendQuote(quote); });
}

void OrderCommitViewController::dropQuotes() {
    quotes_.drop();
    totals_.drop();
}

void OrderCommitViewController::sendQuote(NWAddOrder& request) {
    // An extension is priced from the order id and the new return only; a new order sends the car,
    // both times, "0" and the delivery flag.
    if (orderCommitEnterType == 1) return request.getPreReletOrderRequestWithOrderId(orderId, orderModel.backCarTime);
    request.getMoneyRequestWithCarId(carDetailModel->id, nonEmpty(orderModel.byCarTime), nonEmpty(orderModel.backCarTime),
                                     "0", isCarDoor ? "1" : "0");
}

void OrderCommitViewController::applyQuote(const ApiAnswer& answer, double seconds) {
    if (!answer.ok()) {
        // A refused quote goes to the error line with the red dot, and submission stays off.
        reloadErrorRowWithString(answer.failureTip(), false);
        commitButton->setEnabled(false);
        return;
    }
    commitButton->setEnabled(true);
    // An answer without the record leaves a default quote, whose missing amounts then show as --.
    infoModel = answer.record<OrderInfoModel>().value_or(OrderInfoModel{});
    updateRentTimeWithTimeInterval(seconds);
    applyQuotePrices(rows::kInsuranceTitle, "保险:租车减免保险费用");
}

void OrderCommitViewController::applyQuotePrices(const std::string& insuranceTitle,
                                                 const std::string& activityInsurance) {
    // An activity quote keeps the rent in orderModel. Its insurance row shows the given text under
    // the plain title, whatever insuranceTitle says.
    if (infoModel->isActivity.value_or("") == "1") {
        alertViewWithTitle("温馨提示", "您租车，保险我埋单。\n真正实现租车一口价。");
        orderModel.rent = infoModel->rentMoney;
        reloadRow(OrderRowId::Insurance, rows::kInsuranceTitle, activityInsurance);
    } else {
        reloadRow(OrderRowId::Insurance, insuranceTitle, rows::yuan(infoModel->insuranceMoney));
    }
    reloadRow(OrderRowId::Rent, rows::kRentTitle, rows::yuan(infoModel->rentMoney));
    // Only a new order has a deposit row.
    if (orderCommitEnterType == 0) {
        reloadRow(OrderRowId::Deposit, rows::depositTitle(*infoModel, globalModel->userModel.depositReducedWay),
                  rows::yuan(infoModel->deposit));
    }
    reloadRow(OrderRowId::Total, rows::kTotalTitle, rows::yuan(infoModel->totalMoney));
    // While delivery is on, the fee row is rebuilt from carDoorMoney, which was fetched when the
    // screen loaded.
    if (isCarDoor) {
        const auto fee = rows::deliveryFeeRow(carDoorMoney);
        reloadRow(OrderRowId::DeliveryFee, fee.title, fee.content);
    }
    const std::string notice = nonEmpty(infoModel->carDiscountInfo);
    // The notice shows after each quote while the flag holds; button index 0 of its handler clears
    // the flag.
    if (!notice.empty() && orderDefaults().boolean(kFirstEnter)) {
        AlertView::showWithCompletionHandler(
            AlertView::make("", notice, "不再提醒", {"知道了"}),
            [](long index) {
                if (index == 0) orderDefaults().set(kFirstEnter, false);
            });
    }
}

void OrderCommitViewController::reloadTotalMoneyAtCarDoorClick() {
    // A new total is asked for only once a quote gave a positive total; sendQuote reads isCarDoor,
    // which the caller has already switched.
    if (!infoModel || !rows::isPositive(infoModel->totalMoney) || !carDetailModel) return;
    auto request = std::make_shared<NWAddOrder>();
    request->setCompletion(bindWeak(*this, &OrderCommitViewController::applyTotal));
    totals_.send(request, [this](NWAddOrder& total) { sendQuote(total); });
}

void OrderCommitViewController::applyTotal(const ApiAnswer& answer) {
    if (!answer.ok() || !infoModel) return;
    // Only the total changes; an answer without the record gives the default total.
    infoModel->totalMoney = answer.record<OrderTotal>().value_or(OrderTotal{}).totalMoney;
    reloadRow(OrderRowId::Total, rows::kTotalTitle, rows::yuan(infoModel->totalMoney));
}

// ---- Delivery ----

void OrderCommitViewController::getCarDoorMoenyAndLimitArea() {
    // Only a new order for a delivery car asks. The fee feeds the fee row and the area limits the
    // map picker.
    if (!carDetailModel || carDetailModel->isCarDoor.value_or("") != "1" || orderCommitEnterType != 0) return;
    auto request = std::make_shared<NWAddOrder>();
    request->setCompletion(bindWeak(*this, [](OrderCommitViewController& screen, const ApiAnswer& answer) {
        if (!answer.ok()) return screen.showMessage(answer.failureTip());
        screen.carDoorMoney = answer.record<CarDoorFee>().value_or(CarDoorFee{}).carDoorMoney;
        screen.limitArea = answer.record<OrderCarDoorLimitAreaModel>("limitArea");
    }));
    request->getCarDoorMoneyLimitAreaWithCarId(carDetailModel->id.value_or(""));
}

void OrderCommitViewController::carDoorSwitched(bool on) {
    // The flag is set even when the list has no delivery row, so the next quote and total still
    // carry it.
    isCarDoor = on;
    auto& model = rowModel();
    if (!model.find(OrderRowId::Delivery)) return;
    if (on) {
        // The address chosen before the switch went off is still held, and shown again.
        model.insertAfter(OrderRowId::Delivery, rows::deliveryPlaceRow(carDoorAddress));
        // The fee row goes after the place row, so the place row must be inserted first for
        // insertAfter to find it.
        model.insertAfter(OrderRowId::DeliveryPlace, rows::deliveryFeeRow(carDoorMoney));
    } else {
        // Both rows leave, but carDoorAddress is kept.
        model.remove(OrderRowId::DeliveryFee);
        model.remove(OrderRowId::DeliveryPlace);
    }
    tableView->reloadData();
    // The total is asked for again with the new flag, once a positive total exists.
    reloadTotalMoneyAtCarDoorClick();
}

void OrderCommitViewController::setCarDoorAddress() {
    auto picker = std::make_shared<SetLocationMapViewController>();
    picker->typeFlag = 2;
    picker->limitAreaModel = limitArea;
    picker->carDetailModel = carDetailModel;
    const auto& car = *carDetailModel;
    // The map opens on the car only when both its coordinates are non-empty; leadingNumber reads
    // the number each text starts with.
    if (!nonEmpty(car.latitude).empty() && !nonEmpty(car.longitude).empty()) {
        picker->centerPoint = platform::Coordinate{mapping::leadingNumber(*car.latitude),
                                                   mapping::leadingNumber(*car.longitude)};
        picker->centerName = car.address;
    }
    picker->locationCompletion = bindWeak(*this, [](OrderCommitViewController& screen, const SearchPlace& place,
                                                    const std::string& longitude, const std::string& latitude) {
        // The delivery picker hands the chosen text back as the place's name.
        const std::string address = place.name.value_or(place.address.value_or(""));
        screen.carDoorAddress = address;
        screen.carDoorLongitude = longitude;
        screen.carDoorLatitude = latitude;
        // The address is kept for submission and shown in the place row.
        screen.reloadRow(OrderRowId::DeliveryPlace, rows::kCarDoorPlaceTitle, address);
    });
    push(picker);
}

// ---- Rows ----

long OrderCommitViewController::numberOfSectionsInTableView(ui::TableView&) { return rowModel().sectionCount(); }

long OrderCommitViewController::tableViewNumberOfRowsInSection(ui::TableView&, long section) {
    return rowModel().rowCount(section);
}

double OrderCommitViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    // Heights come from the row list: 30 for title lines and the empty error line, 44 for the
    // rest.
    return row(path.section, path.row).height;
}

std::shared_ptr<ui::TableViewCell> OrderCommitViewController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                           const ui::IndexPath& path) {
    const OrderRow& data = row(path.section, path.row);
    // Error and value rows share rowCell, which tells them apart by kind.
    switch (data.kind) {
    case OrderRowKind::Title: return titleCell(table, data);
    case OrderRowKind::Switch: return switchCell(table, data);
    case OrderRowKind::Agreement: return agreementCell(table);
    case OrderRowKind::Error:
    case OrderRowKind::Value: break;
    }
    return rowCell(table, data);
}

std::shared_ptr<ui::TableViewCell> OrderCommitViewController::titleCell(ui::TableView& table, const OrderRow& data) {
    auto cell = table.dequeueReusableCellWithIdentifier(kTitleCell);
    // Style is set only on a new cell; a reused cell only gets its text.
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kTitleCell);
        cell->setBackgroundColor(style::paper());
        cell->contentView()->setBackgroundColor(style::paper());
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        cell->textLabel()->setFont(style::bodyFont());
        cell->textLabel()->setTextColor(ui::Color::gray());
    }
    cell->textLabel()->setText(data.title);
    return cell;
}

std::shared_ptr<ui::TableViewCell> OrderCommitViewController::agreementCell(ui::TableView& table) {
    auto cell = table.dequeueReusableCellWithIdentifier(kAgreementCell);
    // Its content never changes, so a reused cell is returned as it is.
    if (cell) return cell;
    cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kAgreementCell);
    cell->setBackgroundColor(style::paper());
    cell->contentView()->setBackgroundColor(style::paper());
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const double width = ui::Application::shared().screenBounds().width() - 30;
    auto label = std::make_shared<ui::Label>(ui::Rect{15, 3, width, 30});
    const ui::Font font = style::detailFont();
    label->setAttributedText({{"提交即表示您同意", font, ui::Color::lightGray()},
                              {"《沐岚租车订单协议》", font, style::link()}});
    cell->contentView()->addSubview(label);
    // A button over the label's frame makes the whole line open the order agreement.
    auto open = std::make_shared<BlockButton>(label->frame());
    open->setClickActionBlock(bindWeak(*this, [](OrderCommitViewController& screen, BlockButton&) {
        auto agreement = std::make_shared<AgreementViewController>();
        agreement->type = AgreementTypeOrder;
        screen.push(agreement);
    }));
    cell->contentView()->addSubview(open);
    return cell;
}

std::shared_ptr<ui::TableViewCell> OrderCommitViewController::switchCell(ui::TableView& table, const OrderRow& data) {
    auto cell = std::dynamic_pointer_cast<OrderCarDoorSelectCell>(table.dequeueReusableCellWithIdentifier(kCarDoorCell));
    if (!cell) cell = std::make_shared<OrderCarDoorSelectCell>(kCarDoorCell);
    cell->setCarDoorTitle(data.title);
    // Set without animation from isCarDoor, so a reused cell matches the screen's flag.
    cell->isDoorSwitch->setOn(isCarDoor, false);
    cell->isTrusteeship = carDetailModel ? nonEmpty(carDetailModel->isTrusteeship) : std::string();
    // The block reads the switch through a weak pointer and hands its state to carDoorSwitched.
    cell->carDoorBlock = bindWeak(*this, [switcher = std::weak_ptr<ui::Switch>(cell->isDoorSwitch)](
                                             OrderCommitViewController& screen) {
        if (auto control = switcher.lock()) screen.carDoorSwitched(control->isOn());
    });
    return cell;
}

std::shared_ptr<ui::TableViewCell> OrderCommitViewController::rowCell(ui::TableView& table, const OrderRow& data) {
    const bool errorLine = data.kind == OrderRowKind::Error;
    const char* identifier = errorLine ? kErrorCell : kRowCell;
    auto cell = std::dynamic_pointer_cast<OrderCommitCell>(table.dequeueReusableCellWithIdentifier(identifier));
    if (!cell) cell = std::make_shared<OrderCommitCell>(identifier);
    // Cells are reused across rows, so the badge, tip button and title colour are reset before
    // each row's own setup.
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->titleLabel->setText(data.title);
    cell->detailLabel->setText(data.content);
    cell->discountButton->setHidden(true);
    cell->tipsButton->setHidden(true);
    cell->titleLabel->setTextColor(style::rowTitle());
    if (errorLine) {
        cell->setBackgroundColor(style::paper());
        cell->contentView()->setBackgroundColor(style::paper());
        cell->arrowImv->setHidden(true);
        cell->detailLabel->setTextColor(ui::Color::gray());
        cell->redDotImageView->setHidden(!data.redDot);
        // With the red dot the refusal reads left, beside the dot; without it the line is empty
        // anyway.
        cell->detailLabel->setTextAlignment(data.redDot ? ui::TextAlignment::Left : ui::TextAlignment::Right);
        return cell;
    }
    cell->setBackgroundColor(ui::Color::whiteColor());
    cell->contentView()->setBackgroundColor(ui::Color::whiteColor());
    const std::string badge = infoModel ? nonEmpty(infoModel->carDiscountDesc) : std::string();
    // The badge shows only on the rent row, once a quote has a discount description.
    if (data.id == OrderRowId::Rent && !badge.empty()) {
        cell->discountButton->setTitle(badge);
        cell->discountButton->setHidden(false);
    }
    cell->arrowImv->setHidden(data.id != OrderRowId::FuelExplain);
    // Colours the monthly insurance title from UTF-16 unit 4: 保险费用 stays plain and the bracket
    // takes the accent colour.
    if (data.title == rows::kMonthlyInsuranceTitle) {
        const std::string head = utf16::prefix(data.title, rows::kMonthlyInsuranceBracketAt);
        cell->titleLabel->setAttributedText({{head, style::standardFont(), style::rowTitle()},
                                             {data.title.substr(head.size()), style::bodyFont(),
                                              style::accent()}});
    }
    // The fee row's tip is placed after 送车上门 and shows only while delivery is on.
    if (isCarDoor && data.id == OrderRowId::DeliveryFee) {
        cell->setTipButtonFrame(false);
        cell->tipMessage = "送车上门费用会因市场情况出现浮动。";
        cell->tipsButton->setHidden(false);
    }
    if (data.id == OrderRowId::Deposit) {
        const ui::Font font = style::standardFont();
        // The deposit title splits at 11 UTF-16 units (租车押金 and seven spaces), so the bracket that
        // depositTitle appends gets the accent colour.
        const std::string head = utf16::prefix(data.title, 11);
        cell->titleLabel->setAttributedText({{head, font, style::rowTitle()},
                                             {data.title.substr(head.size()), style::bodyFont(),
                                              style::accent()}});
        if (orderCommitEnterType == 0) {
            cell->setTipButtonFrame(true);
            cell->tipMessage = "请使用银联标识的信用卡(除交行和建行外)支付。押金自还车后冻结10天，若未发现违章将由银行自动解冻。";
            cell->tipsButton->setHidden(false);
        }
    }
    return cell;
}

// ---- Taps ----

void OrderCommitViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    table.deselectRowAtIndexPath(path, true);
    const OrderRowId id = row(path.section, path.row).id;
    // Checks run in order: an extension's pick-up is fixed, and a return needs a pick-up first.
    if (orderCommitEnterType == 1 && id == OrderRowId::PickUp) return;
    if (id == OrderRowId::GiveBack && nonEmpty(orderModel.byCarTime).empty()) {
        return reloadErrorRowWithString("请先选择取车时间", false);
    }
    if (id == OrderRowId::PickUp || id == OrderRowId::GiveBack) {
        // The error clears before the calendar opens; chooseDate judges the pair again when a date
        // comes back.
        reloadErrorRowWithString("", true);
        return openCalendar(id);
    }
    // On a new order, a tap on the error line also opens the message editor.
    if (id == OrderRowId::Error || id == OrderRowId::Message) {
        if (orderCommitEnterType == 0) openMessage();  // an extension has no message
        return;
    }
    if (id == OrderRowId::FuelExplain) return openFuelExplain();
    if (isCarDoor && id == OrderRowId::DeliveryPlace) return setCarDoorAddress();
    if (orderCommitEnterType == 0 && id == OrderRowId::Deposit) {
        // The reduction screen asks for a new quote after authorising only when both times are
        // set.
        const bool priced = !nonEmpty(orderModel.byCarTime).empty() && !nonEmpty(orderModel.backCarTime).empty();
        openDepositReduction(priced ? bindWeak(*this, &OrderCommitViewController::getOrderInfoToReloadAllData)
                                    : std::function<void()>());
    }
}

void OrderCommitViewController::openFuelExplain() {
    push(std::make_shared<FuelExplainViewController>());
}

void OrderCommitViewController::openCalendar(OrderRowId which) {
    auto calendar = std::make_shared<CalendarHomeViewController>();
    calendar->calendartitle = "选择日期";
    calendar->calendarSelectetType = 0;
    calendar->calendarEnterType = 1;
    calendar->receiveCarModel = carDetailModel;
    calendar->getCarDateTime = ZRCalendarLogic::dateFromString(nonEmpty(orderModel.byCarTime));
    // The calendar gets 1 for the pick-up and 2 for the return, with the current pick-up as
    // getCarDateTime.
    calendar->indexRow = which == OrderRowId::PickUp ? 1 : 2;
    calendar->notRentToDay = calendarDays;
    // The chosen text goes through chooseDate, as the stored search times do.
    calendar->calendarblock = bindWeak(*this, [which](OrderCommitViewController& screen, const std::string&,
                                                      const std::string& dateTime) { screen.chooseDate(which, dateTime); });
    push(calendar);
}

void OrderCommitViewController::openMessage() {
    auto editor = std::make_shared<OrderLeaveMessageViewController>();
    push(editor);
    editor->finishChange = bindWeak(*this, [](OrderCommitViewController& screen, const std::string& text) {
        // The message row shows the text, and leaveMessage keeps it for submission.
        screen.reloadRow(OrderRowId::Message, rows::kMessageTitle, text);
        screen.leaveMessage = text;
    });
}

void OrderCommitViewController::openDepositReduction(std::function<void()> requote) {
    platform::AnalyticsService::shared().event("SubmitOrder_DepositExempitionClick");
    auto reduction = std::make_shared<SesameViewController>();
    // Without a requote, the reduction screen's authorizationAction is left as it is.
    if (requote) reduction->authorizationAction = std::move(requote);
    push(reduction);
}

// ---- Submission ----

void OrderCommitViewController::commitOrder() {
    // Times are read again from orderModel, so the checks see exactly what would be sent.
    readSpan();
    if (!beginDate || !endDate || !carDetailModel) return;
    const double now = platform::Services::current().clock().now();
    // An extension counts the car's spans from the minute after its own return.
    if (auto refusal = rows::submissionRefusal(*beginDate, *endDate, now, *carDetailModel, orderCommitEnterType == 1)) {
        return progressHUD->showMessageTip(*refusal, view());
    }
    auto& analytics = platform::AnalyticsService::shared();
    // The submit events are logged once the span checks pass, before the delivery check.
    analytics.event("SubmitOrder_Submit");
    analytics.event("SubmitOrder_Submit_" + nonEmpty(globalModel->analyticsKey));
    // With delivery switched on, an address must be chosen.
    if (carDetailModel->isCarDoor.value_or("") == "1" && isCarDoor && nonEmpty(carDoorAddress).empty()) {
        return progressHUD->showMessageTip("您开启了送车上门服务,请选择指定送车地点", view());
    }
    if (orderCommitEnterType == 1) {
        auto renewal = std::make_shared<NWAddOrder>();
        // The screen tells the failure itself (didSubmit), so that a lost answer is told once.
        renewal->showAlert = false;
        renewal->setCompletion(bindWeak(*this, &OrderCommitViewController::didSubmit));
        // A renewal sends only the order id and the new return.
        return renewal->orderSaveTxOrderRequestWithOrderId(orderId, orderModel.backCarTime);
    }
    const auto& city = globalModel->selectedCity.value_or(CityModel{});
    // The position sent is the renter's current one when known, else the selected city's.
    const auto [lat, lon] = orderPosition();
    auto request = std::make_shared<NWAddOrder>();
    request->setCompletion(bindWeak(*this, &OrderCommitViewController::didSubmit));
    request->addOrderRequestWithCarId(carDetailModel->id, city.id, orderModel.byCarTime, orderModel.backCarTime,
                                      leaveMessage.value_or(""), lat, lon, isCarDoor ? "1" : "0",
                                      nonEmpty(carDoorAddress), nonEmpty(carDoorLatitude), nonEmpty(carDoorLongitude));
}

std::pair<std::string, std::string> OrderCommitViewController::orderPosition() const {
    const auto& city = globalModel->selectedCity.value_or(CityModel{});
    const auto& location = globalModel->currentLocation;
    const auto longitude = location.find("longitude");
    const auto latitude = location.find("latitude");
    // The current location counts when its longitude is non-empty; a missing latitude then goes as
    // empty text.
    if (longitude != location.end() && !longitude->second.empty()) {
        return {latitude != location.end() ? latitude->second : std::string(), longitude->second};
    }
    return {nonEmpty(city.latitude), nonEmpty(city.longitude)};
}

void OrderCommitViewController::didSubmit(const ApiAnswer& answer) {
    if (answer.answerLost()) {
        // The order (or the renewal) may have been made: the order lists load again, so that 租车订单 shows it if
        // it was, and the alert asks the renter to look there before submitting again.
        notify::post(notify::ReloadOrderList);
        return alertViewDefault(answer.failureTip());
    }
    if (!answer.ok()) {
        // A renewal's refusal is tipped first, as every request's is; the alert follows.
        if (orderCommitEnterType == 1) showMessage(answer.failureTip());
        return alertViewDefault(answer.failureTip());
    }
    auto* navigation = navigationController();
    // The tip goes on the navigation view, so it stays in sight after this screen leaves the
    // stack.
    if (navigation) progressHUD->showMessageTip("订单提交成功，等待车主响应", navigation->view());
    notify::post(notify::CarDetail);
    notify::post(notify::ReloadOrderList);
    if (!navigation) return;
    // The order list is pushed, then this screen is removed from the stack, so going back skips
    // it.
    navigation->pushViewController(std::make_shared<OrderListViewController>(), true);
    auto stack = navigation->viewControllers();
    std::erase_if(stack, [this](const std::shared_ptr<ui::ViewController>& screen) { return screen.get() == this; });
    navigation->setViewControllers(stack, false);
}

}  // namespace mulan
