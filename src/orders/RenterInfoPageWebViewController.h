#pragma once

#include <memory>
#include <optional>
#include <string>

#include "controls/WebPageSupport.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/WebView.h"
#include "screen/AbsViewController.h"

namespace mulan {

// A renter's profile page of the service's web site, shown to an owner under a clear bar that turns white and
// titled "租客个人主页" once the page is scrolled past 64 points. A page answered 404 or 403 is replaced by "暂无结果".
class RenterInfoPageWebViewController : public AbsViewController,
                                        public ui::WebViewDelegate,
                                        public ui::ScrollViewDelegate {
public:
    RenterInfoPageWebViewController() { setTitle("租客个人主页"); }
    std::string className() const override { return "RenterInfoPageWebViewController"; }

    void viewDidLoad() override;

    std::optional<std::string> urlStr;  // set by the opener
    std::shared_ptr<ui::WebView> commonWebView;
    std::optional<ui::URLRequest> urlRequest;
    WebPageSupport pageSupport;

    bool shouldStartLoadWithRequest(ui::WebView&, const ui::URLRequest& request, ui::WebNavigationType) override;
    bool shouldShowResponse(ui::WebView&, const ui::URLRequest&, long statusCode) override;
    void didFailLoadWithError(ui::WebView&, const ui::WebError& error) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
};

}  // namespace mulan
