#include "booking/AKeyProgressView.h"

#include "controls/CommonNoDataView.h"
#include "controls/WebFailurePage.h"
#include "controls/WebPageSupport.h"
#include "platform/base/WeakBind.h"
#include "platform/net/HttpEngine.h"
#include "platform/ui/Application.h"

namespace mulan {

namespace {
constexpr double kBarAKeyProgress = 64;

bool isCheckedProgressAddress(const std::string& url) {
    return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
}
}  // namespace

std::shared_ptr<AKeyProgressView> AKeyProgressView::make(const ui::Rect& frame) {
    auto view = std::make_shared<AKeyProgressView>(frame);
    view->webView->setDelegate(view);
    view->request = ui::URLRequest{webSiteAddress() + "/agreement/new/orderReceiveExplain.html"};
    view->webView->loadRequest(*view->request);
    return view;
}

AKeyProgressView::AKeyProgressView(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(ui::Color::clear());
    webView = std::make_shared<JXWebView>(bounds());
    webView->setBackgroundColor(ui::Color::clear());
    webView->setOpaque(false);
    webView->setScalesPageToFit(true);
    addSubview(webView);
}

bool AKeyProgressView::shouldStartLoadWithRequest(ui::WebView&, const ui::URLRequest& next, ui::WebNavigationType) {
    if (!isCheckedProgressAddress(next.url)) return true;
    if (checkedAddress_ == next.url) {
        checkedAddress_.reset();
        return true;
    }
    // The page's address is checked first, without holding the screen up; the load goes ahead once the check has
    // answered, or is refused for a missing or forbidden page.
    platform::HttpRequest check;
    check.url = next.url;
    check.timeout = next.timeoutInterval;
    platform::HttpEngine::shared().send(
        std::move(check), bindWeak(*this, [next](AKeyProgressView& view, platform::HttpResponse answer) {
            view.didProbe(next, answer.completed() ? answer.status : 0);
        }));
    return false;
}

void AKeyProgressView::didProbe(const ui::URLRequest& probed, long status) {
    if (status == 404 || status == 403) return showNoDataView(true);
    showNoDataView(false);
    checkedAddress_ = probed.url;
    webView->loadRequest(probed);
}

void AKeyProgressView::showNoDataView(bool show) { CommonNoDataView::showIn(*webView, show, "暂无结果"); }

void AKeyProgressView::didFailLoadWithError(ui::WebView&, const ui::WebError& error) {
    if (error.code == ui::WebError::kCancelled || !request) return;
    webView->showFailPageWithRequest(*request);
}

void AkeyProgressViewCtonroller::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::clear());
    mCustomBar()->addNavigationBarTitle("接单说明");
    const ui::Rect screen = ui::Application::shared().screenBounds();
    progressView =
        AKeyProgressView::make({0, kBarAKeyProgress, screen.width(), screen.height() - kBarAKeyProgress});
    view()->addSubview(progressView);
}

}  // namespace mulan
