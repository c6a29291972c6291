#include "orders/OrderDetailScreen.h"

#include "Services/Models/CarModels.h"
#include "Services/Network/ApiAnswer.h"
#include "Services/Notifications.h"
#include "Services/Requests/NWOrder.h"
#include "Services/Singleton/JXSingleton.h"
#include "cardetail/OpenCarDetail.h"
#include "controls/BlockAlert.h"
#include "controls/CommonNoDataView.h"
#include "controls/JXRefreshHeader.h"
#include "controls/Style.h"
#include "device/PeccancyListViewController.h"
#include "misc/JXH5tmlViewController.h"
#include "orders/NewCommentViewController.h"
#include "orders/OrderDetailParts.h"
#include "orders/OrderListRules.h"
#include "orders/OrderMapViewController.h"
#include "orders/OrderPageCommands.h"
#include "platform/Services.h"
#include "platform/base/WeakBind.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Refresh.h"
#include "screen/AbsNavigationBar.h"

namespace mulan {

namespace {

using orderstate::Role;

}  // namespace

OrderDetailScreen::OrderDetailScreen(orderstate::Role role) : role_(role) { setTitle("订单详情"); }

void OrderDetailScreen::detailEvent(const std::string& id) {
    // An empty id sends no event.
    if (!id.empty()) platform::AnalyticsService::shared().event(id, {});
}

// The current time from the services' clock, given to the state rules that depend on it.
double OrderDetailScreen::detailNow() { return platform::Services::current().clock().now(); }

std::string OrderDetailScreen::detailWebHost() { return platform::Services::current().config().string("webHost"); }

std::string OrderDetailScreen::detailToken() {
    // An absent token becomes an empty string in the page address.
    return JXSingleton::shareInstance().global.userModel.token.value_or("");
}

void OrderDetailScreen::ask(const std::string& message, const char* cancel, std::vector<std::string> others,
                            AlertView::CompletionBlock completion) {
    // The alert has no title; the cancel handler below counts the first of `others` as index 1.
    auto alert = AlertView::make("", message, cancel, std::move(others));
    AlertView::showWithCompletionHandler(alert, std::move(completion));
}

void OrderDetailScreen::viewDidLoad() {
    AbsViewController::viewDidLoad();
    auto self = weakOf(*this).lock();
    view()->setBackgroundColor(style::paper());
    mCustomBar()->addNavigationBarTitle("订单详情");
    // Any post of ReloadOrder reloads this order; owners also reload on their own detail notice.
    notify::observe(self, notify::ReloadOrder, [](OrderDetailScreen& screen) { screen.getOrderDetail(); });
    if (role_ == Role::Owner) {
        notify::observe(self, notify::ReloadOrderOwnerDetail, [](OrderDetailScreen& screen) { screen.getOrderDetail(); });
    }

    const ui::Rect screen = ui::Application::shared().screenBounds();
    tableView = std::make_shared<ui::TableView>(ui::Rect{0, style::kBarHeight, screen.width(), screen.height() - style::kBarHeight});
    // Owners' tables draw no separators; renters' draw single lines.
    tableView->setSeparatorStyle(role_ == Role::Owner ? ui::TableViewCellSeparatorStyle::None
                                                      : ui::TableViewCellSeparatorStyle::SingleLine);
    tableView->setBackgroundColor(style::paper());
    registerHeaderCell(*tableView);
    tableView->registerCellFactory(OrderDetailH5Cell::kReuseIdentifier,
                                   [](const std::string& id) { return std::make_shared<OrderDetailH5Cell>(id); });
    // Data source and delegate are given as weak handles.
    tableView->setDataSource(weakOf(*this));
    tableView->setTableDelegate(weakOf(*this));
    // Pull-to-refresh calls getOrderDetail; beginRefreshing below uses the same path for the first
    // load.
    refreshHeader = ui::makeRefresh<JXRefreshHeader>(bindWeak(*this, &OrderDetailScreen::getOrderDetail));
    refreshHeader->attachTo(*tableView);
    view()->addSubview(tableView);

    bottomView = std::make_shared<ui::View>(
        ui::Rect{0, screen.height() - orderdetail::kBarHeight, screen.width(), orderdetail::kBarHeight});
    bottomView->setBackgroundColor(ui::Color::clear());
    // Hidden until a loaded state yields at least one action.
    bottomView->setHidden(true);
    view()->addSubview(bottomView);

    // The offer sits 20 from the right edge and 160 above the bottom, empty until an order brings
    // share info.
    redEnvelopeView = std::make_shared<ui::View>(ui::Rect{screen.width() - 75, screen.height() - 160, 55, 80});
    redEnvelopeView->setBackgroundColor(ui::Color::clear());
    view()->addSubview(redEnvelopeView);

    detailEvent("OrderDetail_Owner_ShowPage_V3.1.0");
    // The first load goes through the header so its spinner shows while waiting.
    refreshHeader->beginRefreshing();
}

std::string OrderDetailScreen::state() const {
    // Empty until an order has loaded.
    return orderDetail ? orderDetail->orderState.value_or("") : std::string();
}

mapping::Text OrderDetailScreen::carId() const {
    // No car id until both the order and its car are present.
    return orderDetail && orderDetail->car ? orderDetail->car->id : std::nullopt;
}

// ---- Loading ----

void OrderDetailScreen::getOrderDetail() {
    auto request = std::make_shared<NWOrder>();
    request->setCompletion(bindWeak(*this, &OrderDetailScreen::didLoadOrder));
    request->showAlert = orderDetail.has_value();  // a page without its order tells a failure in its place
    request->getOrderDetailWithOrderId(orderId);
}

void OrderDetailScreen::didLoadOrder(const ApiAnswer& answer) {
    refreshHeader->endRefreshing();
    // The flag is set before the branch, so a later success clears it.
    loadFailed = !answer.ok();
    if (loadFailed) {
        // An order shown stays (the failure is tipped over it); a page without one tells it in place of its rows.
        if (!orderDetail) {
            AbsViewController::setExtraCellLineHidden(*tableView);  // no empty rows' lines through the failure
            tableView->reloadData();
            CommonNoDataView::showFailureIn(*tableView, answer.failureTip(),
                                            bindWeak(*this, &OrderDetailScreen::getOrderDetail));
        }
        return;
    }
    // Clears a failure view left by an earlier load.
    CommonNoDataView::showIn(*tableView, false, "");
    // An unreadable record still gives an empty model, so orderDetail is set after every
    // successful answer.
    orderDetail = answer.record<OrderDetailModel>().value_or(OrderDetailModel{});
    // The bars are rebuilt before reloadData because the page row's height depends on whether the
    // bar has buttons.
    roloadBottomViewWithOrderState(state());
    roloadmCustomBarRightButtonWithOrderState(state());
    tableView->reloadData();
    // An answer without share info leaves the earlier offer as it was.
    if (orderDetail->shareInfo) resetRedEnvelopeViewWithShareModel(*orderDetail->shareInfo);
}

void OrderDetailScreen::refreshOrderState() {
    getOrderDetail();
    // Only the list of this screen's role is told to reload.
    notify::post(role_ == Role::Owner ? notify::ReloadOrderOwnerList : notify::ReloadOrderList);
}

// ---- Bars ----

void OrderDetailScreen::roloadBottomViewWithOrderState(const std::string& orderState) {
    // The old buttons go first, so repeated loads never stack them.
    for (const auto& button : barButtons) button->removeFromSuperview();
    barButtons.clear();
    // Without an order the rules get empty facts, with only the given state filled in.
    auto facts = orderDetail ? orderlist::factsOf(*orderDetail) : orderstate::OrderFacts{};
    facts.orderState = orderState;
    const auto actions = orderstate::detailBar(role_, facts, detailNow());
    // The events are sent on every rebuild, not only the first.
    for (const auto& event : orderstate::detailBarShownEvents(role_, orderState)) detailEvent(event);
    const double w = bottomView->frame().width();
    const double rightShift = role_ == Role::Owner ? -1 : 1;  // where the second of two buttons starts
    for (std::size_t i = 0; i < actions.size(); ++i) {
        auto button = orderdetail::barButton(
            orderstate::title(actions[i]), orderdetail::barButtonFrame(i, actions.size(), w, rightShift),
            bindWeak(*this, [action = actions[i]](OrderDetailScreen& screen) { screen.performAction(action); }));
        bottomView->addSubview(button);
        barButtons.push_back(std::move(button));
    }
    // With no actions the bar stays hidden, and the page row takes its height back.
    bottomView->setHidden(barButtons.empty());
}

void OrderDetailScreen::roloadmCustomBarRightButtonWithOrderState(const std::string& orderState) {
    auto& right = *mCustomBar()->rightButton;
    // Earlier handlers are dropped so a reload never gives the button two actions.
    right.removeTarget(this);
    const bool owner = role_ == Role::Owner;
    const auto title = orderstate::cancelTitle(role_, orderState);
    if (!title) {
        // No title empties the button's text and action; only the owner's button is disabled as
        // well.
        mCustomBar()->addRightTitle("", this, nullptr, std::nullopt, std::nullopt);
        if (owner) right.setEnabled(false);
        return;
    }
    mCustomBar()->addRightTitle(*title, this, bindWeak(*this, [](OrderDetailScreen& screen, ui::Control&) {
                                    screen.cancelOrderClicked();
                                }),
                                std::nullopt, std::nullopt);
    right.setTitleColor(style::barAction());
    // Only the owner's button is re-enabled, as only it is disabled above.
    if (owner) right.setEnabled(true);
    right.setHidden(false);
}

// ---- Actions ----

void OrderDetailScreen::sendAction(const std::function<void(NWOrder&)>& send, const std::string& successTip,
                                   std::function<void()> afterSuccess) {
    auto request = std::make_shared<NWOrder>();
    request->setCompletion(bindWeak(*this, [successTip, afterSuccess = std::move(afterSuccess)](
                                               OrderDetailScreen& screen, const ApiAnswer& answer) {
        if (!answer.ok()) {
            // The renter is told why; the owner's screens stay silent on a refused action.
            if (screen.role_ == Role::Renter) screen.showMessage(answer.failureTip());
            // The action may have been taken all the same: the page shows the order's state now.
            if (answer.answerLost()) screen.refreshOrderState();
            return;
        }
        // An empty tip shows nothing but still reloads.
        if (!successTip.empty()) screen.showMessage(successTip);
        screen.refreshOrderState();
        // Runs once the reload has been requested, not when it answers.
        if (afterSuccess) afterSuccess();
    }));
    send(*request);
}

void OrderDetailScreen::handleOrder(const std::string& action, const std::string& target,
                                    const std::string& successTip, const std::string& comment,
                                    const std::string& choice, std::function<void()> afterSuccess) {
    const auto id = orderId;
    // The side sent with the action: 1 for the owner, 0 for the renter.
    const std::string side = role_ == Role::Owner ? "1" : "0";
    sendAction(
        [id, action, side, target, comment, choice](NWOrder& request) {
            request.handleOrderRequestWithOrderId(id, action, side, target, comment, choice);
        },
        successTip, std::move(afterSuccess));
}

void OrderDetailScreen::cancelOrderClicked() {
    detailEvent(role_ == Role::Owner ? "OrderDetail_Owner_CancelOrderClick_V3.1.0"
                                     : "OrderDetail_Tenant_CancelOrderClick_V3.1.0");
    // The click event is sent even when no order has loaded yet.
    if (!orderDetail) return;
    const auto confirmation = orderstate::cancelConfirmation(role_, orderlist::factsOf(*orderDetail), detailNow());
    // When the rule gives no confirmation, the click asks nothing and sends nothing.
    if (!confirmation) return;
    detailEvent(confirmation->event);
    // 1 when the state rule says the cancel is of a renewal, otherwise 0.
    const std::string target = orderstate::cancelsRenewal(state()) ? "1" : "0";
    ask(confirmation->message, "我再想想", {"确定取消"}, bindWeak(*this, [target](OrderDetailScreen& screen, long index) {
            // Only index 1, the confirm button, sends the cancel, as action 1.
            if (index == 1) screen.handleOrder("1", target, "取消订单成功");
        }));
}

void OrderDetailScreen::commentOrderClicked() {
    detailEvent("OrderDetail_Tenant_EvaluationClick_V3.1.0");
    auto comment = std::make_shared<NewCommentViewController>();
    comment->orderId = orderId;
    // The role becomes the comment's type: 1 owner, 0 renter.
    comment->type = role_ == Role::Owner ? 1 : 0;
    push(comment);
}

void OrderDetailScreen::searchHitchClicked() {
    detailEvent("OrderDetail_Tenant_IllegalZoneClick_V3.1.0");
    auto violations = std::make_shared<PeccancyListViewController>();
    violations->orderId = orderId;
    violations->carOrderFlag = true;
    violations->titleName = "违章记录";
    push(violations);
}

// ---- Pages the order opens ----

void OrderDetailScreen::openPage(const std::string& title, const std::string& address) {
    auto page = std::make_shared<JXH5tmlViewController>();
    // An empty title leaves the page's own title.
    if (!title.empty()) page->navigationBarTitle = title;
    page->htmlUrl = address;
    push(page);
}

void OrderDetailScreen::openCarDetail() {
    CarModel model;
    model.id = carId();
    // Only the car id is known here; the rest of the model keeps its defaults.
    auto detail = carDetailScreen(model);
    push(detail);
}

void OrderDetailScreen::openOrderMap() {
    detailEvent("OrderDetail_Tenant_PickupLocationsClick_V3.1.0");
    auto map = std::make_shared<OrderMapViewController>();
    map->carId = carId();
    // The map gets the whole order, which may still be empty.
    map->detailModel = orderDetail;
    push(map);
}

void OrderDetailScreen::callOtherParty(const std::string& name, const mapping::Text& phone) {
    const auto rule = orderstate::phoneRule(role_, state());
    detailEvent(rule.shownEvent);
    // A refused call shows the rule's reason in a one-button alert with no action.
    if (!rule.allowed) {
        ask(rule.refusal, "知道了", {}, nullptr);
        return;
    }
    if (!telephoneURL(phone)) return;  // nothing left to call
    callRentOrOwnerWithName(name, phone);
}

// ---- Sharing ----

void OrderDetailScreen::resetRedEnvelopeViewWithShareModel(const RedEnvelopeShareModel& share) {
    redEnvelopeShareModel = share;
    // Owners get the aspect-filled picture, renters the stretched one; a tap shares through
    // shareRedEnvelope.
    orderdetail::fillShareOffer(*redEnvelopeView, share, role_ == Role::Owner,
                                bindWeak(*this, &OrderDetailScreen::shareRedEnvelope));
}

void OrderDetailScreen::shareRedEnvelope() {
    // Nothing is shared before an offer has arrived.
    if (redEnvelopeShareModel) orderdetail::shareOffer(*redEnvelopeShareModel);
}

// ---- Table ----

std::shared_ptr<ui::TableViewCell> OrderDetailScreen::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                     const ui::IndexPath& path) {
    // Section 0 rows come from the header code; every other row is the web page.
    if (path.section == 0) return headerCell(table, path);
    auto self = weakOf(*this).lock();
    auto page = std::dynamic_pointer_cast<OrderDetailH5Cell>(
        table.dequeueReusableCellWithIdentifierForIndexPath(OrderDetailH5Cell::kReuseIdentifier, path));
    // Each time the row is drawn the page loads again, since setH5Url always reloads.
    page->setDelegate(std::static_pointer_cast<OrderDetailH5CellDelegate>(self));
    page->setH5Url(orderpage::orderPageAddress(detailWebHost(), "/wap/app/order/index.html", detailToken(),
                                               orderId.value_or(""), role_ == Role::Owner ? "1" : "0"));
    return page;
}

double OrderDetailScreen::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    if (path.section == 0) {
        // The header height is kept because the page row's height is worked out from it
        // afterwards.
        headCellHeigh = headerHeight();
        return headCellHeigh;
    }
    const double screenHeight = ui::Application::shared().screenBounds().height();
    // The page fills what is left: with a 667 pt screen, a 200 pt header and a shown bar, 667 - 64
    // - 200 - 13 - 44 = 346.
    H5CellHeigh = screenHeight - 64 - headCellHeigh - 13 - (barButtons.empty() ? 0 : orderdetail::kBarHeight);
    return H5CellHeigh;
}

std::shared_ptr<ui::View> OrderDetailScreen::tableViewViewForHeaderInSection(ui::TableView&, long section) {
    // The same gaps as the heights below, in the page's grey.
    return orderdetail::sectionGapView(section);
}

double OrderDetailScreen::tableViewHeightForHeaderInSection(ui::TableView&, long section) {
    return orderdetail::sectionGap(section);
}

}  // namespace mulan
