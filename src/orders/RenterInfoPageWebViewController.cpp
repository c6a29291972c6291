/*
 * Shows a web page under the screen's custom bar, which starts clear, empty and without its line.
 * A transparent web view fills the view, and the bar is kept on top of it. Load decisions,
 * response status checks and load failures all go to `WebPageSupport`. Scrolling switches the bar
 * between its clear and veiled looks.
 */
#include "orders/RenterInfoPageWebViewController.h"

#include "controls/Style.h"
#include "platform/ui/Label.h"
#include "screen/AbsNavigationBar.h"

namespace mulan {

namespace {
}

void RenterInfoPageWebViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    auto& bar = *mCustomBar();
    bar.setBackgroundColor(ui::Color::clear());
    bar.lineImageView->setHidden(true);
    bar.titleLabel->setText("");
    view()->setBackgroundColor(WebPageSupport::pageBackground());

    // The web view covers the whole view and goes in at index 0, beneath the bar, so page content
    // scrolls under the see-through bar.
    commonWebView = std::make_shared<ui::WebView>(view()->bounds());
    commonWebView->setScalesPageToFit(true);
    commonWebView->setBackgroundColor(ui::Color::clear());
    commonWebView->setOpaque(false);
    // The controller is both the page's delegate and its scroll view's delegate;
    // `shared_from_this` needs the controller to be owned by a `shared_ptr` before this runs.
    auto self = std::static_pointer_cast<RenterInfoPageWebViewController>(shared_from_this());
    commonWebView->setDelegate(self);
    commonWebView->scrollView()->setDelegate(self);
    view()->insertSubview(commonWebView, 0);
    pageSupport = WebPageSupport(commonWebView, {true, false, false});
    pageSupport.loadFirstPage(urlStr);
    // `urlRequest` is read back from `pageSupport` after `loadFirstPage` has been given `urlStr`.
    urlRequest = pageSupport.firstRequest();
    view()->bringSubviewToFront(bar);
}

bool RenterInfoPageWebViewController::shouldStartLoadWithRequest(ui::WebView&, const ui::URLRequest& request,
                                                                 ui::WebNavigationType) {
    // Every navigation is reported to `pageSupport` and then allowed.
    pageSupport.navigationStarts(request);
    return true;
}

bool RenterInfoPageWebViewController::shouldShowResponse(ui::WebView&, const ui::URLRequest&, long statusCode) {
    return pageSupport.acceptsResponse(statusCode);
}

void RenterInfoPageWebViewController::didFailLoadWithError(ui::WebView&, const ui::WebError& error) {
    pageSupport.loadFailed(error);
}

void RenterInfoPageWebViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    auto& bar = *mCustomBar();
    // The comparison is strict, so an offset exactly equal to `style::kBarHeight` still leaves the
    // bar clear.
    const bool scrolled = scrollView.contentOffset().y > style::kBarHeight;
    bar.setBackgroundColor(scrolled ? style::barVeil() : ui::Color::clear());
    bar.lineImageView->setHidden(!scrolled);
    bar.titleLabel->setText(scrolled ? "租客个人主页" : "");
}

}  // namespace mulan
