#include "home/InviteDescriptionController.h"

#include "controls/WebPageSupport.h"
#include "platform/ui/Application.h"
#include "screen/AbsNavigationBar.h"

namespace mulan {

namespace {
constexpr double kDescriptionBarHeight = 64;
}  // namespace

void InviteDescriptionController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::white(246.0 / 255));
    mCustomBar()->addNavigationBarTitle("邀请说明");
    const ui::Rect screen = ui::Application::shared().screenBounds();
    webView = CheckedWebView::make(
        ui::Rect{0, kDescriptionBarHeight, screen.width(), screen.height() - kDescriptionBarHeight});
    webView->setBackgroundColor(ui::Color::clear());
    webView->setOpaque(false);
    webView->setScalesPageToFit(true);
    view()->addSubview(webView);
    webView->loadChecked(ui::URLRequest{webSiteAddress() + "/agreement/new/inviteExplain.html"});
}

}  // namespace mulan
