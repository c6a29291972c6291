#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Services/Models/Mapping.h"
#include "Services/Models/OrderModels.h"
#include "controls/BlockAlert.h"
#include "orders/OrderDetailH5Cell.h"
#include "platform/ui/TableView.h"
#include "rules/OrderState.h"
#include "screen/AbsViewController.h"

namespace mulan {

class ApiAnswer;
class JXRefreshHeader;
class NWOrder;
namespace ui {
class Button;
}

// What the renter's and the owner's order details share: a table of the role's header row and the order's web
// page for the role, the bottom bar of the state's actions, the cancel button in the navigation bar, and the share
// offer when the order carries one. The order loads when the screen opens, on a pull, on "ReloadOrder" and after
// each action, which also reloads the role's order list.
class OrderDetailScreen : public AbsViewController,
                          public ui::TableViewDataSource,
                          public ui::TableViewDelegate,
                          public OrderDetailH5CellDelegate {
public:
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
    bool loadFailed = false;  // the last load of the order failed

    void getOrderDetail();
    void refreshOrderState();
    void roloadBottomViewWithOrderState(const std::string& orderState);
    void roloadmCustomBarRightButtonWithOrderState(const std::string& orderState);
    void resetRedEnvelopeViewWithShareModel(const RedEnvelopeShareModel& share);
    void shareRedEnvelope();

    // Runs the role's operation for a bar button's action; an action the role does not offer does nothing.
    virtual void performAction(orderstate::Action action) = 0;
    // Asks whether to cancel the order (or its renewal) as the state allows, and cancels it.
    void cancelOrderClicked();
    // Opens the comment form on the order, as the role's side.
    void commentOrderClicked();
    void searchHitchClicked();

    // The order page's commands; each acts on this screen's own order, whatever id the link carries.
    void searchHitchWithOrderId(const std::string&) override { searchHitchClicked(); }
    void commentOrderWithOrderId(const std::string&) override { commentOrderClicked(); }
    void pushH5HtmlDocuments(const std::string& address) override { openPage("", address); }

    // A page whose load failed before it had an order shows no rows: the failure stands alone under the bar.
    long numberOfSectionsInTableView(ui::TableView&) override { return orderDetail || !loadFailed ? 2 : 0; }
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return 1; }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView&, long section) override;
    double tableViewHeightForHeaderInSection(ui::TableView&, long section) override;

protected:
    explicit OrderDetailScreen(orderstate::Role role);

    // The role's header row: its cell kind on the table, the filled cell, and its height for the order.
    virtual void registerHeaderCell(ui::TableView& table) = 0;
    virtual std::shared_ptr<ui::TableViewCell> headerCell(ui::TableView& table, const ui::IndexPath& path) = 0;
    virtual double headerHeight() const = 0;

    // An analytics event; an empty id is none.
    static void detailEvent(const std::string& id);
    static double detailNow();
    static std::string detailWebHost();
    static std::string detailToken();
    static void ask(const std::string& message, const char* cancel, std::vector<std::string> others,
                    AlertView::CompletionBlock completion);

    std::string state() const;
    mapping::Text carId() const;
    // Sends the request `send` fills; on success shows the tip (when there is one), reloads and runs `afterSuccess`.
    void sendAction(const std::function<void(NWOrder&)>& send, const std::string& successTip,
                    std::function<void()> afterSuccess = nullptr);
    // Answers the order as the role: `action` "0" accept, "1" cancel, "2" refuse; `target` "0" the order, "1" its
    // renewal.
    void handleOrder(const std::string& action, const std::string& target, const std::string& successTip,
                     const std::string& comment = "", const std::string& choice = "",
                     std::function<void()> afterSuccess = nullptr);
    void openPage(const std::string& title, const std::string& address);
    void openCarDetail();
    void openOrderMap();
    // Calls the other party of the order when the state allows it, else says why not.
    void callOtherParty(const std::string& name, const mapping::Text& phone);

    orderstate::Role role_;

private:
    void didLoadOrder(const ApiAnswer& answer);
};

}  // namespace mulan
