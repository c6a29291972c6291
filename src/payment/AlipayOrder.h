#pragma once

// The order of the order-string payment provider, built on the phone from the pay information, and its signer.
// Building and signing stay apart: a string signed by the service can take the place of local signing.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace mulan {

// The order record: every field that is set becomes key="value", in this order, joined by "&"; a field without a
// value is left out.
struct AlipayOrder {
    std::optional<std::string> partner, sellerID, outTradeNO, subject, body, totalFee, notifyURL, service,
        paymentType, inputCharset, itBPay, showURL, signDate, appID;
    std::vector<std::pair<std::string, std::string>> extraParams;  // appended last, in their order

    std::string description() const;
};

// The service's merchant account with the provider (configuration).
struct AlipayMerchant {
    std::string partner;
    std::string seller;
    std::string webHost;      // the notice goes to https://<webHost><path>
    std::string showUrlHost;  // the provider's mobile site
    static AlipayMerchant fromConfig();
};

// The order for one payment: `orderNum`, the amount as "%.2f" yuan, rent or renewal (which picks the notice path),
// and the time-out the service gave (none: no "it_b_pay").
AlipayOrder makeAlipayOrder(const AlipayMerchant& merchant, const std::string& orderNum, const std::string& totalFee,
                            bool renewal, const std::optional<std::string>& itBPay);

// Signs order strings with the merchant's RSA key (PKCS#8, Base64 on one line): SHA-1, PKCS#1 v1.5, the signature
// in Base64 and then escaped as a URL component. Never logs the key.
class AlipaySigner {
public:
    explicit AlipaySigner(std::string privateKey) : privateKey_(std::move(privateKey)) {}
    // The signer with the configured key.
    static AlipaySigner fromConfig();
    // Nothing without a usable key.
    std::optional<std::string> sign(const std::string& orderString) const;

private:
    std::string privateKey_;
};

// The string handed to the provider: the order, "&sign=" and the quoted signature, "&sign_type=" and "RSA" quoted.
std::string signedOrderString(const std::string& orderString, const std::string& signature);

}  // namespace mulan
