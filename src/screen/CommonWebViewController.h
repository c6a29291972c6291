#pragma once

#include <memory>
#include <optional>
#include <string>

#include "controls/WebPageSupport.h"
#include "platform/ui/WebView.h"
#include "screen/AbsViewController.h"

namespace mulan {

// The base of the in-app web pages: the opener sets the bar title and the address; the page loads once, when the
// view loads, with the page check, the failure page and the page bridge of every web page screen. Subclasses keep
// its conventions and change what their page needs: the first address, the bridge, scaling, their own navigation
// rules (after the page check) and what a finished load does.
class CommonWebViewController : public AbsViewController, public ui::WebViewDelegate {
public:
    CommonWebViewController() = default;
    std::string className() const override { return "CommonWebViewController"; }

    // The bar title.
    std::optional<std::string> titleStr;
    // The page's address.
    std::optional<std::string> urlStr;
    // The page's web view, made when the view loads.
    std::shared_ptr<ui::WebView> commonWebView;
    // The first page's request, which the failure page's reload button loads again.
    std::optional<ui::URLRequest> urlRequest;
    // The page check, the empty view, the failure page and the bridge.
    WebPageSupport pageSupport;

    void viewDidLoad() override;
    // Shows the empty view "暂无结果" over the web view, or removes it.
    virtual void showNoDataView(bool show);
    // Installs the page bridge into the document that starts loading.
    virtual void loadJSObject(ui::WebView& webView);

    // The base makes the page check only and routes no commands.
    bool shouldStartLoadWithRequest(ui::WebView& webView, const ui::URLRequest& request,
                                    ui::WebNavigationType navigationType) override;
    bool shouldShowResponse(ui::WebView& webView, const ui::URLRequest& request, long statusCode) override;
    void didFailLoadWithError(ui::WebView& webView, const ui::WebError& error) override;
    void webViewDidStartLoad(ui::WebView& webView) override;

protected:
    // What the page keeps of the conventions: check, bridge, no-op command function.
    virtual WebPageSupport::Options pageOptions() const { return {true, true, false}; }
    virtual bool scalesPagesToFit() const { return true; }
    // The address loaded first.
    virtual std::optional<std::string> firstPageAddress() const { return urlStr; }
    // The bar title shown from the start.
    virtual std::optional<std::string> initialTitle() const { return titleStr; }
};

}  // namespace mulan
