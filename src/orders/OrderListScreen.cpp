/*
 * The shared half of the renter's and owner's order lists. viewDidLoad builds the tabs, the table
 * and its refresh controls, then taps the first tab. A tab change empties the rows and calls
 * getOrderData. getOrderData's NWOrder answer reaches didLoadPage, which keeps it only while that
 * tab is still chosen. didLoadPage replaces the rows on page 1 and appends them on later pages,
 * then shows the rows, the tab's empty text or a failure. It asks the subclass's morePagesAfter
 * whether the footer may load on, and starts the one-second countdown when a row counts. Each tick
 * updates the rows through Countdown::tick and can post the role's reload notification, which
 * reloads from page 1.
 */
#include "orders/OrderListScreen.h"

#include "Services/Network/ApiAnswer.h"
#include "Services/Requests/NWOrder.h"
#include "controls/BlockAlert.h"
#include "controls/CommonNoDataView.h"
#include "controls/JXRefreshHeader.h"
#include "controls/Style.h"
#include "device/PeccancyListViewController.h"
#include "orders/NewCommentViewController.h"
#include "platform/Services.h"
#include "platform/base/WeakBind.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Refresh.h"
#include "rules/Paging.h"

namespace mulan {

namespace {

// The table's top edge; its height is the screen's height less this, so an 800-high screen gives a
// 692-high table.
constexpr double kListTableY = 108;
// One text per tab, in the order of the tab titles built in viewDidLoad.
const char* const kListEmptyTexts[] = {"您还没有进行中的订单", "您还没有已完成的订单", "您还没有已取消的订单"};

}  // namespace

OrderListScreen::OrderListScreen(orderstate::Role role) : countdown(role), role_(role) {}

// The repeating timer is stopped with the screen, so no tick runs against a screen being
// destroyed.
OrderListScreen::~OrderListScreen() { gcdTimer.cancel(); }

// A tab of 3 or more, e.g. 5, reads the first text, so the index never goes past the three
// entries.
const char* OrderListScreen::emptyText(unsigned long tab) { return kListEmptyTexts[tab < 3 ? tab : 0]; }

void OrderListScreen::listEvent(const char* id) { platform::AnalyticsService::shared().event(id, {}); }

double OrderListScreen::listNow() { return platform::Services::current().clock().now(); }

void OrderListScreen::askToConfirm(const std::string& message, AlertView::CompletionBlock completion) {
    // No title, and the buttons in this order make 取消 index 0 and 确定 index 1, which the renter's
    // handlers test for.
    auto alert = AlertView::make("", message, "取消", {"确定"});
    AlertView::showWithCompletionHandler(alert, std::move(completion));
}

notify::Name<notify::None> OrderListScreen::reloadName() const {
    return role_ == orderstate::Role::Owner ? notify::ReloadOrderOwnerList : notify::ReloadOrderList;
}

void OrderListScreen::viewDidLoad() {
    AbsViewController::viewDidLoad();
    // A shared handle to the screen, used to register it as the notification observer and as the
    // tab view's delegate.
    auto self = weakOf(*this).lock();
    // Each post of the role's reload name reloads this list from page 1. Posts come from
    // refreshOrderState, from a tick reaching a deadline and from the renter's confirmations.
    notify::observe(self, reloadName(), [](OrderListScreen& screen) { screen.reloadTheOrderList(); });
    currentPage = 1;
    view()->setBackgroundColor(style::paper());

    tabView = std::make_shared<ButtonTabView>(std::vector<std::string>{"进行中", "已完成", "已取消"}, style::kBarHeight);
    tabView->setDelegate(std::static_pointer_cast<TabViewDelegate>(self));
    view()->addSubview(tabView);

    const ui::Rect screen = ui::Application::shared().screenBounds();
    orderTable = std::make_shared<ui::TableView>(ui::Rect{0, kListTableY, screen.width(), screen.height() - kListTableY});
    orderTable->setBackgroundColor(style::mist());
    orderTable->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    AbsViewController::setExtraCellLineHidden(*orderTable);
    registerOrderCell(*orderTable);
    orderTable->setDataSource(weakOf(*this));
    orderTable->setTableDelegate(weakOf(*this));
    // Bound weakly like the timer, so a pull on a released screen calls nothing.
    refreshHeader = ui::makeRefresh<JXRefreshHeader>(bindWeak(*this, &OrderListScreen::headerRereshing));
    refreshHeader->attachTo(*orderTable);
    refreshFooter = ui::makeRefresh<ui::RefreshFooter>(bindWeak(*this, &OrderListScreen::footerRereshing));
    refreshFooter->attachTo(*orderTable);
    view()->addSubview(orderTable);

    // Set before didBuildList and the first tap, so the role's own views and the first load see
    // tab 0.
    selectIndex = 0;
    didBuildList();
    // Tapping the first button starts the first load; with no buttons nothing loads.
    if (!tabView->tabButtons.empty()) tabView->buttonClicked(*tabView->tabButtons[0]);
}

// ---- Loading ----

void OrderListScreen::tabClicked(unsigned long index) {
    // Only three tabs exist; a larger index leaves the shown list and any load in flight
    // untouched.
    if (index > 2) return;
    currentPage = 1;
    selectIndex = index;
    orderListArray.clear();
    orderTable->reloadData();
    // Nothing is said of the tab before its answer: an empty text now would tell a renter who has orders that he
    // has none whenever the answer fails.
    showNoDataView(false, "");
    getOrderData(index);
}

void OrderListScreen::getOrderData(unsigned long index) {
    if (currentPage == 1) refreshFooter->resetNoMoreData();  // a new first page may have more after it
    auto request = std::make_shared<NWOrder>();
    request->setCompletion(bindWeak(*this, [index](OrderListScreen& screen, const ApiAnswer& answer) {
        screen.didLoadPage(index, answer);
    }));
    // A list without rows tells a failure in their place (showLoadFailure); only one with rows to keep is tipped.
    request->showAlert = !orderListArray.empty();
    // The tab index goes as its decimal text, with the plate filter, the page, a size of 10, and
    // "1" for the owner's list or "0" for the renter's.
    request->orderListRequest(std::to_string(index), plateFilter(), currentPage, orderlist::kPageSize,
                              role_ == orderstate::Role::Owner ? "1" : "0");
}

void OrderListScreen::didLoadPage(unsigned long tab, const ApiAnswer& answer) {
    // Both refresh controls stop before the tab check, so an answer for a tab no longer chosen
    // still ends the spinner.
    refreshHeader->endRefreshing();
    refreshFooter->endRefreshing();
    // An answer for another tab is dropped, e.g. a page of tab 0 landing after a switch to tab 1.
    if (tab != selectIndex) return;
    if (!answer.ok()) {
        // The rows shown stay; a list with none tells the failure and offers to ask again.
        if (orderListArray.empty()) showLoadFailure(answer.failureTip());
        return didShowPage();
    }
    // An answer without "listOrder" counts as an empty page.
    auto rows = answer.records<OrderListModel>("listOrder").value_or(std::vector<OrderListModel>{});
    // A pull-to-refresh keeps the old rows on screen until page 1 answers and only then replaces
    // them.
    if (currentPage == 1) orderListArray.clear();
    orderListArray.insert(orderListArray.end(), rows.begin(), rows.end());
    orderTable->reloadData();
    if (orderListArray.empty()) {
        showNoDataView(true, emptyText(tab));
    } else {
        showNoDataView(false, "");
        if (countdown.counts(orderListArray)) {
            // The timer starts from a posted task, after this reload. orderTableStartTimer cancels
            // any running timer first, so a load after each page never stacks timers.
            platform::RunLoop::main().post(bindWeak(*this, &OrderListScreen::orderTableStartTimer));
        }
    }
    // Judged from the rows of this page only. For the renter, 20 rows held after a 10-row page are
    // a whole number of pages, so another may follow; 23 would not.
    haveMoreData = morePagesAfter(rows.size());
    refreshFooter->setNoMoreData(paging::listComplete(rows.size(), orderlist::kPageSize, haveMoreData));
    didShowPage();
}

void OrderListScreen::headerRereshing() {
    currentPage = 1;
    getOrderData(selectIndex);
}

void OrderListScreen::footerRereshing() {
    if (haveMoreData) {
        // The page comes from the rows held, not from currentPage plus one, so a page whose answer
        // failed is asked for again on the next pull.
        currentPage = orderlist::nextPage(orderListArray.size());
        getOrderData(selectIndex);
        return;
    }
    showMessage("已经是最后一页了");
    refreshFooter->endRefreshingWithNoMoreData();  // the footer says so too, not "点击或上拉加载更多"
}

void OrderListScreen::reloadTheOrderList() {
    // Footer pulls are refused until page 1's answer sets this again.
    haveMoreData = false;
    currentPage = 1;
    getOrderData(selectIndex);
}

// Posted rather than reloading directly, so every list observing the role's name reloads, this one
// included.
void OrderListScreen::refreshOrderState() { notify::post(reloadName()); }

void OrderListScreen::showNoDataView(bool show, const std::string& desc) {
    // Any new empty text or hide drops the recorded failure; showLoadFailure records its own after
    // this call.
    pageFailure.reset();
    CommonNoDataView::showIn(*orderTable, show, desc);
}

void OrderListScreen::showLoadFailure(const std::string& text) {
    showNoDataView(false, "");
    // The failure view's retry reloads from page 1, like a pull.
    CommonNoDataView::showFailureIn(*orderTable, text, bindWeak(*this, &OrderListScreen::reloadTheOrderList));
    pageFailure = text;
}

// ---- Countdown ----

void OrderListScreen::orderTableStartTimer() {
    // Cancelled first, so a start after each page load replaces the timer rather than adding a
    // second one.
    cancelGCDTime();
    // The timer holds the screen weakly: a released screen ends the updates.
    gcdTimer = platform::RunLoop::main().every(1, bindWeak(*this, &OrderListScreen::tickCountdown));
    // The first tick runs at once, so the seconds move without waiting a full second.
    gcdTimer.fire();
}

void OrderListScreen::cancelGCDTime() {
    gcdTimer.cancel();
    gcdTimer = {};
}

void OrderListScreen::tickCountdown() {
    // The tick lowers each counting row in orderListArray itself and reports whether any row still
    // counts and whether a deadline was reached.
    const auto tick = countdown.tick(orderListArray, listNow());
    if (!tick.running) {
        cancelGCDTime();
    } else {
        orderTable->reloadData();
    }
    // The reload is posted after the timer is settled. The answer of that reload starts the timer
    // again if rows still count.
    if (tick.reload) notify::post(reloadName());
}

// ---- Rows ----

std::optional<orderstate::ListEntry> OrderListScreen::rowEntry(OrderListModel& order) {
    auto entry = orderstate::listEntry(role_, orderlist::factsOf(order), listNow());
    if (!entry) return std::nullopt;
    mapping::List descriptors;
    // Each button becomes a descriptor holding only its title, stored on the row.
    for (auto action : entry->buttons) descriptors.push_back({{"title", orderstate::title(action)}});
    order.bottomButtonArray = std::move(descriptors);
    const std::string event = orderstate::listShownEvent(role_, order.orderState.value_or(""));
    // This runs each time a row is built, e.g. for each cell the table asks for, so scrolling a
    // row back into view reports its event again.
    if (!event.empty()) listEvent(event.c_str());
    return entry;
}

std::string OrderListScreen::getOrderStateMethod(OrderListModel& order) {
    const auto entry = rowEntry(order);
    return entry ? entry->text : "";
}

long OrderListScreen::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(orderListArray.size());
}

const OrderListModel* OrderListScreen::orderAt(const ui::Button& button) const {
    const auto row = static_cast<std::size_t>(button.tag());
    // A negative tag is refused before its cast can be compared. A tag of -1 or a tag of 12 with
    // 10 rows both give null.
    return button.tag() >= 0 && row < orderListArray.size() ? &orderListArray[row] : nullptr;
}

// ---- Pages the rows open ----

void OrderListScreen::jumpToCommentVC(const std::string& orderId) {
    auto comment = std::make_shared<NewCommentViewController>();
    comment->orderId = orderId;
    // 1 for the owner's side, 0 for the renter's.
    comment->type = role_ == orderstate::Role::Owner ? 1 : 0;
    push(comment);
}

void OrderListScreen::openViolations(const OrderListModel& order, const std::string& title) {
    auto violations = std::make_shared<PeccancyListViewController>();
    violations->orderId = order.id;
    violations->titleName = title;
    violations->carOrderFlag = true;
    push(violations);
}

}  // namespace mulan
