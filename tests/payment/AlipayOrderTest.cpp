/*
 * Checks how a merchant and an order become the quoted, ampersand-joined order string, and that
 * the signer built from the app's configuration returns a percent-escaped signature that the
 * matching public key accepts over exactly that string. The first test fixes the field order, the
 * quoting and the two notify paths. The second needs the harness so that fromConfig finds its key.
 */
#include <gtest/gtest.h>

#include "payment/AlipayOrder.h"
#include "platform/Services.h"
#include "platform/base/Files.h"
#include "platform/crypto/Crypto.h"
#include "support/AppHarness.h"
#include "support/SourceTree.h"

namespace mulan {
namespace {

// Shared merchant values: the third becomes the host of the notify URL and the fourth the
// show_url, as the expected string shows.
AlipayMerchant merchant() { return {"2088000000000001", "pay@example.com", "m.example:443", "m.alipay.com"}; }

TEST(AlipayOrderTest, FieldsInOrderQuotedAndAbsentOnesLeftOut) {
    // The last argument is optional; given, it is sent as it_b_pay after the fixed fields.
    const auto rent = makeAlipayOrder(merchant(), "ML30101", "70.00", false, std::string("29m"));
    EXPECT_EQ(rent.description(),
              "partner=\"2088000000000001\"&seller_id=\"pay@example.com\"&out_trade_no=\"ML30101\""
              "&subject=\"沐岚租车租金支付\"&body=\"沐岚租车租金支付\"&total_fee=\"70.00\""
              "&notify_url=\"https://m.example:443/jxapi/alipayapi/callBackAliPay.do\""
              "&service=\"mobile.securitypay.pay\"&payment_type=\"1\"&_input_charset=\"utf-8\"&it_b_pay=\"29m\""
              "&show_url=\"m.alipay.com\"");
    // The true flag picks the other callback path, and nullopt leaves it_b_pay out instead of
    // sending it empty.
    const auto renewal = makeAlipayOrder(merchant(), "ML30110", "128.00", true, std::nullopt).description();
    EXPECT_NE(renewal.find("notify_url=\"https://m.example:443/jxapi/alipayapi/callBackAliPayXZ.do\""),
              std::string::npos);
    EXPECT_EQ(renewal.find("it_b_pay"), std::string::npos);
}

TEST(AlipayOrderTest, TheConfiguredKeySignsWhatTheServiceVerifies) {
    test::AppHarness app;
    const std::string order = makeAlipayOrder(merchant(), "ML30101", "120.00", false, std::nullopt).description();
    const auto signature = AlipaySigner::fromConfig().sign(order);
    ASSERT_TRUE(signature);
    // Base64 output would contain these characters, so none left raw means the signature came back
    // percent-escaped.
    for (char raw : {'+', '/', '='}) EXPECT_EQ(signature->find(raw), std::string::npos) << raw;
    const std::string signedString = signedOrderString(order, *signature);
    EXPECT_TRUE(signedString.ends_with("&sign_type=\"RSA\""));
    // The escapes undone, the signature is the key's over the order string's bytes.
    std::string base64;
    // Undoes the escaping by hand: a '%' and two hex digits become one byte, e.g. "%2B" gives '+',
    // and the index skips the two digits it used.
    for (std::size_t i = 0; i < signature->size(); ++i) {
        if ((*signature)[i] == '%') {
            base64.push_back(static_cast<char>(std::stoi(signature->substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else {
            base64.push_back((*signature)[i]);
        }
    }
    const auto publicKey = platform::files::read(test::sourceTree() / "sandbox" / "alipay-merchant-public.pem");
    ASSERT_TRUE(publicKey);
    EXPECT_TRUE(platform::crypto::rsaSha1VerifyBase64(order, base64, *publicKey));
    // Appending a field breaks verification, so the signature covers the whole order string.
    EXPECT_FALSE(platform::crypto::rsaSha1VerifyBase64(order + "&x=\"1\"", base64, *publicKey));
    // An empty key and an unparsable one both give no signature.
    EXPECT_FALSE(AlipaySigner("").sign(order));
    EXPECT_FALSE(AlipaySigner("not a key").sign(order));
}

}  // namespace
}  // namespace mulan
