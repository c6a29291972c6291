/*
 * Makes the web view its own delegate. loadChecked keeps the first request. The status of each
 * answer decides between showing the page and showing the no-data cover. A failed load shows the
 * failure page for the kept request.
 */
#include "controls/CheckedWebView.h"

#include "controls/CommonNoDataView.h"
#include "controls/WebPageSupport.h"

namespace mulan {

std::shared_ptr<CheckedWebView> CheckedWebView::make(const ui::Rect& frame) {
    auto webView = std::make_shared<CheckedWebView>(frame);
    webView->setDelegate(webView);
    return webView;
}

void CheckedWebView::loadChecked(ui::URLRequest page) {
    request = std::move(page);
    loadRequest(*request);
}

bool CheckedWebView::shouldStartLoadWithRequest(ui::WebView&, const ui::URLRequest& next, ui::WebNavigationType) {
    if (!isHttpAddress(next.url)) showNoDataView(false);  // no http answer: nothing is missing
    return true;
}

bool CheckedWebView::shouldShowResponse(ui::WebView&, const ui::URLRequest&, long statusCode) {
    const bool missing = isMissingPage(statusCode);
    showNoDataView(missing);
    // Returning false keeps a missing page's body from being shown under the cover.
    return !missing;
}

void CheckedWebView::showNoDataView(bool show) { CommonNoDataView::showIn(*this, show, "暂无结果"); }

void CheckedWebView::didFailLoadWithError(ui::WebView&, const ui::WebError& error) {
    // Without a kept request the failure page has nothing to reload, so it is not shown.
    if (error.code == ui::WebError::kCancelled || !request) return;
    showNoDataView(false);  // no answer is not a missing page
    showFailPageWithRequest(*request);
}

}  // namespace mulan
