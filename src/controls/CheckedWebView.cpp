#include "controls/CheckedWebView.h"

#include "controls/CommonNoDataView.h"
#include "platform/base/WeakBind.h"
#include "platform/net/HttpEngine.h"

namespace mulan {

namespace {

bool isCheckedWebAddress(const std::string& url) {
    return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
}

}  // namespace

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
    if (!isCheckedWebAddress(next.url)) return true;
    if (checkedAddress_ == next.url) {
        checkedAddress_.reset();
        return true;
    }
    platform::HttpRequest check;
    check.url = next.url;
    check.timeout = next.timeoutInterval;
    platform::HttpEngine::shared().send(
        std::move(check), bindWeak(*this, [next](CheckedWebView& view, platform::HttpResponse answer) {
            view.didProbe(next, answer.completed() ? answer.status : 0);
        }));
    return false;
}

void CheckedWebView::didProbe(const ui::URLRequest& probed, long status) {
    if (status == 404 || status == 403) return showNoDataView(true);
    showNoDataView(false);
    checkedAddress_ = probed.url;
    loadRequest(probed);
}

void CheckedWebView::showNoDataView(bool show) { CommonNoDataView::showIn(*this, show, "暂无结果"); }

void CheckedWebView::didFailLoadWithError(ui::WebView&, const ui::WebError& error) {
    if (error.code == ui::WebError::kCancelled || !request) return;
    showFailPageWithRequest(*request);
}

}  // namespace mulan
