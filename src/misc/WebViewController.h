#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Services/Models/SearchModels.h"
#include "platform/ui/Button.h"
#include "screen/CommonWebViewController.h"

namespace mulan {

// The general web page of banners, home entries, pushed pages and scanned links: it takes its title and share
// content from the page, has its own back and close buttons over the bar, and opens native screens for the page
// commands of the service's own pages. The opener sets `urlStr` and, optionally, `titleStr` (shown only when the
// page has no title, and handed on by the "CarList" command).
class WebViewController : public CommonWebViewController {
public:
    WebViewController() = default;
    std::string className() const override { return "WebViewController"; }

    const std::shared_ptr<ui::WebView>& webView() const { return commonWebView; }
    const std::optional<ui::URLRequest>& request() const { return urlRequest; }

    // What "分享" shares: the page's share fields, or those of the first page when the page has none.
    ShareInfoModel shareInfoModel;
    ShareInfoModel tempShareInfoModel;
    std::shared_ptr<ui::Button> backButton;
    std::shared_ptr<ui::Button> closeButton;

    void viewDidLoad() override;
    bool shouldStartLoadWithRequest(ui::WebView& webView, const ui::URLRequest& request,
                                    ui::WebNavigationType navigationType) override;
    void webViewDidFinishLoad(ui::WebView& webView) override;
    // "分享": the share panel with `shareInfoModel` and every channel.
    void onRightButtonPress() override;
    // One page back in the history, or off the screen on the first page.
    void backAction();
    // Off the screen at once.
    void closeAction();

protected:
    WebPageSupport::Options pageOptions() const override { return {true, true, true}; }
    std::optional<std::string> initialTitle() const override { return std::nullopt; }

private:
    // Opens the screen of a page command from a service page; false when the command opens nothing.
    bool openPageCommand(const std::string& url);
};

}  // namespace mulan
