/*
 * Holds one pending payment, its channel and order number, left by a payment screen, and turns a
 * later provider answer into order reloads and an alert. await records the payment and registers
 * for the Alipay result notification the first time. alipayResult and weChatResult both go through
 * tell, which ignores answers for any channel not awaited and clears the wait before acting. When
 * the outcome needs the server, tell asks NWPay about the order and then hands the confirmed
 * outcome to show.
 */
#include "payment/LatePaymentAnswers.h"

#include "Services/Models/Mapping.h"
#include "Services/Network/ApiAnswer.h"
#include "Services/Notifications.h"
#include "Services/Requests/NWPay.h"
#include "platform/Services.h"
#include "platform/base/WeakBind.h"
#include "platform/ui/AlertView.h"

namespace mulan {

namespace pr = payrules;

LatePaymentAnswers& LatePaymentAnswers::shared() {
    // There is one instance per platform::Services, made on first use.
    return platform::Services::current().get<LatePaymentAnswers>([] { return std::make_shared<LatePaymentAnswers>(); });
}

void LatePaymentAnswers::await(pr::Channel channel, std::optional<std::string> orderNum) {
    awaited_ = channel;
    orderNum_ = std::move(orderNum);
    // observing_ keeps later awaits from registering a second observer; they only replace the
    // channel and the order number.
    if (observing_) return;
    observing_ = true;
    // The order-string provider's app comes back through the client's URL, which the application delegate posts.
    notify::observe(weakOf(*this).lock(), notify::AlipayResult,
                    [](LatePaymentAnswers& late, const nlohmann::json& info) {
                        // A missing code, or info that is not an object, reaches alipayOutcome as
                        // an empty string.
                        const auto code = info.is_object() ? mapping::text(info.value("code", nlohmann::json()))
                                                           : std::nullopt;
                        late.alipayResult(code.value_or(""));
                    });
}

void LatePaymentAnswers::forget() {
    awaited_.reset();
    orderNum_.reset();
}

bool LatePaymentAnswers::alipayResult(const std::string& resultStatus) {
    return tell(pr::Channel::Alipay, pr::alipayOutcome(resultStatus));
}

bool LatePaymentAnswers::weChatResult(int errorCode) { return tell(pr::Channel::WeChat, pr::weChatOutcome(errorCode)); }

bool LatePaymentAnswers::tell(pr::Channel channel, const pr::Outcome& outcome) {
    if (!isAwaiting(channel)) return false;
    // The order number is copied before forget clears it, because the server query below still
    // needs it.
    const auto orderNum = orderNum_;
    // Clearing first means a second answer for the same payment finds nothing awaited and returns
    // false, so each payment is told at most once.
    forget();
    if (!outcome.queriesServer) {
        show(outcome);
        return true;
    }
    // A success counts once the server knows the order paid.
    auto request = std::make_shared<NWPay>();
    request->setCompletion(bindWeak(*this, [](LatePaymentAnswers& late, const ApiAnswer& answer) {
        // Whether the server answered ok picks, through serverConfirmed, the success or the
        // still-confirming outcome.
        late.show(pr::serverConfirmed(answer.ok()));
    }));
    request->showAlert = false;
    request->getWxOrderInfo(orderNum);
    return true;
}

void LatePaymentAnswers::show(const pr::Outcome& outcome) {
    // Reload notices are posted even for an outcome that has no message, in which case nothing
    // else is shown.
    if (outcome.reload) {
        notify::post(notify::ReloadOrder);
        notify::post(notify::ReloadOrderList);
    }
    if (!outcome.message) return;
    auto alert = std::make_shared<ui::AlertView>("支付结果", *outcome.message, std::weak_ptr<ui::AlertViewDelegate>(),
                                                 "确定", std::vector<std::string>{});
    alert->show();
}

}  // namespace mulan
