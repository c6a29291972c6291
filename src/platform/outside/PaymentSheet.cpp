/*
 * Builds and drives a payment sheet: a dimmed full-screen cover with a white bottom panel listing
 * the request's summary items, a pay button and a cancel button. Paying authorises once through
 * the delegate, which answers later with a status. The sheet then shows a result line, renames the
 * pay button and hides cancel. From then on the pay button only closes the sheet. Closing itself
 * is left to the delegate, told through paymentAuthorizationViewControllerDidFinish.
 */
#include "platform/outside/PaymentSheet.h"

#include "platform/base/WeakBind.h"
#include "platform/outside/Payment.h"
#include "platform/outside/PhoneActivity.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace mulan::platform {

namespace {

// Row height, button height and side margin of the sheet's layout.
constexpr double kSheetRow = 36, kSheetButton = 44, kSheetMargin = 20;

// All text in the sheet is made here: black, in the system font, with the given size and
// alignment.
std::shared_ptr<ui::Label> sheetLine(const ui::Rect& frame, const std::string& text, double size,
                                     ui::TextAlignment alignment) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setText(text);
    label->setFont(ui::Font::system(size));
    label->setTextColor(ui::Color::black());
    label->setTextAlignment(alignment);
    return label;
}

// The primary button is white on black, the other black on the separator colour; both have corners
// rounded by 8.
std::shared_ptr<ui::Button> sheetButton(const ui::Rect& frame, const std::string& title, bool primary) {
    auto button = std::make_shared<ui::Button>(frame);
    button->setTitle(title);
    button->setTitleColor(primary ? ui::Color::whiteColor() : ui::Color::black());
    button->setBackgroundColor(primary ? ui::Color::black() : ui::Color::systemSeparator());
    button->setCornerRadius(8);
    return button;
}

}  // namespace

PaymentAuthorizationViewController::PaymentAuthorizationViewController(PaymentRequest request)
    : request_(std::move(request)) {
    modalPresentationStyle = ui::ModalPresentationStyle::OverCurrentContext;
}

// Defers to the card-payment control's device check.
bool PaymentAuthorizationViewController::canMakePayments() { return CardPayControl::shared().canMakePayments(); }

void PaymentAuthorizationViewController::loadView() {
    const ui::Rect screen = ui::Application::shared().screenBounds();
    auto cover = std::make_shared<ui::View>(screen);
    cover->setBackgroundColor(ui::Color::dimmingCover());
    setView(cover);

    const double width = screen.width();
    // The panel covers the bottom kPanelHeight of the screen: with a screen height of 800 and a
    // panel height of 300, its top is at 500.
    panel_ = std::make_shared<ui::View>(ui::Rect{0, screen.height() - kPanelHeight, width, kPanelHeight});
    panel_->setBackgroundColor(ui::Color::whiteColor());
    cover->addSubview(panel_);
    panel_->addSubview(sheetLine({kSheetMargin, 12, width - 2 * kSheetMargin, 26}, "Apple Pay", 18,
                                 ui::TextAlignment::Center));
    // Summary rows start below the title band (12 to 38). Each row takes kSheetRow, with the label
    // on the left half and the ¥-prefixed amount right-aligned on the right half, inset by the
    // margin.
    double y = 48;
    for (const auto& [label, amount] : request_.paymentSummaryItems) {
        panel_->addSubview(sheetLine({kSheetMargin, y, width / 2, kSheetRow}, label, 15, ui::TextAlignment::Left));
        panel_->addSubview(sheetLine({width / 2, y, width / 2 - kSheetMargin, kSheetRow}, "¥" + amount, 15,
                                     ui::TextAlignment::Right));
        y += kSheetRow;
    }
    // The two buttons and the 8-unit gap between them end kSheetMargin above the panel's bottom.
    // With a panel height of 300, the pay button's top is 300 − 20 − 88 − 8 = 184 and cancel's is
    // 236.
    const double buttonsTop = kPanelHeight - kSheetMargin - 2 * kSheetButton - 8;
    payButton = sheetButton({kSheetMargin, buttonsTop, width - 2 * kSheetMargin, kSheetButton}, "支付", true);
    payButton->addAction(ui::ControlEvent::TouchUpInside,
                         bindWeak(*this, [](PaymentAuthorizationViewController& sheet) {
                             // Once a status shows, the button closes the sheet.
                             if (sheet.status_) return sheet.finish();
                             // The authorised payment is fixed: the network name and a constant
                             // data string. authorize refuses a second time, so repeated taps
                             // before a status arrives do nothing.
                             sheet.authorize({"ChinaUnionPay", "simulated-payment-data"});
                         }));
    panel_->addSubview(payButton);
    cancelButton = sheetButton({kSheetMargin, buttonsTop + kSheetButton + 8, width - 2 * kSheetMargin, kSheetButton},
                               "取消", false);
    cancelButton->addAction(ui::ControlEvent::TouchUpInside,
                            bindWeak(*this, [](PaymentAuthorizationViewController& sheet) { sheet.finish(); }));
    panel_->addSubview(cancelButton);
}

bool PaymentAuthorizationViewController::authorize(const AuthorizedPayment& payment) {
    auto delegate = delegate_.lock();
    // authorized_ is set before the delegate is called and never reset here, so a sheet authorises
    // at most once, even if tapped again during the delegate's work.
    if (authorized_ || !delegate) return false;
    authorized_ = true;
    PhoneActivity::shared().record("the payment sheet authorised a payment");
    // The delegate gets a completion that stores the status and redraws. Only its first call
    // counts.
    delegate->paymentAuthorizationViewController(
        *this, payment, bindWeak(*this, [](PaymentAuthorizationViewController& sheet, PaymentAuthorizationStatus answer) {
            if (sheet.status_) return;  // answered once
            sheet.status_ = answer;
            sheet.showStatus();
        }));
    return true;
}

void PaymentAuthorizationViewController::finish() {
    // The sheet never dismisses itself; with no delegate left, finishing does nothing.
    if (auto delegate = delegate_.lock()) delegate->paymentAuthorizationViewControllerDidFinish(*this);
}

void PaymentAuthorizationViewController::showStatus() {
    // There is nothing to draw before the view loads (no panel or buttons) or before a status
    // arrives.
    if (!isViewLoaded() || !status_) return;
    const double width = panel_->frame().width();
    const bool paid = *status_ == PaymentAuthorizationStatus::Success;
    // The result line sits 40 above the pay button and is 30 high. Any status other than Success
    // reads as not completed.
    panel_->addSubview(sheetLine({kSheetMargin, payButton->frame().y() - 40, width - 2 * kSheetMargin, 30},
                                 paid ? "支付成功" : "支付未完成", 17, ui::TextAlignment::Center));
    // From here the pay button's action sees status_ set and closes the sheet instead of paying.
    payButton->setTitle("完成");
    cancelButton->setHidden(true);
}

}  // namespace mulan::platform
