#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Services/Models/Mapping.h"
#include "Services/Models/OrderModels.h"
#include "orders/OrderDetailH5Cell.h"
#include "orders/OrderOwnerDetailRefuseView.h"
#include "orders/OwnerOrderHeaderCell.h"
#include "platform/ui/TableView.h"
#include "screen/AbsViewController.h"

namespace mulan {

class ApiAnswer;
class JXRefreshHeader;
class NWOrder;
namespace ui {
class Button;
}

// The owner's view of one order: the header with the car, the renter and the income, the order's web page for
// owners, the bar of the state's actions (accept or refuse the order or its renewal, confirm the return, comment),
// the cancel button, the call to the renter and the share offer. It loads the order when it opens, on a pull, on
// "ReloadOrder" and "ReloadOrderOwnerDetail", and after each action, which also reloads the owner's list.
class OwnerOrderDetailViewController : public AbsViewController,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate,
                                       public OwnerOrderHeaderCellDelegate,
                                       public OrderDetailH5CellDelegate,
                                       public OrderOwnerDetailRefuseViewDelegate {
public:
    OwnerOrderDetailViewController() { setTitle("订单详情"); }
    std::string className() const override { return "OwnerOrderDetailViewController"; }

    void viewDidLoad() override;
    void onRightButtonPress() override { cancelOrderClicked(); }

    mapping::Text orderId;
    mapping::Text userId;  // the renter's
    std::optional<OrderDetailModel> orderDetail;
    double headCellHeigh = 0;
    double H5CellHeigh = 0;
    std::optional<RedEnvelopeShareModel> redEnvelopeShareModel;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<JXRefreshHeader> refreshHeader;
    std::shared_ptr<ui::View> bottomView;
    std::vector<std::shared_ptr<ui::Button>> barButtons;
    std::shared_ptr<ui::View> redEnvelopeView;
    std::shared_ptr<OrderOwnerDetailRefuseView> refuseView;

    void getOrderDetail();
    void refreshOrderState();
    void roloadBottomViewWithOrderState(const std::string& orderState);
    void roloadmCustomBarRightButtonWithOrderState(const std::string& orderState);
    void resetRedEnvelopeViewWithShareModel(const RedEnvelopeShareModel& share);
    void shareRedEnvelope();

    void performSelector(const std::string& selector);
    void acceptOrderClicked();
    void refuseOrderClicked();
    void acceptReletOrderClicked();
    void refuseReletOrderClicked();
    void confirmBackCarClicked();
    void commentOrderClicked();
    void cancelOrderClicked();

    void gotoCarDetailClick(OwnerOrderHeaderCell&) override;
    void contactRentClick(OwnerOrderHeaderCell&) override;
    void gotoRenterInfoPage() override;

    const std::vector<std::string>& pageCommands() const override;
    void searchHitchWithOrderId(const std::string&) override;
    void commentOrderWithOrderId(const std::string&) override;
    void pushH5HtmlDocuments(const std::string& address) override;
    void byCarAddressWithCarId(const std::string&) override;
    void carCheckViewWithCarId(const std::string&) override;

    void OrderOwnerDetailRefuseViewDidClickCancleButton(OrderOwnerDetailRefuseView& sheet) override;
    void OrderOwnerDetailRefuseViewDidClickRefuseButton(OrderOwnerDetailRefuseView& sheet) override;

    long numberOfSectionsInTableView(ui::TableView&) override { return 2; }
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return 1; }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView&, long section) override;
    double tableViewHeightForHeaderInSection(ui::TableView&, long section) override;

private:
    void didLoadOrder(const ApiAnswer& answer);
    void sendAction(const std::function<void(NWOrder&)>& send, const std::string& successTip,
                    std::function<void()> afterSuccess = nullptr);
    void handle(const char* action, const char* target, const std::string& successTip, const std::string& comment = "",
                const std::string& choice = "");
    std::string state() const;
    mapping::Text carId() const;
};

}  // namespace mulan
