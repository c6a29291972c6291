/*
 * Ties the web page screen to its WebPageSupport. viewDidLoad builds the web view, makes this
 * screen its delegate and gives the view to a new support object, then starts the first page. Each
 * web view callback afterwards only forwards to that object, which holds the page check, the
 * failure page and the bridge.
 */
#include "screen/CommonWebViewController.h"

namespace mulan {

void CommonWebViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(WebPageSupport::pageBackground());
    if (auto title = initialTitle()) mCustomBar()->addNavigationBarTitle(*title);
    // Inserted at index 0, behind the bar that the base added, so the bar stays above the page.
    commonWebView = WebPageSupport::makeWebView(*view(), scalesPagesToFit());
    commonWebView->setDelegate(std::static_pointer_cast<CommonWebViewController>(shared_from_this()));
    view()->insertSubview(commonWebView, 0);
    pageSupport = WebPageSupport(commonWebView, pageOptions());
    pageSupport.loadFirstPage(firstPageAddress());
    urlRequest = pageSupport.firstRequest();
}

void CommonWebViewController::showNoDataView(bool show) { pageSupport.showNoDataView(show); }

void CommonWebViewController::loadJSObject(ui::WebView&) { pageSupport.loadStarted(); }

bool CommonWebViewController::shouldStartLoadWithRequest(ui::WebView&, const ui::URLRequest& request,
                                                         ui::WebNavigationType) {
    pageSupport.navigationStarts(request);
    // Every load is allowed here; the support object only records the navigation.
    return true;
}

bool CommonWebViewController::shouldShowResponse(ui::WebView&, const ui::URLRequest&, long statusCode) {
    return pageSupport.acceptsResponse(statusCode);
}

void CommonWebViewController::didFailLoadWithError(ui::WebView&, const ui::WebError& error) {
    pageSupport.loadFailed(error);
}

void CommonWebViewController::webViewDidStartLoad(ui::WebView& webView) { loadJSObject(webView); }

}  // namespace mulan
