#pragma once

#include <optional>
#include <string>

#include "screen/CommonWebViewController.h"

namespace mulan {

// The help centre, on a tab the opener may set ("0" renter help, "1" owner help). Its page stays in place; chat
// links and every other address open in the customer-service page.
class HelpViewController : public CommonWebViewController {
public:
    HelpViewController() { setTitle("帮助中心"); }
    std::string className() const override { return "HelpViewController"; }

    // The tab put after "?tab="; none gives an empty value.
    std::optional<std::string> paramStr;

    bool shouldStartLoadWithRequest(ui::WebView& webView, const ui::URLRequest& request,
                                    ui::WebNavigationType navigationType) override;

protected:
    WebPageSupport::Options pageOptions() const override { return {true, false, false}; }
    bool scalesPagesToFit() const override { return false; }
    std::optional<std::string> firstPageAddress() const override;
};

// A chat link of a help page set by the page's script (a navigation of the kind "other"): opens the customer-service
// page at its address for the logged-in user and returns true; false for any other navigation.
bool openChatLink(ui::ViewController& from, const ui::URLRequest& request, ui::WebNavigationType navigationType);

}  // namespace mulan
