/*
 * Runs the card payment screen for an order. Each signed account occupies one table section, and
 * one final section holds the add row, so a card's section number is also its index in cardArray.
 * A tap on a card stores its section in selectIndecPath, which paying and unbinding both read.
 * Both re-check that section against the current list, decipher the account through
 * bestpay::plainAccount and send an NWPay request. Each request completion is bound weakly, so
 * answers that arrive after the screen is gone do nothing. A reload of the list resets the
 * selection, and a successful payment ends with an alert and then a pop back to the orders.
 */
#include "payment/YiPayViewController.h"

#include "Services/Network/ApiAnswer.h"
#include "Services/Notifications.h"
#include "Services/Requests/NWPay.h"
#include "Utils/RemoteImage.h"
#include "controls/BlockAlert.h"
#include "controls/CommonNoDataView.h"
#include "controls/Style.h"
#include "orders/OrderListViewController.h"
#include "orders/RentOrderDetailViewController.h"
#include "payment/BestPayCells.h"
#include "payment/BestPayRules.h"
#include "payment/SignYiPayViewController.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ToastCenter.h"

namespace mulan {

namespace {


// Where a finished payment leaves the user: the order detail when it is on the stack, else the order list, else
// the root; the payment screens under them go with this one.
void yiPayLeaveToOrders(ui::NavigationController& navigation) {
    // The most recent order detail on the stack wins over the order list, and the order list wins
    // over the root.
    if (auto detail = navigation.lastViewControllerOfType<RentOrderDetailViewController>()) {
        navigation.popToViewController(*detail, true);
    } else if (auto list = navigation.lastViewControllerOfType<OrderListViewController>()) {
        navigation.popToViewController(*list, true);
    } else {
        navigation.popToRootViewControllerAnimated(true);
    }
}

// Height of the footer that reports a failed first load.
constexpr double kYiPayFailureHeight = 90;

}  // namespace

void YiPayViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(style::paper());
    // The bar's "解绑" title and onRightButtonPress both lead to unbindAction.
    mCustomBar()->addRightTitle("解绑", this, bindWeak(*this, [](YiPayViewController& screen, ui::Control&) {
                                    screen.unbindAction();
                                }),
                                std::nullopt, std::nullopt);
    // Started before tableView exists; the completion returns early while tableView is unset.
    getCardList();

    const ui::Rect bounds = ui::Application::shared().screenBounds();
    tableView = std::make_shared<ui::TableView>(
        ui::Rect{0, style::kBarHeight, bounds.width(), bounds.height() - style::kBarHeight - style::kButtonHeight});
    tableView->setBackgroundColor(style::paper());
    tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView->setShowsVerticalScrollIndicator(false);
    tableView->setShowsHorizontalScrollIndicator(false);
    tableView->setDataSource(weakOf(*this));
    tableView->setTableDelegate(weakOf(*this));
    view()->addSubview(tableView);
}

void YiPayViewController::getCardList() {
    auto request = std::make_shared<NWPay>();
    request->setCompletion(bindWeak(*this, [](YiPayViewController& screen, const ApiAnswer& answer) {
        if (!screen.tableView) return;
        if (!answer.ok()) {
            // The cards shown stay; with none, the failure is told under the signing row, which still works.
            if (!screen.cardArray.empty()) return;
            const double width = screen.tableView->bounds().width();
            // The footer's retry calls getCardList again through a weak binding.
            return screen.tableView->setTableFooterView(CommonNoDataView::compactFailure(
                {0, 0, width, kYiPayFailureHeight}, answer.failureTip(),
                bindWeak(screen, &YiPayViewController::getCardList)));
        }
        screen.tableView->setTableFooterView(nullptr);
        // Cards are replaced, not appended, and the selection is cleared because section numbers
        // may now point at different cards.
        screen.cardArray.clear();
        // A missing "listCard" counts as an empty list.
        auto cards = answer.records<CardModel>("listCard").value_or(std::vector<CardModel>{});
        // The pay button is made once and stays, even if a later list comes back empty.
        if (!cards.empty()) screen.showPayButton();
        screen.cardArray = std::move(cards);
        screen.selectIndecPath.reset();
        screen.checkShown_ = false;
        if (screen.tableView) screen.tableView->reloadData();
    }));
    // Only a page that already shows cards lets the request raise its own alert; an empty page
    // shows the failure in its footer instead.
    request->showAlert = !cardArray.empty();  // a page without cards tells a failure on it
    request->getBestpayCardList();
}

void YiPayViewController::showPayButton() {
    // Returns at once if the button already exists, so repeated lists never stack buttons.
    if (payButton) return;
    const ui::Rect bounds = ui::Application::shared().screenBounds();
    payButton = std::make_shared<ui::Button>(
        ui::Rect{0, bounds.height() - style::kButtonHeight, bounds.width(), style::kButtonHeight});
    payButton->setTitle("支付订单");
    payButton->titleLabel()->setFont(style::headingFont());
    payButton->setTitleColor(ui::Color::whiteColor());
    payButton->setBackgroundColor(style::brand());
    payButton->addTarget(this, "payClick", ui::ControlEvent::TouchUpInside,
                         bindWeak(*this, [](YiPayViewController& screen, ui::Control&) { screen.payClick(); }));
    view()->addSubview(payButton);
}

void YiPayViewController::payClick() {
    // Also refuses a stale selection that no longer indexes a card after the list shrank.
    if (!selectIndecPath || !isCardSection(*selectIndecPath)) return;
    const auto& card = cardArray[static_cast<std::size_t>(*selectIndecPath)];
    const auto account = bestpay::plainAccount(card);
    // An account that cannot be deciphered stops the payment with a message, and no request is
    // sent.
    if (!account) return showMessage(bestpay::kUnreadableAccount);
    bestPayWithBankAcct(*account);
}

void YiPayViewController::bestPayWithBankAcct(const std::string& plainAccount) {
    // A missing orderId is sent as an empty string, which is also the input to the digest.
    const std::string order = orderId.value_or("");
    auto request = std::make_shared<NWPay>();
    request->setCompletion(bindWeak(*this, [](YiPayViewController& screen, const ApiAnswer& answer) {
        // A failed payment gets no handling in this completion.
        if (!answer.ok()) return;
        screen.pushResultVCWithResult("付款成功");
        // The reload notifications are posted right after the alert appears, before the user
        // dismisses it.
        notify::post(notify::ReloadOrder);
        notify::post(notify::ReloadOrderList);
    }));
    request->bestPayWithOrderId(order, bestpay::verifyDigest(order), bestpay::orderTypeFor(payType), plainAccount);
}

void YiPayViewController::pushResultVCWithResult(const std::string& result) {
    auto alert = AlertView::make("支付结果", result, "确定");
    AlertView::showWithCompletionHandler(alert, bindWeak(*this, [](YiPayViewController& screen, long) {
                                             // The screen leaves only when the alert is dismissed.
                                             screen.leaveAfterPayment();
                                         }));
}

void YiPayViewController::leaveAfterPayment() {
    if (auto* navigation = navigationController()) yiPayLeaveToOrders(*navigation);
}

void YiPayViewController::unbindAction() {
    // With no card chosen, a message is shown and no sheet opens.
    if (!selectIndecPath || !isCardSection(*selectIndecPath)) return showMessage("请选择银行卡");
    auto sheet = std::make_shared<ui::ActionSheet>(
        "", weakOf(*this).lock(), "取消", "解除绑定",
        std::vector<std::string>{});
    sheet->showInView(*view());
}

void YiPayViewController::actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, long buttonIndex) {
    // Acts only on the destructive button, and checks the selection again because the list may
    // have reloaded while the sheet was open.
    if (buttonIndex != sheet.destructiveButtonIndex() || !selectIndecPath || !isCardSection(*selectIndecPath)) return;
    const auto row = static_cast<std::size_t>(*selectIndecPath);
    // A copy of the card is taken, because the completion captures it together with the row.
    const CardModel card = cardArray[row];
    const auto account = bestpay::plainAccount(card);
    if (!account) return showMessage(bestpay::kUnreadableAccount);
    auto request = std::make_shared<NWPay>();
    request->setCompletion(bindWeak(*this, [row, card](YiPayViewController& screen, const ApiAnswer& answer) {
        if (!answer.ok()) {
            ui::ToastCenter::defaultCenter().postToastWithMessage(answer.failureTip());
            return;
        }
        mapping::eraseActedOn(screen.cardArray, row, card);
        // The selection is cleared after the removal, since later sections move up by one.
        screen.selectIndecPath.reset();
        screen.checkShown_ = false;
        if (screen.tableView) screen.tableView->reloadData();
    }));
    request->unBindBestPayRequestWithCardId(*account);
}

void YiPayViewController::jumpToAddDepositCardNumber() {
    auto form = std::make_shared<SignYiPayViewController>();
    form->orderId = orderId;
    form->payType = payType;
    form->payOrderModel = payOrderModel;
    form->payReletOrderModel = payReletOrderModel;
    // When the signing form calls back, the list is loaded again so a newly signed account
    // appears.
    form->backBock = bindWeak(*this, [](YiPayViewController& screen) { screen.getCardList(); });
    push(form);
}

std::shared_ptr<ui::TableViewCell> YiPayViewController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                       const ui::IndexPath& indexPath) {
    // Any section past the cards, which is always the last one, shows the add row.
    if (!isCardSection(indexPath.section)) {
        auto cell = std::dynamic_pointer_cast<CommonEditCell>(table.dequeueReusableCellWithIdentifier("add"));
        if (!cell) cell = std::make_shared<CommonEditCell>("add");
        cell->updateContentViewsWithTipStr("+添加银行卡", "", "");
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<CommonBankCardCell>(table.dequeueReusableCellWithIdentifier("cardinfo"));
    if (!cell) cell = std::make_shared<CommonBankCardCell>("cardinfo");
    // The section number indexes cardArray directly, since every section holds a single row.
    const auto& card = cardArray[static_cast<std::size_t>(indexPath.section)];
    remoteImage::setImageWithURL(card.iconPath, *cell->iconImageView, "bank_default");
    remoteImage::setImageWithURL(card.backgroundPath, *cell->bgImageView, "bank_bg_default");
    cell->updateContentViewsWithStrArray({card.bankInfo.value_or(""), bestpay::cardTypeName(card.cardFlag),
                                          bestpay::plainAccount(card).value_or("")});
    const bool chosen = selectIndecPath == indexPath.section;
    // The chosen card stays highlighted even while its check mark is hidden.
    cell->contentView()->setBackgroundColor(chosen ? style::accent() : style::brand());
    cell->selectImageView->setHidden(!(chosen && checkShown_));
    return cell;
}

double YiPayViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    // Card rows are 100 points high and the add row is 44.
    return isCardSection(indexPath.section) ? 100 : 44;
}

double YiPayViewController::tableViewHeightForFooterInSection(ui::TableView&, long section) {
    // Only the add section gets a 10-point footer.
    return isCardSection(section) ? 0 : 10;
}

std::shared_ptr<ui::View> YiPayViewController::tableViewViewForHeaderInSection(ui::TableView&, long) {
    auto header = std::make_shared<ui::View>(ui::Rect{0, 0, ui::Application::shared().screenBounds().width(), 15});
    header->setBackgroundColor(ui::Color::clear());
    return header;
}

void YiPayViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    if (!isCardSection(indexPath.section)) {
        table.deselectRowAtIndexPath(indexPath, true);
        // A tap on the add row hides the check mark but keeps the chosen card, and then opens the
        // signing form.
        checkShown_ = false;
        table.reloadData();
        return jumpToAddDepositCardNumber();
    }
    selectIndecPath = indexPath.section;
    checkShown_ = true;
    table.reloadData();
}

}  // namespace mulan
