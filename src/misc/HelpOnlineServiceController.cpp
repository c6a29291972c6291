#include "misc/HelpOnlineServiceController.h"

#include "platform/base/WeakBind.h"
#include "platform/ui/Application.h"

namespace mulan {

void HelpOnlineServiceController::viewDidLoad() {
    CommonWebViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::rgb(246, 246, 246));
    const ui::Rect screen = ui::Application::shared().screenBounds();
    webView = std::make_shared<ui::WebView>(ui::Rect{0, 64, screen.width(), screen.height() - 64});
    webView->setBackgroundColor(ui::Color::clear());
    webView->setDelegate(weakOf(*this));
    view()->addSubview(webView);
    if (onlineServiceUrl) webView->loadRequest({*onlineServiceUrl});
}

void HelpOnlineServiceController::webViewDidFinishLoad(ui::WebView& view) {
    const std::string title = view.stringByEvaluatingJavaScriptFromString("document.title");
    if (!title.empty()) mCustomBar()->addNavigationBarTitle(title);
}

}  // namespace mulan
