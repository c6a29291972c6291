#include "orders/OrderListViewController.h"

#include "Services/Network/ApiAnswer.h"
#include "Services/Notifications.h"
#include "Services/Requests/NWOrder.h"
#include "booking/OrderCommitViewController.h"
#include "cardetail/CarDetailViewController.h"
#include "controls/BlockAlert.h"
#include "controls/CommonNoDataView.h"
#include "controls/JXRefreshHeader.h"
#include "device/PeccancyListViewController.h"
#include "home/HomeViewController.h"
#include "orders/NewCommentViewController.h"
#include "orders/OrderListCell.h"
#include "orders/RentOrderDetailViewController.h"
#include "payment/PayDepositViewController.h"
#include "payment/PayViewController.h"
#include "platform/Services.h"
#include "platform/base/WeakBind.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/Window.h"
#include "screen/AbsNavigationBar.h"
#include "screen/AbsNavigationController.h"

namespace mulan {

namespace {

constexpr double kOrderListTabY = 64;
constexpr double kOrderListTableY = 108;
constexpr int kFindCarTag = 211;
const char* const kOrderListEmptyTexts[] = {"您还没有进行中的订单", "您还没有已完成的订单", "您还没有已取消的订单"};

void orderListEvent(const char* id) { platform::AnalyticsService::shared().event(id, {}); }

double orderListNow() { return platform::Services::current().clock().now(); }

// "yyyy-MM-dd HH:mm" of a server time, the seconds cut.
std::optional<std::string> orderListMinutes(const std::optional<std::string>& time) {
    if (!time || time->size() <= 16) return time;
    return time->substr(0, 16);
}

void orderListAsk(const std::string& message, AlertView::CompletionBlock completion) {
    auto alert = std::make_shared<ui::AlertView>("", message, std::weak_ptr<ui::AlertViewDelegate>{}, "取消",
                                                 std::vector<std::string>{"确定"});
    AlertView::showWithCompletionHandler(alert, std::move(completion));
}

}  // namespace

OrderListViewController::~OrderListViewController() { gcdTimer.cancel(); }

void OrderListViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    auto self = std::static_pointer_cast<OrderListViewController>(weakOf(*this).lock());
    notify::observe(self, notify::ReloadOrderList, [](OrderListViewController& screen) { screen.reloadTheOrderList(); });
    currentPage = 1;
    view()->setBackgroundColor(ui::Color::rgb(0xF6, 0xF6, 0xF6));

    tabView = std::make_shared<ButtonTabView>(std::vector<std::string>{"进行中", "已完成", "已取消"}, kOrderListTabY);
    tabView->setDelegate(std::static_pointer_cast<TabViewDelegate>(self));
    view()->addSubview(tabView);

    const ui::Rect screen = ui::Application::shared().screenBounds();
    orderTable = std::make_shared<ui::TableView>(
        ui::Rect{0, kOrderListTableY, screen.width(), screen.height() - kOrderListTableY});
    orderTable->setBackgroundColor(ui::Color::rgb(0xEE, 0xEE, 0xEE));
    orderTable->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    orderTable->setTableFooterView(std::make_shared<ui::View>());
    orderTable->registerCellFactory(OrderListCell::kReuseIdentifier,
                                    [](const std::string& id) { return std::make_shared<OrderListCell>(id); });
    orderTable->setDataSource(weakOf(*this));
    orderTable->setTableDelegate(self);
    refreshHeader = ui::makeRefresh<JXRefreshHeader>(bindWeak(*this, &OrderListViewController::headerRereshing));
    refreshHeader->attachTo(*orderTable);
    refreshFooter = ui::makeRefresh<ui::RefreshFooter>(bindWeak(*this, &OrderListViewController::footerRereshing));
    refreshFooter->attachTo(*orderTable);
    view()->addSubview(orderTable);

    selectIndex = 0;
    mCustomBar()->addNavigationBarTitle("租车订单");
    showNoDataView(true, kOrderListEmptyTexts[0]);
    refreshClickMethod(0);
}

// ---- Loading ----

void OrderListViewController::refreshClickMethod(unsigned long index) {
    if (index < tabView->tabButtons.size()) tabView->buttonClicked(*tabView->tabButtons[index]);
}

void OrderListViewController::tabClicked(unsigned long index) {
    if (index > 2) return;
    currentPage = 1;
    selectIndex = index;
    orderListArray.clear();
    orderTable->reloadData();
    showNoDataView(true, kOrderListEmptyTexts[index]);
    getOrderData(index);
}

void OrderListViewController::getOrderData(unsigned long index) {
    auto request = std::make_shared<NWOrder>();
    request->setCompletion(bindWeak(*this, [index](OrderListViewController& screen, const ApiAnswer& answer) {
        screen.didLoadPage(index, answer);
    }));
    request->orderListRequest(std::to_string(index), "", currentPage, orderlist::kPageSize, "0");
}

void OrderListViewController::didLoadPage(unsigned long tab, const ApiAnswer& answer) {
    refreshHeader->endRefreshing();
    refreshFooter->endRefreshing();
    if (!answer.ok() || tab != selectIndex) return;
    auto rows = answer.records<OrderListModel>("listOrder").value_or(std::vector<OrderListModel>{});
    if (currentPage == 1) orderListArray.clear();
    orderListArray.insert(orderListArray.end(), rows.begin(), rows.end());
    orderTable->reloadData();
    if (!orderListArray.empty()) {
        showNoDataView(false, "");
        if (countdown.counts(orderListArray)) {
            platform::RunLoop::main().post(bindWeak(*this, &OrderListViewController::orderTableStartTimer));
        }
    } else {
        showNoDataView(true, kOrderListEmptyTexts[tab]);
    }
    haveMoreData = orderlist::haveMoreData(orderListArray.size(), rows.size());
}

void OrderListViewController::headerRereshing() {
    currentPage = 1;
    getOrderData(selectIndex);
}

void OrderListViewController::footerRereshing() {
    if (haveMoreData) {
        currentPage = orderlist::nextPage(orderListArray.size());
        getOrderData(selectIndex);
        return;
    }
    showMessage("已经是最后一页了");
    refreshFooter->endRefreshing();
}

void OrderListViewController::reloadTheOrderList() {
    haveMoreData = false;
    currentPage = 1;
    tabClicked(selectIndex);
}

void OrderListViewController::refreshOrderState() { notify::post(notify::ReloadOrderList); }

void OrderListViewController::showNoDataView(bool show, const std::string& desc) {
    if (auto button = orderTable->viewWithTag(kFindCarTag)) button->removeFromSuperview();
    CommonNoDataView::showIn(*orderTable, show, desc);
    if (!show) return;
    const double width = ui::Application::shared().screenBounds().width();
    auto findCar = std::make_shared<ui::Button>(
        ui::Rect{15, orderTable->frame().height() / 2 + 30, width - 30, 44});
    findCar->setTag(kFindCarTag);
    findCar->setBackgroundImage(ui::imageNamed("common_button_blue"));
    findCar->setTitle("去找车");
    findCar->setTitleColor(ui::Color::whiteColor());
    findCar->titleLabel()->setFont(ui::Font::system(15));
    findCar->addTarget(this, "findCarMethod", ui::ControlEvent::TouchUpInside,
                       bindWeak(*this, [](OrderListViewController& screen, ui::Control&) { screen.findCarMethod(); }));
    orderTable->addSubview(findCar);
}

// ---- Countdown ----

void OrderListViewController::orderTableStartTimer() {
    cancelGCDTime();
    // The timer holds the screen weakly: a released screen ends the updates.
    gcdTimer = platform::RunLoop::main().every(1, bindWeak(*this, &OrderListViewController::tickCountdown));
    gcdTimer.fire();
}

void OrderListViewController::cancelGCDTime() {
    gcdTimer.cancel();
    gcdTimer = {};
}

void OrderListViewController::tickCountdown() {
    const auto tick = countdown.tick(orderListArray);
    if (!tick.running) {
        cancelGCDTime();
    } else {
        orderTable->reloadData();
    }
    if (tick.reload) notify::post(notify::ReloadOrderList);
}

// ---- Rows ----

std::string OrderListViewController::getOrderStateMethod(OrderListModel& order) {
    const auto entry = orderstate::listEntry(orderstate::Role::Renter, orderlist::factsOf(order), orderListNow());
    if (!entry) return "";
    mapping::List descriptors;
    for (auto action : entry->buttons) {
        const auto descriptor = orderstate::descriptor(action, orderstate::Role::Renter);
        descriptors.push_back({{"title", descriptor.title}, {"selector", descriptor.selector}});
    }
    order.bottomButtonArray = std::move(descriptors);
    const std::string event = orderstate::listShownEvent(orderstate::Role::Renter, order.orderState.value_or(""));
    if (!event.empty()) orderListEvent(event.c_str());
    return entry->text;
}

long OrderListViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(orderListArray.size());
}

std::shared_ptr<ui::TableViewCell> OrderListViewController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                           const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<OrderListCell>(
        table.dequeueReusableCellWithIdentifierForIndexPath(OrderListCell::kReuseIdentifier, path));
    auto& order = orderListArray[static_cast<std::size_t>(path.row)];
    const std::string text = getOrderStateMethod(order);
    cell->setOrderListModel(order, path.row, text, countdown.secondsOf(order), countdown.label(),
                            bindWeak(*this, [](OrderListViewController& screen, const std::string& selector,
                                               ui::Button& button) { screen.performSelector(selector, button); }));
    return cell;
}

double OrderListViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    return orderlist::rowHeight(orderstate::Role::Renter, orderListArray[static_cast<std::size_t>(path.row)],
                                orderListNow());
}

void OrderListViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    table.deselectRowAtIndexPath(path, false);
    if (static_cast<std::size_t>(path.row) >= orderListArray.size()) return;
    auto detail = std::make_shared<RentOrderDetailViewController>();
    detail->orderId = orderListArray[static_cast<std::size_t>(path.row)].id;
    if (auto* navigation = navigationController()) navigation->pushViewController(detail, true);
}

// ---- Buttons ----

const OrderListModel* OrderListViewController::orderAt(const ui::Button& button) const {
    const auto row = static_cast<std::size_t>(button.tag());
    return button.tag() >= 0 && row < orderListArray.size() ? &orderListArray[row] : nullptr;
}

void OrderListViewController::performSelector(const std::string& selector, ui::Button& button) {
    using Operation = void (OrderListViewController::*)(ui::Button&);
    static const std::pair<const char*, Operation> kOperations[] = {
        {"againRentCarClicked:", &OrderListViewController::againRentCarClicked},
        {"againChooseCarClicked:", &OrderListViewController::againChooseCarClicked},
        {"payRentOrderClicked:", &OrderListViewController::payRentOrderClicked},
        {"payDepositOrderClicked:", &OrderListViewController::payDepositOrderClicked},
        {"confirmToTakeCarClicked:", &OrderListViewController::confirmToTakeCarClicked},
        {"confirmToBackCarClicked:", &OrderListViewController::confirmToBackCarClicked},
        {"reletCarClicked:", &OrderListViewController::reletCarClicked},
        {"commentOrderClicked:", &OrderListViewController::commentOrderClicked},
        {"searchHitchClicked:", &OrderListViewController::searchHitchClicked},
        {"payReletOrderClicked:", &OrderListViewController::payReletOrderClicked},
    };
    for (const auto& [name, operation] : kOperations) {
        if (selector == name) return (this->*operation)(button);
    }
}

void OrderListViewController::payRentOrderClicked(ui::Button& button) {
    const auto* order = orderAt(button);
    if (!order) return;
    orderListEvent("RentOrderList_PayRentt");
    auto pay = std::make_shared<PayViewController>();
    pay->orderId = order->id;
    pay->payType = 0;
    pay->titleStr = "支付租金";
    if (auto* navigation = navigationController()) navigation->pushViewController(pay, true);
}

void OrderListViewController::payDepositOrderClicked(ui::Button& button) {
    const auto* order = orderAt(button);
    if (!order) return;
    orderListEvent("RentOrderList_PayDeposit");
    const bool monthly = order->orderType == "2";
    if (!orderstate::depositWindowOpen(order->byCarTime.value_or(""), monthly, orderListNow())) {
        showMessage(orderstate::depositWindowTip(monthly));
        return;
    }
    auto pay = std::make_shared<PayDepositViewController>();
    pay->titleStr = "支付押金";
    pay->orderId = order->id;
    pay->depositMoneyStr = order->depositeMoney;
    if (auto* navigation = navigationController()) navigation->pushViewController(pay, true);
}

void OrderListViewController::payReletOrderClicked(ui::Button& button) {
    const auto* order = orderAt(button);
    if (!order) return;
    auto pay = std::make_shared<PayViewController>();
    pay->orderId = order->id;
    pay->titleStr = "支付续租租金";
    pay->orderPayInfoModel = OrderPayInfoModel{};
    pay->payType = 2;
    if (auto* navigation = navigationController()) navigation->pushViewController(pay, true);
}

void OrderListViewController::confirmToTakeCarClicked(ui::Button& button) {
    const auto* order = orderAt(button);
    if (!order) return;
    orderListEvent("RentOrderList_PickupConfirm");
    orderListAsk("您确认取车吗？", bindWeak(*this, [orderId = order->id](OrderListViewController& screen, long index) {
                     if (index != 1) return;
                     auto request = std::make_shared<NWOrder>();
                     request->setCompletion(bindWeak(screen, [](OrderListViewController& list, const ApiAnswer& answer) {
                         if (!answer.ok()) return list.showMessage(answer.message);
                         notify::post(notify::ReloadOrderList);
                     }));
                     request->confirmTakeCarRequestWithOrderId(orderId);
                 }));
}

void OrderListViewController::confirmToBackCarClicked(ui::Button& button) {
    const auto* order = orderAt(button);
    if (!order) return;
    orderListEvent("RentOrderList_ReturnConfirm");
    orderListAsk("您确认还车吗？", bindWeak(*this, [orderId = order->id](OrderListViewController& screen, long index) {
                     if (index != 1) return;
                     auto request = std::make_shared<NWOrder>();
                     request->setCompletion(
                         bindWeak(screen, [orderId](OrderListViewController& list, const ApiAnswer& answer) {
                             if (!answer.ok()) return list.showMessage(answer.message);
                             list.jumpToCommentVC(orderId.value_or(""));
                             notify::post(notify::ReloadOrderList);
                         }));
                     request->confirmBackCarRequestWithOrderId(orderId, "0");
                 }));
}

void OrderListViewController::reletCarClicked(ui::Button& button) {
    const auto* order = orderAt(button);
    if (!order) return;
    orderListEvent("RentOrderList_Enewal");
    auto extension = std::make_shared<OrderCommitViewController>();
    extension->preBackCarTime = orderListMinutes(order->backCarTime);
    extension->txCarId = order->car ? order->car->id : std::nullopt;
    extension->orderId = order->id;
    extension->orderCommitEnterType = 1;
    if (auto* navigation = navigationController()) navigation->pushViewController(extension, true);
}

void OrderListViewController::commentOrderClicked(ui::Button& button) {
    const auto* order = orderAt(button);
    if (!order) return;
    orderListEvent("RentOrderList_Evaluation");
    jumpToCommentVC(order->id.value_or(""));
}

void OrderListViewController::jumpToCommentVC(const std::string& orderId) {
    auto comment = std::make_shared<NewCommentViewController>();
    comment->orderId = orderId;
    comment->type = 0;
    if (auto* navigation = navigationController()) navigation->pushViewController(comment, true);
}

void OrderListViewController::againRentCarClicked(ui::Button& button) {
    const auto* order = orderAt(button);
    if (!order) return;
    const OrderCarModel car = order->car.value_or(OrderCarModel{});
    auto detail = std::make_shared<CarDetailViewController>();
    CarModel model;
    model.id = car.id;
    model.carName = car.carName;
    if (car.tCarImages && !car.tCarImages->empty()) model.imagePic = car.tCarImages->front().imagePic;
    detail->carModel = model;
    if (auto* navigation = navigationController()) navigation->pushViewController(detail, true);
}

void OrderListViewController::againChooseCarClicked(ui::Button&) { findCarMethod(); }

void OrderListViewController::findCarMethod() {
    auto window = ui::Application::shared().keyWindow();
    if (!window) return;
    window->setRootViewController(std::make_shared<AbsNavigationController>(std::make_shared<HomeViewController>()));
}

void OrderListViewController::searchHitchClicked(ui::Button& button) {
    const auto* order = orderAt(button);
    if (!order) return;
    orderListEvent("SearchBreakRuleList");
    auto violations = std::make_shared<PeccancyListViewController>();
    violations->orderId = order->id;
    violations->titleName = "违章信息";
    violations->carOrderFlag = true;
    if (auto* navigation = navigationController()) navigation->pushViewController(violations, true);
}

}  // namespace mulan
