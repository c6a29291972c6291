#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Services/Models/OrderModels.h"
#include "controls/ButtonTabView.h"
#include "orders/OrderListRules.h"
#include "orders/OrderOwnerDetailRefuseView.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/TableView.h"
#include "screen/AbsViewController.h"

namespace mulan {

class ApiAnswer;
class JXRefreshHeader;
namespace ui {
class Button;
class ImageView;
class Label;
class RefreshFooter;
}  // namespace ui

// The owner's orders in three tabs (进行中, 已完成, 已取消), ten a page, narrowed to one plate from the title's
// filter; each row has the renter, income, span, state, the answer countdown and the buttons its state offers
// (accept, refuse with a reason, renewals, the return, comments, violations). It reloads on "ReloadOrderOwnerList".
class OrderOwnerListViewController : public AbsViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate,
                                     public TabViewDelegate,
                                     public OrderOwnerDetailRefuseViewDelegate {
public:
    static constexpr int kFilterTitleTag = 200;

    OrderOwnerListViewController() { setTitle("车主订单"); }
    ~OrderOwnerListViewController() override;
    std::string className() const override { return "OrderOwnerListViewController"; }

    void viewDidLoad() override;

    unsigned long selectIndex = 0;
    int currentPage = 1;
    bool haveMoreData = false;
    std::vector<OrderListModel> orderListArray;
    std::vector<std::string> plateNumArray;
    std::vector<bool> colorArray;
    std::string selectPlateNum;
    platform::Timer gcdTimer;
    orderlist::Countdown countdown{orderstate::Role::Owner};
    std::shared_ptr<OrderOwnerDetailRefuseView> refuseView;

    std::shared_ptr<ButtonTabView> tabView;
    std::shared_ptr<ui::Label> filterTitle;
    std::shared_ptr<ui::ImageView> filterArrow;
    std::shared_ptr<ui::View> filterOverlay;
    std::shared_ptr<ui::TableView> plateTable;
    std::shared_ptr<ui::TableView> orderTable;
    std::shared_ptr<JXRefreshHeader> refreshHeader;
    std::shared_ptr<ui::RefreshFooter> refreshFooter;

    std::string getOrderStateMethod(OrderListModel& order);
    void tabClicked(unsigned long index) override;
    void getOrderData(unsigned long index);
    void reloadTheOrderList();
    void refreshOrderState();
    void headerRereshing();
    void footerRereshing();
    void showNoDataView(bool show, const std::string& desc);
    void orderTableStartTimer();
    void cancelGCDTime();
    void toggleFilter();
    void chooseFilterEntry(std::size_t index);
    void jumpToCommentVC(const std::string& orderId);
    void openRenterPage(long row);

    // The buttons' operations; the button's tag is the row.
    void performSelector(const std::string& selector, ui::Button& button);
    void acceptOrderClicked(ui::Button& button);
    void refuseOrderClicked(ui::Button& button);
    void acceptReletOrderClicked(ui::Button& button);
    void refuseReletOrderClicked(ui::Button& button);
    void confirmBackCarClicked(ui::Button& button);
    void commentOrderClicked(ui::Button& button);
    void searchHitchClicked(ui::Button& button);

    void OrderOwnerDetailRefuseViewDidClickCancleButton(OrderOwnerDetailRefuseView& sheet) override;
    void OrderOwnerDetailRefuseViewDidClickRefuseButton(OrderOwnerDetailRefuseView& sheet) override;

    long numberOfSectionsInTableView(ui::TableView&) override { return 1; }
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

private:
    void didLoadPlates(const ApiAnswer& answer);
    void didLoadPage(unsigned long tab, const ApiAnswer& answer);
    void tickCountdown();
    void handle(const OrderListModel& order, const char* action, const char* target, const std::string& comment,
                const std::string& choice, const std::string& successTip);
    const OrderListModel* orderAt(const ui::Button& button) const;
    std::shared_ptr<ui::TableViewCell> plateCell(ui::TableView& table, const ui::IndexPath& path);
};

}  // namespace mulan
