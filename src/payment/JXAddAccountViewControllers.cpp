/*
 * Builds the forms that add a withdrawal account, one for a bank savings card and one for Alipay,
 * on a shared base. The base's viewDidLoad lays out the read-only name row, lets the subclass's
 * buildFields add its fields and set fieldsBottom, then places the default switch and the next
 * button below them. textChange enables the next button once every field in requiredFields has
 * text. The next button checks the real name and checkFields, then opens a confirmation menu whose
 * header lists summaryLines. Each subclass's sendBinding sends its fields and hands the answer to
 * didBind, which opens the amount screen for the new account.
 */
#include "payment/JXAddAccountViewControllers.h"

#include "Services/Network/ApiAnswer.h"
#include "Services/Requests/NWBankCard.h"
#include "Services/Singleton/GlobalModel.h"
#include "controls/BlockAlert.h"
#include "controls/CommonPickerViewActionSheet.h"
#include "controls/EndEditing.h"
#include "controls/JXProgressHUD.h"
#include "controls/LimitLength.h"
#include "controls/Style.h"
#include "payment/JXDrawCashMoneyViewController.h"
#include "payment/WithdrawForms.h"
#include "payment/WithdrawRules.h"
#include "platform/Services.h"
#include "platform/base/RunLoop.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace mulan {

namespace {

namespace forms = withdrawforms;
namespace wd = withdrawrules;

// y of the name row; the subclass's fields follow one row below it.
constexpr double kFormTop = 74;

}  // namespace

// ---- Common ----

void JXAddAccountFormBase::loadView() {
    // The root view is an EndEditingBackground the size of the screen.
    setView(std::make_shared<EndEditingBackground>(ui::Application::shared().screenBounds()));
}

void JXAddAccountFormBase::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(style::paper());
    mCustomBar()->addNavigationBarTitle(formTitle());

    auto nameRow = forms::formRow(kFormTop, "姓名");
    view()->addSubview(nameRow);
    nameLabel = forms::formValue(*nameRow);
    // The name is not editable; it comes from the global user model and is empty when there is
    // none.
    nameLabel->setText(globalModel->userModel.userName.value_or(""));
    const double width = ui::Application::shared().screenBounds().width();
    // The prompt button sits at the right end of the name row.
    namePromptButton = std::make_shared<ui::Button>(ui::Rect{width - 50, 0, 44, style::kRowHeight});
    namePromptButton->setImage(ui::imageNamed("driverscore_tips"));
    namePromptButton->addTarget(this, "clickNamePromt", ui::ControlEvent::TouchUpInside,
                                bindWeak(*this, [](JXAddAccountFormBase& form, ui::Control&) { form.clickNamePromt(); }));
    nameRow->addSubview(namePromptButton);

    // buildFields must set fieldsBottom, because the switch and the next button below are placed
    // from it.
    buildFields(kFormTop + style::kRowHeight);
    defaultDrawCashFlagButton = forms::defaultSwitch(fieldsBottom + 10);
    defaultDrawCashFlagButton->addTarget(this, "clickDefaultDrawCashFlagBtn", ui::ControlEvent::TouchUpInside,
                                         bindWeak(*this, [](JXAddAccountFormBase& form, ui::Control&) {
                                             form.clickDefaultDrawCashFlagBtn();
                                         }));
    view()->addSubview(defaultDrawCashFlagButton);
    nextButton = forms::mainButton(fieldsBottom + 60, "下一步");
    nextButton->addTarget(this, "clickNextBtn", ui::ControlEvent::TouchUpInside,
                          bindWeak(*this, [](JXAddAccountFormBase& form, ui::Control&) { form.clickNextBtn(); }));
    view()->addSubview(nextButton);
    // Run once at the start so the next button begins disabled while the fields are empty.
    textChange();
}

// Every field needs this call; a field without it neither reports to this form as delegate nor
// updates the next button while typing.
void JXAddAccountFormBase::addField(const std::shared_ptr<ui::TextField>& field) {
    field->setDelegate(weakOf(*this));
    field->addTarget(this, "textChange", ui::ControlEvent::EditingChanged,
                     bindWeak(*this, [](JXAddAccountFormBase& form, ui::Control&) { form.textChange(); }));
}

void JXAddAccountFormBase::textChange() {
    bool complete = true;
    // Complete only when all required fields have text; an empty list would count as complete.
    for (const auto& field : requiredFields()) complete = complete && !field->text().empty();
    forms::setMainButtonEnabled(*nextButton, complete);
}

void JXAddAccountFormBase::clickNamePromt() {
    auto alert = AlertView::make("提示", namePromptText(), "确定");
    alert->show();
}

void JXAddAccountFormBase::clickDefaultDrawCashFlagBtn() {
    defaultDrawCashFlagButton->setSelected(!defaultDrawCashFlagButton->isSelected());
    // isDefault is kept as 1 or 0, in step with the switch, and goes with the binding request.
    isDefault = defaultDrawCashFlagButton->isSelected() ? 1 : 0;
}

void JXAddAccountFormBase::clickNextBtn() {
    // Ends editing before the checks run.
    view()->endEditing(true);
    // The holder's name goes with every binding: without a verified name nothing can be bound.
    if (globalModel->userModel.userName.value_or("").empty()) return progressHUD->showMessageTip(wd::kNoRealName, view());
    // The first problem found is shown as a tip and stops here.
    if (auto problem = checkFields()) return progressHUD->showMessageTip(*problem, view());
    // The form is passed as the menu's delegate, and the menu is kept in activeMenu while it is
    // shown.
    activeMenu = std::make_shared<JXActiveMenu>(std::nullopt, menuTitle(), menuMessage(),
                                                weakOf(*this).lock(),
                                                "取消", "确认无误");
    activeMenu->show();
}

std::shared_ptr<ui::View> JXAddAccountFormBase::headerMessageViewForActiveMenu(JXActiveMenu& menu) {
    const auto lines = summaryLines();
    // As wide as the menu's content, which lies 15 points in from either side.
    const double width = menu.frame().width() - 30;
    // 30 points per line plus 7 for the rule below: five lines give 157, with the rule at y 156.
    auto summary = std::make_shared<ui::View>(ui::Rect{0, 0, width, 30.0 * static_cast<double>(lines.size()) + 7});
    double y = 0;
    for (const auto& line : lines) {
        auto label = std::make_shared<ui::Label>(ui::Rect{0, y, width, 30});
        label->setText(line);
        label->setFont(style::titleFont());
        label->setTextColor(style::noteText());
        summary->addSubview(label);
        y += 30;
    }
    auto rule = std::make_shared<ui::View>(ui::Rect{0, y + 6, width, 1});
    rule->setBackgroundColor(style::separator());
    summary->addSubview(rule);
    return summary;
}

void JXAddAccountFormBase::didBind(const ApiAnswer& answer) {
    if (!answer.ok()) return;  // the request layer showed why; the form stays filled in
    // A successful answer with no accounts in "list" shows the server's message, or "绑定失败" when it
    // has none.
    const auto accounts = answer.records<PresentHistoryAccountModel>("list").value_or(std::vector<PresentHistoryAccountModel>{});
    if (accounts.empty()) return progressHUD->showMessageTip(answer.message.value_or("绑定失败"), view());
    auto amount = std::make_shared<JXDrawCashMoneyViewController>();
    // The first returned account opens the amount screen; the callback, if set, gets the same
    // account after the push.
    amount->presentHistoryAccountModel = accounts.front();
    push(amount);
    if (block) block(accounts.front());
}

// ---- Bank card ----

void JXAddDepositCardInfoViewController::viewDidLoad() {
    JXAddAccountFormBase::viewDidLoad();
    // The bank list is requested as soon as the form is built; until it arrives the bank picker
    // does not open.
    getBankList();
}

void JXAddDepositCardInfoViewController::buildFields(double top) {
    // Each row names the member its field is stored in, so the loop fills all four fields.
    const struct {
        const char* caption;
        const char* placeholder;
        std::shared_ptr<ui::TextField>* field;
    } rows[] = {
        {"卡号", "请输入银行卡号", &depositCardNumTextField},
        {"开户银行", "请选择开户银行", &depositaryBankNameTextField},
        {"所在城市", "请输入开户行所在城市", &depositaryBankAddressTextField},
        {"开户网点", "请输入开户网点", &depositaryBankNetworkTextField},
    };
    double y = top;
    for (const auto& row : rows) {
        auto strip = forms::formRow(y, row.caption);
        view()->addSubview(strip);
        *row.field = forms::formField(*strip, row.placeholder);
        addField(*row.field);
        y += style::kRowHeight;
    }
    depositCardNumTextField->setKeyboardType(ui::KeyboardType::NumberPad);
    // The card-number limit is put in the field's tag before LimitLength's action is attached.
    depositCardNumTextField->setTag(static_cast<int>(wd::kCardNumberLimit));
    LimitLength::addLimitLengthAction(*depositCardNumTextField);
    depositCardNumTextField->setReturnKeyType(ui::ReturnKeyType::Next);
    depositaryBankAddressTextField->setReturnKeyType(ui::ReturnKeyType::Next);
    depositaryBankNetworkTextField->setReturnKeyType(ui::ReturnKeyType::Done);
    // Four rows down from top.
    fieldsBottom = y;
}

std::vector<std::shared_ptr<ui::TextField>> JXAddDepositCardInfoViewController::requiredFields() const {
    return {depositCardNumTextField, depositaryBankNameTextField, depositaryBankAddressTextField,
            depositaryBankNetworkTextField};
}

void JXAddDepositCardInfoViewController::viewDidAppear(bool animated) {
    JXAddAccountFormBase::viewDidAppear(animated);
    // The card number field takes focus when the form appears.
    depositCardNumTextField->becomeFirstResponder();
}

void JXAddDepositCardInfoViewController::getBankList() {
    auto request = std::make_shared<NWBankCard>();
    request->setCompletion(bindWeak(*this, [](JXAddDepositCardInfoViewController& form, const ApiAnswer& answer) {
        // A failed request leaves the bank lists as they were.
        if (!answer.ok()) return;
        form.bankArray = answer.records<BankModel>("bankList").value_or(std::vector<BankModel>{});
        form.bankNameArray.clear();
        // Names stay in the same order as bankArray; a bank without a name gets an empty entry.
        for (const auto& bank : form.bankArray) form.bankNameArray.push_back(bank.name.value_or(""));
    }));
    request->getBankListRequestBankList();
}

void JXAddDepositCardInfoViewController::showBankPicker() {
    view()->endEditing(true);
    if (bankNameArray.empty()) return;  // no banks to choose from
    const ui::Rect bounds = view()->bounds();
    // The picker's frame starts just below the bottom of the view.
    auto picker = std::make_shared<CommonPickerViewActionSheet>(ui::Rect{0, bounds.height(), bounds.width(), 260});
    picker->setBackgroundColor(ui::Color::whiteColor());
    std::vector<CommonPickerViewActionSheet::Item> items(bankNameArray.begin(), bankNameArray.end());
    picker->customView(std::move(items), "选择开户银行", 0, 0);
    picker->finishPicker = bindWeak(*this, [](JXAddDepositCardInfoViewController& form,
                                              const CommonPickerViewActionSheet::Item& item, long) {
        // Only text items are handled; anything else is ignored.
        const auto* name = std::get_if<std::string>(&item);
        if (!name) return;
        const auto bank = wd::bankNamed(form.bankArray, *name);
        // The bank id is looked up by the chosen name; with no match it becomes empty.
        form.bankNameIdStr = bank ? bank->id.value_or("") : "";
        form.depositaryBankNameTextField->setText(*name);
        // The field was filled in code, so the next button's state is checked again here.
        form.textChange();
    });
    picker->showInView(view());
}

bool JXAddDepositCardInfoViewController::textFieldShouldBeginEditing(ui::TextField& field) {
    if (&field != depositaryBankNameTextField.get()) return true;
    // The bank is never typed: the picker opens instead.
    showBankPicker();
    return false;
}

void JXAddDepositCardInfoViewController::textFieldDidBeginEditing(ui::TextField& field) {
    // The address and network fields count as the lower fields when the view is lifted.
    const bool lower = &field == depositaryBankAddressTextField.get() || &field == depositaryBankNetworkTextField.get();
    lift_.fieldBegan(view(), lower);
}

void JXAddDepositCardInfoViewController::textFieldDidEndEditing(ui::TextField&) {
    lift_.fieldEnded(view());
}

bool JXAddDepositCardInfoViewController::textFieldShouldReturn(ui::TextField& field) {
    // Return goes from card number to the bank picker, and from address to network; any other
    // field ends editing.
    if (&field == depositCardNumTextField.get()) {
        showBankPicker();
    } else if (&field == depositaryBankAddressTextField.get()) {
        depositaryBankNetworkTextField->becomeFirstResponder();
    } else {
        view()->endEditing(true);
    }
    return true;
}

std::vector<std::string> JXAddDepositCardInfoViewController::summaryLines() const {
    return {"姓名：" + nameLabel->text(), "储蓄卡号：" + depositCardNumTextField->text(),
            "开户银行：" + depositaryBankNameTextField->text(), "开户行所在地：" + depositaryBankAddressTextField->text(),
            "开户网点：" + depositaryBankNetworkTextField->text()};
}

void JXAddDepositCardInfoViewController::sendBinding() {
    auto request = std::make_shared<NWBankCard>();
    request->setCompletion(bindWeak(*this, [](JXAddDepositCardInfoViewController& form, const ApiAnswer& answer) {
        form.didBind(answer);
    }));
    // The bank id is the one set by the picker; the fixed "2" goes with every card binding.
    request->bindDepositCardRequestWithBankId(bankNameIdStr, depositaryBankNameTextField->text(),
                                              depositCardNumTextField->text(), nameLabel->text(),
                                              depositaryBankAddressTextField->text(),
                                              depositaryBankNetworkTextField->text(), isDefault, "2");
}

// ---- Alipay ----

void JXAddAlipayInfoViewController::buildFields(double top) {
    auto accountRow = forms::formRow(top, "支付宝账号");
    view()->addSubview(accountRow);
    // The account field uses the email keyboard.
    alipayNumTextField = forms::formField(*accountRow, "请输入支付宝账号");
    alipayNumTextField->setKeyboardType(ui::KeyboardType::EmailAddress);
    alipayNumTextField->setReturnKeyType(ui::ReturnKeyType::Next);
    addField(alipayNumTextField);
    auto idRow = forms::formRow(top + style::kRowHeight, "身份证号");
    view()->addSubview(idRow);
    idCardTextField = forms::formField(*idRow, "请输入身份证号");
    idCardTextField->setReturnKeyType(ui::ReturnKeyType::Done);
    addField(idCardTextField);
    // Two rows down from top.
    fieldsBottom = top + 2 * style::kRowHeight;
}

std::vector<std::shared_ptr<ui::TextField>> JXAddAlipayInfoViewController::requiredFields() const {
    return {alipayNumTextField, idCardTextField};
}

std::optional<std::string> JXAddAlipayInfoViewController::checkFields() const {
    // The Alipay check compares the typed identity number with the one in the user model.
    return wd::alipayCheck(alipayNumTextField->text(), idCardTextField->text(), globalModel->userModel.idCard);
}

bool JXAddAlipayInfoViewController::textFieldShouldReturn(ui::TextField& field) {
    if (&field == alipayNumTextField.get()) {
        idCardTextField->becomeFirstResponder();
    } else {
        view()->endEditing(true);
    }
    return true;
}

std::vector<std::string> JXAddAlipayInfoViewController::summaryLines() const {
    return {"姓名：" + nameLabel->text(), "账号：" + alipayNumTextField->text(), "身份证号：" + idCardTextField->text()};
}

void JXAddAlipayInfoViewController::sendBinding() {
    auto request = std::make_shared<NWBankCard>();
    request->setCompletion(bindWeak(*this, [](JXAddAlipayInfoViewController& form, const ApiAnswer& answer) {
        form.didBind(answer);
    }));
    // The identity card number only proves the holder here; it is never sent.
    request->bindAlipayRequestWithUserName(nameLabel->text(), alipayNumTextField->text(), isDefault, "3");
}

}  // namespace mulan
