/*
 * Builds the wallet screen in viewDidLoad: a header with the balance label, a strip holding the
 * withdrawal button, and a one-row coupon table; it then sets the button state and asks for the
 * coupon count. The balance is requested in viewDidAppear, and only when the user has a token. The
 * button is enabled only when walletrules::canWithdraw passes and the last balance was readable,
 * and this is recomputed after each balance. A tap fetches the account list, and leadToWithdrawal
 * stores it, asks walletrules::withdrawRoute for the route, and pushes the amount screen or the
 * accounts screen.
 */
#include "payment/MyWalletViewController.h"

#include "Services/Models/AnswerParts.h"
#include "Services/Network/ApiAnswer.h"
#include "Services/Requests/NWBankCard.h"
#include "Services/Requests/NWPersonCenter.h"
#include "Services/Singleton/GlobalModel.h"
#include "controls/Style.h"
#include "payment/CouponViewController.h"
#include "payment/JXDrawCashMoneyViewController.h"
#include "payment/JXDrawCashViewController.h"
#include "payment/SettingPaymentDetailsViewController.h"
#include "Utils/Money.h"
#include "payment/WalletRules.h"
#include "platform/base/WeakBind.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace mulan {

namespace {

namespace wr = walletrules;

// The header image is 150 points high and the withdrawal strip under it 44.
constexpr double kWalletHeaderHeight = 150, kWalletStripHeight = 44;

// Each wallet analytics event is sent with no attributes.
void walletEvent(const char* id) { platform::AnalyticsService::shared().event(id, {}); }

}  // namespace

void MyWalletViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(style::paper());
    mCustomBar()->addNavigationBarTitle("我的钱包");
    mCustomBar()->addRightTitle("明细", this, bindWeak(*this, [](MyWalletViewController& screen, ui::Control&) {
                                    screen.onDetailClick();
                                }),
                                std::nullopt, std::nullopt);
    // This needs addRightTitle above to have run, since it colours the button that call creates.
    mCustomBar()->rightButton->setTitleColor(style::brand());

    const double width = ui::Application::shared().screenBounds().width();
    auto header = std::make_shared<ui::ImageView>(ui::Rect{0, style::kBarHeight, width, kWalletHeaderHeight});
    header->setImage(ui::imageNamed("myWallet_header_bg"));
    view()->addSubview(header);
    // The caption sits at y 40 inside the header.
    auto caption = std::make_shared<ui::Label>(ui::Rect{0, 50 - 10, width, 20});
    caption->setText("账户余额(元)");
    caption->setFont(style::titleFont());
    caption->setTextColor(style::ink());
    caption->setTextAlignment(ui::TextAlignment::Center);
    header->addSubview(caption);
    // The top is the caption's bottom (60) plus 13, i.e. 73; with a height of 44 the label ends at
    // 117, inside the 150-point header.
    balanceLabel = std::make_shared<ui::Label>(ui::Rect{0, caption->frame().maxY() + 35 - 22, width, 44});
    balanceLabel->setFont(ui::Font::system(38));
    balanceLabel->setTextColor(style::balance());
    balanceLabel->setTextAlignment(ui::TextAlignment::Center);
    balanceLabel->setText(money::kUnreadable);  // until a balance is answered: none is known, not an empty one
    header->addSubview(balanceLabel);

    // The strip starts right under the header, at the bar height plus 150.
    auto strip = std::make_shared<ui::View>(ui::Rect{0, header->frame().maxY(), width, kWalletStripHeight});
    strip->setBackgroundColor(ui::Color::whiteColor());
    strip->setBorderWidth(1);
    strip->setBorderColor(style::frameLine());
    view()->addSubview(strip);
    drawCashButton = std::make_shared<ui::Button>(ui::Rect{0, 0, width, kWalletStripHeight});
    drawCashButton->setTitle("  提现");
    drawCashButton->setImage(ui::imageNamed("myWallet_drawCash_button"));
    drawCashButton->titleLabel()->setFont(style::bodyFont());
    drawCashButton->setTitleColor(style::ink());
    // This colour shows whenever checkDrawCashButtonState disables the button.
    drawCashButton->setTitleColor(style::disabledAction(), ui::ControlState::Disabled);
    drawCashButton->addTarget(this, "nowApplyMethod", ui::ControlEvent::TouchUpInside,
                              bindWeak(*this, &MyWalletViewController::nowApplyMethod));
    strip->addSubview(drawCashButton);

    // The coupon table sits 10 points below the strip, with a fixed height of 200.
    tableView = std::make_shared<ui::TableView>(ui::Rect{0, strip->frame().maxY() + 10, width, 200},
                                                ui::TableViewStyle::Grouped);
    tableView->setBounces(false);
    tableView->setBackgroundColor(ui::Color::clear());
    tableView->setDataSource(weakOf(*this));
    tableView->setTableDelegate(weakOf(*this));
    view()->addSubview(tableView);

    // At load balanceUnreadable is still false, so until a balance arrives the button depends only
    // on canWithdraw.
    checkDrawCashButtonState();
    getCouponCount();
}

void MyWalletViewController::viewDidAppear(bool animated) {
    AbsViewController::viewDidAppear(animated);
    // Without a token no balance is asked for, and the label keeps money::kUnreadable.
    if (!globalModel->userModel.token.value_or("").empty()) getBalance();
}

void MyWalletViewController::checkDrawCashButtonState() {
    // Both conditions must hold: a permitted user and a readable last balance.
    drawCashButton->setEnabled(wr::canWithdraw(globalModel->userModel) && !balanceUnreadable);
}

void MyWalletViewController::getCouponCount() {
    auto request = std::make_shared<NWPersonCenter>();
    request->setCompletion(bindWeak(*this, [](MyWalletViewController& screen, const ApiAnswer& answer) {
        if (!answer.ok()) return;  // the row keeps its count
        // An answered count is a count (0 when it is none); only a count never answered reads "--".
        screen.couponCount = answer.record<WalletCounts>().value_or(WalletCounts{}).couponCount.value_or("");
        // Only the detail text of the single row changes, so a reload is enough.
        screen.tableView->reloadData();
    }));
    // This is the same request method getBalance uses; the coupon count and the balance are read
    // from different parts of the answer.
    request->getUserMoneyRequestWithToken();
}

void MyWalletViewController::getBalance() {
    auto request = std::make_shared<NWPersonCenter>();
    request->setCompletion(bindWeak(*this, [](MyWalletViewController& screen, const ApiAnswer& answer) {
        if (!answer.ok()) return;  // the balance shown stays
        const auto money = answer.record<UserMoneyModel>("userBalance").value_or(UserMoneyModel{});
        // The label shows whatever balanceText makes of the value, even when that value cannot be
        // read as an amount.
        screen.balanceLabel->setText(wr::balanceText(money.userMoney));
        // A balance that cannot be read offers nothing to withdraw.
        screen.balanceUnreadable = !money::amount(money.userMoney);
        screen.checkDrawCashButtonState();
    }));
    request->getUserMoneyRequestWithToken();
}

void MyWalletViewController::onDetailClick() {
    walletEvent("make money");
    push(std::make_shared<SettingPaymentDetailsViewController>());
}

void MyWalletViewController::nowApplyMethod() {
    // This guards against taps that reach the action while the button is disabled.
    if (!drawCashButton->isEnabled()) return;
    walletEvent("applygetmoney");
    getPresentHistoryAccountList();
}

void MyWalletViewController::getPresentHistoryAccountList() {
    auto request = std::make_shared<NWBankCard>();
    request->setCompletion(bindWeak(*this, &MyWalletViewController::leadToWithdrawal));
    request->getPresentHistoryAccountRequestListWithUserId(globalModel->userModel.id);
}

void MyWalletViewController::leadToWithdrawal(const ApiAnswer& answer) {
    // A failed answer keeps the previous list and state, and the route is still computed, with ok
    // false.
    if (answer.ok()) {
        drawCashCardArray = answer.records<PresentHistoryAccountModel>("list").value_or(
            std::vector<PresentHistoryAccountModel>{});
        const auto state = answer.record<WithdrawalState>().value_or(WithdrawalState{});
        presentState = state.presentState;
        isDisplayAlipay = state.isDisplayAlipay;
    }
    const auto route = wr::withdrawRoute(answer.ok(), presentState, drawCashCardArray);
    auto* navigation = navigationController();
    // A Nothing route, or the absence of a navigation controller, ends the tap here.
    if (!navigation || route.kind == wr::WithdrawRoute::Kind::Nothing) return;
    if (route.kind == wr::WithdrawRoute::Kind::Amount) {
        auto amount = std::make_shared<JXDrawCashMoneyViewController>();
        amount->isDisplayAlipay = isDisplayAlipay;
        amount->presentHistoryAccountModel = route.account;
        // This flag tells the amount screen it was opened from the wallet.
        amount->myWalletPageIntoFlag = true;
        return navigation->pushViewController(amount, true);
    }
    auto accounts = std::make_shared<JXDrawCashViewController>();
    // The accounts screen gets its own copy of the list and the Alipay flag.
    accounts->drawCashCardArray = drawCashCardArray;
    accounts->isDisplayAlipay = isDisplayAlipay;
    navigation->pushViewController(accounts, true);
}

std::shared_ptr<ui::TableViewCell> MyWalletViewController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                         const ui::IndexPath&) {
    // A single reusable Value1 cell serves the only row.
    auto cell = table.dequeueReusableCellWithIdentifier("WalletCouponCell");
    if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Value1, "WalletCouponCell");
    cell->imageView()->setImage(ui::imageNamed("myWallet_icon_coupon"));
    cell->textLabel()->setText("优惠劵");
    cell->detailTextLabel()->setText(wr::couponCountText(couponCount));
    return cell;
}

void MyWalletViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    // The table has one row, so any selection opens the coupons.
    push(std::make_shared<CouponViewController>());
}

}  // namespace mulan
