#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Services/Models/Mapping.h"
#include "platform/outside/Payment.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TableView.h"
#include "screen/AbsViewController.h"

namespace mulan::ui {
class View;
}

namespace mulan {

// The payment of an order's deposit, a pre-authorisation on a credit card through the bank-card network's control
// only: the amount row and the channel row both start it; the result alert closes the screen. The links under the
// rows show which banks the network supports.
class PayDepositViewController : public AbsViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate,
                                 public ui::AlertViewDelegate,
                                 public platform::CardPayReceiver {
public:
    PayDepositViewController() { setTitle("支付押金"); }
    std::string className() const override { return "PayDepositViewController"; }

    // Set by the opener.
    std::optional<std::string> titleStr;
    mapping::Text orderId;
    mapping::Text depositMoneyStr;

    std::shared_ptr<ui::TableView> payListTableView;
    std::shared_ptr<ui::View> banksLayer;  // the bank picture over the window, while shown

    void viewDidLoad() override;
    void startPayment();
    void showBanks(bool supported);
    void pushResultVCWithResult(const std::string& result);

    long numberOfSectionsInTableView(ui::TableView&) override { return 2; }
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return 1; }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) override {
        return indexPath.section == 0 ? 44 : 78;
    }
    double tableViewHeightForHeaderInSection(ui::TableView&, long) override { return 15; }
    double tableViewHeightForFooterInSection(ui::TableView&, long) override { return 0; }
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView&, long) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void alertView(ui::AlertView& alert, long buttonIndex) override;

    void unionPayResult(const std::string& result) override;
    void applePayResult(int, const std::string&) override {}

private:
    std::shared_ptr<ui::View> makeFooter(double width);
};

}  // namespace mulan
