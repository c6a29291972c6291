#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Services/Models/Mapping.h"
#include "Services/Models/PaymentModels.h"
#include "platform/ui/TextField.h"
#include "screen/AbsViewController.h"

namespace mulan::ui {
class Button;
class ImageView;
class Label;
}  // namespace mulan::ui

namespace mulan {

class ApiAnswer;

// The amount of a withdrawal to one account: the account at the top (from the wallet it leads to the accounts
// list), the withdrawable balance, the amount, whether the account becomes the default one, and "确认提现". An
// accepted application leads to the finished screen.
class JXDrawCashMoneyViewController : public AbsViewController, public ui::TextFieldDelegate {
public:
    JXDrawCashMoneyViewController() { setTitle("提现"); }
    std::string className() const override { return "JXDrawCashMoneyViewController"; }

    // Set by the opener.
    mapping::Text isDisplayAlipay;
    std::optional<PresentHistoryAccountModel> presentHistoryAccountModel;
    bool myWalletPageIntoFlag = false;

    // State.
    std::vector<PresentHistoryAccountModel> drawCashCardArray;
    std::string canDrawCashMoneyAmount;
    int isDefault = 0;

    std::shared_ptr<ui::View> headerView;
    std::shared_ptr<ui::ImageView> iconImageView;
    std::shared_ptr<ui::Label> bankNameLabel;
    std::shared_ptr<ui::Label> bankNumLabel;
    std::shared_ptr<ui::ImageView> arrowImageView;
    std::shared_ptr<ui::TextField> drawCashAmountTextField;
    std::shared_ptr<ui::Label> drawCashAmountPromtLabel;
    std::shared_ptr<ui::Button> defaultDrawCashFlagButton;
    std::shared_ptr<ui::Button> drawCashButton;

    void loadView() override;
    void viewDidLoad() override;

    void getDrawCashMoneyAmount();
    void tapHeaderView();
    void getPresentHistoryAccountList();
    void textChange();
    void clickDefaultDrawCashFlagBtn();
    void clickDrawCashBtn();

    bool textFieldShouldReturn(ui::TextField& field) override;

private:
    void buildLayout();
};

// The end of a withdrawal: the application is in; both bar buttons go back to the wallet. Who pays it out (the
// bank of a card, or Alipay) decides when the money arrives, and the text names that one.
class JXDrawCashFinishedViewController : public AbsViewController {
public:
    static constexpr const char* kFinishedText =
        "提现申请已提交，我们将会在两个工作日内处理，具体到账时间以支付宝处理时间为准。";
    static constexpr const char* kBankCardFinishedText =
        "提现申请已提交，我们将会在两个工作日内处理，具体到账时间以银行处理时间为准。";
    JXDrawCashFinishedViewController() { setTitle("提现"); }
    std::string className() const override { return "JXDrawCashFinishedViewController"; }

    bool toBankCard = false;  // the account is a bank card ("cardType" "2")

    void viewDidLoad() override;
    void clickFinishedBtn();
};

// A two-row amount form; nothing opens it.
class RecordBankDrawCashViewController : public AbsViewController {
public:
    RecordBankDrawCashViewController() { setTitle("提现"); }
    std::string className() const override { return "RecordBankDrawCashViewController"; }

    std::shared_ptr<ui::Label> accountLabel;
    std::shared_ptr<ui::TextField> amountTextField;
    void viewDidLoad() override;
};

}  // namespace mulan
