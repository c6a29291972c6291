#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Services/Models/OrderModels.h"
#include "controls/ButtonTabView.h"
#include "orders/OrderListRules.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/TableView.h"
#include "screen/AbsViewController.h"

namespace mulan {

class ApiAnswer;
class JXRefreshHeader;
namespace ui {
class Button;
class RefreshFooter;
}  // namespace ui

// The renter's orders in three tabs (进行中, 已完成, 已取消), ten a page, each with its state, a payment countdown
// where one runs, and the buttons its state offers; a row opens the order's detail. It reloads on
// "ReloadOrderList", a tab change and a pull, always from the first page.
class OrderListViewController : public AbsViewController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate,
                                public TabViewDelegate {
public:
    OrderListViewController() { setTitle("租车订单"); }
    ~OrderListViewController() override;
    std::string className() const override { return "OrderListViewController"; }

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
    orderlist::Countdown countdown{orderstate::Role::Renter};

    // The list text of the row's state; stores its descriptors in the row (an unknown state: no text, the row
    // untouched) and reports the state's "shown" event.
    std::string getOrderStateMethod(OrderListModel& order);
    void tabClicked(unsigned long index) override;
    void getOrderData(unsigned long index);
    void refreshClickMethod(unsigned long index);
    void reloadTheOrderList();
    void headerRereshing();
    void footerRereshing();
    void showNoDataView(bool show, const std::string& desc);
    void orderTableStartTimer();
    void cancelGCDTime();
    void refreshOrderState();
    void jumpToCommentVC(const std::string& orderId);

    // The buttons' operations; the button's tag is the row.
    void performSelector(const std::string& selector, ui::Button& button);
    void againRentCarClicked(ui::Button& button);
    void againChooseCarClicked(ui::Button& button);
    void payRentOrderClicked(ui::Button& button);
    void payDepositOrderClicked(ui::Button& button);
    void confirmToTakeCarClicked(ui::Button& button);
    void confirmToBackCarClicked(ui::Button& button);
    void reletCarClicked(ui::Button& button);
    void commentOrderClicked(ui::Button& button);
    void searchHitchClicked(ui::Button& button);
    void payReletOrderClicked(ui::Button& button);
    void findCarMethod();

    long numberOfSectionsInTableView(ui::TableView&) override { return 1; }
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

private:
    void didLoadPage(unsigned long tab, const ApiAnswer& answer);
    void tickCountdown();
    const OrderListModel* orderAt(const ui::Button& button) const;
};

}  // namespace mulan
