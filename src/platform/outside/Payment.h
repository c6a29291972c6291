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
};

class SimulatedPaymentAppService : public PaymentAppService {
public:
    static SimulatedPaymentAppService& installed();
    void processOrderWithPaymentResult(const std::string& url, ResultCallback callback) override;

    std::vector<std::string> openedUrls;
    // What the service reports for a return URL; null: it reports nothing.
    nlohmann::json result = nlohmann::json{{"resultStatus", "9000"}};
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
};

}  // namespace mulan::platform
