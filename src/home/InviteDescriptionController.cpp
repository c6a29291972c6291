/*
 * Builds the explanation screen: the bar titled 邀请说明 over a transparent, page-scaling
 * CheckedWebView that fills the screen below the bar and loads the invite-explanation page under
 * the site's address.
 */
#include "home/InviteDescriptionController.h"

#include "controls/Style.h"
#include "controls/WebPageSupport.h"
#include "platform/ui/Application.h"
#include "screen/AbsNavigationBar.h"

namespace mulan {

void InviteDescriptionController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(style::paper());
    mCustomBar()->addNavigationBarTitle("邀请说明");
    const ui::Rect screen = ui::Application::shared().screenBounds();
    // The web view starts kBarHeight down and is that much shorter, so it ends at the screen's
    // bottom edge.
    webView = CheckedWebView::make(
        ui::Rect{0, style::kBarHeight, screen.width(), screen.height() - style::kBarHeight});
    webView->setBackgroundColor(ui::Color::clear());
    webView->setOpaque(false);
    webView->setScalesPageToFit(true);
    view()->addSubview(webView);
    webView->loadChecked(ui::URLRequest{webSiteAddress() + "/agreement/new/inviteExplain.html"});
}

}  // namespace mulan
