#pragma once

#include <memory>
#include <optional>
#include <string>

#include "controls/WebFailurePage.h"

namespace mulan {

// A service page whose address is checked before it loads: a plain request to the address goes first, without
// holding the screen up, and the page loads once it has answered; a missing or forbidden page (404, 403) shows
// "暂无结果" over the web view instead. A failed load shows the failure page, whose reload goes through the check
// again. The web view is its own delegate.
class CheckedWebView : public JXWebView, public ui::WebViewDelegate {
public:
    static std::shared_ptr<CheckedWebView> make(const ui::Rect& frame);
    explicit CheckedWebView(const ui::Rect& frame = {}) : JXWebView(frame) {}

    // Keeps the request (the failure page reloads it) and starts its load.
    void loadChecked(ui::URLRequest page);
    void showNoDataView(bool show);

    std::optional<ui::URLRequest> request;

    bool shouldStartLoadWithRequest(ui::WebView&, const ui::URLRequest&, ui::WebNavigationType) override;
    void didFailLoadWithError(ui::WebView&, const ui::WebError&) override;

private:
    void didProbe(const ui::URLRequest& probed, long status);
    std::optional<std::string> checkedAddress_;  // the address whose check let it through, for its load
};

}  // namespace mulan
