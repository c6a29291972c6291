#pragma once

#include <memory>
#include <optional>
#include <string>

#include "controls/Style.h"
#include "platform/ui/WebView.h"

namespace mulan {

// What every in-app web page screen does with its web view, kept in one place: the first page's request (which the
// failure page reloads), the page check (the main frame's answer 404 or 403 is not shown and the empty view
// "暂无结果" covers the web view; any other status, or a navigation that is not http(s), removes it), the failure
// page for failed loads other than cancelled ones (-999), and the page bridge for the service's own pages. The
// screen stays the web view's delegate and hands the calls on.
class WebPageSupport {
public:
    struct Options {
        bool checksPage = true;        // the page check and its empty view
        bool installsBridge = false;   // "jxIOSParams" at every load start
        bool commandFunction = false;  // and the no-op function "iOSParam"
    };

    WebPageSupport() = default;
    WebPageSupport(std::shared_ptr<ui::WebView> webView, Options options);

    // The page background of the web page screens, #F6F6F6.
    static ui::Color pageBackground() { return style::paper(); }
    // A web view filling `page` below the 64-point bar: transparent, scaling pages to fit or not.
    static std::shared_ptr<ui::WebView> makeWebView(const ui::View& page, bool scalesPageToFit);

    const std::shared_ptr<ui::WebView>& webView() const { return webView_; }
    // The first page's request, kept for the reload button of the failure page.
    const std::optional<ui::URLRequest>& firstRequest() const { return firstRequest_; }
    // Loads the first page (nothing for an empty address) and keeps its request.
    void loadFirstPage(const std::optional<std::string>& url);

    // The page check at the navigation decision: a navigation that brings no http(s) answer counts as status 0.
    void navigationStarts(const ui::URLRequest& request);
    // The page check at the main frame's answer: false for 404 and 403.
    bool acceptsResponse(long statusCode);
    // Shows the empty view "暂无结果" over the web view, or removes it; never more than one.
    void showNoDataView(bool show);
    bool isShowingNoDataView() const;
    // Installs the bridge (when the options ask for it) into the document that starts loading.
    void loadStarted();
    // -999 is ignored; any other failure shows the failure page with the first page's request.
    void loadFailed(const ui::WebError& error);

    // Whether the page shown now is one of the service's own pages, from which page commands are taken.
    bool showsServicePage() const;

private:
    std::shared_ptr<ui::WebView> webView_;
    Options options_;
    std::optional<ui::URLRequest> firstRequest_;
};

// The service's web site address: "https://" and the configured "webHost".
std::string webSiteAddress();

// Whether a navigation to this address brings an http(s) answer, whose status the page check reads.
bool isHttpAddress(const std::string& url);
// The page check's verdict on a main frame's answer: 404 and 403 are missing pages, shown as "暂无结果".
bool isMissingPage(long statusCode);

// The text a page element of class `className` holds (`document.querySelector('.NAME').textContent`); a missing
// element reads as the empty text.
std::string pageTextOfClass(ui::WebView& webView, const std::string& className);

}  // namespace mulan
