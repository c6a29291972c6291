/*
 * Simulates the payment providers inside the sandbox, keeping every trade in one map keyed by the
 * provider's trade number. The merchant side calls open() and later asks state() or
 * signedByProvider(). The phone-side routes at the bottom call payOrderString/pay or
 * closeOrderString/close. A payment runs through takeAndNotify, which marks the trade Paid and
 * then answers the trade's notice path through the same Api, with fields signed by signatureOf.
 * Each edit of trades_ happens while the guard returned by changing() is held.
 */
#include "mulan-sandbox/PaymentProvider.h"

#include <cctype>
#include <string_view>

#include <openssl/crypto.h>

#include "mulan-sandbox/Accounts.h"
#include "mulan-sandbox/FailureCodes.h"
#include "mulan-sandbox/OrderStore.h"
#include "platform/base/Files.h"
#include "platform/crypto/Crypto.h"

namespace mulan::sandbox {

using nlohmann::json;

namespace {


// Decodes "%XY" escapes with two hex digits and copies everything else unchanged. For example,
// "ab%2Bc" gives "ab+c". A '%' not followed by two hex digits is kept literally, so "%2" and "%zz"
// pass through as they are.
std::string withoutPercentEscapes(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// All provider refusals share the code kProviderRefused, and only the message tells them apart.
json refused(const char* message) { return envelope::failure(code::kProviderRefused, message); }

}  // namespace

std::string SignedOrder::field(const std::string& key) const {
    auto it = fields.find(key);
    return it == fields.end() ? std::string() : it->second;
}

std::optional<SignedOrder> readSignedOrder(const std::string& text) {
    // The string must end exactly with typeMark, and its signature starts after the first
    // "&sign=\"". For example, a="1"&b="2"&sign="S"&sign_type="RSA" gives signedPart a="1"&b="2"
    // and signature S.
    const std::string signMark = "&sign=\"", typeMark = "\"&sign_type=\"RSA\"";
    const auto sign = text.find(signMark);
    if (sign == std::string::npos || text.size() < typeMark.size() ||
        text.compare(text.size() - typeMark.size(), typeMark.size(), typeMark) != 0) {
        return std::nullopt;
    }
    SignedOrder order;
    order.signedPart = text.substr(0, sign);
    const auto signatureStart = sign + signMark.size();
    // Rejects a string where the sign mark overlaps the closing type mark, which would otherwise
    // give a negative length.
    if (text.size() - typeMark.size() < signatureStart) return std::nullopt;
    order.signature =
        withoutPercentEscapes(text.substr(signatureStart, text.size() - typeMark.size() - signatureStart));
    std::size_t at = 0;
    // Walks key="value" pairs separated by '&'. Any other shape, such as a missing quote or a
    // stray character after a closing quote, rejects the whole string. A repeated key keeps its
    // last value.
    while (at < order.signedPart.size()) {
        const auto equals = order.signedPart.find("=\"", at);
        if (equals == std::string::npos) return std::nullopt;
        const auto close = order.signedPart.find('"', equals + 2);
        if (close == std::string::npos) return std::nullopt;
        order.fields[order.signedPart.substr(at, equals - at)] = order.signedPart.substr(equals + 2, close - equals - 2);
        at = close + 1;
        if (at < order.signedPart.size()) {
            if (order.signedPart[at] != '&') return std::nullopt;
            ++at;
        }
    }
    return order;
}

PaymentProvider::PaymentProvider(Api& api, std::string merchantPublicKey)
    : api_(api), merchantPublicKey_(std::move(merchantPublicKey)), key_(randomHex(32)) {}

std::string PaymentProvider::networkName(Network network) {
    switch (network) {
    case Network::OrderString: return "alipay";
    case Network::CardNetwork: return "unionpay";
    case Network::ChatPay: return "wxpay";
    }
    return {};
}

std::string PaymentProvider::open(Network network, const std::string& merchantTradeNo, std::int64_t fen,
                                  const std::string& noticePath, double now) {
    // In this branch only, an earlier trade under the same merchant number is erased, so
    // findByMerchant can find at most one order-string trade per merchant number.
    const auto writeBack = changing();
    if (network == Network::OrderString) {
        // One trade per merchant number: a new opening replaces the last one, which can no longer be paid.
        std::erase_if(trades_, [&](const auto& entry) {
            return entry.second.network == network && entry.second.merchantTradeNo == merchantTradeNo;
        });
    }
    std::string tradeNo;
    // Redraws until the number is unused, so a new trade never overwrites a live one.
    do {
        tradeNo = randomHex(12);
    } while (trades_.count(tradeNo) != 0);
    // The trade stays payable until now + kTradeLifetime. After that, takeAndNotify and state()
    // treat it as Closed.
    trades_[tradeNo] = {network, tradeNo, merchantTradeNo, noticePath, fen, now + kTradeLifetime, TradeState::Waiting};
    return tradeNo;
}

PaymentProvider::Trade* PaymentProvider::find(Network network, const std::string& tradeNo) {
    auto it = trades_.find(tradeNo);
    // A number of another network counts as absent, so a "tn" cannot pay a chat-pay trade.
    return it == trades_.end() || it->second.network != network ? nullptr : &it->second;
}

const PaymentProvider::Trade* PaymentProvider::findByMerchant(Network network,
                                                              const std::string& merchantTradeNo) const {
    // Returns the first match in order of provider trade number. For the card and chat-pay
    // networks, several trades may share one merchant number.
    for (const auto& [number, trade] : trades_) {
        if (trade.network == network && trade.merchantTradeNo == merchantTradeNo) return &trade;
    }
    return nullptr;
}

json PaymentProvider::payOrderString(const std::string& orderString, double now) {
    const auto order = readSignedOrder(orderString);
    // Only a string whose signed part verifies under the merchant key read at start can pay.
    if (!order || !platform::crypto::rsaSha1VerifyBase64(order->signedPart, order->signature, merchantPublicKey_)) {
        return refused("订单信息签名校验失败");
    }
    const std::int64_t fen = catalogueFen(order->field("total_fee"));
    if (fen <= 0) return refused("订单金额无效");
    Trade* trade = nullptr;
    {
        const auto writeBack = changing();
        const Trade* opened = findByMerchant(Network::OrderString, order->field("out_trade_no"));
        // Looks the trade up again through find() to get a pointer it can change. If no trade
        // exists, trade stays null and takeAndNotify refuses with "交易不存在".
        trade = opened ? find(Network::OrderString, opened->tradeNo) : nullptr;
        // The user pays what the order string says. The notice goes where the merchant opened the trade to be
        // told, whatever address the string names: a paid trade always reaches the merchant.
        if (trade && trade->state == TradeState::Waiting) trade->fen = fen;
    }
    return takeAndNotify(trade, now);
}

json PaymentProvider::pay(Network network, const std::string& tradeNo, double now) {
    return takeAndNotify(find(network, tradeNo), now);
}

json PaymentProvider::takeAndNotify(Trade* trade, double now) {
    if (!trade) return refused("交易不存在");
    Params notice;
    std::string path;
    {
        const auto writeBack = changing();
        // Paying twice is refused, so each trade sends at most one notice.
        if (trade->state == TradeState::Paid) return refused("交易已支付");
        // An expired trade is stored as Closed here, so later queries see it closed without
        // checking the time again.
        if (trade->state == TradeState::Closed || now >= trade->expires) {
            trade->state = TradeState::Closed;
            return refused("交易已关闭");
        }
        trade->state = TradeState::Paid;
        notice = {{"network", networkName(trade->network)},
                  {"trade_no", trade->tradeNo},
                  {"out_trade_no", trade->merchantTradeNo},
                  {"total_fee", yuanOf(trade->fen)},
                  {"trade_status", "TRADE_SUCCESS"}};
        // Computed over the other five fields in key order: network, out_trade_no, total_fee,
        // trade_no, trade_status. The merchant checks it with signedByProvider.
        notice["sign"] = signatureOf(notice);
        path = trade->noticePath;
    }
    // The money is taken; the merchant hears of it through its notice path.
    api_.answer(ApiRequest{path, std::move(notice), {}, std::nullopt, std::nullopt});
    return envelope::success({{"resultStatus", "9000"}}, "支付成功");
}

json PaymentProvider::closeOrderString(const std::string& orderString, double now) {
    const auto order = readSignedOrder(orderString);
    // Only the string's shape is read here, and its out_trade_no picks the trade. An unknown
    // number reaches close() as an empty trade number and is refused as missing.
    if (!order) return refused("交易不存在");
    const Trade* opened = findByMerchant(Network::OrderString, order->field("out_trade_no"));
    return close(Network::OrderString, opened ? opened->tradeNo : std::string(), now);
}

json PaymentProvider::close(Network network, const std::string& tradeNo, double) {
    const auto writeBack = changing();
    Trade* trade = find(network, tradeNo);
    if (!trade) return refused("交易不存在");
    // A Waiting trade and an already Closed trade both end up Closed with "6001". Only a paid
    // trade is refused.
    if (trade->state == TradeState::Paid) return refused("交易已支付");
    trade->state = TradeState::Closed;
    return envelope::success({{"resultStatus", "6001"}}, "交易已关闭");
}

PaymentProvider::TradeState PaymentProvider::state(Network network, const std::string& merchantTradeNo,
                                                   double now) const {
    const Trade* trade = findByMerchant(network, merchantTradeNo);
    if (!trade) return TradeState::Unknown;
    // Reports expiry without writing it back, since this query is const.
    if (trade->state == TradeState::Waiting && now >= trade->expires) return TradeState::Closed;
    return trade->state;
}

std::string PaymentProvider::signatureOf(const Params& fields) const {
    std::string text;
    for (const auto& [key, value] : fields) {  // sorted by key
        if (key == "sign") continue;
        // For example, {a:1, b:2, sign:x} gives "a=1&b=2", and the text is then HMAC-SHA256'd with
        // the key made at start.
        if (!text.empty()) text += '&';
        text += key + "=" + value;
    }
    return platform::crypto::hmacSha256Hex(text, key_);
}

bool PaymentProvider::signedByProvider(const Params& fields) const {
    auto sign = fields.find("sign");
    // With no sign field, or no key, nothing counts as signed.
    if (sign == fields.end() || key_.empty()) return false;
    const std::string expected = signatureOf(fields);
    // The lengths are compared first, because CRYPTO_memcmp needs equal-length buffers. The
    // comparison takes the same time wherever the first difference lies.
    return !expected.empty() && sign->second.size() == expected.size() &&
           CRYPTO_memcmp(sign->second.data(), expected.data(), expected.size()) == 0;
}

std::shared_ptr<PaymentProvider> registerPaymentProvider(Api& api, SandboxState& state,
                                                         const std::filesystem::path& dataDir) {
    auto provider = std::make_shared<PaymentProvider>(
        api, platform::files::read(dataDir / "alipay-merchant-public.pem").value_or(""));
    // The trades are kept in the sandbox state under "paymentTrades".
    provider->keepIn(state, "paymentTrades");
    using Network = PaymentProvider::Network;
    // The provider's apps call these as the user decides; they carry the provider's own proof (the order string,
    // the trade number), not the service's signed headers.
    api.handleNotice("provider/alipay/pay", [provider](const ApiCall& call) {
        return provider->payOrderString(call.param("order_string"), call.now);
    });
    api.handleNotice("provider/alipay/close", [provider](const ApiCall& call) {
        return provider->closeOrderString(call.param("order_string"), call.now);
    });
    // Card-network paths take the trade number from "tn", and chat-pay paths take it from
    // "prepayId".
    for (const auto& [network, key] : {std::pair{Network::CardNetwork, "tn"}, std::pair{Network::ChatPay, "prepayId"}}) {
        const std::string base = "provider/" + PaymentProvider::networkName(network);
        // The bindings are copied into captures of their own, as clang 14 cannot capture a structured binding.
        api.handleNotice(base + "/pay", [provider, network = network, key = key](const ApiCall& call) {
            return provider->pay(network, call.param(key), call.now);
        });
        api.handleNotice(base + "/close", [provider, network = network, key = key](const ApiCall& call) {
            return provider->close(network, call.param(key), call.now);
        });
    }
    return provider;
}

}  // namespace mulan::sandbox
