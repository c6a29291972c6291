#pragma once

#include <functional>
#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/WebView.h"

namespace mulan {

// The network-failure page that every in-app web page shows when its page cannot be loaded: the Wi-Fi picture,
// "网络不给力哟!", "请检查您的网络设置" and a reload button, all direct subviews of the web view above its scroll
// view, centred on it. Its two carriers are the JXExtension operations of every web view and JXWebView.
struct WebFailurePage {
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::ImageView> promptImageView;
    std::shared_ptr<ui::Label> promptLabel;
    std::shared_ptr<ui::Button> reloadButton;

    // Makes the four elements, shown or hidden, and adds them to the web view; the reload button calls `reload`.
    static WebFailurePage addTo(ui::WebView& webView, bool hidden, std::function<void()> reload);
    // Places the elements for the web view's bounds: the labels span the main screen's width, centred on the web
    // view; the title's centre 10 points above the web view's centre; the picture's bottom 32 points above the
    // title, the hint 10 points below it, the button 28 points below the hint.
    void layout(const ui::WebView& webView) const;
    void setHidden(bool hidden) const;
};

// The failure page for every web view (the platform's web view extended). The request to reload is kept with the
// web view.
namespace JXExtension {

// Adds a new, visible failure page and keeps the request.
void showDidFailLoadViewWithRequest(ui::WebView& webView, const ui::URLRequest& request);
// The reload button: removes every direct subview of the web view except its own scroll view (every failure page
// and anything else the host laid directly on the web view), then loads the kept request.
void clickReloadBtn(ui::WebView& webView);
std::optional<ui::URLRequest> customRequest(const ui::WebView& webView);
void setCustomRequest(ui::WebView& webView, const std::optional<ui::URLRequest>& request);

}  // namespace JXExtension

// A web view that builds its failure page once, hidden, when it is made, shows it at a failure and hides it again
// at the reload.
class JXWebView : public ui::WebView {
public:
    explicit JXWebView(const ui::Rect& frame = {});
    std::string className() const override { return "JXWebView"; }

    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::ImageView> promptImageView;
    std::shared_ptr<ui::Label> promptLabel;
    std::shared_ptr<ui::Button> reloadButton;
    std::optional<ui::URLRequest> customRequest;
    bool flag = false;  // nothing reads it

    // Keeps the request and shows the page.
    void showFailPageWithRequest(const ui::URLRequest& request);
    // The reload button: hides the page and loads the kept request.
    void clickReloadBtn();

    void layoutSubviews() override;

private:
    WebFailurePage page() const { return {titleLabel, promptImageView, promptLabel, reloadButton}; }
};

}  // namespace mulan
