#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "mulan-sandbox/Api.h"
#include "mulan-sandbox/KeptStore.h"

namespace mulan::sandbox {

// A signed order string of the order-string provider read back: its fields, the part that was signed and the
// signature (percent-escapes undone). Nothing for a string of another shape.
struct SignedOrder {
    std::map<std::string, std::string> fields;
    std::string signedPart;
    std::string signature;
    // The field's value, or the empty text.
    std::string field(const std::string& key) const;
};
std::optional<SignedOrder> readSignedOrder(const std::string& text);

// The payment providers, played on the service's side: the order-string provider, the bank-card network (its plain
// and device-wallet forms) and the chat-and-pay platform. Only a provider proves a payment:
//
// - the merchant (the service's payment desk) opens a trade with the provider for the amount it asks: the provider
//   answers with its own trade number, random, which the merchant hands to the client;
// - the user pays in the provider's app, which asks the provider here ("provider/<network>/pay", or ".../close"
//   when the user leaves without paying); the order-string provider takes the order string the merchant signed
//   (checked under the merchant's public key it holds) and takes the amount written in it;
// - the provider tells the merchant through the notice path the merchant opened the trade with (never one an order
//   string names), with fields signed under the provider's key, which is made at start and never leaves the
//   server: nothing the client holds can forge a notice, or send a paid trade's notice elsewhere.
//
// The trades are kept in the sandbox's state; the signing key is made anew at each start.
class PaymentProvider : public KeptStore<PaymentProvider> {
public:
    enum class Network { OrderString, CardNetwork, ChatPay };
    enum class TradeState { Unknown, Waiting, Paid, Closed };

    // Opened trades stay payable this long.
    static constexpr double kTradeLifetime = 29 * 60;

    PaymentProvider(Api& api, std::string merchantPublicKey);

    // The merchant opens a trade of `fen` under its own number; the notice goes to `noticePath` (a notice path of
    // the API). The provider's trade number. An order-string trade is named by the merchant's number alone:
    // opening it again replaces the last one, which can then no longer be paid.
    std::string open(Network network, const std::string& merchantTradeNo, std::int64_t fen,
                     const std::string& noticePath, double now);
    // The user confirms the payment in the provider's app: the trade is paid and its notice sent. The answer is
    // what the app hands back to the client ("resultStatus" "9000"), or a refusal.
    nlohmann::json payOrderString(const std::string& orderString, double now);
    nlohmann::json pay(Network network, const std::string& tradeNo, double now);
    // The user leaves the provider's app without paying: a waiting trade is closed for good.
    nlohmann::json closeOrderString(const std::string& orderString, double now);
    nlohmann::json close(Network network, const std::string& tradeNo, double now);

    // The merchant's query of a trade by its own number: Closed also when it ran out of time unpaid.
    TradeState state(Network network, const std::string& merchantTradeNo, double now) const;
    // Whether the fields of a notice carry the provider's signature (the merchant's check of a notice).
    bool signedByProvider(const Params& fields) const;

    // The name of a network in notices and in the provider's paths: "alipay", "unionpay", "wxpay".
    static std::string networkName(Network network);

private:
    struct Trade {
        Network network = Network::CardNetwork;
        std::string tradeNo, merchantTradeNo, noticePath;
        std::int64_t fen = 0;
        double expires = 0;
        TradeState state = TradeState::Waiting;
        NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(Trade, network, tradeNo, merchantTradeNo, noticePath, fen,
                                                    expires, state)
    };

    std::string signatureOf(const Params& fields) const;
    // The trade of a provider number, or of a merchant's order-string number.
    Trade* find(Network network, const std::string& tradeNo);
    const Trade* findByMerchant(Network network, const std::string& merchantTradeNo) const;
    // Takes a waiting trade and sends its notice.
    nlohmann::json takeAndNotify(Trade* trade, double now);

    Api& api_;
    std::string merchantPublicKey_;
    std::string key_;  // the provider's signing key
    std::map<std::string, Trade> trades_;  // by the provider's trade number

public:
    NLOHMANN_DEFINE_TYPE_INTRUSIVE(PaymentProvider, trades_)
};

// The provider's own paths, which its apps on the phone call: "provider/alipay/pay" and ".../close" with
// "order_string", "provider/unionpay/pay" and ".../close" with "tn", "provider/wxpay/pay" and ".../close" with
// "prepayId". The merchant's public key is read from alipay-merchant-public.pem of the data folder.
std::shared_ptr<PaymentProvider> registerPaymentProvider(Api& api, SandboxState& state,
                                                         const std::filesystem::path& dataDir);

}  // namespace mulan::sandbox
