#pragma once

#include <string>

#include "screen/CommonWebViewController.h"

namespace mulan {

// The owner enlist page ("车主认证"): its script command "BecomeCarOwner" starts the add-car wizard; any other page
// of the service's web hosts opens in the customer-service page, and every other address is refused. The opener
// sets urlStr (the web host's "/activities/ownerEnlist/index.html") and titleStr.
class BecomeCarOwnerViewController : public CommonWebViewController {
public:
    BecomeCarOwnerViewController() = default;
    std::string className() const override { return "BecomeCarOwnerViewController"; }

    void viewDidLoad() override;
    bool shouldStartLoadWithRequest(ui::WebView& webView, const ui::URLRequest& request,
                                    ui::WebNavigationType navigationType) override;
};

}  // namespace mulan
