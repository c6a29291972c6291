/*
 * Keeps the customer-service screen on its one address. Its own address and empty addresses load
 * in place; any other navigation is cancelled and pushed as a new screen of the same kind. The
 * finished page's title goes into the custom bar.
 */
#include "misc/HelpOnlineServiceController.h"

#include "platform/ui/NavigationController.h"

namespace mulan {

bool HelpOnlineServiceController::shouldStartLoadWithRequest(ui::WebView& webView, const ui::URLRequest& request,
                                                             ui::WebNavigationType navigationType) {
    // The base check runs for its effects; its answer is ignored.
    CommonWebViewController::shouldStartLoadWithRequest(webView, request, navigationType);
    if (request.url.empty() || request.url == onlineServiceUrl) return true;
    open(*this, request.url);
    return false;
}

void HelpOnlineServiceController::webViewDidFinishLoad(ui::WebView& webView) {
    const std::string title = webView.stringByEvaluatingJavaScriptFromString("document.title");
    // An empty document title leaves the bar as it was.
    if (!title.empty()) mCustomBar()->addNavigationBarTitle(title);
}

void HelpOnlineServiceController::open(ui::ViewController& from, const std::string& address) {
    auto* stack = from.navigationController();
    // Without a navigation stack, nothing opens.
    if (!stack) return;
    auto next = std::make_shared<HelpOnlineServiceController>();
    next->onlineServiceUrl = address;
    stack->pushViewController(next, true);
}

}  // namespace mulan
