#include "platform/outside/Payment.h"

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
    if (result.is_null() || !callback) return;
    RunLoop::main().post([callback = std::move(callback), answer = result] { callback(answer); });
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
    return sends;
}

bool SimulatedChatPayPlatform::handleOpenURL(const std::string& url, std::weak_ptr<ChatPayResponder> responder) {
    openedUrls.push_back(url);
    if (handlesUrls && responseInUrls) {
        RunLoop::main().post([responder = std::move(responder), response = *responseInUrls] {
            if (auto receiver = responder.lock()) receiver->onResp(response);
        });
    }
    return handlesUrls;
}

}  // namespace mulan::platform
