/*
 * Bundles what web page screens do with their web view: the first request, the page check with its
 * empty view, the bridge install and the failure page. The owning screen forwards its delegate
 * callbacks to `navigationStarts`, `acceptsResponse`, `loadStarted` and `loadFailed`. The page
 * check keeps at most one CommonNoDataView among the web view's direct subviews. `loadFirstPage`
 * must run first, because `loadFailed` shows the failure page only when a first request was kept.
 */
#include "controls/WebPageSupport.h"

#include "controls/CommonNoDataView.h"
#include "controls/JSObjectUtil.h"
#include "controls/Style.h"
#include "controls/WebFailurePage.h"
#include "platform/Services.h"
#include "platform/base/Config.h"
#include "platform/ui/Application.h"

namespace mulan {

bool isHttpAddress(const std::string& url) { return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0; }

bool isMissingPage(long statusCode) { return statusCode == 404 || statusCode == 403; }

WebPageSupport::WebPageSupport(std::shared_ptr<ui::WebView> webView, Options options)
    : webView_(std::move(webView)), options_(options) {}

std::shared_ptr<ui::WebView> WebPageSupport::makeWebView(const ui::View& page, bool scalesPageToFit) {
    const ui::Rect bounds = page.bounds();
    // The web view starts at the bar's height; its height is clamped to 0 when the page is shorter
    // than the bar.
    auto webView = std::make_shared<ui::WebView>(
        ui::Rect{0, style::kBarHeight, bounds.size.width, std::max(0.0, bounds.size.height - style::kBarHeight)});
    webView->setBackgroundColor(ui::Color::clear());
    webView->setOpaque(false);
    webView->setScalesPageToFit(scalesPageToFit);
    return webView;
}

void WebPageSupport::loadFirstPage(const std::optional<std::string>& url) {
    // A missing web view, a `nullopt` address or an empty address loads nothing and leaves any
    // earlier request kept.
    if (!webView_ || !url || url->empty()) return;
    firstRequest_ = ui::URLRequest{*url};
    webView_->loadRequest(*firstRequest_);
}

void WebPageSupport::navigationStarts(const ui::URLRequest& request) {
    // Http(s) navigations are left alone here; their answer is judged later in `acceptsResponse`.
    if (options_.checksPage && !isHttpAddress(request.url)) showNoDataView(false);
}

bool WebPageSupport::acceptsResponse(long statusCode) {
    if (!options_.checksPage) return true;
    const bool missing = isMissingPage(statusCode);
    // Every checked answer clears the old empty view first: 200 removes it, and 404 replaces it
    // with a new one.
    showNoDataView(missing);
    return !missing;
}

void WebPageSupport::showNoDataView(bool show) {
    if (!webView_) return;
    auto subviews = webView_->subviews();  // removing changes the list
    for (const auto& view : subviews) {
        if (dynamic_cast<CommonNoDataView*>(view.get())) view->removeFromSuperview();
    }
    if (!show) return;
    const double width = ui::Application::shared().screenBounds().size.width;
    // The view is as wide as the screen and as tall as the web view.
    auto noData = std::make_shared<CommonNoDataView>(ui::Rect{0, 0, width, webView_->bounds().size.height});
    noData->setBackgroundColor(pageBackground());  // covers the page that stays shown under it
    noData->showNoDataViewWithText("暂无结果", "");
    webView_->addSubview(noData);
}

bool WebPageSupport::isShowingNoDataView() const {
    if (!webView_) return false;
    for (const auto& view : webView_->subviews()) {
        if (dynamic_cast<CommonNoDataView*>(view.get())) return true;
    }
    return false;
}

void WebPageSupport::loadStarted() {
    if (webView_ && options_.installsBridge) JSObjectUtil::loadJSObject(*webView_, options_.commandFunction);
}

void WebPageSupport::loadFailed(const ui::WebError& error) {
    // A cancelled load changes nothing: no empty-view removal and no failure page.
    if (!webView_ || error.code == ui::WebError::kCancelled) return;
    if (options_.checksPage) showNoDataView(false);  // no answer counts as status 0
    // Without a first request, a failed load shows no failure page.
    if (firstRequest_) JXExtension::showDidFailLoadViewWithRequest(*webView_, *firstRequest_);
}

bool WebPageSupport::showsServicePage() const {
    return webView_ && JSObjectUtil::isServicePage(webView_->documentURL(), platform::Services::current().config());
}

std::string webSiteAddress() { return "https://" + platform::Services::current().config().string("webHost"); }

std::string pageTextOfClass(ui::WebView& webView, const std::string& className) {
    return webView.stringByEvaluatingJavaScriptFromString("document.querySelector('." + className + "').textContent");
}

}  // namespace mulan
