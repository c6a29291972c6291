/*
 * Builds the payment provider's order string on the device and signs it. makeAlipayOrder fills an
 * AlipayOrder from the merchant settings and one payment's details. description() serialises that
 * order, AlipaySigner::sign signs the resulting text, and signedOrderString appends the signature.
 * AlipayMerchant and AlipaySigner both read their settings from the configuration of
 * platform::Services::current(), so the platform services must be installed before either
 * fromConfig is called.
 */
#include "payment/AlipayOrder.h"

#include "Services/Requests/NotifyPaths.h"
#include "platform/Services.h"
#include "platform/crypto/Crypto.h"
#include "platform/net/HttpEngine.h"

namespace mulan {

namespace {

constexpr const char* kAlipaySubject = "沐岚租车租金支付";

// An absent value writes nothing at all. A present value is written even when empty, as key="".
// The separator is added only before a second or later field, so "partner" then "seller_id" gives
// partner="P"&seller_id="S", with no leading "&".
void appendField(std::string& out, const char* key, const std::optional<std::string>& value) {
    if (!value) return;
    if (!out.empty()) out += "&";
    out += std::string(key) + "=\"" + *value + "\"";
}

}  // namespace

// The field order is fixed here. makeAlipayOrder never sets signDate or appID, so they appear only
// when a caller sets them afterwards.
std::string AlipayOrder::description() const {
    std::string out;
    appendField(out, "partner", partner);
    appendField(out, "seller_id", sellerID);
    appendField(out, "out_trade_no", outTradeNO);
    appendField(out, "subject", subject);
    appendField(out, "body", body);
    appendField(out, "total_fee", totalFee);
    appendField(out, "notify_url", notifyURL);
    appendField(out, "service", service);
    appendField(out, "payment_type", paymentType);
    appendField(out, "_input_charset", inputCharset);
    appendField(out, "it_b_pay", itBPay);
    appendField(out, "show_url", showURL);
    appendField(out, "sign_date", signDate);
    appendField(out, "app_id", appID);
    // Each extra value is a plain string, converted to a present optional. Every extra parameter
    // is therefore written, including empty ones.
    for (const auto& [key, value] : extraParams) appendField(out, key.c_str(), value);
    return out;
}

AlipayMerchant AlipayMerchant::fromConfig() {
    const auto& config = platform::Services::current().config();
    return {config.string("alipayPartner"), config.string("alipaySeller"), config.string("webHost"),
            config.string("alipayShowUrlHost")};
}

AlipayOrder makeAlipayOrder(const AlipayMerchant& merchant, const std::string& orderNum, const std::string& totalFee,
                            bool renewal, const std::optional<std::string>& itBPay) {
    AlipayOrder order;
    // An empty configured partner leaves the field absent, so it is dropped from the string rather
    // than sent as partner="".
    if (!merchant.partner.empty()) order.partner = merchant.partner;
    if (!merchant.seller.empty()) order.sellerID = merchant.seller;
    order.outTradeNO = orderNum;
    order.subject = kAlipaySubject;
    order.body = kAlipaySubject;
    order.totalFee = totalFee;
    order.notifyURL =
        "https://" + merchant.webHost + std::string(renewal ? request::kRenewalNotifyPath : request::kRentNotifyPath);
    order.service = "mobile.securitypay.pay";
    order.paymentType = "1";
    order.inputCharset = "utf-8";
    order.itBPay = itBPay;
    if (!merchant.showUrlHost.empty()) order.showURL = merchant.showUrlHost;
    return order;
}

AlipaySigner AlipaySigner::fromConfig() {
    return AlipaySigner(platform::Services::current().config().string("alipayPrivateKey"));
}

// An empty key returns nothing without calling the crypto routine. A failed signature also returns
// nothing. Otherwise the Base64 signature is percent-escaped, so its "+", "/" and "=" survive
// inside the form string.
std::optional<std::string> AlipaySigner::sign(const std::string& orderString) const {
    if (privateKey_.empty()) return std::nullopt;
    auto signature = platform::crypto::rsaSha1SignBase64(orderString, privateKey_);
    if (!signature) return std::nullopt;
    return platform::HttpEngine::percentEscape(*signature);
}

// The signature is inserted exactly as given, so callers pass the already escaped result of sign.
std::string signedOrderString(const std::string& orderString, const std::string& signature) {
    return orderString + "&sign=\"" + signature + "\"&sign_type=\"RSA\"";
}

}  // namespace mulan
