#pragma once

#include <optional>
#include <string>

#include "screen/CommonWebViewController.h"

namespace mulan {

// The customer-service page: it shows one address (as a rule the outside chat's page), titled by the page, and opens
// every other address the page reaches in a further screen of its own kind. The opener sets onlineServiceUrl.
class HelpOnlineServiceController : public CommonWebViewController {
public:
    HelpOnlineServiceController() = default;
    std::string className() const override { return "HelpOnlineServiceController"; }

    std::optional<std::string> onlineServiceUrl;

    bool shouldStartLoadWithRequest(ui::WebView& webView, const ui::URLRequest& request,
                                    ui::WebNavigationType navigationType) override;
    void webViewDidFinishLoad(ui::WebView& webView) override;

    // Pushes a customer-service page for the address over `from`.
    static void open(ui::ViewController& from, const std::string& address);

protected:
    WebPageSupport::Options pageOptions() const override { return {true, false, false}; }
    std::optional<std::string> firstPageAddress() const override { return onlineServiceUrl; }
};

}  // namespace mulan
