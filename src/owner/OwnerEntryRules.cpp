/*
 * Decides which web navigations the owner-enlist page and the calculator may perform. The only
 * test of where an address points is JSObjectUtil::isServicePage.
 */
#include "owner/OwnerEntryRules.h"

#include "controls/JSObjectUtil.h"

namespace mulan::ownerentry {

EnlistDecision enlistDecision(const std::string& url, ui::WebNavigationType type, const std::string& shownPage,
                              const std::string& enlistPage, const platform::Config& config) {
    const bool command = url.find("htp://iOSParam") != std::string::npos &&
                         url.find("BecomeCarOwner") != std::string::npos;
    // All four conditions must hold: a script-driven navigation (Other), a known enlist page, that
    // page currently shown, and its address a service page.
    if (command && type == ui::WebNavigationType::Other && !enlistPage.empty() && shownPage == enlistPage &&
        JSObjectUtil::isServicePage(shownPage, config)) {
        return EnlistDecision::BecomeOwner;
    }
    // An empty enlistPage never matches, so for that screen only empty URLs are allowed here.
    if (url.empty() || (!enlistPage.empty() && url == enlistPage)) return EnlistDecision::Allow;
    if (JSObjectUtil::isServicePage(url, config)) return EnlistDecision::OnlineService;
    return EnlistDecision::Refuse;
}

bool calculatorAllows(const std::string& url, const platform::Config& config) {
    return url.empty() || JSObjectUtil::isServicePage(url, config);
}

}  // namespace mulan::ownerentry
