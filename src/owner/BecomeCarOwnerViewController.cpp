/*
 * Shows the owner enlist web page and decides each navigation it starts through
 * ownerentry::enlistDecision, after the base check has run. The become-owner command pushes the
 * add-car wizard, allowed pages load, online-service pages go to HelpOnlineServiceController, and
 * everything else is refused.
 */
#include "owner/BecomeCarOwnerViewController.h"

#include "controls/JSObjectUtil.h"
#include "controls/Style.h"
#include "misc/HelpOnlineServiceController.h"
#include "owner/AddCarViewController.h"
#include "owner/OwnerEntryRules.h"
#include "platform/Services.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/NavigationController.h"

namespace mulan {

void BecomeCarOwnerViewController::viewDidLoad() {
    CommonWebViewController::viewDidLoad();
    view()->setBackgroundColor(style::paper());
    if (titleStr) mCustomBar()->addNavigationBarTitle(*titleStr);
}

bool BecomeCarOwnerViewController::shouldStartLoadWithRequest(ui::WebView& webView, const ui::URLRequest& request,
                                                              ui::WebNavigationType navigationType) {
    // The base controller's answer is ignored; only the decision below says whether the page
    // loads.
    CommonWebViewController::shouldStartLoadWithRequest(webView, request, navigationType);
    const auto decision = ownerentry::enlistDecision(request.url, navigationType, webView.documentURL(),
                                                     urlStr.value_or(""), platform::Services::current().config());
    auto* stack = navigationController();
    switch (decision) {
        case ownerentry::EnlistDecision::BecomeOwner:
            platform::AnalyticsService::shared().event("OwnerCertification_IntroduceJoinClick");
            // With no navigation stack the command is still refused and nothing opens.
            if (stack) stack->pushViewController(std::make_shared<AddCarViewController>(), true);
            return false;
        case ownerentry::EnlistDecision::Allow: return true;
        case ownerentry::EnlistDecision::OnlineService:
            HelpOnlineServiceController::open(*this, request.url);
            return false;
        case ownerentry::EnlistDecision::Refuse: return false;
    }
    // Reached only for a decision outside the four cases, which is refused.
    return false;
}

}  // namespace mulan
