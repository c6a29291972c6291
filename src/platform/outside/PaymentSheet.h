#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ViewController.h"

namespace mulan::ui {
class Button;
}

namespace mulan::platform {

// What the device's payment sheet asks the user to pay: the merchant, the card networks it takes and the lines of
// the summary, the last one being the total ("label", amount in yuan as text).
struct PaymentRequest {
    std::string merchantIdentifier;
    std::vector<std::string> supportedNetworks;  // "ChinaUnionPay"
    std::vector<std::pair<std::string, std::string>> paymentSummaryItems;
};

// A payment the user authorised on the sheet: the network's sealed payment data, for the merchant's server.
struct AuthorizedPayment {
    std::string network;
    std::string token;
};

// What the screen that presents the sheet answers to an authorised payment; the sheet shows it.
enum class PaymentAuthorizationStatus { Success, Failure };

class PaymentAuthorizationViewController;

// The screen that presents the sheet hears from it here.
class PaymentAuthorizationViewControllerDelegate {
public:
    virtual ~PaymentAuthorizationViewControllerDelegate() = default;
    // The user authorised the payment; `completion` takes the status the sheet then shows, once.
    virtual void paymentAuthorizationViewController(PaymentAuthorizationViewController& sheet,
                                                    const AuthorizedPayment& payment,
                                                    std::function<void(PaymentAuthorizationStatus)> completion) = 0;
    // The sheet is done (after a status, or cancelled): its presenter takes it away.
    virtual void paymentAuthorizationViewControllerDidFinish(PaymentAuthorizationViewController& sheet) = 0;
};

// The device's own payment sheet, presented modally by a screen: the summary of the request on a panel at the
// bottom, "支付" to authorise (as a fingerprint would) and "取消". Authorising asks the delegate for a status and
// shows it; either button afterwards, and "取消" at any time, tells the delegate that the sheet is done. The
// sheet never takes itself away.
class PaymentAuthorizationViewController : public ui::ViewController {
public:
    static constexpr double kPanelHeight = 300;

    explicit PaymentAuthorizationViewController(PaymentRequest request);
    std::string className() const override { return "PaymentAuthorizationViewController"; }

    // Whether the device can pay with its sheet at all (the card control's answer for the device wallet).
    static bool canMakePayments();

    const PaymentRequest& request() const { return request_; }
    void setDelegate(std::weak_ptr<PaymentAuthorizationViewControllerDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    // The user authorises: the delegate is asked, once per sheet; false when it was asked before or is gone.
    bool authorize(const AuthorizedPayment& payment);
    // The user closes the sheet: the delegate hears that it is done.
    void finish();
    // The status the delegate answered, once it has.
    const std::optional<PaymentAuthorizationStatus>& status() const { return status_; }

    void loadView() override;

    std::shared_ptr<ui::Button> payButton;
    std::shared_ptr<ui::Button> cancelButton;

private:
    void showStatus();

    PaymentRequest request_;
    std::weak_ptr<PaymentAuthorizationViewControllerDelegate> delegate_;
    bool authorized_ = false;
    std::optional<PaymentAuthorizationStatus> status_;
    std::shared_ptr<ui::View> panel_;
};

}  // namespace mulan::platform
