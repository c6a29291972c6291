#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Services/Models/Mapping.h"
#include "Services/Models/PaymentModels.h"
#include "platform/ui/TableView.h"
#include "screen/AbsViewController.h"

namespace mulan::ui {
class Button;
class Label;
}  // namespace mulan::ui

namespace mulan {

class ApiAnswer;

// The wallet: the balance, asked again each time the screen comes into view; the withdrawal button, open to an
// authenticated owner or renter, which leads to the amount of the default account or to the accounts; the bills
// behind "明细"; and the coupon row with the count of usable coupons.
class MyWalletViewController : public AbsViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate {
public:
    MyWalletViewController() { setTitle("我的钱包"); }
    std::string className() const override { return "MyWalletViewController"; }

    mapping::Text couponCount;
    std::vector<PresentHistoryAccountModel> drawCashCardArray;
    bool balanceUnreadable = false;  // the last balance answered could not be read
    mapping::Text presentState;
    mapping::Text isDisplayAlipay;

    std::shared_ptr<ui::Label> balanceLabel;
    std::shared_ptr<ui::Button> drawCashButton;
    std::shared_ptr<ui::TableView> tableView;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    void checkDrawCashButtonState();
    void getCouponCount();
    void onDetailClick();
    void nowApplyMethod();
    void getPresentHistoryAccountList();

    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return 1; }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 44; }
    double tableViewHeightForHeaderInSection(ui::TableView&, long) override { return 1; }
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

private:
    void getBalance();
    void leadToWithdrawal(const ApiAnswer& answer);
};

}  // namespace mulan
