#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/WebView.h"
#include "screen/CommonWebViewController.h"

namespace mulan {

// The customer-service page: it shows one address (as a rule the outside chat's page) below the bar and takes the
// page's title as its own. The opener sets onlineServiceUrl.
class HelpOnlineServiceController : public CommonWebViewController, public ui::WebViewDelegate {
public:
    HelpOnlineServiceController() = default;
    std::string className() const override { return "HelpOnlineServiceController"; }

    std::optional<std::string> onlineServiceUrl;
    std::shared_ptr<ui::WebView> webView;

    void viewDidLoad() override;
    void webViewDidFinishLoad(ui::WebView& view) override;
};

}  // namespace mulan
