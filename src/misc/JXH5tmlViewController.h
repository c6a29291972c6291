#pragma once

#include <optional>
#include <string>

#include "screen/CommonWebViewController.h"

namespace mulan {

// A plain page with the opener's title, then the page's own (also when empty). No page check; chat links open in
// the customer-service page. The opener sets navigationBarTitle and htmlUrl.
class JXH5tmlViewController : public CommonWebViewController {
public:
    JXH5tmlViewController() = default;
    std::string className() const override { return "JXH5tmlViewController"; }

    std::optional<std::string> navigationBarTitle;
    std::optional<std::string> htmlUrl;

    bool shouldStartLoadWithRequest(ui::WebView& webView, const ui::URLRequest& request,
                                    ui::WebNavigationType navigationType) override;
    void webViewDidFinishLoad(ui::WebView& webView) override;

protected:
    WebPageSupport::Options pageOptions() const override { return {false, false, false}; }
    bool scalesPagesToFit() const override { return false; }
    std::optional<std::string> firstPageAddress() const override { return htmlUrl; }
    std::optional<std::string> initialTitle() const override { return navigationBarTitle; }
};

}  // namespace mulan
