/*
 * Loads the calculator page into a web view run by WebPageSupport and keeps the share fields
 * current as pages load. shouldStartLoadWithRequest records each allowed address as shareUrl,
 * webViewDidFinishLoad reads the result text, and the share button sends both together with
 * kShareDesc.
 */
#include "owner/CalculatorController.h"

#include "Services/Models/SearchModels.h"
#include "controls/JXSocialShareView.h"
#include "controls/Style.h"
#include "owner/OwnerEntryRules.h"
#include "platform/Services.h"

namespace mulan {

std::string CalculatorController::startPage() { return webSiteAddress() + "/activities/calcul/index.html"; }

void CalculatorController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(style::paper());
    mCustomBar()->addNavigationBarTitle("养车计算器");
    mCustomBar()->rightButton->setTitle("分享");
    shareDesc = kShareDesc;
    shareUrl = startPage();
    webView = WebPageSupport::makeWebView(*view(), true);
    webView->setDelegate(std::static_pointer_cast<CalculatorController>(shared_from_this()));
    view()->insertSubview(webView, 0);
    pageSupport_ = WebPageSupport(webView, {true, false, false});
    pageSupport_.loadFirstPage(shareUrl);
    // Keeps the first request that WebPageSupport made in loadFirstPage.
    request = pageSupport_.firstRequest();
}

bool CalculatorController::shouldStartLoadWithRequest(ui::WebView&, const ui::URLRequest& next,
                                                      ui::WebNavigationType) {
    // WebPageSupport sees every navigation, including ones refused just after.
    pageSupport_.navigationStarts(next);
    if (!ownerentry::calculatorAllows(next.url, platform::Services::current().config())) return false;
    shareUrl = next.url;
    return true;
}

bool CalculatorController::shouldShowResponse(ui::WebView&, const ui::URLRequest&, long statusCode) {
    return pageSupport_.acceptsResponse(statusCode);
}

void CalculatorController::webViewDidFinishLoad(ui::WebView& view) {
    // On the start page the share title is the calculator's fixed name; on any other page it is
    // the text the page holds in its '.moneytip3' element.
    shareContent = shareUrl == startPage() ? std::string("养车计算器")
                                           : view.stringByEvaluatingJavaScriptFromString(
                                                 "document.querySelector('.moneytip3').innerText");
}

void CalculatorController::didFailLoadWithError(ui::WebView&, const ui::WebError& error) {
    pageSupport_.loadFailed(error);
}

void CalculatorController::onRightButtonPress() {
    ShareInfoModel model;
    model.wapUrl = shareUrl;
    model.shareContent = shareDesc;
    // The page text is the share title, and the fixed description is its content.
    model.shareTitle = shareContent;
    JXSocialShareView::create(model, 0)->show();
}

}  // namespace mulan
