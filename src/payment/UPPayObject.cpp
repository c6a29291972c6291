/*
 * Starts a bank-card payment in two steps: a request for a trade number, then, in its completion,
 * the hand-off of that number to the shared card payment control. startUpPayWithOrderModel sends
 * the request and reports through Started. startUpPay alone hands over a number that is already
 * known.
 */
#include "payment/UPPayObject.h"

#include "Services/Models/AnswerParts.h"
#include "Services/Network/ApiAnswer.h"
#include "Services/Requests/NWPay.h"
#include "payment/PayRules.h"
#include "platform/outside/Payment.h"
#include "platform/ui/ToastCenter.h"

namespace mulan {

namespace {
constexpr const char* kNoTradeNumber = "获取银联交易流水号失败";
}

// An empty string counts as no number, just as an absent one does.
bool usableTradeNumber(const std::optional<std::string>& value) {
    return value && !value->empty();
}

void UPPayObject::startUpPayWithOrderModel(const OrderPayInfoModel& model, const std::string& mode,
                                           std::weak_ptr<platform::CardPayReceiver> delegate, bool isApplePay,
                                           Started started) {
    (void)isApplePay;  // the device-wallet form is started by the payment screen itself
    auto request = std::make_shared<NWPay>();
    // Nothing here belongs to a screen: the control answers the delegate, which may be gone by then.
    request->setCompletion([mode, delegate = std::move(delegate), started = std::move(started)](const ApiAnswer& answer) {
        // A missing or unreadable record gives a default TradeNumber, so the number is then simply
        // absent.
        const auto tradeNumber = answer.record<TradeNumber>().value_or(TradeNumber{}).tradeNumer;
        const bool usable = answer.ok() && usableTradeNumber(tradeNumber);
        // The toast covers only an ok answer without a usable number; a failed request posts no
        // toast here.
        if (answer.ok() && !usable) ui::ToastCenter::defaultCenter().postToastWithMessage(kNoTradeNumber);
        if (usable) startUpPay(*tradeNumber, mode, delegate);
        // Optional. When set, it gets every answer, with true whenever a usable number was handed
        // to the control, whatever startPay returned.
        if (started) started(usable, answer);
    });
    // payrules::unionPayType maps payType; an absent payType is passed as empty text.
    request->purchaseRequestWithOrderId(model.id, payrules::unionPayType(model.payType.value_or("")), model.isBalance);
}

bool UPPayObject::startUpPay(const std::string& tradeNumber, const std::string& mode,
                             std::weak_ptr<platform::CardPayReceiver> delegate) {
    // Returns the result of the control's startPay.
    return platform::CardPayControl::shared().startPay(tradeNumber, mode, std::move(delegate));
}

}  // namespace mulan
