/*
 * Runs the withdrawal amount screen and the two screens around it. The amount screen shows the
 * chosen account in a header, fetches the withdrawable balance into a prompt, and on confirmation
 * sends the withdrawal and pushes the finished screen. The finished screen returns to the wallet
 * screen if it is on the stack. When the amount screen was opened from the wallet, tapping the
 * header loads the account list and pushes the account chooser. Network completions are bound
 * weakly, so a closed screen ignores late answers.
 */
#include "payment/JXDrawCashMoneyViewController.h"

#include "Services/Network/ApiAnswer.h"
#include "Services/Requests/NWBankCard.h"
#include "Services/Requests/NWPersonCenter.h"
#include "Services/Singleton/GlobalModel.h"
#include "Utils/Money.h"
#include "Utils/RemoteImage.h"
#include "Utils/Utf16.h"
#include "controls/EndEditing.h"
#include "controls/JXProgressHUD.h"
#include "controls/Style.h"
#include "payment/JXDrawCashViewController.h"
#include "payment/MyWalletViewController.h"
#include "payment/WithdrawForms.h"
#include "payment/WithdrawRules.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace mulan {

namespace {

namespace forms = withdrawforms;

}  // namespace

void JXDrawCashMoneyViewController::loadView() {
    setView(std::make_shared<EndEditingBackground>(ui::Application::shared().screenBounds()));
}

void JXDrawCashMoneyViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(style::paper());
    mCustomBar()->addNavigationBarTitle("提现");
    // Controls must exist before the targets, delegate and data below touch them, so the layout is
    // built first.
    buildLayout();

    if (myWalletPageIntoFlag) {
        arrowImageView->setHidden(false);
        headerView->setUserInteractionEnabled(true);
        headerView->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(
            bindWeak(*this, [](JXDrawCashMoneyViewController& screen, ui::GestureRecognizer&) { screen.tapHeaderView(); })));
    }
    drawCashAmountTextField->addTarget(this, "textChange", ui::ControlEvent::EditingChanged,
                                       bindWeak(*this, [](JXDrawCashMoneyViewController& screen, ui::Control&) {
                                           screen.textChange();
                                       }));
    // Called once by hand so the confirm button starts disabled while the field is empty.
    textChange();

    // With no account given, an empty model is shown: the placeholder icon, an empty name and
    // whatever accountNumberText makes of empty fields.
    const PresentHistoryAccountModel account = presentHistoryAccountModel.value_or(PresentHistoryAccountModel{});
    remoteImage::setImageWithURL(account.iconPath, *iconImageView, "bank_default");
    bankNameLabel->setText(account.bankName.value_or(""));
    bankNumLabel->setText(withdrawrules::accountNumberText(account));
    // Only "1" and "0" change the switch; any other value leaves isDefault and the button as they
    // were.
    if (account.isDefault == "1" || account.isDefault == "0") {
        isDefault = account.isDefault == "1" ? 1 : 0;
        defaultDrawCashFlagButton->setSelected(isDefault == 1);
    }
    // Asked for after the layout, because the answer writes into the prompt label.
    getDrawCashMoneyAmount();
}

void JXDrawCashMoneyViewController::buildLayout() {
    const double width = ui::Application::shared().screenBounds().width();
    headerView = std::make_shared<ui::View>(ui::Rect{0, 74, width, 70});
    headerView->setBackgroundColor(ui::Color::whiteColor());
    // Taps are off by default; viewDidLoad turns them on only when myWalletPageIntoFlag is set.
    headerView->setUserInteractionEnabled(false);
    view()->addSubview(headerView);
    iconImageView = std::make_shared<ui::ImageView>(ui::Rect{15, 15, 40, 40});
    headerView->addSubview(iconImageView);
    bankNameLabel = std::make_shared<ui::Label>(ui::Rect{67, 14, width - 112, 22});
    bankNameLabel->setFont(style::titleFont());
    bankNameLabel->setTextColor(style::ink());
    headerView->addSubview(bankNameLabel);
    bankNumLabel = std::make_shared<ui::Label>(ui::Rect{67, 38, width - 112, 18});
    bankNumLabel->setFont(style::captionFont());
    bankNumLabel->setTextColor(style::grey());
    headerView->addSubview(bankNumLabel);
    // The 15-high arrow at y 27.5 is centred in the 70-high header: 27.5 + 7.5 = 35.
    arrowImageView = std::make_shared<ui::ImageView>(ui::Rect{width - 25, 27.5, 10, 15});
    arrowImageView->setImage(ui::imageNamed("arrow_right_gray"));
    arrowImageView->setHidden(true);
    headerView->addSubview(arrowImageView);

    auto amountRow = forms::formRow(154, "提现金额");
    view()->addSubview(amountRow);
    drawCashAmountTextField = forms::formField(*amountRow, "请输入提现金额");
    drawCashAmountTextField->setKeyboardType(ui::KeyboardType::DecimalPad);
    // Weak delegate, so textFieldShouldReturn can hide the keyboard without the field keeping the
    // screen alive.
    drawCashAmountTextField->setDelegate(weakOf(*this));
    drawCashAmountPromtLabel = std::make_shared<ui::Label>(ui::Rect{15, 204, width - 30, 20});
    drawCashAmountPromtLabel->setFont(style::captionFont());
    drawCashAmountPromtLabel->setTextColor(style::secondaryText());
    view()->addSubview(drawCashAmountPromtLabel);

    defaultDrawCashFlagButton = forms::defaultSwitch(232);
    defaultDrawCashFlagButton->addTarget(this, "clickDefaultDrawCashFlagBtn", ui::ControlEvent::TouchUpInside,
                                         bindWeak(*this, [](JXDrawCashMoneyViewController& screen, ui::Control&) {
                                             screen.clickDefaultDrawCashFlagBtn();
                                         }));
    view()->addSubview(defaultDrawCashFlagButton);
    drawCashButton = forms::mainButton(282, "确认提现");
    drawCashButton->addTarget(this, "clickDrawCashBtn", ui::ControlEvent::TouchUpInside,
                              bindWeak(*this, [](JXDrawCashMoneyViewController& screen, ui::Control&) {
                                  screen.clickDrawCashBtn();
                              }));
    view()->addSubview(drawCashButton);
}

void JXDrawCashMoneyViewController::getDrawCashMoneyAmount() {
    auto request = std::make_shared<NWPersonCenter>();
    request->setCompletion(bindWeak(*this, [](JXDrawCashMoneyViewController& screen, const ApiAnswer& answer) {
        if (!answer.ok()) return;  // the prompt stays as it is
        // A missing userBalance record falls back to a default model, so a prompt is still built.
        const auto money = answer.record<UserMoneyModel>("userBalance").value_or(UserMoneyModel{});
        const auto prompt = withdrawrules::balancePrompt(money);
        // The amount range is in UTF-16 units; the label becomes three runs, with only the amount
        // coloured. The amount text is also kept in canDrawCashMoneyAmount, which clickDrawCashBtn
        // compares with money::kUnreadable before sending.
        screen.canDrawCashMoneyAmount = utf16::substring(prompt.text, prompt.amountStart, prompt.amountLength);
        const ui::Font font = style::captionFont();
        screen.drawCashAmountPromtLabel->setAttributedText(
            {{utf16::substring(prompt.text, 0, prompt.amountStart), font, std::nullopt},
             {screen.canDrawCashMoneyAmount, font, style::cashAmount()},
             {utf16::substring(prompt.text, prompt.amountStart + prompt.amountLength), font, std::nullopt}});
    }));
    request->getUserMoneyRequestWithToken();
}

void JXDrawCashMoneyViewController::tapHeaderView() { getPresentHistoryAccountList(); }

void JXDrawCashMoneyViewController::getPresentHistoryAccountList() {
    auto request = std::make_shared<NWBankCard>();
    request->setCompletion(bindWeak(*this, [](JXDrawCashMoneyViewController& screen, const ApiAnswer& answer) {
        if (!answer.ok()) return;  // nothing opens
        // The list is kept here and copied to the chooser; on a failed answer nothing is pushed.
        screen.drawCashCardArray =
            answer.records<PresentHistoryAccountModel>("list").value_or(std::vector<PresentHistoryAccountModel>{});
        auto accounts = std::make_shared<JXDrawCashViewController>();
        accounts->drawCashCardArray = screen.drawCashCardArray;
        accounts->isDisplayAlipay = screen.isDisplayAlipay;
        screen.push(accounts);
    }));
    request->getPresentHistoryAccountRequestListWithUserId(globalModel->userModel.id);
}

void JXDrawCashMoneyViewController::textChange() {
    // Only emptiness is checked here; the amount itself is validated by checkAmount when the
    // button is pressed.
    withdrawforms::setMainButtonEnabled(*drawCashButton, !drawCashAmountTextField->text().empty());
}

void JXDrawCashMoneyViewController::clickDefaultDrawCashFlagBtn() {
    defaultDrawCashFlagButton->setSelected(!defaultDrawCashFlagButton->isSelected());
    isDefault = defaultDrawCashFlagButton->isSelected() ? 1 : 0;
}

void JXDrawCashMoneyViewController::clickDrawCashBtn() {
    // Ends editing first so the keyboard is gone before any tip appears.
    view()->endEditing(true);
    // checkAmount answers either a tip, which is shown and stops the send, or the money to send.
    const auto check = withdrawrules::checkAmount(drawCashAmountTextField->text());
    if (check.tip) return progressHUD->showMessageTip(*check.tip, view());
    // Refuses to send when the balance prompt could not be read.
    if (canDrawCashMoneyAmount == money::kUnreadable) {
        return progressHUD->showMessageTip(withdrawrules::kUnreadableBalanceTip, view());
    }
    // With no account model the request still goes out, with no account id.
    const auto accountId = presentHistoryAccountModel ? presentHistoryAccountModel->id : std::nullopt;
    auto request = std::make_shared<NWPersonCenter>();
    request->setCompletion(bindWeak(*this, [](JXDrawCashMoneyViewController& screen, const ApiAnswer& answer) {
        // The request layer showed why; the amount stays for another try. When the answer was lost the application
        // may be in: the balance shown is asked for again, so the withdrawable amount tells whether it went out.
        if (!answer.ok()) {
            if (answer.answerLost()) screen.getDrawCashMoneyAmount();
            return;
        }
        auto finished = std::make_shared<JXDrawCashFinishedViewController>();
        const auto& account = screen.presentHistoryAccountModel;
        // Picks which finished text is shown: the bank-card one only when the account's cardType
        // is "2", and never when there is no account.
        finished->toBankCard = account && account->cardType == "2";
        screen.push(finished);
    }));
    // isDefault carries the switch state chosen on this screen along with the amount.
    request->listTKitingApplyRequestForDrawCashWithCashMoney(check.money, accountId, isDefault);
}

bool JXDrawCashMoneyViewController::textFieldShouldReturn(ui::TextField& field) {
    // Return only hides the keyboard; it never sends.
    field.resignFirstResponder();
    return true;
}

// ---- Finished ----

void JXDrawCashFinishedViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(style::paper());
    mCustomBar()->addNavigationBarTitle("提现");
    // One handler for both the back button and "完成", so leaving either way goes through
    // clickFinishedBtn rather than a plain pop.
    auto finish = bindWeak(*this, [](JXDrawCashFinishedViewController& screen, ui::Control&) { screen.clickFinishedBtn(); });
    mCustomBar()->addLeftTitle("", this, finish, "common_return", std::nullopt);
    mCustomBar()->addRightTitle("完成", this, finish, std::nullopt, std::nullopt);
    const double width = ui::Application::shared().screenBounds().width();
    // Height starts at 0 and is set below once the text is measured; numberOfLines 0 lets it wrap.
    auto text = std::make_shared<ui::Label>(ui::Rect{15, 74, width - 20, 0});
    const char* said = toBankCard ? kBankCardFinishedText : kFinishedText;
    text->setText(said);
    text->setFont(style::titleFont());
    text->setTextColor(style::noteText());
    text->setNumberOfLines(0);
    // The measured height uses font size 16 at the label's width, so the frame fits the wrapped
    // text.
    text->setFrame({15, 74, width - 20, calculateTextHeight(said, width - 20, 16)});
    view()->addSubview(text);
}

void JXDrawCashFinishedViewController::clickFinishedBtn() {
    auto* navigation = navigationController();
    if (!navigation) return;
    // Walks the stack from its root and pops to the first wallet screen found, skipping the amount
    // screen and anything between.
    for (const auto& screen : navigation->viewControllers()) {
        if (dynamic_cast<MyWalletViewController*>(screen.get())) {
            navigation->popToViewController(*screen, true);
            return;
        }
    }
    // Without a wallet screen on the stack, only this screen is popped.
    navigation->popViewControllerAnimated(true);
}

// ---- A form nothing opens ----

void RecordBankDrawCashViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(style::paper());
    mCustomBar()->addNavigationBarTitle("提现");
    // Two rows at y 74 and 118 with no delegate, targets or button, so the form only holds text.
    auto accountRow = withdrawforms::formRow(74, "提现账户");
    view()->addSubview(accountRow);
    accountLabel = withdrawforms::formValue(*accountRow);
    auto amountRow = withdrawforms::formRow(118, "提现金额");
    view()->addSubview(amountRow);
    amountTextField = withdrawforms::formField(*amountRow, "请输入提现金额");
    amountTextField->setKeyboardType(ui::KeyboardType::DecimalPad);
}

}  // namespace mulan
