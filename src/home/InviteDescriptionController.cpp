#include "home/InviteDescriptionController.h"

#include "controls/CommonNoDataView.h"
#include "controls/WebFailurePage.h"
#include "controls/WebPageSupport.h"
#include "platform/base/WeakBind.h"
#include "platform/net/HttpEngine.h"
#include "platform/ui/Application.h"
#include "screen/AbsNavigationBar.h"

namespace mulan {

namespace {
constexpr double kDescriptionBarHeight = 64;

bool isCheckedInviteAddress(const std::string& url) { return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0; }
}  // namespace

void InviteDescriptionController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::white(246.0 / 255));
    mCustomBar()->addNavigationBarTitle("邀请说明");
    const ui::Rect screen = ui::Application::shared().screenBounds();
    webView = std::make_shared<JXWebView>(
        ui::Rect{0, kDescriptionBarHeight, screen.width(), screen.height() - kDescriptionBarHeight});
    webView->setBackgroundColor(ui::Color::clear());
    webView->setOpaque(false);
    webView->setScalesPageToFit(true);
    webView->setDelegate(std::static_pointer_cast<InviteDescriptionController>(weakOf(*this).lock()));
    view()->addSubview(webView);
    request = ui::URLRequest{webSiteAddress() + "/agreement/new/inviteExplain.html"};
    webView->loadRequest(*request);
}

bool InviteDescriptionController::shouldStartLoadWithRequest(ui::WebView&, const ui::URLRequest& next,
                                                             ui::WebNavigationType) {
    if (!isCheckedInviteAddress(next.url)) return true;
    if (checkedAddress_ == next.url) {
        checkedAddress_.reset();
        return true;
    }
    // The page's address is checked first, without holding the screen up; the load goes ahead once the check
    // has answered, or is refused for a missing or forbidden page.
    platform::HttpRequest check;
    check.url = next.url;
    check.timeout = next.timeoutInterval;
    platform::HttpEngine::shared().send(
        std::move(check), bindWeak(*this, [next](InviteDescriptionController& screen, platform::HttpResponse answer) {
            screen.didProbe(next, answer.completed() ? answer.status : 0);
        }));
    return false;
}

void InviteDescriptionController::didProbe(const ui::URLRequest& probed, long status) {
    if (status == 404 || status == 403) return showNoDataView(true);
    showNoDataView(false);
    checkedAddress_ = probed.url;
    webView->loadRequest(probed);
}

void InviteDescriptionController::showNoDataView(bool show) { CommonNoDataView::showIn(*webView, show, "暂无结果"); }

void InviteDescriptionController::didFailLoadWithError(ui::WebView&, const ui::WebError& error) {
    if (error.code == ui::WebError::kCancelled || !request) return;
    webView->showFailPageWithRequest(*request);
}

}  // namespace mulan
