/*
 * Implements the recording forms of the three payment facilities. Each records what the client
 * hands it and tells the phone's activity or a hook. It answers either later on the main loop or
 * when its driver calls an answer method. shared() and installed() obtain the facility through the
 * common facility helpers, naming the simulated class.
 */
#include "platform/outside/Payment.h"

#include <algorithm>

#include "platform/outside/Facility.h"
#include "platform/outside/PhoneActivity.h"
#include "platform/outside/Share.h"

namespace mulan::platform {

PaymentAppService& PaymentAppService::shared() {
    return sharedFacility<PaymentAppService, SimulatedPaymentAppService>();
}

SimulatedPaymentAppService& SimulatedPaymentAppService::installed() {
    return installedSimulation<PaymentAppService, SimulatedPaymentAppService>();
}

void SimulatedPaymentAppService::processOrderWithPaymentResult(const std::string& url, ResultCallback callback) {
    openedUrls.push_back(url);
    // The URL is recorded even when nothing is answered; a null result or an empty callback stops
    // here.
    if (result.is_null() || !callback) return;
    nlohmann::json answer = result;
    // A URL that carries its own status reports that one, as the provider's component reads it.
    const auto query = url.find('?');
    for (auto at = query; at != std::string::npos && at < url.size();) {
        const auto end = std::min(url.find('&', at + 1), url.size());
        const std::string pair = url.substr(at + 1, end - at - 1);
        // 13 is the length of "resultStatus=". The answer then holds only that key, dropping the
        // configured result's other keys.
        if (pair.rfind("resultStatus=", 0) == 0) answer = {{"resultStatus", pair.substr(13)}};
        at = end < url.size() ? end : std::string::npos;
    }
    // The callback runs on the main loop after this call returns, with the answer captured now.
    RunLoop::main().post([callback = std::move(callback), answer = std::move(answer)] { callback(answer); });
}

void SimulatedPaymentAppService::payOrder(const std::string& orderString, const std::string& fromScheme,
                                         ResultCallback callback) {
    payments.push_back({orderString, fromScheme});
    // A new payment replaces any callback still pending, so only the latest payment can be
    // answered.
    pending_ = std::move(callback);
    PhoneActivity::shared().record("opened the payment app to pay an order");
    if (onPay) onPay(payments.back());
}

bool SimulatedPaymentAppService::answerPayment(const nlohmann::json& answer) {
    if (!pending_) return false;
    // The callback is taken out and pending_ cleared before it runs. A call back into
    // answerPayment from inside it then finds nothing pending, and each payment is answered once.
    auto callback = std::move(pending_);
    pending_ = nullptr;
    callback(answer);
    return true;
}

ChatPayPlatform& ChatPayPlatform::shared() { return sharedFacility<ChatPayPlatform, SimulatedChatPayPlatform>(); }

SimulatedChatPayPlatform& SimulatedChatPayPlatform::installed() {
    return installedSimulation<ChatPayPlatform, SimulatedChatPayPlatform>();
}

bool SimulatedChatPayPlatform::registerApp(const std::string& appId) {
    registeredAppIds.push_back(appId);
    return true;
}

bool SimulatedChatPayPlatform::sendReq(const ChatPayRequest& request) {
    sentRequests.push_back(request);
    PhoneActivity::shared().record("opened " + appName(SocialPlatform::ChatAndPay) + " to pay (prepay id " +
                                   request.prepayId + ")");
    if (onSend) onSend(request);
    // Returns the configured sends flag; the request is recorded and the hook called whatever it
    // says.
    return sends;
}

bool SimulatedChatPayPlatform::handleOpenURL(const std::string& url, std::weak_ptr<ChatPayResponder> responder) {
    openedUrls.push_back(url);
    // A response is posted only when URLs are handled and one is configured. It is copied now and
    // reaches the responder only if that still exists when the main loop runs it. responseInUrls
    // stays set, so each later URL carries it too.
    if (handlesUrls && responseInUrls) {
        RunLoop::main().post([responder = std::move(responder), response = *responseInUrls] {
            if (auto receiver = responder.lock()) receiver->onResp(response);
        });
    }
    return handlesUrls;
}

CardPayControl& CardPayControl::shared() { return sharedFacility<CardPayControl, SimulatedCardPayControl>(); }

SimulatedCardPayControl& SimulatedCardPayControl::installed() {
    return installedSimulation<CardPayControl, SimulatedCardPayControl>();
}

bool SimulatedCardPayControl::startPay(const std::string& tradeNumber, const std::string& mode,
                                       std::weak_ptr<CardPayReceiver> receiver) {
    starts.push_back({false, tradeNumber, mode, ""});
    // Each start replaces any payment still waiting, whose receiver then gets no answer.
    pending_ = std::move(receiver);
    waiting_ = true;
    if (onStart) onStart(starts.back());
    return true;
}

bool SimulatedCardPayControl::startApplePay(const std::string& tradeNumber, const std::string& mode,
                                            std::weak_ptr<CardPayReceiver> receiver, const std::string& merchantId) {
    starts.push_back({true, tradeNumber, mode, merchantId});
    pending_ = std::move(receiver);
    waiting_ = true;
    if (onStart) onStart(starts.back());
    return true;
}

bool SimulatedCardPayControl::answerUnionPay(const std::string& result) {
    // The receiver is locked only while a payment waits. The wait ends either way, so a second
    // answer returns false even when the first found its receiver gone.
    auto receiver = waiting_ ? pending_.lock() : nullptr;
    waiting_ = false;
    pending_.reset();
    if (!receiver) return false;
    receiver->unionPayResult(result);
    return true;
}

bool SimulatedCardPayControl::answerApplePay(int status, const std::string& errorDescription) {
    // Both forms share pending_, so this answers the last start of either form.
    auto receiver = waiting_ ? pending_.lock() : nullptr;
    waiting_ = false;
    pending_.reset();
    if (!receiver) return false;
    receiver->applePayResult(status, errorDescription);
    return true;
}

}  // namespace mulan::platform
