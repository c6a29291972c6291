#include "orders/OwnerOrderDetailViewController.h"

#include "Services/Network/ApiAnswer.h"
#include "Services/Notifications.h"
#include "Services/Requests/NWOrder.h"
#include "Services/Singleton/JXSingleton.h"
#include "cardetail/CarDetailViewController.h"
#include "controls/BlockAlert.h"
#include "controls/JXRefreshHeader.h"
#include "device/CarCheckViewController.h"
#include "device/PeccancyListViewController.h"
#include "misc/JXH5tmlViewController.h"
#include "orders/NewCommentViewController.h"
#include "orders/OrderDetailParts.h"
#include "orders/OrderListRules.h"
#include "orders/OrderMapViewController.h"
#include "orders/OrderPageCommands.h"
#include "orders/OrderState.h"
#include "orders/RenterInfoPageWebViewController.h"
#include "platform/Services.h"
#include "platform/base/WeakBind.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Refresh.h"
#include "screen/AbsNavigationBar.h"

namespace mulan {

namespace {

using orderstate::Role;

constexpr double kOwnerDetailTop = 64;
const ui::Color kOwnerDetailBackground = ui::Color::rgb(0xF6, 0xF6, 0xF6);

void ownerDetailEvent(const std::string& id) {
    if (!id.empty()) platform::AnalyticsService::shared().event(id, {});
}
double ownerDetailNow() { return platform::Services::current().clock().now(); }
std::string ownerDetailWebHost() { return platform::Services::current().config().string("webHost"); }
std::string ownerDetailToken() { return JXSingleton::shareInstance().global.userModel.token.value_or(""); }

void ownerDetailAsk(const std::string& message, const char* cancel, const char* go,
                    AlertView::CompletionBlock completion) {
    auto alert = std::make_shared<ui::AlertView>("", message, std::weak_ptr<ui::AlertViewDelegate>{}, cancel,
                                                 std::vector<std::string>{go});
    AlertView::showWithCompletionHandler(alert, std::move(completion));
}

}  // namespace

void OwnerOrderDetailViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    ownerDetailEvent("OrderDetail_Owner_ShowPage_V3.1.0");
    auto self = std::static_pointer_cast<OwnerOrderDetailViewController>(weakOf(*this).lock());
    view()->setBackgroundColor(kOwnerDetailBackground);
    mCustomBar()->addNavigationBarTitle("订单详情");
    notify::observe(self, notify::ReloadOrder, [](OwnerOrderDetailViewController& screen) { screen.getOrderDetail(); });
    notify::observe(self, notify::ReloadOrderOwnerDetail,
                    [](OwnerOrderDetailViewController& screen) { screen.getOrderDetail(); });

    const ui::Rect screen = ui::Application::shared().screenBounds();
    tableView = std::make_shared<ui::TableView>(
        ui::Rect{0, kOwnerDetailTop, screen.width(), screen.height() - kOwnerDetailTop});
    tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView->setBackgroundColor(kOwnerDetailBackground);
    tableView->registerCellFactory(OwnerOrderHeaderCell::kReuseIdentifier,
                                   [](const std::string& id) { return std::make_shared<OwnerOrderHeaderCell>(id); });
    tableView->registerCellFactory(OrderDetailH5Cell::kReuseIdentifier,
                                   [](const std::string& id) { return std::make_shared<OrderDetailH5Cell>(id); });
    tableView->setDataSource(weakOf(*this));
    tableView->setTableDelegate(self);
    refreshHeader = ui::makeRefresh<JXRefreshHeader>(bindWeak(*this, &OwnerOrderDetailViewController::getOrderDetail));
    refreshHeader->attachTo(*tableView);
    view()->addSubview(tableView);

    bottomView = std::make_shared<ui::View>(
        ui::Rect{0, screen.height() - orderdetail::kBarHeight, screen.width(), orderdetail::kBarHeight});
    bottomView->setBackgroundColor(ui::Color::clear());
    bottomView->setHidden(true);
    view()->addSubview(bottomView);

    redEnvelopeView = std::make_shared<ui::View>(ui::Rect{screen.width() - 75, screen.height() - 160, 55, 80});
    redEnvelopeView->setBackgroundColor(ui::Color::clear());
    view()->addSubview(redEnvelopeView);

    refreshHeader->beginRefreshing();
}

std::string OwnerOrderDetailViewController::state() const {
    return orderDetail ? orderDetail->orderState.value_or("") : std::string();
}

mapping::Text OwnerOrderDetailViewController::carId() const {
    return orderDetail && orderDetail->car ? orderDetail->car->id : std::nullopt;
}

// ---- Loading ----

void OwnerOrderDetailViewController::getOrderDetail() {
    auto request = std::make_shared<NWOrder>();
    request->setCompletion(bindWeak(*this, &OwnerOrderDetailViewController::didLoadOrder));
    request->getOrderDetailWithOrderId(orderId);
}

void OwnerOrderDetailViewController::didLoadOrder(const ApiAnswer& answer) {
    refreshHeader->endRefreshing();
    if (!answer.ok()) return;
    orderDetail = answer.record<OrderDetailModel>().value_or(OrderDetailModel{});
    roloadBottomViewWithOrderState(state());
    roloadmCustomBarRightButtonWithOrderState(state());
    tableView->reloadData();
    if (orderDetail->shareInfo) resetRedEnvelopeViewWithShareModel(*orderDetail->shareInfo);
}

void OwnerOrderDetailViewController::refreshOrderState() {
    getOrderDetail();
    notify::post(notify::ReloadOrderOwnerList);
}

// ---- Bars ----

void OwnerOrderDetailViewController::roloadBottomViewWithOrderState(const std::string& orderState) {
    for (const auto& button : barButtons) button->removeFromSuperview();
    barButtons.clear();
    auto facts = orderDetail ? orderlist::factsOf(*orderDetail) : orderstate::OrderFacts{};
    facts.orderState = orderState;
    const auto actions = orderstate::detailBar(Role::Owner, facts, ownerDetailNow());
    ownerDetailEvent(orderstate::detailBarShownEvent(Role::Owner, orderState));
    const double w = bottomView->frame().width();
    for (std::size_t i = 0; i < actions.size(); ++i) {
        const auto descriptor = orderstate::descriptor(actions[i], Role::Owner);
        auto button = orderdetail::barButton(
            descriptor.title, orderdetail::barButtonFrame(i, actions.size(), w, -1),
            bindWeak(*this, [selector = descriptor.selector](OwnerOrderDetailViewController& screen) {
                screen.performSelector(selector);
            }));
        bottomView->addSubview(button);
        barButtons.push_back(std::move(button));
    }
    bottomView->setHidden(barButtons.empty());
}

void OwnerOrderDetailViewController::roloadmCustomBarRightButtonWithOrderState(const std::string& orderState) {
    auto& right = *mCustomBar()->rightButton;
    right.removeTarget(this);
    const auto title = orderstate::cancelTitle(Role::Owner, orderState);
    if (!title) {
        mCustomBar()->addRightTitle("", this, nullptr, std::nullopt, std::nullopt);
        right.setEnabled(false);
        return;
    }
    mCustomBar()->addRightTitle(*title, this, bindWeak(*this, [](OwnerOrderDetailViewController& screen, ui::Control&) {
                                    screen.cancelOrderClicked();
                                }),
                                std::nullopt, std::nullopt);
    right.setTitleColor(ui::Color::rgb(0x0A, 0x53, 0xA8));
    right.setEnabled(true);
    right.setHidden(false);
}

void OwnerOrderDetailViewController::performSelector(const std::string& selector) {
    using Operation = void (OwnerOrderDetailViewController::*)();
    static const std::pair<const char*, Operation> kOperations[] = {
        {"acceptOrderClicked:", &OwnerOrderDetailViewController::acceptOrderClicked},
        {"refuseOrderClicked:", &OwnerOrderDetailViewController::refuseOrderClicked},
        {"acceptReletOrderClicked:", &OwnerOrderDetailViewController::acceptReletOrderClicked},
        {"refuseReletOrderClicked:", &OwnerOrderDetailViewController::refuseReletOrderClicked},
        {"confirmBackCarClicked:", &OwnerOrderDetailViewController::confirmBackCarClicked},
        {"commentOrderClicked:", &OwnerOrderDetailViewController::commentOrderClicked},
    };
    for (const auto& [name, operation] : kOperations) {
        if (selector == name) return (this->*operation)();
    }
}

// ---- Actions ----

void OwnerOrderDetailViewController::sendAction(const std::function<void(NWOrder&)>& send,
                                                const std::string& successTip, std::function<void()> afterSuccess) {
    auto request = std::make_shared<NWOrder>();
    request->setCompletion(bindWeak(*this, [successTip, afterSuccess = std::move(afterSuccess)](
                                               OwnerOrderDetailViewController& screen, const ApiAnswer& answer) {
        if (!answer.ok()) return;
        if (!successTip.empty()) screen.showMessage(successTip);
        screen.refreshOrderState();
        if (afterSuccess) afterSuccess();
    }));
    send(*request);
}

void OwnerOrderDetailViewController::handle(const char* action, const char* target, const std::string& successTip,
                                            const std::string& comment, const std::string& choice) {
    const auto id = orderId;
    const std::string actionCode = action, targetCode = target;
    std::function<void()> after;
    if (actionCode == "0" && targetCode == "0") after = [] { ownerDetailEvent("Accept"); };
    if (actionCode == "2" && targetCode == "0") after = [] { ownerDetailEvent("Refuse"); };
    sendAction(
        [id, actionCode, targetCode, comment, choice](NWOrder& request) {
            request.handleOrderRequestWithOrderId(id, actionCode, "1", targetCode, comment, choice);
        },
        successTip, std::move(after));
}

void OwnerOrderDetailViewController::acceptOrderClicked() {
    ownerDetailEvent("OrderDetail_Owner_AgreementButtonClick_V3.1.0");
    handle("0", "0", "接受订单成功");
}

void OwnerOrderDetailViewController::refuseOrderClicked() {
    ownerDetailEvent("OrderDetail_Owner_RefuseButtonClick_V3.1.0");
    if (refuseView) refuseView->removeFromSuperview();
    refuseView = OrderOwnerDetailRefuseView::create(view()->bounds());
    refuseView->delegate = std::static_pointer_cast<OrderOwnerDetailRefuseViewDelegate>(weakOf(*this).lock());
    view()->addSubview(refuseView);
}

void OwnerOrderDetailViewController::OrderOwnerDetailRefuseViewDidClickCancleButton(OrderOwnerDetailRefuseView& sheet) {
    sheet.removeFromSuperview();
    if (refuseView.get() == &sheet) refuseView.reset();
}

void OwnerOrderDetailViewController::OrderOwnerDetailRefuseViewDidClickRefuseButton(OrderOwnerDetailRefuseView& sheet) {
    const auto reason = sheet.refuseReason();
    if (!reason) return showMessage("请选择拒绝理由");
    handle("2", "0", "拒绝订单成功", reason->other, reason->choice);
    OrderOwnerDetailRefuseViewDidClickCancleButton(sheet);
}

void OwnerOrderDetailViewController::acceptReletOrderClicked() {
    ownerDetailEvent("Accept_RentAgain");
    if (state() != "-2") return;
    handle("0", "1", "接受续租订单成功");
}

void OwnerOrderDetailViewController::refuseReletOrderClicked() {
    ownerDetailEvent("Refuse_RentAgain");
    const std::string renter = orderDetail && orderDetail->rentInfo ? orderDetail->rentInfo->userName.value_or("") : "";
    ownerDetailAsk("您确定拒绝" + renter + "的续租邀请吗？", "取消", "确定",
                   bindWeak(*this, [](OwnerOrderDetailViewController& screen, long index) {
                       if (index != 1 || screen.state() != "-2") return;
                       screen.handle("2", "1", "拒绝续租订单成功");
                   }));
}

void OwnerOrderDetailViewController::confirmBackCarClicked() {
    ownerDetailEvent("OrderDetail_Owner_PickupConfirmButtonClick_V3.1.0");
    if (state() != "5") return showMessage("租客还未确认还车，请等待");
    ownerDetailAsk("确认租客已还车吗？", "取消", "确定", bindWeak(*this, [](OwnerOrderDetailViewController& screen, long index) {
                       if (index != 1) return;
                       const auto id = screen.orderId;
                       screen.sendAction([id](NWOrder& request) { request.confirmBackCarRequestWithOrderId(id, "1"); },
                                         "", bindWeak(screen, &OwnerOrderDetailViewController::commentOrderClicked));
                   }));
}

void OwnerOrderDetailViewController::commentOrderClicked() {
    ownerDetailEvent("OrderDetail_Tenant_EvaluationClick_V3.1.0");
    auto comment = std::make_shared<NewCommentViewController>();
    comment->orderId = orderId;
    comment->type = 1;
    if (auto* navigation = navigationController()) navigation->pushViewController(comment, true);
}

void OwnerOrderDetailViewController::cancelOrderClicked() {
    ownerDetailEvent("OrderDetail_Owner_CancelOrderClick_V3.1.0");
    if (!orderDetail) return;
    const auto confirmation = orderstate::cancelConfirmation(Role::Owner, orderlist::factsOf(*orderDetail), ownerDetailNow());
    if (!confirmation) return;
    ownerDetailEvent(confirmation->event);
    const std::string target = orderstate::cancelsRenewal(state()) ? "1" : "0";
    ownerDetailAsk(confirmation->message, "我再想想", "确定取消",
                   bindWeak(*this, [target](OwnerOrderDetailViewController& screen, long index) {
                       if (index == 1) screen.handle("1", target.c_str(), "取消订单成功");
                   }));
}

// ---- Header ----

void OwnerOrderDetailViewController::gotoCarDetailClick(OwnerOrderHeaderCell&) {
    CarModel model;
    model.id = carId();
    auto detail = std::make_shared<CarDetailViewController>();
    detail->carModel = model;
    if (auto* navigation = navigationController()) navigation->pushViewController(detail, true);
}

void OwnerOrderDetailViewController::contactRentClick(OwnerOrderHeaderCell&) {
    const auto rule = orderstate::phoneRule(Role::Owner, state());
    ownerDetailEvent(rule.shownEvent);
    if (!rule.allowed) {
        ownerDetailAsk(rule.refusal, "知道了", "", nullptr);
        return;
    }
    const OrderUserModel renter = orderDetail ? orderDetail->rentInfo.value_or(OrderUserModel{}) : OrderUserModel{};
    if (!telephoneURL(renter.phone)) return;  // nothing left to call
    callRentOrOwnerWithName(renter.userName.value_or(""), renter.phone);
}

void OwnerOrderDetailViewController::gotoRenterInfoPage() {
    auto page = std::make_shared<RenterInfoPageWebViewController>();
    page->urlStr = orderpage::renterPageAddress(ownerDetailWebHost(), userId.value_or(""), orderId.value_or(""),
                                                ownerDetailToken());
    if (auto* navigation = navigationController()) navigation->pushViewController(page, true);
}

// ---- Page commands ----

const std::vector<std::string>& OwnerOrderDetailViewController::pageCommands() const { return orderpage::ownerCommands(); }

void OwnerOrderDetailViewController::commentOrderWithOrderId(const std::string&) { commentOrderClicked(); }

void OwnerOrderDetailViewController::searchHitchWithOrderId(const std::string&) {
    ownerDetailEvent("OrderDetail_Tenant_IllegalZoneClick_V3.1.0");
    auto violations = std::make_shared<PeccancyListViewController>();
    violations->orderId = orderId;
    violations->carOrderFlag = true;
    violations->titleName = "违章记录";
    if (auto* navigation = navigationController()) navigation->pushViewController(violations, true);
}

void OwnerOrderDetailViewController::byCarAddressWithCarId(const std::string&) {
    ownerDetailEvent("OrderDetail_Tenant_PickupLocationsClick_V3.1.0");
    auto map = std::make_shared<OrderMapViewController>();
    map->carId = carId();
    map->detailModel = orderDetail;
    if (auto* navigation = navigationController()) navigation->pushViewController(map, true);
}

void OwnerOrderDetailViewController::carCheckViewWithCarId(const std::string&) {
    ownerDetailEvent("OBD_CarConditionCheck");
    auto check = std::make_shared<CarCheckViewController>();
    check->carId = carId();
    if (auto* navigation = navigationController()) navigation->pushViewController(check, true);
}

void OwnerOrderDetailViewController::pushH5HtmlDocuments(const std::string& address) {
    auto page = std::make_shared<JXH5tmlViewController>();
    page->htmlUrl = address;
    if (auto* navigation = navigationController()) navigation->pushViewController(page, true);
}

// ---- Sharing ----

void OwnerOrderDetailViewController::resetRedEnvelopeViewWithShareModel(const RedEnvelopeShareModel& share) {
    redEnvelopeShareModel = share;
    orderdetail::fillShareOffer(*redEnvelopeView, share, true,
                                bindWeak(*this, &OwnerOrderDetailViewController::shareRedEnvelope));
}

void OwnerOrderDetailViewController::shareRedEnvelope() {
    if (redEnvelopeShareModel) orderdetail::shareOffer(*redEnvelopeShareModel);
}

// ---- Table ----

std::shared_ptr<ui::TableViewCell> OwnerOrderDetailViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& path) {
    auto self = std::static_pointer_cast<OwnerOrderDetailViewController>(weakOf(*this).lock());
    if (path.section == 0) {
        auto header = std::dynamic_pointer_cast<OwnerOrderHeaderCell>(
            table.dequeueReusableCellWithIdentifierForIndexPath(OwnerOrderHeaderCell::kReuseIdentifier, path));
        header->setDelegate(std::static_pointer_cast<OwnerOrderHeaderCellDelegate>(self));
        header->setOrderDetail(orderDetail.value_or(OrderDetailModel{}));
        return header;
    }
    auto page = std::dynamic_pointer_cast<OrderDetailH5Cell>(
        table.dequeueReusableCellWithIdentifierForIndexPath(OrderDetailH5Cell::kReuseIdentifier, path));
    page->setDelegate(std::static_pointer_cast<OrderDetailH5CellDelegate>(self));
    page->setH5Url(orderpage::orderPageAddress(ownerDetailWebHost(), "/wap/app/order/index.html", ownerDetailToken(),
                                               orderId.value_or(""), "1"));
    return page;
}

double OwnerOrderDetailViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    if (path.section == 0) {
        OwnerOrderHeaderCell measure;
        measure.setOrderDetail(orderDetail.value_or(OrderDetailModel{}));
        headCellHeigh = measure.cellHeigh();
        return headCellHeigh;
    }
    const double screenHeight = ui::Application::shared().screenBounds().height();
    H5CellHeigh = screenHeight - 64 - headCellHeigh - 13 - (barButtons.empty() ? 0 : orderdetail::kBarHeight);
    return H5CellHeigh;
}

std::shared_ptr<ui::View> OwnerOrderDetailViewController::tableViewViewForHeaderInSection(ui::TableView&, long section) {
    return orderdetail::sectionGapView(section);
}

double OwnerOrderDetailViewController::tableViewHeightForHeaderInSection(ui::TableView&, long section) {
    return orderdetail::sectionGap(section);
}

}  // namespace mulan
