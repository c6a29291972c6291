#include "orders/RentOrderDetailViewController.h"

#include "Services/Network/ApiAnswer.h"
#include "Services/Notifications.h"
#include "Services/Requests/NWOrder.h"
#include "Services/Singleton/JXSingleton.h"
#include "Utils/RemoteImage.h"
#include "booking/OrderCommitViewController.h"
#include "cardetail/CarDetailViewController.h"
#include "controls/BlockAlert.h"
#include "controls/JXRefreshHeader.h"
#include "device/PeccancyListViewController.h"
#include "misc/HelpOnlineServiceController.h"
#include "misc/JXH5tmlViewController.h"
#include "orders/NewCommentViewController.h"
#include "orders/OrderDetailParts.h"
#include "orders/OrderListRules.h"
#include "orders/OrderMapViewController.h"
#include "orders/OrderPageCommands.h"
#include "orders/OrderState.h"
#include "payment/PayDepositViewController.h"
#include "payment/PayViewController.h"
#include "platform/Services.h"
#include "platform/base/WeakBind.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Refresh.h"
#include "screen/AbsNavigationBar.h"
#include "search/SearchListRules.h"

namespace mulan {

namespace {

using orderstate::Role;

constexpr double kDetailBarY = 64;
constexpr double kDetailBarHeight = 44;
const ui::Color kDetailBackground = ui::Color::rgb(0xF6, 0xF6, 0xF6);

void detailEvent(const char* id) { platform::AnalyticsService::shared().event(id, {}); }
double detailNow() { return platform::Services::current().clock().now(); }
std::string detailWebHost() { return platform::Services::current().config().string("webHost"); }
std::string detailToken() { return JXSingleton::shareInstance().global.userModel.token.value_or(""); }

void detailAsk(const std::string& message, const char* cancel, std::vector<std::string> others,
               AlertView::CompletionBlock completion) {
    auto alert = std::make_shared<ui::AlertView>("", message, std::weak_ptr<ui::AlertViewDelegate>{}, cancel,
                                                 std::move(others));
    AlertView::showWithCompletionHandler(alert, std::move(completion));
}

}  // namespace

void RentOrderDetailViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    auto self = std::static_pointer_cast<RentOrderDetailViewController>(weakOf(*this).lock());
    view()->setBackgroundColor(kDetailBackground);
    mCustomBar()->addNavigationBarTitle("订单详情");
    notify::observe(self, notify::ReloadOrder, [](RentOrderDetailViewController& screen) { screen.getOrderDetail(); });

    const ui::Rect screen = ui::Application::shared().screenBounds();
    tableView = std::make_shared<ui::TableView>(ui::Rect{0, kDetailBarY, screen.width(), screen.height() - kDetailBarY});
    tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::SingleLine);
    tableView->setBackgroundColor(kDetailBackground);
    tableView->registerCellFactory(RentOrderHeaderCell::kReuseIdentifier,
                                   [](const std::string& id) { return std::make_shared<RentOrderHeaderCell>(id); });
    tableView->registerCellFactory(OrderDetailH5Cell::kReuseIdentifier,
                                   [](const std::string& id) { return std::make_shared<OrderDetailH5Cell>(id); });
    tableView->setDataSource(weakOf(*this));
    tableView->setTableDelegate(self);
    refreshHeader = ui::makeRefresh<JXRefreshHeader>(bindWeak(*this, &RentOrderDetailViewController::getOrderDetail));
    refreshHeader->attachTo(*tableView);
    view()->addSubview(tableView);

    bottomView = std::make_shared<ui::View>(ui::Rect{0, screen.height() - kDetailBarHeight, screen.width(), kDetailBarHeight});
    bottomView->setBackgroundColor(ui::Color::clear());
    bottomView->setHidden(true);
    view()->addSubview(bottomView);

    redEnvelopeView = std::make_shared<ui::View>(ui::Rect{screen.width() - 75, screen.height() - 160, 55, 80});
    redEnvelopeView->setBackgroundColor(ui::Color::clear());
    view()->addSubview(redEnvelopeView);

    detailEvent("OrderDetail_Owner_ShowPage_V3.1.0");
    refreshHeader->beginRefreshing();
}

std::string RentOrderDetailViewController::state() const {
    return orderDetail ? orderDetail->orderState.value_or("") : std::string();
}

// ---- Loading ----

void RentOrderDetailViewController::getOrderDetail() {
    auto request = std::make_shared<NWOrder>();
    request->setCompletion(bindWeak(*this, &RentOrderDetailViewController::didLoadOrder));
    request->getOrderDetailWithOrderId(orderId);
}

void RentOrderDetailViewController::didLoadOrder(const ApiAnswer& answer) {
    refreshHeader->endRefreshing();
    if (!answer.ok()) return;
    orderDetail = answer.record<OrderDetailModel>().value_or(OrderDetailModel{});
    roloadBottomViewWithOrderState(state());
    roloadmCustomBarRightButtonWithOrderState(state());
    tableView->reloadData();
    if (orderDetail->shareInfo) resetRedEnvelopeViewWithShareModel(*orderDetail->shareInfo);
}

void RentOrderDetailViewController::refreshOrderState() {
    getOrderDetail();
    notify::post(notify::ReloadOrderList);
}

// ---- Bars ----

void RentOrderDetailViewController::roloadBottomViewWithOrderState(const std::string& orderState) {
    for (const auto& button : barButtons) button->removeFromSuperview();
    barButtons.clear();
    bottomView->setHidden(false);
    auto facts = orderDetail ? orderlist::factsOf(*orderDetail) : orderstate::OrderFacts{};
    facts.orderState = orderState;
    const auto actions = orderstate::detailBar(Role::Renter, facts, detailNow());
    const std::string event = orderstate::detailBarShownEvent(Role::Renter, orderState);
    if (!event.empty()) detailEvent(event.c_str());
    if (actions.empty()) {
        bottomView->setHidden(true);
        return;
    }
    const double w = bottomView->frame().width();
    for (std::size_t i = 0; i < actions.size(); ++i) {
        const auto descriptor = orderstate::descriptor(actions[i], Role::Renter);
        barButtons.push_back(buttonWithTitle(descriptor.title, descriptor.selector,
                                             orderdetail::barButtonFrame(i, actions.size(), w, 1)));
    }
}

std::shared_ptr<ui::Button> RentOrderDetailViewController::buttonWithTitle(const std::string& title,
                                                                           const std::string& selector,
                                                                           const ui::Rect& frame) {
    auto button = orderdetail::barButton(title, frame, bindWeak(*this, [selector](RentOrderDetailViewController& screen) {
                                             screen.performSelector(selector);
                                         }));
    bottomView->addSubview(button);
    return button;
}

void RentOrderDetailViewController::roloadmCustomBarRightButtonWithOrderState(const std::string& orderState) {
    auto& right = *mCustomBar()->rightButton;
    right.removeTarget(this);
    const auto title = orderstate::cancelTitle(Role::Renter, orderState);
    if (!title) {
        mCustomBar()->addRightTitle("", this, nullptr, std::nullopt, std::nullopt);
        return;
    }
    mCustomBar()->addRightTitle(*title, this, bindWeak(*this, [](RentOrderDetailViewController& screen, ui::Control&) {
                                    screen.cancelOrderClicked();
                                }),
                                std::nullopt, std::nullopt);
    right.setTitleColor(ui::Color::rgb(0x0A, 0x53, 0xA8));
    right.setHidden(false);
}

void RentOrderDetailViewController::performSelector(const std::string& selector) {
    using Operation = void (RentOrderDetailViewController::*)();
    static const std::pair<const char*, Operation> kOperations[] = {
        {"payRentOrderClicked:", &RentOrderDetailViewController::payRentOrderClicked},
        {"payReletOrderClicked:", &RentOrderDetailViewController::payReletOrderClicked},
        {"payDepositOrderClicked:", &RentOrderDetailViewController::payDepositOrderClicked},
        {"confirmToTakeCarClicked:", &RentOrderDetailViewController::confirmToTakeCarClicked},
        {"confirmToBackCarClicked:", &RentOrderDetailViewController::confirmToBackCarClicked},
        {"reletCarClicked:", &RentOrderDetailViewController::reletCarClicked},
        {"commentOrderClicked:", &RentOrderDetailViewController::commentOrderClicked},
        {"contactOrderClicked:", &RentOrderDetailViewController::contactOrderClicked},
        {"searchHitchClicked:", &RentOrderDetailViewController::searchHitchClicked},
        {"againRentCarClicked:", &RentOrderDetailViewController::againRentCarClicked},
    };
    for (const auto& [name, operation] : kOperations) {
        if (selector == name) return (this->*operation)();
    }
}

// ---- Actions ----

void RentOrderDetailViewController::sendAction(const std::function<void(NWOrder&)>& send,
                                               std::function<void()> afterSuccess, const std::string& successTip) {
    auto request = std::make_shared<NWOrder>();
    request->setCompletion(bindWeak(*this, [afterSuccess = std::move(afterSuccess), successTip](
                                               RentOrderDetailViewController& screen, const ApiAnswer& answer) {
        if (!answer.ok()) return screen.showMessage(answer.message);
        if (!successTip.empty()) screen.showMessage(successTip);
        screen.refreshOrderState();
        if (afterSuccess) afterSuccess();
    }));
    send(*request);
}

void RentOrderDetailViewController::payRentOrderClicked() {
    detailEvent("OrderDetail_Tenant_PayRentButtonClick_V3.1.0");
    auto pay = std::make_shared<PayViewController>();
    pay->orderId = orderId;
    pay->titleStr = "支付租金";
    pay->payType = 0;
    if (auto* navigation = navigationController()) navigation->pushViewController(pay, true);
}

void RentOrderDetailViewController::payReletOrderClicked() {
    auto pay = std::make_shared<PayViewController>();
    pay->orderId = orderId;
    pay->payType = 2;
    pay->titleStr = "支付续租租金";
    if (auto* navigation = navigationController()) navigation->pushViewController(pay, true);
}

void RentOrderDetailViewController::payDepositOrderClicked() {
    detailEvent("OrderDetail_Tenant_PayDepositButtonClick_V3.1.0");
    if (!orderDetail) return;
    const bool monthly = orderDetail->orderType == "2";
    if (!orderstate::depositWindowOpen(orderDetail->byCarTime.value_or(""), monthly, detailNow())) {
        showMessage(orderstate::depositWindowTip(monthly));
        return;
    }
    auto pay = std::make_shared<PayDepositViewController>();
    pay->titleStr = "支付押金";
    pay->orderId = orderId;
    pay->depositMoneyStr = orderDetail->depositeMoney;
    if (auto* navigation = navigationController()) navigation->pushViewController(pay, true);
}

void RentOrderDetailViewController::confirmToTakeCarClicked() {
    detailEvent("OrderDetail_Tenant_PayRentButtonClick_V3.1.0");
    detailAsk("您确认取车吗？", "取消", {"确定"}, bindWeak(*this, [](RentOrderDetailViewController& screen, long index) {
                  if (index != 1) return;
                  const auto id = screen.orderId;
                  screen.sendAction([id](NWOrder& request) { request.confirmTakeCarRequestWithOrderId(id); }, nullptr);
              }));
}

void RentOrderDetailViewController::confirmToBackCarClicked() {
    detailEvent("OrderDetail_Tenant_PickupConfirmButtonClick_V3.1.0");
    detailAsk("您确认还车吗？", "取消", {"确定"}, bindWeak(*this, [](RentOrderDetailViewController& screen, long index) {
                  if (index != 1) return;
                  const auto id = screen.orderId;
                  screen.sendAction([id](NWOrder& request) { request.confirmBackCarRequestWithOrderId(id, "0"); },
                                    bindWeak(screen, &RentOrderDetailViewController::commentOrderClicked));
              }));
}

void RentOrderDetailViewController::reletCarClicked() {
    detailEvent("OrderDetail_Tenant_RenewalClick_V3.1.0");
    if (!orderDetail) return;
    auto extension = std::make_shared<OrderCommitViewController>();
    const std::string back = orderDetail->backCarTime.value_or("");
    extension->preBackCarTime = back.size() > 16 ? back.substr(0, 16) : back;
    extension->txCarId = orderDetail->car ? orderDetail->car->id : std::nullopt;
    extension->orderId = orderId;
    extension->orderCommitEnterType = 1;
    if (auto* navigation = navigationController()) navigation->pushViewController(extension, true);
}

void RentOrderDetailViewController::commentOrderClicked() {
    detailEvent("OrderDetail_Tenant_EvaluationClick_V3.1.0");
    auto comment = std::make_shared<NewCommentViewController>();
    comment->orderId = orderId;
    comment->type = 0;
    if (auto* navigation = navigationController()) navigation->pushViewController(comment, true);
}

void RentOrderDetailViewController::contactOrderClicked() {
    auto chat = std::make_shared<HelpOnlineServiceController>();
    chat->onlineServiceUrl = onlineServiceChatUrl(platform::Services::current().config().string("onlineServiceChatUrl"),
                                                  JXSingleton::shareInstance().global.userModel.id, "3");
    if (auto* navigation = navigationController()) navigation->pushViewController(chat, true);
}

void RentOrderDetailViewController::searchHitchClicked() {
    detailEvent("OrderDetail_Tenant_IllegalZoneClick_V3.1.0");
    auto violations = std::make_shared<PeccancyListViewController>();
    violations->orderId = orderId;
    violations->carOrderFlag = true;
    violations->titleName = "违章记录";
    if (auto* navigation = navigationController()) navigation->pushViewController(violations, true);
}

void RentOrderDetailViewController::againRentCarClicked() {
    detailEvent("RentAgain");
    const OrderCarModel car = orderDetail ? orderDetail->car.value_or(OrderCarModel{}) : OrderCarModel{};
    CarModel model;
    model.id = car.id;
    model.carName = car.carName;
    if (car.tCarImages && !car.tCarImages->empty()) model.imagePic = car.tCarImages->front().imagePic;
    auto detail = std::make_shared<CarDetailViewController>();
    detail->carModel = model;
    if (auto* navigation = navigationController()) navigation->pushViewController(detail, true);
}

void RentOrderDetailViewController::cancelOrderClicked() {
    detailEvent("OrderDetail_Tenant_CancelOrderClick_V3.1.0");
    if (!orderDetail) return;
    const auto confirmation = orderstate::cancelConfirmation(Role::Renter, orderlist::factsOf(*orderDetail), detailNow());
    if (!confirmation) return;
    if (!confirmation->event.empty()) detailEvent(confirmation->event.c_str());
    const std::string target = orderstate::cancelsRenewal(state()) ? "1" : "0";
    detailAsk(confirmation->message, "我再想想", {"确定取消"},
              bindWeak(*this, [target](RentOrderDetailViewController& screen, long index) {
                  if (index != 1) return;
                  const auto id = screen.orderId;
                  screen.sendAction(
                      [id, target](NWOrder& request) {
                          request.handleOrderRequestWithOrderId(id, "1", "0", target, "", "");
                      },
                      nullptr, "取消订单成功");
              }));
}

// ---- Header entries ----

void RentOrderDetailViewController::gotoCarDetailClick(RentOrderHeaderCell&) {
    detailEvent("OrderDetail_Tenant_PictureClick_V3.1.0");
    CarModel model;
    model.id = orderDetail && orderDetail->car ? orderDetail->car->id : std::nullopt;
    auto detail = std::make_shared<CarDetailViewController>();
    detail->carModel = model;
    if (auto* navigation = navigationController()) navigation->pushViewController(detail, true);
}

void RentOrderDetailViewController::byCarAddressClick(RentOrderHeaderCell&) {
    detailEvent("OrderDetail_Tenant_PickupLocationsClick_V3.1.0");
    auto map = std::make_shared<OrderMapViewController>();
    map->carId = orderDetail && orderDetail->car ? orderDetail->car->id : std::nullopt;
    map->detailModel = orderDetail;
    if (auto* navigation = navigationController()) navigation->pushViewController(map, true);
}

void RentOrderDetailViewController::contactOwnerClick(RentOrderHeaderCell&) {
    detailEvent("OrderDetail_Tenant_ContactOwnerClick_V3.1.0");
    const auto rule = orderstate::phoneRule(Role::Renter, state());
    detailEvent(rule.shownEvent.c_str());
    if (!rule.allowed) {
        detailAsk(rule.refusal, "知道了", {}, nullptr);
        return;
    }
    const OrderCarModel car = orderDetail ? orderDetail->car.value_or(OrderCarModel{}) : OrderCarModel{};
    if (!telephoneURL(car.userPhone)) return;  // nothing left to call
    callRentOrOwnerWithName(car.userName.value_or(""), car.userPhone);
}

void RentOrderDetailViewController::openPage(const std::string& title, const std::string& address) {
    auto page = std::make_shared<JXH5tmlViewController>();
    if (!title.empty()) page->navigationBarTitle = title;
    page->htmlUrl = address;
    if (auto* navigation = navigationController()) navigation->pushViewController(page, true);
}

void RentOrderDetailViewController::billDetailClick(RentOrderHeaderCell&) {
    detailEvent("OrderDetail_Tenant_OrderInformationClick_V3.1.0");
    openPage("账单详情", orderpage::orderPageAddress(detailWebHost(), "/wap/app/bill/index.html", detailToken(),
                                                     orderId.value_or(""), "0"));
}

void RentOrderDetailViewController::byBackNoticeClick(RentOrderHeaderCell&) {
    detailEvent("OrderDetail_Tenant_PiclupRetureClick_V3.1.0");
    openPage("取还车须知", "https://" + detailWebHost() + "/wap/helpCenter/carChange.html");
}

void RentOrderDetailViewController::guideClick(RentOrderHeaderCell&) {
    detailEvent("OrderDetail_Tenant_UsedCarGuideClick_V3.1.0");
    openPage("用车指南", "https://" + detailWebHost() + "/wap/helpCenter/carGuide.html");
}

void RentOrderDetailViewController::helpClick(RentOrderHeaderCell&) {
    detailEvent("OrderDetail_Tenant_HelpCenterClick_V3.1.0");
    openPage("帮助中心", "https://" + detailWebHost() + "/wap/helpCenter/index.html?tab=");
}

// ---- Page commands ----

const std::vector<std::string>& RentOrderDetailViewController::pageCommands() const {
    return orderpage::renterCommands();
}

void RentOrderDetailViewController::searchHitchWithOrderId(const std::string&) { searchHitchClicked(); }

void RentOrderDetailViewController::commentOrderWithOrderId(const std::string&) { commentOrderClicked(); }

void RentOrderDetailViewController::pushH5HtmlDocuments(const std::string& address) { openPage("", address); }

// ---- Sharing ----

void RentOrderDetailViewController::resetRedEnvelopeViewWithShareModel(const RedEnvelopeShareModel& share) {
    redEnvelopeShareModel = share;
    orderdetail::fillShareOffer(*redEnvelopeView, share, false,
                                bindWeak(*this, &RentOrderDetailViewController::shareRedEnvelope));
}

void RentOrderDetailViewController::shareRedEnvelope() {
    if (redEnvelopeShareModel) orderdetail::shareOffer(*redEnvelopeShareModel);
}

// ---- Table ----

std::shared_ptr<ui::TableViewCell> RentOrderDetailViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& path) {
    auto self = std::static_pointer_cast<RentOrderDetailViewController>(weakOf(*this).lock());
    if (path.section == 0) {
        auto header = std::dynamic_pointer_cast<RentOrderHeaderCell>(
            table.dequeueReusableCellWithIdentifierForIndexPath(RentOrderHeaderCell::kReuseIdentifier, path));
        header->setDelegate(std::static_pointer_cast<RentOrderHeaderCellDelegate>(self));
        header->setOrderDetail(orderDetail.value_or(OrderDetailModel{}));
        return header;
    }
    auto page = std::dynamic_pointer_cast<OrderDetailH5Cell>(
        table.dequeueReusableCellWithIdentifierForIndexPath(OrderDetailH5Cell::kReuseIdentifier, path));
    page->setDelegate(std::static_pointer_cast<OrderDetailH5CellDelegate>(self));
    page->setH5Url(orderpage::orderPageAddress(detailWebHost(), "/wap/app/order/index.html", detailToken(),
                                               orderId.value_or(""), "0"));
    return page;
}

double RentOrderDetailViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    if (path.section == 0) {
        RentOrderHeaderCell measure;
        measure.setOrderDetail(orderDetail.value_or(OrderDetailModel{}));
        headCellHeigh = measure.height();
        return headCellHeigh;
    }
    const double screenHeight = ui::Application::shared().screenBounds().height();
    H5CellHeigh = screenHeight - 64 - headCellHeigh - 13 - (barButtons.empty() ? 0 : kDetailBarHeight);
    return H5CellHeigh;
}

std::shared_ptr<ui::View> RentOrderDetailViewController::tableViewViewForHeaderInSection(ui::TableView&, long section) {
    return orderdetail::sectionGapView(section);
}

double RentOrderDetailViewController::tableViewHeightForHeaderInSection(ui::TableView&, long section) {
    return orderdetail::sectionGap(section);
}

}  // namespace mulan
