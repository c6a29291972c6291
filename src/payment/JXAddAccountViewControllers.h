#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Services/Models/PaymentModels.h"
#include "controls/EndEditing.h"
#include "controls/JXActiveMenu.h"
#include "platform/ui/TextField.h"
#include "screen/AbsViewController.h"

namespace mulan::ui {
class Button;
class Label;
}  // namespace mulan::ui

namespace mulan {

class ApiAnswer;

// What the two forms that bind a withdrawal account share: the holder's name (the user's own, fixed, with a
// button that says why), the default-account switch, "下一步" enabled once every field holds text, the confirmation
// menu that repeats what was entered, and what follows a binding: the amount screen of the new account above the
// form, and the block that tells the accounts list.
class JXAddAccountFormBase : public AbsViewController,
                             public ui::TextFieldDelegate,
                             public JXActiveMenuDelegate {
public:
    std::shared_ptr<ui::Label> nameLabel;
    std::shared_ptr<ui::Button> namePromptButton;
    std::shared_ptr<ui::Button> defaultDrawCashFlagButton;
    std::shared_ptr<ui::Button> nextButton;
    int isDefault = 0;
    std::function<void(const PresentHistoryAccountModel&)> block;
    std::shared_ptr<JXActiveMenu> activeMenu;  // the confirmation, while shown

    void loadView() override;
    void viewDidLoad() override;

    void textChange();
    void clickNamePromt();
    void clickDefaultDrawCashFlagBtn();
    void clickNextBtn();

    void activeMenuDidClickDestructiveButton(JXActiveMenu&) override { sendBinding(); }
    std::shared_ptr<ui::View> headerMessageViewForActiveMenu(JXActiveMenu&) override;

protected:
    // The form's own part.
    virtual std::string formTitle() const = 0;
    virtual std::string namePromptText() const = 0;
    virtual std::vector<std::shared_ptr<ui::TextField>> requiredFields() const = 0;
    virtual void buildFields(double top) = 0;  // the fields' rows from `top` down; answers where they end
    virtual std::optional<std::string> checkFields() const { return std::nullopt; }
    virtual std::string menuTitle() const = 0;
    virtual std::string menuMessage() const = 0;
    virtual std::vector<std::string> summaryLines() const = 0;
    virtual void sendBinding() = 0;

    // The answer of a binding request.
    void didBind(const ApiAnswer& answer);
    void addField(const std::shared_ptr<ui::TextField>& field);
    double fieldsBottom = 0;  // set by buildFields: where the switch and the button go
};

// Binds a savings bank card: number, bank (from the service's list, through a picker), city and branch.
class JXAddDepositCardInfoViewController : public JXAddAccountFormBase {
public:
    static constexpr double kShortScreen = 600;
    static constexpr double kLift = 166;

    JXAddDepositCardInfoViewController() { setTitle("添加银行卡"); }
    std::string className() const override { return "JXAddDepositCardInfoViewController"; }

    std::shared_ptr<ui::TextField> depositCardNumTextField;
    std::shared_ptr<ui::TextField> depositaryBankNameTextField;
    std::shared_ptr<ui::TextField> depositaryBankAddressTextField;
    std::shared_ptr<ui::TextField> depositaryBankNetworkTextField;
    std::vector<BankModel> bankArray;
    std::vector<std::string> bankNameArray;
    std::string bankNameIdStr;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void getBankList();
    void showBankPicker();

    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    void textFieldDidBeginEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

protected:
    std::string formTitle() const override { return "添加银行卡"; }
    std::string namePromptText() const override { return "为保证您的账户资金安全，只能绑定用户本人的银行卡"; }
    std::vector<std::shared_ptr<ui::TextField>> requiredFields() const override;
    void buildFields(double top) override;
    std::string menuTitle() const override { return "请再次确认卡号"; }
    std::string menuMessage() const override {
        return "请再次确认，储蓄卡号持卡人为用户本人，否则您的资金将无法到账。";
    }
    std::vector<std::string> summaryLines() const override;
    void sendBinding() override;

private:
    KeyboardLift lift_{kLift, kShortScreen};
};

// Binds an Alipay account: a mobile number or an e-mail address, with the user's identity card number as proof.
class JXAddAlipayInfoViewController : public JXAddAccountFormBase {
public:
    JXAddAlipayInfoViewController() { setTitle("添加支付宝"); }
    std::string className() const override { return "JXAddAlipayInfoViewController"; }

    std::shared_ptr<ui::TextField> alipayNumTextField;
    std::shared_ptr<ui::TextField> idCardTextField;

    bool textFieldShouldReturn(ui::TextField& field) override;

protected:
    std::string formTitle() const override { return "添加支付宝"; }
    std::string namePromptText() const override {
        return "为保证您的账户资金安全，只能绑定用户本人的支付宝，且已通过实名认证";
    }
    std::vector<std::shared_ptr<ui::TextField>> requiredFields() const override;
    void buildFields(double top) override;
    std::optional<std::string> checkFields() const override;
    std::string menuTitle() const override { return "请再次确认账号"; }
    std::string menuMessage() const override {
        return "请再次确认，支付宝账号为用户本人且已通过实名认证，否则您的资金将无法到账。";
    }
    std::vector<std::string> summaryLines() const override;
    void sendBinding() override;
};

}  // namespace mulan
