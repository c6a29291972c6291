#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/WebView.h"
#include "screen/AbsViewController.h"

namespace mulan {

class JXWebView;

// The page that explains the invitation rewards. Its address is checked before the page loads: a missing or
// forbidden page shows "暂无结果" instead.
class InviteDescriptionController : public AbsViewController, public ui::WebViewDelegate {
public:
    InviteDescriptionController() { setTitle("邀请说明"); }
    std::string className() const override { return "InviteDescriptionController"; }

    void viewDidLoad() override;
    void showNoDataView(bool show);
    bool shouldStartLoadWithRequest(ui::WebView&, const ui::URLRequest&, ui::WebNavigationType) override;
    void didFailLoadWithError(ui::WebView&, const ui::WebError&) override;

    std::shared_ptr<JXWebView> webView;
    std::optional<ui::URLRequest> request;

private:
    void didProbe(const ui::URLRequest& probed, long status);
    std::optional<std::string> checkedAddress_;  // the address whose check let it through, for its load
};

}  // namespace mulan
