#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Services/Models/OrderModels.h"
#include "payment/PayRules.h"
#include "platform/base/RunLoop.h"
#include "platform/outside/Payment.h"
#include "platform/outside/PaymentSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TableView.h"
#include "screen/AbsViewController.h"

namespace mulan::ui {
class Button;
class Label;
}  // namespace mulan::ui

namespace mulan {

class ApiAnswer;
class BalanceHold;

// The payment of an order's rent (payType 0) or of its renewal's rent (2). The opener sets the order, what is paid
// and the title before pushing it.
//
// The screen shows the amounts, the order's coupons and the wallet balance with its switch, and counts down the
// time left to pay. When the balance covers what is due, "提交" pays from the wallet; otherwise a channel row
// starts a payment attempt: the balance is held first while the switch is on, then the channel asks the service
// for what its provider needs and hands the payment over. Each attempt ends once: the result alert (which closes
// the screen), the reloads of the order screens after a success, and the return of the held balance after a
// failure or cancellation. A provider's success counts only once the server confirms the order paid; until then
// the screen says "支付结果确认中". The held balance has one owner, the attempt: what is not spent goes back when
// the attempt ends or when the screen goes away.
class PayViewController : public AbsViewController,
                          public ui::TableViewDataSource,
                          public ui::TableViewDelegate,
                          public ui::AlertViewDelegate,
                          public platform::CardPayReceiver,
                          public platform::PaymentAuthorizationViewControllerDelegate {
public:
    PayViewController() { setTitle("支付"); }
    ~PayViewController() override;
    std::string className() const override { return "PayViewController"; }

    // Set by the opener.
    std::optional<std::string> orderId;
    int payType = payrules::kPayRent;
    std::string titleStr;
    std::optional<OrderPayInfoModel> orderPayInfoModel;

    // State.
    payrules::Amounts amounts;
    payrules::BalanceSwitch balance;
    long long tempTime = 0;
    platform::Timer timer;
    std::vector<OrderCouponModel> tempArray;
    std::size_t couponListCount = 0;
    payrules::PayRows payRows;

    // Views.
    std::shared_ptr<ui::View> timeBar;  // made at the first pay-info answer
    std::shared_ptr<ui::Label> timeLabel;
    std::shared_ptr<ui::TableView> payListTableView;
    std::shared_ptr<ui::Button> submitButton;

    // One tap on a channel row: the channel, the balance it held first (if any), and the server's confirmation of
    // a provider's success under way.
    struct Attempt {
        payrules::Channel channel = payrules::Channel::UnionPay;
        std::shared_ptr<BalanceHold> hold;
        bool ended = false;
        bool confirming = false;
        int checks = 0;  // the server's answers so far that the order is not paid
        bool handedOver = false;  // the provider's app took the payment and may still answer
        bool paid = false;        // the server confirmed the payment
    };
    std::shared_ptr<Attempt> attempt;
    platform::Timer confirmTimer;  // the next question to the server while confirming

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // What remains to pay through a channel now.
    std::int64_t amountDue() const { return payrules::dueFen(amounts, balance.on); }
    bool checkBoxSelected() const { return balance.on; }

    void getPayInfo();
    void getCouponListWithPage(int page);
    void resetThePayListTableView();
    void checkBoxClicked();
    void onSubmitClick();
    void noMoneyPay();
    void payUtilsAction(payrules::Channel channel);
    void pushResultVCWithResult(const std::string& result);
    void payReturnUserMoney();

    // Provider answers.
    void unionPayResult(const std::string& result) override;
    void applePayResult(int status, const std::string& errorDescription) override;
    void alipayResult(const std::string& resultStatus);
    void weChatResult(int errorCode);

    // The device's payment sheet, when this screen presents it: an authorised payment is answered with the
    // failure status and the held balance goes back; the finished sheet is taken away.
    void paymentAuthorizationViewController(platform::PaymentAuthorizationViewController& sheet,
                                            const platform::AuthorizedPayment& payment,
                                            std::function<void(platform::PaymentAuthorizationStatus)> completion) override;
    void paymentAuthorizationViewControllerDidFinish(platform::PaymentAuthorizationViewController& sheet) override;

    long numberOfSectionsInTableView(ui::TableView&) override { return payRows.sectionCount(); }
    long tableViewNumberOfRowsInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForHeaderInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView&, long section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void alertView(ui::AlertView& alert, long buttonIndex) override;

private:
    void applyPayInfo(const ApiAnswer& answer);
    void startCountdown();
    void tick();
    void showExpiryAlert();
    void updateSubmitVisibility();
    void holdBalanceThenPay(payrules::Channel channel);
    void startChannel(payrules::Channel channel);
    void startApplePay();
    void startAlipay();
    void startWeChat();
    // A provider reported success: the server is asked (again, a few times) whether the order is paid.
    void confirmPayment(const std::shared_ptr<Attempt>& forAttempt);
    void queryOrderState(const std::shared_ptr<Attempt>& forAttempt);
    std::shared_ptr<Attempt> makeAttempt(payrules::Channel channel, bool heldBalance);
    // Ends the attempt with the outcome: reloads, alert, return of a hold. Nothing for an attempt already ended.
    void finish(const std::shared_ptr<Attempt>& forAttempt, const payrules::Outcome& outcome);
    // An attempt that could not start (failed request, no trade number, unusable device): its hold goes back.
    void abandon(const std::shared_ptr<Attempt>& forAttempt);
    // The same for a channel request that failed; a lost answer also loads the pay information again.
    void abandon(const std::shared_ptr<Attempt>& forAttempt, const ApiAnswer& failed);
    // After a failed write: when its answer was lost, the pay information is loaded again, so that the renter sees
    // whether it went through before trying again.
    void reloadAfterLostAnswer(const ApiAnswer& answer);
    // The screen leaves: an answer its provider may still give is told without it.
    void leaveAnswerToCome();

    bool leftForBestPay_ = false;
    bool payInfoLoaded_ = false;
    std::weak_ptr<ui::ViewController> stack_;  // the stack the screen was last shown in
};

}  // namespace mulan
