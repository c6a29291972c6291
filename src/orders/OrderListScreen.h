#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Services/Models/OrderModels.h"
#include "Services/Notifications.h"
#include "controls/BlockAlert.h"
#include "controls/ButtonTabView.h"
#include "orders/OrderListRules.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/TableView.h"
#include "rules/OrderState.h"
#include "screen/AbsViewController.h"

namespace mulan {

class ApiAnswer;
class JXRefreshHeader;
namespace ui {
class Button;
class RefreshFooter;
}  // namespace ui

// What the renter's and the owner's order lists share: three tabs (进行中, 已完成, 已取消), a table of orders ten
// a page with pull to reload and a footer for the next page, the empty text of the tab, each row's state text and
// buttons from the role's order rules, and the countdown that ticks while a row waits for payment or an answer. A
// list reloads from the first page on its role's reload notification.
class OrderListScreen : public AbsViewController,
                        public ui::TableViewDataSource,
                        public ui::TableViewDelegate,
                        public TabViewDelegate {
public:
    ~OrderListScreen() override;

    void viewDidLoad() override;

    unsigned long selectIndex = 0;
    int currentPage = 1;
    bool haveMoreData = false;
    std::vector<OrderListModel> orderListArray;
    std::shared_ptr<ButtonTabView> tabView;
    std::shared_ptr<ui::TableView> orderTable;
    std::shared_ptr<JXRefreshHeader> refreshHeader;
    std::shared_ptr<ui::RefreshFooter> refreshFooter;
    platform::Timer gcdTimer;
    orderlist::Countdown countdown;

    // The row's state text and buttons from the role's rules; stores the buttons' titles in the row as its
    // descriptors and reports the state's "shown" event. An unknown state: nothing, the row untouched.
    std::optional<orderstate::ListEntry> rowEntry(OrderListModel& order);
    // The list text of the row's state, as `rowEntry` finds it ("" for an unknown state).
    std::string getOrderStateMethod(OrderListModel& order);
    void tabClicked(unsigned long index) override;
    // Asks for the current page of the tab; the answer lands only while the tab is still chosen.
    virtual void getOrderData(unsigned long index);
    // From the first page again; the renter's list also empties the table meanwhile.
    virtual void reloadTheOrderList();
    void headerRereshing();
    void footerRereshing();
    virtual void showNoDataView(bool show, const std::string& desc);
    // In place of the empty text: the failure of the first page's answer, with "重新加载".
    void showLoadFailure(const std::string& text);
    // The words the page tells of a failed load while it does (showLoadFailure), else nothing.
    std::optional<std::string> pageFailure;
    void orderTableStartTimer();
    void cancelGCDTime();
    // Reloads every list of the role.
    void refreshOrderState();
    // Opens the comment form on the order, as the role's side.
    virtual void jumpToCommentVC(const std::string& orderId);

    long numberOfSectionsInTableView(ui::TableView&) override { return 1; }
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override;

protected:
    explicit OrderListScreen(orderstate::Role role);

    // The empty text of each tab.
    static const char* emptyText(unsigned long tab);
    static void listEvent(const char* id);
    static double listNow();
    // A question with 取消 and 确定; the completion gets the button's index (1: 确定).
    static void askToConfirm(const std::string& message, AlertView::CompletionBlock completion);

    // Registers the role's row cell on the order table.
    virtual void registerOrderCell(ui::TableView& table) = 0;
    // The role's own views, after the tabs and the table are in place and before the first tab loads.
    virtual void didBuildList() {}
    // The plate the owner's list is narrowed to; the renter's is never narrowed.
    virtual std::string plateFilter() const { return ""; }
    // Whether another page may follow, with `pageRows` rows in the page just loaded.
    virtual bool morePagesAfter(std::size_t pageRows) const = 0;
    // After an answer of the chosen tab has been shown (its rows, its empty text or its failure).
    virtual void didShowPage() {}

    // The row whose button this is (the button's tag), or none.
    const OrderListModel* orderAt(const ui::Button& button) const;
    // Opens the violations of the row's order under the title.
    void openViolations(const OrderListModel& order, const std::string& title);

    orderstate::Role role_;

private:
    void didLoadPage(unsigned long tab, const ApiAnswer& answer);
    void tickCountdown();
    notify::Name<notify::None> reloadName() const;
};

}  // namespace mulan
