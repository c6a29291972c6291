#pragma once

#include <string>

#include "platform/base/Config.h"
#include "platform/ui/WebView.h"

namespace mulan::ownerentry {

// What the enlist page does with a navigation (after the page check).
enum class EnlistDecision {
    BecomeOwner,    // the page's own script command: the add-car wizard opens, the load is refused
    Allow,          // a request without address, or the enlist page itself
    OnlineService,  // another https page of the service's web hosts: it opens in the customer-service page
    Refuse,         // anything else: nothing opens
};
// `shownPage` is the address of the page shown now, `enlistPage` the screen's own page. The command counts only
// when the enlist page, shown from the service's host, sets the address by script (a tapped link to it, or a
// script of another page, opens nothing).
EnlistDecision enlistDecision(const std::string& url, ui::WebNavigationType type, const std::string& shownPage,
                              const std::string& enlistPage, const platform::Config& config);

// The calculator loads only the service's https pages (and a request without address).
bool calculatorAllows(const std::string& url, const platform::Config& config);

}  // namespace mulan::ownerentry
