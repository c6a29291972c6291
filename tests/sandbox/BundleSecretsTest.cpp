/*
 * Guards the client bundle's settings in two ways. A fixed table gives each known setting's
 * purpose, and the first test fails on any bundle key the table lacks. The second test opens real
 * trades for the renter's unpaid order through two payment routes and calls a third payment route.
 * It then posts forged success notices to three notify paths. Each notice is signed with every
 * non-empty string setting as the key, in four signature forms, and the test requires that none is
 * accepted and that the order's state stays the same.
 */
#include <map>
#include <string>

#include "platform/crypto/Crypto.h"
#include "platform/net/HttpEngine.h"
#include "sandbox/SandboxFixture.h"

namespace mulan::test {
namespace {

using nlohmann::json;

// Every setting of the client's bundle, with what it is for. None of them proves a payment to the service: the
// providers sign their notices with keys of their own, which live only with the service.
const std::map<std::string, std::string>& bundleSettings() {
    // A function-local static, built on the first call and shared by every later call.
    static const std::map<std::string, std::string> settings{
        {"apiHost", "the service's API host"},
        {"webHost", "the service's web host (pages, notify addresses in order strings)"},
        {"mobileWebHost", "the service's mobile web host"},
        {"serviceHosts", "further hosts whose pages count as the service's"},
        {"onlineServiceChatUrl", "the customer-service chat page"},
        {"appName", "the client's name"},
        {"hotline", "the service's phone number"},
        {"buildVersion", "the build number"},
        {"version", "the client's version"},
        {"signingConstant", "the request headers' sign: tells the client's requests from others, proves no user or payment"},
        {"voiceCodeConstant", "the voice-code request's key: limits who asks for calls, proves nothing"},
        {"desKey", "the cipher of account numbers the service sends (obscures them on the phone)"},
        {"desIv", "the same cipher's start vector"},
        {"bestPayVerifyConstant", "the card payment request's verify digest; the service itself charges the signed-in user's own account"},
        {"caFile", "a certificate authority to trust (the sandbox's)"},
        {"clientCertificate", "the client certificate offered to the API"},
        {"clientCertificateKey", "its key"},
        {"clientCertificatePassphrase", "its passphrase"},
        {"mapApiKey", "the map service's key"},
        {"serviceAppKey", "the share, analytics and feedback services' key"},
        {"chatPayAppId", "the chat-and-pay platform's app id (its return URL scheme)"},
        {"chatPayAppSecret", "the chat-and-pay platform's secret for sharing and social login through it"},
        {"alipayPartner", "the order string's partner"},
        {"alipaySeller", "the order string's seller account"},
        {"alipayShowUrlHost", "the order string's show_url"},
        {"alipayPrivateKey", "the merchant key that signs the order string's content for the provider, never a payment"},
        {"applePayMerchantId", "the device-wallet payment's merchant identifier"},
        {"instantMessagingAppId", "the instant-messaging platform's app id for sharing"},
        {"instantMessagingAppKey", "its key"},
        {"microblogAppKey", "the microblog platform's app key for sharing"},
        {"microblogAppSecret", "its secret"},
        {"microblogRedirectUrl", "its redirect address"},
        {"storeReviewUrl", "the store's review page"},
        {"creditScoreAppId", "the credit-score service's app id"},
        {"pushAppKey", "the push service's key"},
    };
    return settings;
}

class BundleSecretsTest : public SandboxTest {};

TEST_F(BundleSecretsTest, EverySettingOfTheBundleIsKnownForWhatItIs) {
    // Only the key set is checked and the values are ignored, so a renamed setting fails as a new
    // one.
    const platform::Config bundle = config();
    for (const auto& [key, value] : bundle.values().items()) {
        EXPECT_EQ(bundleSettings().count(key), 1u) << "a new setting: say what it is for, and that it proves nothing";
    }
}

// Notices forged with every setting of the bundle as the signing key, in every form a provider could sign, for
// trades the renter really opened: none pays the order.
TEST_F(BundleSecretsTest, NothingInTheBundleSignsAProvidersNotice) {
    startSandbox();
    const std::string renter = signIn("13800000001");
    auto call = [&](const char* path, httplib::Params params) {
        params.emplace("token", renter);
        return envelope({"POST", path, std::move(params)});
    };
    // The trade number and prepay id come from the renter's own requests, so the forged notices
    // cite trades the service really issued; the answer of the expired-time call is not used.
    const std::string tn = call("jxapi/upmpapi/getPayNumByOrderId.do", {{"orderId", "30101"}, {"type", "0"}})["data"]
                               .value("tradeNumer", "");
    const std::string prepayId =
        call("jxapi/wxPayApi/getWxPayInfo.do", {{"orderId", "30101"}, {"type", "0"}})["data"].value("prepayId", "");
    call("jxapi/alipayapi/getOrderExpiredTime.do", {{"orderNum", "ML30101"}, {"orderType", "0"}});
    ASSERT_FALSE(tn.empty());
    ASSERT_FALSE(prepayId.empty());

    struct Notice {
        const char* path;
        std::map<std::string, std::string> fields;
    };
    // Each notice carries a network name, a trade number and an out_trade_no for order 30101.
    const Notice notices[] = {
        {"/provider/unionpay/notify", {{"network", "unionpay"}, {"trade_no", tn}, {"out_trade_no", "MT88000130101"}}},
        {"/provider/wxpay/notify", {{"network", "wxpay"}, {"trade_no", prepayId}, {"out_trade_no", "MT88000230101"}}},
        {"/jxapi/alipayapi/callBackAliPay.do", {{"network", "alipay"}, {"trade_no", "1"}, {"out_trade_no", "ML30101"}}},
    };
    int tried = 0;
    const platform::Config bundle = config();
    for (const auto& [key, value] : bundle.values().items()) {
        // Settings that are not strings, or are empty, are skipped because they cannot serve as a
        // key.
        if (!value.is_string() || value.get<std::string>().empty()) continue;
        const std::string secret = value.get<std::string>();
        // The order string as the client signs it, here under the setting taken for a key.
        const std::string order = "out_trade_no=\"ML30101\"&total_fee=\"436.00\"";
        // The order string's signature is percent-escaped and wrapped in quotes; a key that RSA
        // signing cannot use yields an empty signature instead of stopping the test.
        const std::string signedOrder =
            order + "&sign=\"" +
            platform::HttpEngine::percentEscape(platform::crypto::rsaSha1SignBase64(order, secret).value_or("")) +
            "\"&sign_type=\"RSA\"";
        for (const auto& notice : notices) {
            auto fields = notice.fields;
            // Every notice claims the order's full amount with a success status.
            fields["total_fee"] = "436.00";
            fields["trade_status"] = "TRADE_SUCCESS";
            // What the client was given or made: the trade numbers and its own order string.
            fields["tn"] = tn;
            fields["prepayId"] = prepayId;
            fields["order_string"] = signedOrder;
            std::string text;
            // Fields join as name=value pairs separated by & in std::map's sorted key order.
            for (const auto& [name, field] : fields) text += (text.empty() ? "" : "&") + name + "=" + field;
            const auto rsa = platform::crypto::rsaSha1SignBase64(text, secret);
            // Four signatures per notice: HMAC-SHA256 hex, MD5 of the text then the key, MD5 of
            // the key then the text, and base64 RSA-SHA1, which is empty when signing fails.
            for (const std::string& sign : {platform::crypto::hmacSha256Hex(text, secret), platform::crypto::md5Hex(text + secret),
                                            platform::crypto::md5Hex(secret + text), rsa.value_or("")}) {
                httplib::Params params(fields.begin(), fields.end());
                params.emplace("sign", sign);
                // Posts straight to the sandbox through the fixture's client rather than through
                // envelope, so each notify path's raw answer is checked.
                auto result = client->Post(notice.path, params);
                ASSERT_TRUE(result);
                EXPECT_NE(json::parse(result->body, nullptr, false).value("code", ""), "200") << key << " " << notice.path;
                ++tried;
            }
        }
    }
    // Each usable setting gives 3 notices × 4 signatures = 12 posts, so more than 100 posts shows
    // that the loop did not skip most settings.
    EXPECT_GT(tried, 100);
    // After every forged notice, the order still reads state 1.
    EXPECT_EQ(call("jxapi/orderapi/orderDetailApp.do", {{"orderId", "30101"}})["data"].value("orderState", ""), "1");
}

}  // namespace
}  // namespace mulan::test
