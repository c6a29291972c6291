/*
 * The renter's order list on top of OrderListScreen. It names the bar, registers OrderListCell,
 * pages by the renter's rule and puts a 去找车 button under the empty text. Each cell gets rowEntry's
 * text and buttons, the countdown's seconds and label, and performAction as its button callback.
 * performAction sends each action to a handler, which finds the row by the button's tag through
 * orderAt and does nothing for a stale tag. The handlers push payment, renewal, car detail,
 * comment or violation screens. Pick-up and return first ask to confirm, then send a request whose
 * success posts ReloadOrderList.
 */
#include "orders/OrderListViewController.h"

#include "Services/Network/ApiAnswer.h"
#include "Services/Notifications.h"
#include "Services/Requests/NWOrder.h"
#include "booking/OrderCommitViewController.h"
#include "cardetail/OpenCarDetail.h"
#include "controls/Style.h"
#include "home/HomeViewController.h"
#include "orders/OrderListCell.h"
#include "orders/RentOrderDetailViewController.h"
#include "payment/PayDepositViewController.h"
#include "payment/PayViewController.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "screen/AbsNavigationBar.h"
#include "screen/AbsNavigationController.h"

namespace mulan {

namespace {

// The tag by which the previous 去找车 button is found and removed, so at most one stays on the
// table.
constexpr int kFindCarTag = 211;

// "yyyy-MM-dd HH:mm" of a server time, the seconds cut.
std::optional<std::string> orderListMinutes(const std::optional<std::string>& time) {
    // Absent texts and texts of 16 characters or fewer pass through as they are. A "yyyy-MM-dd
    // HH:mm:ss" text of 19 characters keeps its first 16, losing ":ss".
    if (!time || time->size() <= 16) return time;
    return time->substr(0, 16);
}

// A failed pick-up or return confirmation, in the words that tell it. When the answer was lost the confirmation may have been made: the lists load again and show the order's
// state now.
void tellFailedConfirmation(OrderListViewController& list, const ApiAnswer& answer) {
    list.showMessage(answer.failureTip());
    if (answer.answerLost()) notify::post(notify::ReloadOrderList);
}

}  // namespace

// Runs after the base has placed the tabs and the table, before the first tab loads.
void OrderListViewController::didBuildList() { mCustomBar()->addNavigationBarTitle("租车订单"); }

void OrderListViewController::registerOrderCell(ui::TableView& table) {
    table.registerCellFactory(OrderListCell::kReuseIdentifier,
                              [](const std::string& id) { return std::make_shared<OrderListCell>(id); });
}

bool OrderListViewController::morePagesAfter(std::size_t pageRows) const {
    // Judged from the rows now held and the page just loaded. 30 rows after a 10-row page may have
    // more; 25 rows, or a 0-row page, may not.
    return orderlist::haveMoreData(orderListArray.size(), pageRows);
}

// ---- Loading ----

void OrderListViewController::refreshClickMethod(unsigned long index) {
    // An index past the tab buttons does nothing.
    if (index < tabView->tabButtons.size()) tabView->buttonClicked(*tabView->tabButtons[index]);
}

void OrderListViewController::reloadTheOrderList() {
    haveMoreData = false;
    currentPage = 1;
    // Unlike the base, this goes through tabClicked, which empties the rows and the table before
    // asking for page 1, so the list shows nothing while it loads.
    tabClicked(selectIndex);
}

void OrderListViewController::showNoDataView(bool show, const std::string& desc) {
    // The old button goes first, so switching tabs or hiding the empty text never leaves a stale
    // or second button.
    if (auto button = orderTable->viewWithTag(kFindCarTag)) button->removeFromSuperview();
    OrderListScreen::showNoDataView(show, desc);
    // Only a shown empty text gets the button; hiding it, or a load failure, leaves none.
    if (!show) return;
    const double width = ui::Application::shared().screenBounds().width();
    auto findCar = std::make_shared<ui::Button>(
        ui::Rect{15, orderTable->frame().height() / 2 + 30, width - 30, 44});
    findCar->setTag(kFindCarTag);
    findCar->setBackgroundImage(ui::imageNamed("common_button_blue"));
    findCar->setTitle("去找车");
    findCar->setTitleColor(ui::Color::whiteColor());
    findCar->titleLabel()->setFont(style::bodyFont());
    findCar->addTarget(this, "findCarMethod", ui::ControlEvent::TouchUpInside,
                       bindWeak(*this, [](OrderListViewController& screen, ui::Control&) { screen.findCarMethod(); }));
    orderTable->addSubview(findCar);
}

// ---- Rows ----

std::shared_ptr<ui::TableViewCell> OrderListViewController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                           const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<OrderListCell>(
        table.dequeueReusableCellWithIdentifierForIndexPath(OrderListCell::kReuseIdentifier, path));
    auto& order = orderListArray[static_cast<std::size_t>(path.row)];
    // An unknown state gives a default entry, so the cell is built with that entry's text and
    // buttons.
    const auto entry = rowEntry(order).value_or(orderstate::ListEntry{});
    // The row index goes to the cell with the buttons; per the header the buttons' tags are rows,
    // which orderAt reads back.
    cell->setOrderListModel(order, path.row, entry.text, entry.buttons, countdown.secondsOf(order), countdown.label(),
                            bindWeak(*this, &OrderListViewController::performAction));
    return cell;
}

double OrderListViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    // Worked out again for each row with the current clock, so the height follows the row's
    // buttons and countdown strip.
    return orderlist::rowHeight(orderstate::Role::Renter, orderListArray[static_cast<std::size_t>(path.row)],
                                listNow());
}

void OrderListViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    table.deselectRowAtIndexPath(path, false);
    // A row past the array, e.g. after a reload emptied it, opens nothing.
    if (static_cast<std::size_t>(path.row) >= orderListArray.size()) return;
    auto detail = std::make_shared<RentOrderDetailViewController>();
    detail->orderId = orderListArray[static_cast<std::size_t>(path.row)].id;
    push(detail);
}

// ---- Buttons ----

void OrderListViewController::performAction(orderstate::Action action, ui::Button& button) {
    using enum orderstate::Action;
    switch (action) {
    case AgainRentCar: return againRentCarClicked(button);
    case AgainChooseCar: return againChooseCarClicked(button);
    case PayRent: return payRentOrderClicked(button);
    case PayDeposit: return payDepositOrderClicked(button);
    case ConfirmTakeCar: return confirmToTakeCarClicked(button);
    case ConfirmBackCar: return confirmToBackCarClicked(button);
    case ReletCar: return reletCarClicked(button);
    case Comment: return commentOrderClicked(button);
    case SearchHitch: return searchHitchClicked(button);
    case PayRelet: return payReletOrderClicked(button);
    default: return;  // the owner's, or offered only in the detail
    }
}

void OrderListViewController::payRentOrderClicked(ui::Button& button) {
    const auto* order = orderAt(button);
    if (!order) return;
    listEvent("RentOrderList_PayRentt");
    auto pay = std::make_shared<PayViewController>();
    pay->orderId = order->id;
    // Pay type 0 is the rent payment here; the renewal's payment below uses 2.
    pay->payType = 0;
    pay->titleStr = "支付租金";
    push(pay);
}

void OrderListViewController::payDepositOrderClicked(ui::Button& button) {
    const auto* order = orderAt(button);
    if (!order) return;
    listEvent("RentOrderList_PayDeposit");
    // Only an order type of "2" counts as monthly; an absent type does not.
    const bool monthly = order->orderType == "2";
    // The window is judged from the pick-up time and the clock. When it is closed, the tip shows
    // and no payment screen opens; an absent pick-up time is passed as "".
    if (!orderstate::depositWindowOpen(order->byCarTime.value_or(""), monthly, listNow())) {
        showMessage(orderstate::depositWindowTip(monthly));
        return;
    }
    auto pay = std::make_shared<PayDepositViewController>();
    pay->titleStr = "支付押金";
    pay->orderId = order->id;
    pay->depositMoneyStr = order->depositeMoney;
    push(pay);
}

void OrderListViewController::payReletOrderClicked(ui::Button& button) {
    const auto* order = orderAt(button);
    if (!order) return;
    auto pay = std::make_shared<PayViewController>();
    pay->orderId = order->id;
    pay->titleStr = "支付续租租金";
    // The renewal's payment starts from an empty pay info model.
    pay->orderPayInfoModel = OrderPayInfoModel{};
    pay->payType = 2;
    push(pay);
}

void OrderListViewController::confirmToTakeCarClicked(ui::Button& button) {
    const auto* order = orderAt(button);
    if (!order) return;
    listEvent("RentOrderList_PickupConfirm");
    // The order's id is captured rather than the row, since a reload can replace the rows before
    // the question is answered.
    askToConfirm("您确认取车吗？", bindWeak(*this, [orderId = order->id](OrderListViewController& screen, long index) {
                     // Only 确定 (index 1) goes on; 取消 does nothing.
                     if (index != 1) return;
                     auto request = std::make_shared<NWOrder>();
                     request->setCompletion(bindWeak(screen, [](OrderListViewController& list, const ApiAnswer& answer) {
                         if (!answer.ok()) return tellFailedConfirmation(list, answer);
                         notify::post(notify::ReloadOrderList);
                     }));
                     request->confirmTakeCarRequestWithOrderId(orderId);
                 }));
}

void OrderListViewController::confirmToBackCarClicked(ui::Button& button) {
    const auto* order = orderAt(button);
    if (!order) return;
    listEvent("RentOrderList_ReturnConfirm");
    askToConfirm("您确认还车吗？", bindWeak(*this, [orderId = order->id](OrderListViewController& screen, long index) {
                     if (index != 1) return;
                     auto request = std::make_shared<NWOrder>();
                     request->setCompletion(
                         bindWeak(screen, [orderId](OrderListViewController& list, const ApiAnswer& answer) {
                             if (!answer.ok()) return tellFailedConfirmation(list, answer);
                             // After a confirmed return the comment form opens before the lists
                             // reload.
                             list.jumpToCommentVC(orderId.value_or(""));
                             notify::post(notify::ReloadOrderList);
                         }));
                     request->confirmBackCarRequestWithOrderId(orderId, "0");
                 }));
}

void OrderListViewController::reletCarClicked(ui::Button& button) {
    const auto* order = orderAt(button);
    if (!order) return;
    listEvent("RentOrderList_Enewal");
    auto extension = std::make_shared<OrderCommitViewController>();
    // The renewal starts from the current return time without its seconds, and from the car's id
    // when the order has a car.
    extension->preBackCarTime = orderListMinutes(order->backCarTime);
    extension->txCarId = order->car ? order->car->id : std::nullopt;
    extension->orderId = order->id;
    extension->orderCommitEnterType = 1;
    push(extension);
}

void OrderListViewController::commentOrderClicked(ui::Button& button) {
    const auto* order = orderAt(button);
    if (!order) return;
    listEvent("RentOrderList_Evaluation");
    jumpToCommentVC(order->id.value_or(""));
}

void OrderListViewController::againRentCarClicked(ui::Button& button) {
    const auto* order = orderAt(button);
    if (!order) return;
    // An order without a car opens the detail built from an empty car model.
    const OrderCarModel car = order->car.value_or(OrderCarModel{});
    CarModel model;
    model.id = car.id;
    model.carName = car.carName;
    // Only the first image is carried over, when there is one.
    if (car.tCarImages && !car.tCarImages->empty()) model.imagePic = car.tCarImages->front().imagePic;
    auto detail = carDetailScreen(model);
    push(detail);
}

void OrderListViewController::againChooseCarClicked(ui::Button&) { findCarMethod(); }

void OrderListViewController::findCarMethod() {
    auto window = ui::Application::shared().keyWindow();
    if (!window) return;
    // The whole stack is replaced by a new home screen. Without a key window nothing happens.
    window->setRootViewController(std::make_shared<AbsNavigationController>(std::make_shared<HomeViewController>()));
}

void OrderListViewController::searchHitchClicked(ui::Button& button) {
    const auto* order = orderAt(button);
    if (!order) return;
    listEvent("SearchBreakRuleList");
    openViolations(*order, "违章信息");
}

}  // namespace mulan
