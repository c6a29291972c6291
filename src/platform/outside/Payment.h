#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace mulan::platform {

// The payment app of the order-string payment provider. When a payment ends, the app returns to the client with a
// URL; the service reads the payment's result from it ("resultStatus" and the other keys of the provider).
class PaymentAppService {
public:
    using ResultCallback = std::function<void(const nlohmann::json& result)>;

    virtual ~PaymentAppService() = default;
    static PaymentAppService& shared();

    // Reads the result carried by a return URL; `callback` runs later on the main loop, when there is a result.
    virtual void processOrderWithPaymentResult(const std::string& url, ResultCallback callback) = 0;
    // Pays a signed order string. The provider's app returns to the client through `fromScheme` (and the result
    // then comes through processOrderWithPaymentResult); a payment that ends without the app is reported to
    // `callback` instead, with the same keys.
    virtual void payOrder(const std::string& orderString, const std::string& fromScheme, ResultCallback callback) = 0;
};

class SimulatedPaymentAppService : public PaymentAppService {
public:
    static SimulatedPaymentAppService& installed();
    void processOrderWithPaymentResult(const std::string& url, ResultCallback callback) override;
    void payOrder(const std::string& orderString, const std::string& fromScheme, ResultCallback callback) override;

    // Answers the last payment through its callback (as the provider's own page does when no app takes over);
    // false when no payment waits for an answer. Each payment is answered once.
    bool answerPayment(const nlohmann::json& answer);

    struct Payment {
        std::string orderString;
        std::string fromScheme;
    };
    std::vector<Payment> payments;
    std::vector<std::string> openedUrls;
    // What the service reports for a return URL that carries no "resultStatus" of its own; null: it reports
    // nothing for any URL.
    nlohmann::json result = nlohmann::json{{"resultStatus", "9000"}};
    // Told of each payment as it starts (the shell shows the provider's sheet).
    std::function<void(const Payment&)> onPay;

private:
    ResultCallback pending_;
};

// A payment request of the chat-and-pay platform, with the fields the server prepared.
struct ChatPayRequest {
    std::string openID;
    std::string partnerId;
    std::string prepayId;
    std::string nonceStr;
    std::uint32_t timeStamp = 0;
    std::string package;
    std::string sign;
};

// What the chat-and-pay platform reports back to the client.
struct ChatPayResponse {
    enum class Kind { Payment, Login, Other };
    Kind kind = Kind::Other;
    int errCode = 0;  // 0 success, -1 failure, -2 cancelled by the user
    std::string errStr;
};

// Receives the platform's responses (the application delegate).
class ChatPayResponder {
public:
    virtual ~ChatPayResponder() = default;
    virtual void onResp(const ChatPayResponse& response) = 0;
};

// The chat-and-pay platform: the client registers its app id, sends payment requests, and hands the platform the
// URLs with which it returns, together with the receiver of its responses.
class ChatPayPlatform {
public:
    virtual ~ChatPayPlatform() = default;
    static ChatPayPlatform& shared();

    virtual bool registerApp(const std::string& appId) = 0;
    virtual bool sendReq(const ChatPayRequest& request) = 0;
    // Reads a return URL; a response it carries goes to `responder` later on the main loop. True when the URL was
    // the platform's.
    virtual bool handleOpenURL(const std::string& url, std::weak_ptr<ChatPayResponder> responder) = 0;
};

class SimulatedChatPayPlatform : public ChatPayPlatform {
public:
    static SimulatedChatPayPlatform& installed();

    bool registerApp(const std::string& appId) override;
    bool sendReq(const ChatPayRequest& request) override;
    bool handleOpenURL(const std::string& url, std::weak_ptr<ChatPayResponder> responder) override;

    std::vector<std::string> registeredAppIds;
    std::vector<ChatPayRequest> sentRequests;
    std::vector<std::string> openedUrls;
    bool handlesUrls = true;  // what handleOpenURL answers
    bool sends = true;        // what sendReq answers
    // The response that the next return URLs carry; none: they carry none.
    std::optional<ChatPayResponse> responseInUrls;
    // Told of each payment request as it is sent (the shell shows the platform's sheet).
    std::function<void(const ChatPayRequest&)> onSend;
};

// The card-payment control of the bank-card network, in its plain form and in its device-wallet form. A payment
// starts from a trade number the service made; the control answers once, through the receiver.
class CardPayReceiver {
public:
    virtual ~CardPayReceiver() = default;
    // The plain form's result: "success", "fail" or "cancel" (other texts may come).
    virtual void unionPayResult(const std::string& result) = 0;
    // The device-wallet form's result: 0 paid, 1 failed (with a text for the user), 2 cancelled, 3 cancelled while
    // the payment was under way (the service knows the outcome).
    virtual void applePayResult(int status, const std::string& errorDescription) = 0;
};

class CardPayControl {
public:
    virtual ~CardPayControl() = default;
    static CardPayControl& shared();

    // The device's own payment sheet: whether it can pay at all, and with a card of the bank-card network.
    virtual bool canMakePayments() = 0;
    virtual bool canMakePaymentsUsingChinaUnionPay() = 0;
    // Starts the plain form; the returned flag says whether the control took the payment.
    virtual bool startPay(const std::string& tradeNumber, const std::string& mode,
                          std::weak_ptr<CardPayReceiver> receiver) = 0;
    // Starts the device-wallet form under the service's merchant identifier.
    virtual bool startApplePay(const std::string& tradeNumber, const std::string& mode,
                               std::weak_ptr<CardPayReceiver> receiver, const std::string& merchantId) = 0;
};

class SimulatedCardPayControl : public CardPayControl {
public:
    static SimulatedCardPayControl& installed();

    bool canMakePayments() override { return devicePays; }
    bool canMakePaymentsUsingChinaUnionPay() override { return deviceHasUnionPayCard; }
    bool startPay(const std::string& tradeNumber, const std::string& mode,
                  std::weak_ptr<CardPayReceiver> receiver) override;
    bool startApplePay(const std::string& tradeNumber, const std::string& mode, std::weak_ptr<CardPayReceiver> receiver,
                       const std::string& merchantId) override;

    struct Start {
        bool applePay = false;
        std::string tradeNumber;
        std::string mode;
        std::string merchantId;  // the device-wallet form's
    };
    std::vector<Start> starts;
    bool devicePays = true;
    bool deviceHasUnionPayCard = true;
    // Told of each payment as it starts (the shell shows the control's sheet).
    std::function<void(const Start&)> onStart;

    // Answers the last started payment, once; false when none waits or its receiver is gone.
    bool answerUnionPay(const std::string& result);
    bool answerApplePay(int status, const std::string& errorDescription = "");

private:
    std::weak_ptr<CardPayReceiver> pending_;
    bool waiting_ = false;
};

}  // namespace mulan::platform
