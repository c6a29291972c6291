#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/View.h"
#include "platform/ui/WebView.h"
#include "screen/AbsViewController.h"

namespace mulan {

class JXWebView;

// The service's page on how owners take one-key rent orders, in a view: the page's address is checked before it
// loads (a missing or forbidden page shows "暂无结果" instead), and a failed load shows the failure page whose reload
// goes through the check again.
class AKeyProgressView : public ui::View, public ui::WebViewDelegate {
public:
    // Makes the view and starts loading the page.
    static std::shared_ptr<AKeyProgressView> make(const ui::Rect& frame);
    explicit AKeyProgressView(const ui::Rect& frame);
    std::string className() const override { return "AKeyProgressView"; }

    void showNoDataView(bool show);
    bool shouldStartLoadWithRequest(ui::WebView&, const ui::URLRequest&, ui::WebNavigationType) override;
    void didFailLoadWithError(ui::WebView&, const ui::WebError&) override;

    std::shared_ptr<JXWebView> webView;
    std::optional<ui::URLRequest> request;

private:
    void didProbe(const ui::URLRequest& probed, long status);
    std::optional<std::string> checkedAddress_;  // the address whose check let it through, for its load
};

// The screen "接单说明": nothing but the order-taking page.
class AkeyProgressViewCtonroller : public AbsViewController {
public:
    AkeyProgressViewCtonroller() { setTitle("接单说明"); }
    std::string className() const override { return "AkeyProgressViewCtonroller"; }
    void viewDidLoad() override;

    std::shared_ptr<AKeyProgressView> progressView;
};

}  // namespace mulan
