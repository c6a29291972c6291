/*
 * Makes a transparent view whose CheckedWebView fills it, plus a screen that places this view
 * under its custom bar. The page load starts in make after the view is built, and the screen's
 * viewDidLoad sizes the view to the space below the bar.
 */
#include "booking/AKeyProgressView.h"

#include "controls/Style.h"
#include "controls/WebPageSupport.h"
#include "platform/ui/Application.h"

namespace mulan {

std::shared_ptr<AKeyProgressView> AKeyProgressView::make(const ui::Rect& frame) {
    auto view = std::make_shared<AKeyProgressView>(frame);
    // The load starts only here, so a view built with the constructor alone stays empty. The
    // address is webSiteAddress() with a fixed page path appended.
    view->webView->loadChecked(ui::URLRequest{webSiteAddress() + "/agreement/new/orderReceiveExplain.html"});
    return view;
}

AKeyProgressView::AKeyProgressView(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(ui::Color::clear());
    webView = CheckedWebView::make(bounds());
    webView->setBackgroundColor(ui::Color::clear());
    // A clear, non-opaque web view lets the screen's own background show through the page.
    webView->setOpaque(false);
    webView->setScalesPageToFit(true);
    addSubview(webView);
}

void AkeyProgressViewCtonroller::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::clear());
    mCustomBar()->addNavigationBarTitle("接单说明");
    const ui::Rect screen = ui::Application::shared().screenBounds();
    // The frame starts at the bar height and is the screen height minus the bar, so the page fills
    // exactly the space under the bar.
    progressView =
        AKeyProgressView::make({0, style::kBarHeight, screen.width(), screen.height() - style::kBarHeight});
    view()->addSubview(progressView);
}

}  // namespace mulan
