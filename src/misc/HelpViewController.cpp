/*
 * Routes help-centre navigations. Chat links go to the customer-service screen through
 * openChatLink, the help page itself loads in place, and any other address opens in a
 * customer-service screen. openChatLink is also used by other web screens.
 */
#include "misc/HelpViewController.h"

#include "Services/Singleton/JXSingleton.h"
#include "misc/HelpOnlineServiceController.h"
#include "platform/Services.h"
#include "platform/base/Config.h"
#include "rules/WebPageRules.h"

namespace mulan {

bool openChatLink(ui::ViewController& from, const ui::URLRequest& request, ui::WebNavigationType navigationType) {
    // Only script-set navigations can be chat links; taps on links and every other kind return
    // false at once.
    if (navigationType != ui::WebNavigationType::Other) return false;
    const auto& user = JXSingleton::shareInstance().global.userModel;
    auto address = chatLinkAddress(request.url, platform::Services::current().config().string("onlineServiceChatUrl"),
                                   user.id);
    // Without an address the navigation is not treated as a chat link, and the caller carries on.
    if (!address) return false;
    HelpOnlineServiceController::open(from, *address);
    return true;
}

std::optional<std::string> HelpViewController::firstPageAddress() const {
    return helpCentreAddress(webSiteAddress(), paramStr);
}

bool HelpViewController::shouldStartLoadWithRequest(ui::WebView& webView, const ui::URLRequest& request,
                                                    ui::WebNavigationType navigationType) {
    CommonWebViewController::shouldStartLoadWithRequest(webView, request, navigationType);
    // Tested before the page comparison, so a chat link never loads in place.
    if (openChatLink(*this, request, navigationType)) return false;
    // When there is no help-centre address, no address matches it, so every non-empty address is
    // pushed.
    if (request.url.empty() || request.url == firstPageAddress()) return true;
    HelpOnlineServiceController::open(*this, request.url);
    return false;
}

}  // namespace mulan
