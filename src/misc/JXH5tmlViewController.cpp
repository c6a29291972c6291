/*
 * Lets every navigation load in place except chat links, which go to the customer-service screen.
 * The bar is titled by the finished page, even when that title is empty.
 */
#include "misc/JXH5tmlViewController.h"

#include "misc/HelpViewController.h"

namespace mulan {

bool JXH5tmlViewController::shouldStartLoadWithRequest(ui::WebView&, const ui::URLRequest& request,
                                                       ui::WebNavigationType navigationType) {
    return !openChatLink(*this, request, navigationType);
}

void JXH5tmlViewController::webViewDidFinishLoad(ui::WebView& webView) {
    mCustomBar()->addNavigationBarTitle(webView.stringByEvaluatingJavaScriptFromString("document.title"));
}

}  // namespace mulan
