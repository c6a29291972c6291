/*
 * Builds the deposit screen and runs its single card-network payment. viewDidLoad lays out a table
 * of two one-row sections under the bar, with a footer holding the note and two bank links.
 * Selecting either row calls startPayment, which hands an order model to UPPayObject with this
 * screen as the receiver. unionPayResult turns the answer into a payrules Outcome, posts the order
 * reloads on success and raises the tagged result alert; dismissing that alert pops the screen.
 * showBanks covers the key window with a bank picture, kept in banksLayer until its close button
 * removes it.
 */
#include "payment/PayDepositViewController.h"

#include <cmath>

#include "Services/Models/OrderModels.h"
#include "Services/Notifications.h"
#include "Utils/Money.h"
#include "controls/Style.h"
#include "payment/PayCells.h"
#include "payment/PayRules.h"
#include "payment/UPPayObject.h"
#include "payment/WalletRules.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

namespace mulan {

namespace {

// alertView pops the screen only for an alert carrying this tag, so other alerts with this screen
// as delegate leave it in place.
constexpr int kDepositResultTag = 2223;
constexpr const char* kDepositNote =
    "请使用银联标识的信用卡。订单押金以预授权的形式支付，自还车后冻结10天，若未发现违章将由银行自动解冻。";

}  // namespace

void PayDepositViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(style::paper());
    mCustomBar()->addNavigationBarTitle(titleStr.value_or(title()));
    // The table is inset 10 points on each side, as is every width built from `width - 20` below,
    // and ends 30 points above the screen's bottom; on a 375-point screen it is 355 wide.
    const ui::Rect screen = ui::Application::shared().screenBounds();
    payListTableView = std::make_shared<ui::TableView>(
        ui::Rect{10, style::kBarHeight, screen.width() - 20, screen.height() - style::kBarHeight - 30});
    payListTableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    payListTableView->setBackgroundColor(style::paper());
    payListTableView->setDataSource(weakOf(*this));
    payListTableView->setTableDelegate(weakOf(*this));
    payListTableView->setTableFooterView(makeFooter(screen.width()));
    view()->addSubview(payListTableView);
}

// The footer is as wide as the table. Its height is the note's height plus 200: the note starts 10
// down, the links start 20 below it and take 35 each, so they end at the note's height plus 100.
std::shared_ptr<ui::View> PayDepositViewController::makeFooter(double width) {
    auto note = std::make_shared<ui::Label>(ui::Rect{0, 10, width - 20, 0});
    note->setText(kDepositNote);
    note->setFont(style::detailFont());
    note->setTextColor(style::ink());
    note->setNumberOfLines(0);
    const double noteHeight = calculateTextHeight(kDepositNote, width - 20, 14);
    note->setFrame({0, 10, width - 20, noteHeight});
    // The note is measured first and placed at its final height, so the footer's height can be
    // derived from it.
    auto footer = std::make_shared<ui::View>(ui::Rect{0, 0, width - 20, noteHeight + 200});
    footer->addSubview(note);

    const char* links[] = {"查看银联支持的银行", "查看银联不支持的银行(含交通银行和建设银行)"};
    // The links are stacked from the note's bottom edge, 20 points lower.
    double y = note->frame().maxY() + 20;
    for (int i = 0; i < 2; ++i) {
        auto link = std::make_shared<ui::Button>(ui::Rect{0, y, width - 20, 35});
        link->setTitle(links[i]);
        link->setTitleColor(style::ink());
        link->setContentHorizontalAlignment(ui::ContentAlignment::Left);
        // The icon follows the words at their end; on a narrow phone the longer link's words get a little smaller
        // so that the icon stays on the screen.
        const double room = width - 20 - 4 - 15;
        // The font shrinks in proportion to the overflow and is floored to a half point. With a
        // 320 width, room is 281; text 300 wide at size 14 gives 14 × 281 / 300 ≈ 13.11, so
        // floor(26.2) / 2 = 13.
        double fontSize = style::detailFont().size;
        double textWidth = calculateTextWidth(links[i], fontSize, 35);
        if (textWidth > room) {
            fontSize = std::floor(fontSize * room / textWidth * 2) / 2;
            // The text is measured again at the new size, because the icon's x is taken from this
            // width.
            textWidth = calculateTextWidth(links[i], fontSize, 35);
        }
        // The system font is used only once the size was cut; otherwise the style's own font, face
        // included, is kept.
        link->titleLabel()->setFont(fontSize < style::detailFont().size ? ui::Font::system(fontSize) : style::detailFont());
        // The 15-point icon sits 4 points after the measured text and is centred in the 35-point
        // row (10 + 15 + 10).
        auto icon = std::make_shared<ui::ImageView>(ui::Rect{textWidth + 4, 10, 15, 15});
        icon->setImage(ui::imageNamed("driverscore_tips"));
        // With interaction off on the icon, a touch on it still counts as a touch on the link
        // button.
        icon->setUserInteractionEnabled(false);
        link->addSubview(icon);
        // The first link opens the supported banks and the second the unsupported ones; the flag
        // is captured by value in each closure.
        const bool supported = i == 0;
        link->addTarget(this, "showBanks", ui::ControlEvent::TouchUpInside,
                        bindWeak(*this, [supported](PayDepositViewController& screen, ui::Control&) {
                            screen.showBanks(supported);
                        }));
        footer->addSubview(link);
        y += 35;
    }
    return footer;
}

// Section 0 is the amount row; any other section gets the card-network channel row.
std::shared_ptr<ui::TableViewCell> PayDepositViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    if (indexPath.section == 0) {
        auto cell = std::dynamic_pointer_cast<MoneyCell>(table.dequeueReusableCellWithIdentifier("MoneyCell"));
        if (!cell) cell = std::make_shared<MoneyCell>("MoneyCell");
        // A dequeued MoneyCell may still show its check box, so it is first set back to a plain
        // amount row.
        cell->hideCheckBox();
        cell->titleLabel->setText("押金金额:");
        cell->moneyLabel->setText(walletrules::depositAmountText(depositMoneyStr));
        cell->labelsTop = 5;
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<PayStyleCell>(table.dequeueReusableCellWithIdentifier("PayStyleCell"));
    if (!cell) cell = std::make_shared<PayStyleCell>("PayStyleCell");
    cell->payIconImv->setImage(ui::imageNamed("pay_union_icon"));
    cell->payTitleLabel->setText("银联在线");
    cell->payDesLabel->setText("本次交易仅支持信用卡");
    // The card network's mark is hidden: this row is not the first channel of the payment list.
    cell->uppayQuickImageView->setHidden(true);
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    return cell;
}

// The header's 15-point height matches tableViewHeightForHeaderInSection; its clear background
// lets the paper colour show through.
std::shared_ptr<ui::View> PayDepositViewController::tableViewViewForHeaderInSection(ui::TableView& table, long) {
    auto header = std::make_shared<ui::View>(ui::Rect{0, 0, table.frame().width(), 15});
    header->setBackgroundColor(ui::Color::clear());
    return header;
}

// Both rows lead to the same payment; the row is deselected first so it does not stay highlighted.
void PayDepositViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    startPayment();
}

void PayDepositViewController::startPayment() {
    // When the deposit amount cannot be read, only the tip is shown and nothing is sent.
    if (!money::amount(depositMoneyStr)) return showMessage(payrules::kUnreadableAmountTip);
    OrderPayInfoModel model;
    // payrules::unionPayType keeps "1" as it is, which its header marks as the deposit code.
    model.payType = "1";
    model.id = orderId;
    UPPayObject::startUpPayWithOrderModel(model, "00", weakOf(*this), false);
}

// An answer that payrules does not know gives an empty Outcome: no reload and no alert.
void PayDepositViewController::unionPayResult(const std::string& result) {
    const auto outcome = payrules::unionPayOutcome(result);
    if (outcome.reload) {
        notify::post(notify::ReloadOrder);
        notify::post(notify::ReloadOrderList);
    }
    if (outcome.message) pushResultVCWithResult(*outcome.message);
}

void PayDepositViewController::pushResultVCWithResult(const std::string& result) {
    // The screen is the alert's delegate, and the alert has one button and no others.
    auto alert = std::make_shared<ui::AlertView>("支付结果", result,
                                                 weakOf(*this).lock(),
                                                 "确定", std::vector<std::string>{});
    alert->setTag(kDepositResultTag);
    alert->show();
}

// Any button of the tagged alert pops the screen back to its opener.
void PayDepositViewController::alertView(ui::AlertView& alert, long) {
    if (alert.tag() != kDepositResultTag) return;
    if (auto* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

// Without a key window nothing is shown.
void PayDepositViewController::showBanks(bool supported) {
    auto window = ui::Application::shared().keyWindow();
    if (!window) return;
    const ui::Rect bounds = window->bounds();
    // The cover spans the whole window, bars included, and lives in banksLayer until the close
    // button runs.
    banksLayer = std::make_shared<ui::View>(bounds);
    banksLayer->setBackgroundColor(style::darkCover());
    // walletrules picks the picture's frame for the chosen list from the window's size.
    const auto frame = walletrules::depositBanksFrame(supported, bounds.width(), bounds.height());
    auto picture = std::make_shared<ui::ImageView>(ui::Rect{frame.x, frame.y, frame.width, frame.height});
    picture->setImage(ui::imageNamed(supported ? "pay_deposit_bg1" : "pay_deposit_bg"));
    picture->setCornerRadius(10);
    banksLayer->addSubview(picture);
    auto close = std::make_shared<ui::Button>(
        ui::Rect{frame.x + frame.width / 2 - 19.5, frame.y + frame.height + 15, 39, 39});
    close->setImage(ui::imageNamed("manager_cancel"));
    close->addTarget(this, "closeBanks", ui::ControlEvent::TouchUpInside,
                     bindWeak(*this, [](PayDepositViewController& screen, ui::Control&) {
                         // The layer is taken off the window and then dropped, so a later
                         // showBanks starts from an empty member.
                         if (screen.banksLayer) screen.banksLayer->removeFromSuperview();
                         screen.banksLayer.reset();
                     }));
    banksLayer->addSubview(close);
    window->addSubview(banksLayer);
}

}  // namespace mulan
