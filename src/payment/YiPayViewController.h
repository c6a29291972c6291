#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Services/Models/OrderModels.h"
#include "Services/Models/PaymentModels.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "screen/AbsViewController.h"

namespace mulan {

// The card payment of the telecom wallet ("翼支付") for an order: the accounts the user signed, shown as bank
// cards, one of them chosen to pay with or to unbind, and the way to the signing form for a new account. The
// opener sets orderId, payOrderModel and payType (0 the rent, 2 a renewal); payReletOrderModel is handed on.
class YiPayViewController : public AbsViewController,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate,
                            public ui::ActionSheetDelegate {
public:
    YiPayViewController() { setTitle("翼支付"); }
    std::string className() const override { return "YiPayViewController"; }

    std::optional<std::string> orderId;
    std::optional<OrderPayInfoModel> payOrderModel;
    int payType = 0;
    std::optional<ReletOrderModel> payReletOrderModel;

    std::vector<CardModel> cardArray;
    std::optional<long> selectIndecPath;  // the chosen card's section
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<ui::Button> payButton;  // made with the first list that holds a card

    void viewDidLoad() override;
    void onRightButtonPress() override { unbindAction(); }

    void getCardList();
    void bestPayWithBankAcct(const std::string& plainAccount);
    void unbindAction();
    void jumpToAddDepositCardNumber();
    void pushResultVCWithResult(const std::string& result);

    long numberOfSectionsInTableView(ui::TableView&) override { return static_cast<long>(cardArray.size()) + 1; }
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return 1; }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) override;
    double tableViewHeightForHeaderInSection(ui::TableView&, long) override { return 15; }
    double tableViewHeightForFooterInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView&, long section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

    void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, long buttonIndex) override;

private:
    bool isCardSection(long section) const { return section >= 0 && section < static_cast<long>(cardArray.size()); }
    void showPayButton();
    void payClick();
    void leaveAfterPayment();

    bool checkShown_ = false;  // the chosen card's check mark (hidden again by a tap on the add row)
};

}  // namespace mulan
