#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Services/Models/Mapping.h"
#include "Services/Models/OrderModels.h"
#include "orders/OrderDetailH5Cell.h"
#include "orders/RentOrderHeaderCell.h"
#include "platform/ui/TableView.h"
#include "screen/AbsViewController.h"

namespace mulan {

class ApiAnswer;
class JXRefreshHeader;
namespace ui {
class Button;
}

// The renter's view of one order: the header with the car, times and entries, the order's web page, the bottom
// bar of the state's action and the cancel button in the navigation bar, and a red envelope to share when the
// order offers one. It loads the order when it opens, on a pull, on "ReloadOrder" and after each action.
class RentOrderDetailViewController : public AbsViewController,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate,
                                      public RentOrderHeaderCellDelegate,
                                      public OrderDetailH5CellDelegate {
public:
    RentOrderDetailViewController() { setTitle("订单详情"); }
    std::string className() const override { return "RentOrderDetailViewController"; }

    void viewDidLoad() override;
    void onRightButtonPress() override { cancelOrderClicked(); }

    mapping::Text orderId;
    std::optional<OrderDetailModel> orderDetail;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<JXRefreshHeader> refreshHeader;
    std::shared_ptr<ui::View> bottomView;
    std::vector<std::shared_ptr<ui::Button>> barButtons;
    double headCellHeigh = 0;
    double H5CellHeigh = 0;
    std::shared_ptr<ui::View> redEnvelopeView;
    std::optional<RedEnvelopeShareModel> redEnvelopeShareModel;

    void getOrderDetail();
    void refreshOrderState();
    void roloadBottomViewWithOrderState(const std::string& orderState);
    void roloadmCustomBarRightButtonWithOrderState(const std::string& orderState);
    std::shared_ptr<ui::Button> buttonWithTitle(const std::string& title, const std::string& selector,
                                                const ui::Rect& frame);
    void cancelOrderClicked();
    void resetRedEnvelopeViewWithShareModel(const RedEnvelopeShareModel& share);
    void shareRedEnvelope();

    // The bar's operations.
    void performSelector(const std::string& selector);
    void payRentOrderClicked();
    void payReletOrderClicked();
    void payDepositOrderClicked();
    void confirmToTakeCarClicked();
    void confirmToBackCarClicked();
    void reletCarClicked();
    void commentOrderClicked();
    void contactOrderClicked();
    void searchHitchClicked();
    void againRentCarClicked();

    // The header's entries.
    void gotoCarDetailClick(RentOrderHeaderCell&) override;
    void byCarAddressClick(RentOrderHeaderCell&) override;
    void contactOwnerClick(RentOrderHeaderCell&) override;
    void billDetailClick(RentOrderHeaderCell&) override;
    void byBackNoticeClick(RentOrderHeaderCell&) override;
    void guideClick(RentOrderHeaderCell&) override;
    void helpClick(RentOrderHeaderCell&) override;

    // The order page's commands; each acts on this screen's own order, whatever id the link carries.
    const std::vector<std::string>& pageCommands() const override;
    void searchHitchWithOrderId(const std::string&) override;
    void commentOrderWithOrderId(const std::string&) override;
    void pushH5HtmlDocuments(const std::string& address) override;

    long numberOfSectionsInTableView(ui::TableView&) override { return 2; }
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return 1; }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView&, long section) override;
    double tableViewHeightForHeaderInSection(ui::TableView&, long section) override;

private:
    void didLoadOrder(const ApiAnswer& answer);
    void sendAction(const std::function<void(class NWOrder&)>& send, std::function<void()> afterSuccess,
                    const std::string& successTip = "");
    void openPage(const std::string& title, const std::string& address);
    std::string state() const;
};

}  // namespace mulan
