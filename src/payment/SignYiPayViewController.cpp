/*
 * Runs the signing screen. viewDidLoad builds nine rows once, puts a table over them and a commit
 * button below it. Tapping a row whose value is chosen either opens a picker of card types at once
 * or first asks NWPay for a dictionary, filling bankArray and bankNameArray. A pick writes the
 * field, passes codes to bestpay::applyDictionary and reloads the table. Commit checks the fields
 * in row order, sends the signing request, and on success chains two alerts that can lead to
 * paying the order.
 */
#include "payment/SignYiPayViewController.h"

#include <nlohmann/json.hpp>

#include "Services/Models/Mapping.h"
#include "Services/Network/ApiAnswer.h"
#include "Services/Notifications.h"
#include "Services/Requests/NWPay.h"
#include "controls/BlockAlert.h"
#include "controls/CommonPickerViewActionSheet.h"
#include "controls/LimitLength.h"
#include "controls/Style.h"
#include "payment/BestPayCells.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/Animation.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "Utils/Extensions.h"
#include "platform/ui/NavigationController.h"

namespace mulan {

namespace {

// Height of the picker sheet; chooseBank places the sheet at the view's bottom edge before showing
// it.
constexpr double kSignPickerHeight = 260;

// An alert answered through a block, with "取消" (0) and "确定" (1).
void signAsk(const std::string& title, const std::string& message, AlertView::CompletionBlock completion) {
    auto alert = AlertView::make(title, message, "取消", {"确定"});
    AlertView::showWithCompletionHandler(alert, std::move(completion));
}

// Only the 375- and 414-point widths count as wide; any other width, smaller or larger, counts as
// narrow, and on narrow screens the lower fields lift the table.
bool signScreenIsNarrow() {
    const double width = ui::Application::shared().screenBounds().width();
    return width != 375 && width != 414;
}

}  // namespace

// Order matters: commitDrawCashMethod pairs position i with bestpay::kSignRows[i], so the fields
// must stay listed in row order, as viewDidLoad assigns them from cells_.
std::array<std::shared_ptr<ui::TextField>, 9> SignYiPayViewController::fields() const {
    return {name, cardType, cardNum, bankName, city, certificateType, certificateNum, phoneNum, address};
}

void SignYiPayViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(style::paper());
    const ui::Rect bounds = ui::Application::shared().screenBounds();
    auto self = weakOf(*this).lock();

    // The nine rows live as long as the screen, so that what was typed stays whether a row is shown or not.
    for (std::size_t row = 0; row < cells_.size(); ++row) {
        auto cell = std::make_shared<DrawCashTableViewCell>("DrawCashTableViewCell");
        cell->setBackgroundColor(ui::Color::whiteColor());
        cell->cashTitleLabel->setText(bestpay::kSignRows[row].title);
        auto& field = *cell->cashValueField;
        field.setPlaceholder(bestpay::kSignRows[row].placeholder);
        // The tag carries the row's length limit when it has one, otherwise the row index. For
        // example, a row whose limit is 0 is tagged with its own index, so row 4 gets tag 4.
        // LimitLength is attached only when there is a limit.
        const int limit = bestpay::lengthLimitOfRow(static_cast<int>(row));
        field.setTag(limit > 0 ? limit : static_cast<int>(row));
        if (limit > 0) LimitLength::addLimitLengthAction(field);
        // The account and phone rows get the number pad.
        if (row == bestpay::kAccountRow || row == bestpay::kPhoneRow) field.setKeyboardType(ui::KeyboardType::NumberPad);
        // A chosen value is never typed: the tap goes to the row, which opens the list.
        if (bestpay::isChosenRow(static_cast<int>(row))) field.setUserInteractionEnabled(false);
        field.setDelegate(self);
        cells_[row] = cell;
    }
    // The named fields are read back from cells_, so they are the same objects the table shows.
    name = cells_[0]->cashValueField;
    cardType = cells_[1]->cashValueField;
    cardNum = cells_[2]->cashValueField;
    bankName = cells_[3]->cashValueField;
    city = cells_[4]->cashValueField;
    certificateType = cells_[5]->cashValueField;
    certificateNum = cells_[6]->cashValueField;
    phoneNum = cells_[7]->cashValueField;
    address = cells_[8]->cashValueField;

    // The table fills the space between the bar and the button; dismissKeyboard restores exactly
    // this frame after moveTableTop has shifted it.
    tableView = std::make_shared<ui::TableView>(
        ui::Rect{0, style::kBarHeight, bounds.width(), bounds.height() - style::kBarHeight - style::kButtonHeight});
    tableView->setBackgroundColor(ui::Color::clear());
    tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView->setShowsVerticalScrollIndicator(false);
    tableView->setShowsHorizontalScrollIndicator(false);
    tableView->setDataSource(weakOf(*this));
    tableView->setTableDelegate(weakOf(*this));
    view()->addSubview(tableView);

    commitButton = std::make_shared<ui::Button>(
        ui::Rect{0, bounds.height() - style::kButtonHeight, bounds.width(), style::kButtonHeight});
    commitButton->setTitle("确认签约");
    commitButton->titleLabel()->setFont(style::headingFont());
    commitButton->setTitleColor(ui::Color::whiteColor());
    commitButton->setBackgroundColor(style::brand());
    commitButton->addTarget(this, "commitDrawCashMethod:", ui::ControlEvent::TouchUpInside,
                            bindWeak(*this, [](SignYiPayViewController& screen, ui::Control&) {
                                screen.commitDrawCashMethod();
                            }));
    view()->addSubview(commitButton);
}

std::shared_ptr<ui::TableViewCell> SignYiPayViewController::tableViewCellForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath& indexPath) {
    // Returns the prebuilt cell for the row, without dequeuing; indexPath.row must be below nine,
    // the size of cells_.
    return cells_[static_cast<std::size_t>(indexPath.row)];
}

void SignYiPayViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, false);
    const int row = static_cast<int>(indexPath.row);
    // The card type list is fixed (bestpay::kSignableCardTypes), so this row opens the picker at
    // once with kind 0 and sends no request.
    if (row == bestpay::kTypeRow) return chooseBank(0);
    // Rows that are typed by hand do nothing on tap.
    if (!bestpay::isChosenRow(row)) return;
    // On a narrow screen the table is lifted before the picker opens; on a screen 568 points high,
    // its top goes to 568 - 580 = -12.
    if (row == bestpay::kCertTypeRow && signScreenIsNarrow()) moveTableTop(580, 0.3);
    // The row's dictionary number is the request parameter and is also passed on to chooseBank as
    // the kind, which chosen uses to pick the field.
    getCardListWithType(bestpay::dictionaryOfRow(row));
}

void SignYiPayViewController::getCardListWithType(int dicType) {
    auto request = std::make_shared<NWPay>();
    request->setCompletion(bindWeak(*this, [dicType](SignYiPayViewController& screen, const ApiAnswer& answer) {
        // A failed answer keeps the old lists and opens no picker.
        if (!answer.ok()) return;
        // An answer without "bestPayDic" records leaves both lists empty, and the picker then
        // opens with no items.
        screen.bankArray = answer.records<BankModel>("bestPayDic").value_or(std::vector<BankModel>{});
        screen.bankNameArray.clear();
        // Names line up by index with bankArray; a record without a name adds an empty string, so
        // the positions stay aligned.
        for (const auto& record : screen.bankArray) screen.bankNameArray.push_back(record.name.value_or(""));
        screen.chooseBank(dicType);
    }));
    request->bestPayCardInfo(std::to_string(dicType));
}

void SignYiPayViewController::chooseBank(int kind) {
    std::vector<CommonPickerViewActionSheet::Item> items;
    // Kind 0 uses the fixed card types; every other kind uses bankNameArray, which holds the last
    // dictionary fetched.
    if (kind == 0) {
        for (const char* type : bestpay::kSignableCardTypes) items.emplace_back(std::string(type));
    } else {
        for (const auto& text : bankNameArray) items.emplace_back(text);
    }
    const ui::Rect bounds = view()->bounds();
    // A new sheet is made on each call and replaces the one held in pickerSheet.
    pickerSheet = std::make_shared<CommonPickerViewActionSheet>(
        ui::Rect{0, bounds.height(), bounds.width(), kSignPickerHeight});
    pickerSheet->customView(items, "", 0, 0);
    pickerSheet->setBackgroundColor(ui::Color::whiteColor());
    // The kind is captured so that the pick goes to the field that opened the sheet; items that
    // are not strings are ignored.
    pickerSheet->finishPicker = bindWeak(*this, [kind](SignYiPayViewController& screen,
                                                       const CommonPickerViewActionSheet::Item& item, long) {
        if (const auto* text = std::get_if<std::string>(&item)) screen.chosen(kind, *text);
    });
    pickerSheet->showInView(view());
}

void SignYiPayViewController::chosen(int kind, const std::string& text) {
    switch (kind) {
    case 0: cardType->setText(text); break;
    case 1: city->setText(text); break;
    case 2: bankName->setText(text); break;
    case 3:
        certificateType->setText(text);
        // After the certificate type is picked, the keyboard is dismissed and the table is put
        // back in place.
        dismissKeyboard();
        break;
    // An unknown kind changes nothing and skips applyDictionary and the reload.
    default: return;
    }
    // codes is passed to applyDictionary with bankArray and the three chosen texts after every
    // pick, so the codes sent on commit are the ones left after the latest pick.
    bestpay::applyDictionary(codes, bankArray, bankName->text(), city->text(), certificateType->text());
    tableView->reloadData();
}

void SignYiPayViewController::textFieldDidBeginEditing(ui::TextField& field) {
    // On 375- and 414-point screens only the address field lifts the table; on narrow screens the
    // three lowest fields do, each by its own amount.
    if (!signScreenIsNarrow() && &field != address.get()) return;
    if (&field == certificateNum.get()) return moveTableTop(580, 0.3);
    if (&field == phoneNum.get()) return moveTableTop(610, 0.3);
    if (&field == address.get()) moveTableTop(680, 0.3);
}

bool SignYiPayViewController::textFieldShouldEndEditing(ui::TextField& field) {
    // Only an account number that is not empty starts the binding check, and the field may always
    // end editing without waiting for the answer.
    if (&field != cardNum.get() || Extensions::isEmpty(field.text())) return true;
    // Tells the user when the account is bound already; signing stays possible either way.
    auto request = std::make_shared<NWPay>();
    request->setCompletion(bindWeak(*this, [](SignYiPayViewController& screen, const ApiAnswer& answer) {
        // isBankAcctBind is read only from an answer that is not ok; values other than "1" and "2"
        // show nothing.
        if (answer.ok()) return;
        const auto bound = answer.field<std::string>("isBankAcctBind");
        if (bound == "1") screen.showMessage("您已经绑定过该银行账号");
        if (bound == "2") screen.showMessage("该银行账号已经被其他用户绑定");
    }));
    request->isBankAcctBindWithBankAcct(field.text());
    return true;
}

bool SignYiPayViewController::textFieldShouldReturn(ui::TextField& field) {
    // Return only closes the keyboard; textFieldDidEndEditing then calls dismissKeyboard, which
    // puts the table back.
    field.resignFirstResponder();
    return true;
}

void SignYiPayViewController::moveTableTop(double aboveBottom, double duration) {
    const ui::Rect bounds = ui::Application::shared().screenBounds();
    // aboveBottom is measured up from the screen's bottom edge. On a screen 667 points high, 610
    // puts the top at 57. The height stays the screen height minus the bar height.
    const double top = bounds.height() - aboveBottom;
    ui::animate(duration, [table = tableView, top, width = bounds.width(), height = bounds.height() - style::kBarHeight] {
        table->setFrame({0, top, width, height});
    });
}

void SignYiPayViewController::dismissKeyboard() {
    // Only the certificate number and phone fields are resigned here; the table frame is restored
    // whichever field was active.
    certificateNum->resignFirstResponder();
    phoneNum->resignFirstResponder();
    const ui::Rect bounds = ui::Application::shared().screenBounds();
    ui::animate(0.1, [table = tableView, bounds] {
        table->setFrame({0, style::kBarHeight, bounds.width(), bounds.height() - style::kBarHeight - style::kButtonHeight});
    });
}

void SignYiPayViewController::commitDrawCashMethod() {
    std::array<std::string, 9> texts;
    const auto all = fields();
    for (std::size_t row = 0; row < all.size(); ++row) texts[row] = all[row]->text();
    // The fields are checked in row order, and the message is the placeholder of the row
    // firstEmptyRow returns. Nothing is sent while any field is empty.
    if (const auto empty = bestpay::firstEmptyRow(texts)) {
        return showMessage(bestpay::kSignRows[static_cast<std::size_t>(*empty)].placeholder);
    }
    auto request = std::make_shared<NWPay>();
    request->setCompletion(bindWeak(*this, [](SignYiPayViewController& screen, const ApiAnswer& answer) {
        // Only a successful signing leads on to the alert; after a failure the screen stays as it
        // is.
        if (answer.ok()) screen.askAfterSigning();
    }));
    // The request mixes typed text with the codes set by the picks; cardFlagFor turns the chosen
    // card type text into the flag that is sent.
    request->signBestpayWithBankAcct(cardNum->text(), name->text(), bankName->text(), codes.bankArea, codes.bankCode,
                                     bestpay::cardFlagFor(cardType->text()), codes.certCode, certificateNum->text(),
                                     phoneNum->text(), address->text());
}

void SignYiPayViewController::askAfterSigning() {
    signAsk("", "签约成功,请支付!", bindWeak(*this, [](SignYiPayViewController& screen, long index) {
                // Confirming goes on to the payment question. Cancelling calls backBock, if it is
                // set, and then leaves this screen by one step.
                if (index == 1) return screen.askToPay();
                if (screen.backBock) screen.backBock();
                if (auto* navigation = screen.navigationController()) navigation->popViewControllerAnimated(true);
            }));
}

void SignYiPayViewController::askToPay() {
    signAsk("支付信息", bestPayMoney(), bindWeak(*this, [](SignYiPayViewController& screen, long index) {
                if (index == 1) return screen.bestPay();
                // Declining the payment goes back to the root, not just one screen back.
                if (auto* navigation = screen.navigationController()) navigation->popToRootViewControllerAnimated(true);
            }));
}

std::string SignYiPayViewController::bestPayMoney() const {
    return bestpay::amountQuestion(payOrderModel, payReletOrderModel);
}

void SignYiPayViewController::bestPay() {
    // An absent orderId is sent as an empty string, and the digest is computed from that same
    // text.
    const std::string order = orderId.value_or("");
    auto request = std::make_shared<NWPay>();
    request->setCompletion(bindWeak(*this, [](SignYiPayViewController& screen, const ApiAnswer& answer) {
        if (!answer.ok()) return;
        // Both order notifications are posted before the result alert appears.
        notify::post(notify::ReloadOrder);
        notify::post(notify::ReloadOrderList);
        screen.pushResultVCWithResult("付款成功");
    }));
    request->bestPayWithOrderId(order, bestpay::verifyDigest(order), bestpay::orderTypeFor(payType), cardNum->text());
}

void SignYiPayViewController::pushResultVCWithResult(const std::string& result) {
    auto alert = AlertView::make("支付结果", result, "确定");
    AlertView::showWithCompletionHandler(alert, bindWeak(*this, [](SignYiPayViewController& screen, long) {
                                             // Closing the result alert returns to the root
                                             // screen.
                                             if (auto* navigation = screen.navigationController()) {
                                                 navigation->popToRootViewControllerAnimated(true);
                                             }
                                         }));
}

}  // namespace mulan
