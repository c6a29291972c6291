#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Services/Models/OrderModels.h"
#include "Services/Models/PaymentModels.h"
#include "payment/BestPayRules.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "screen/AbsViewController.h"

namespace mulan {

class CommonPickerViewActionSheet;
class DrawCashTableViewCell;

// The signing of a new account with the telecom wallet ("签约翼支付"): nine fields, three of them chosen from the
// service's dictionaries, checked in order, then the signing request and, after it, the payment of the order with
// the new account. Opened by the card payment screen with orderId, payType, payOrderModel (and
// payReletOrderModel) and backBock, which makes that screen fetch its cards again.
class SignYiPayViewController : public AbsViewController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate,
                                public ui::TextFieldDelegate {
public:
    SignYiPayViewController() { setTitle("签约翼支付"); }
    std::string className() const override { return "SignYiPayViewController"; }

    std::optional<std::string> orderId;
    int payType = 0;
    std::optional<OrderPayInfoModel> payOrderModel;
    std::optional<ReletOrderModel> payReletOrderModel;
    std::function<void()> backBock;

    // The nine rows' fields, in row order (bestpay::kSignRows).
    std::shared_ptr<ui::TextField> name, cardType, cardNum, bankName, city, certificateType, certificateNum, phoneNum,
        address;
    bestpay::SignCodes codes;  // bankCode, bankArea, certCode
    std::vector<BankModel> bankArray;
    std::vector<std::string> bankNameArray;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<ui::Button> commitButton;
    std::shared_ptr<CommonPickerViewActionSheet> pickerSheet;

    void viewDidLoad() override;

    void getCardListWithType(int dicType);
    void chooseBank(int kind);
    void commitDrawCashMethod();
    std::string bestPayMoney() const;
    void bestPay();
    void pushResultVCWithResult(const std::string& result);
    void dismissKeyboard();

    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return bestpay::kSignRows.size(); }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 44; }
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

    void textFieldDidBeginEditing(ui::TextField& field) override;
    bool textFieldShouldEndEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField&) override { dismissKeyboard(); }
    bool textFieldShouldReturn(ui::TextField& field) override;

private:
    std::array<std::shared_ptr<ui::TextField>, 9> fields() const;
    void chosen(int kind, const std::string& text);
    void askAfterSigning();
    void askToPay();
    void moveTableTop(double aboveBottom, double duration);

    std::array<std::shared_ptr<DrawCashTableViewCell>, 9> cells_;
};

}  // namespace mulan
