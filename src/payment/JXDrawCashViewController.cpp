/*
 * Drives the withdrawal-accounts table. viewDidLoad builds the add rows from withdrawrules for
 * isDisplayAlipay and makes this screen the table's data source and delegate. Every table callback
 * asks showsAccounts, so section 0 holds the saved accounts only while drawCashCardArray is
 * non-empty; otherwise section 0 holds the add rows. Picking an account pushes the amount screen,
 * and picking an add row pushes a bind form whose block feeds accountBound. Deleting asks first,
 * then calls the server and changes the list only on an ok answer.
 */
#include "payment/JXDrawCashViewController.h"

#include "Services/Network/ApiAnswer.h"
#include "Services/Requests/NWBankCard.h"
#include "controls/BlockAlert.h"
#include "controls/Style.h"
#include "payment/JXAddAccountViewControllers.h"
#include "payment/JXDrawCashCells.h"
#include "payment/JXDrawCashMoneyViewController.h"
#include "payment/ShowCashRecordViewController.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace mulan {

void JXDrawCashViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(style::paper());
    mCustomBar()->addNavigationBarTitle("提现");
    mCustomBar()->addRightTitle("提现记录", this,
                                bindWeak(*this, [](JXDrawCashViewController& screen, ui::Control&) {
                                    screen.push(std::make_shared<ShowCashRecordViewController>());
                                }),
                                std::nullopt, std::nullopt);
    // The add rows are computed once here, so the opener must set isDisplayAlipay before the view
    // loads; a later change does not alter them.
    dataList = withdrawrules::addRows(isDisplayAlipay);

    const ui::Rect screen = ui::Application::shared().screenBounds();
    // The table starts 64 points down, below the custom bar, and fills the rest of the screen: on
    // a screen 667 points high it is 603 high.
    drawCashCardTableView = std::make_shared<ui::TableView>(ui::Rect{0, 64, screen.width(), screen.height() - 64});
    drawCashCardTableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    drawCashCardTableView->setBackgroundColor(style::paper());
    // A blank 10-point header separates the first section from the bar.
    drawCashCardTableView->setTableHeaderView(std::make_shared<ui::View>(ui::Rect{0, 0, screen.width(), 10}));
    AbsViewController::setExtraCellLineHidden(*drawCashCardTableView);
    drawCashCardTableView->setDataSource(weakOf(*this));
    drawCashCardTableView->setTableDelegate(weakOf(*this));
    view()->addSubview(drawCashCardTableView);
}

long JXDrawCashViewController::tableViewNumberOfRowsInSection(ui::TableView&, long section) {
    // With accounts, section 0 counts accounts and section 1 counts add rows. With none, there is
    // a single section and it counts add rows. For example, 2 accounts and 2 add rows give 2
    // sections of 2 rows each.
    return static_cast<long>(showsAccounts(section) ? drawCashCardArray.size() : dataList.size());
}

std::shared_ptr<ui::TableViewCell> JXDrawCashViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (showsAccounts(indexPath.section)) {
        // The cast yields null both when nothing was dequeued and when the reused cell is of
        // another type; either way a new card cell is made.
        auto cell = std::dynamic_pointer_cast<JXDrawCashCardCell>(
            table.dequeueReusableCellWithIdentifier(JXDrawCashCardCell::kReuseIdentifier));
        if (!cell) cell = std::make_shared<JXDrawCashCardCell>(JXDrawCashCardCell::kReuseIdentifier);
        // An out-of-range row returns the cell unconfigured rather than indexing past the list.
        if (row < drawCashCardArray.size()) cell->configWithModel(drawCashCardArray[row]);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<JXDrawCashCell>(
        table.dequeueReusableCellWithIdentifier(JXDrawCashCell::kReuseIdentifier));
    if (!cell) cell = std::make_shared<JXDrawCashCell>(JXDrawCashCell::kReuseIdentifier);
    if (row < dataList.size()) cell->configWithRow(dataList[row]);
    return cell;
}

std::shared_ptr<ui::View> JXDrawCashViewController::tableViewViewForHeaderInSection(ui::TableView& table, long section) {
    // Only the accounts section gets the "最近使用" title; the add rows get none, matching their 0
    // header height.
    if (!showsAccounts(section)) return nullptr;
    auto header = std::make_shared<ui::View>(ui::Rect{0, 0, table.frame().width(), 21});
    auto title = std::make_shared<ui::Label>(ui::Rect{10, 0, table.frame().width() - 20, 21});
    title->setText("最近使用");
    title->setFont(style::bodyFont());
    title->setTextColor(style::secondaryText());
    header->addSubview(title);
    return header;
}

// An empty 31-point footer spaces the accounts from the add rows below them.
std::shared_ptr<ui::View> JXDrawCashViewController::tableViewViewForFooterInSection(ui::TableView& table, long section) {
    if (!showsAccounts(section)) return nullptr;
    return std::make_shared<ui::View>(ui::Rect{0, 0, table.frame().width(), 31});
}

void JXDrawCashViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    auto* navigation = navigationController();
    // Without a navigation controller a tap does nothing beyond the deselection.
    if (!navigation) return;
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (showsAccounts(indexPath.section)) {
        if (row >= drawCashCardArray.size()) return;
        auto amount = std::make_shared<JXDrawCashMoneyViewController>();
        amount->presentHistoryAccountModel = drawCashCardArray[row];
        return navigation->pushViewController(amount, true);
    }
    if (row >= dataList.size()) return;
    // Both bind forms share this callback, so an account bound through either form lands on top of
    // the list through accountBound.
    auto bound = bindWeak(*this, [](JXDrawCashViewController& screen, const PresentHistoryAccountModel& account) {
        screen.accountBound(account);
    });
    // Add row 0 always opens the bank-card form and any other add row opens the Alipay form, so
    // addRows must keep the bank-card row first.
    if (row == 0) {
        auto form = std::make_shared<JXAddDepositCardInfoViewController>();
        form->block = bound;
        return navigation->pushViewController(form, true);
    }
    auto form = std::make_shared<JXAddAlipayInfoViewController>();
    form->block = bound;
    navigation->pushViewController(form, true);
}

void JXDrawCashViewController::deleteAccountAt(long row) {
    if (row < 0 || static_cast<std::size_t>(row) >= drawCashCardArray.size()) return;
    // The account and its id are copied before the question, because the list can change while the
    // alert is open; the completion works from these copies and the original row.
    const PresentHistoryAccountModel account = drawCashCardArray[static_cast<std::size_t>(row)];
    const auto accountId = account.id;
    auto alert = AlertView::make("确定删除此账号", "", "取消", {"确定"});
    AlertView::showWithCompletionHandler(alert, bindWeak(*this, [row, account, accountId](JXDrawCashViewController& screen,
                                                                                          long index) {
        // Index 1 is "确定"; index 0 is the cancel button, which leaves everything as it was.
        if (index != 1) return;
        auto request = std::make_shared<NWBankCard>();
        request->setCompletion(bindWeak(screen, [row, account](JXDrawCashViewController& accounts, const ApiAnswer& answer) {
            // A failed answer keeps the account in the list.
            if (!answer.ok()) return;
            mapping::eraseActedOn(accounts.drawCashCardArray, static_cast<std::size_t>(row), account);
            // After the last account is removed, the reload drops the table to one section and the
            // add rows move up to section 0.
            accounts.drawCashCardTableView->reloadData();
        }));
        request->unBindCreditCardRequestWithUserId(accountId);
    }));
}

void JXDrawCashViewController::accountBound(const PresentHistoryAccountModel& account) {
    // The new account becomes row 0 of the accounts section. If the list was empty, the table
    // gains the accounts section on reload.
    drawCashCardArray.insert(drawCashCardArray.begin(), account);
    // The table exists only after viewDidLoad; before that, the account is only stored.
    if (drawCashCardTableView) drawCashCardTableView->reloadData();
}

}  // namespace mulan
