#pragma once

#include <memory>
#include <optional>
#include <string>

#include "controls/WebFailurePage.h"

namespace mulan {

// A service page checked by the status of its own answer, so that nothing is fetched twice: a missing or forbidden
// page (404, 403) is not shown and "暂无结果" covers the web view instead; any other answer, or a navigation without
// an http(s) answer, removes it. A failed load (other than a cancelled one) shows the failure page, whose reload
// loads the first page again. The web view is its own delegate.
class CheckedWebView : public JXWebView, public ui::WebViewDelegate {
public:
    static std::shared_ptr<CheckedWebView> make(const ui::Rect& frame);
    explicit CheckedWebView(const ui::Rect& frame = {}) : JXWebView(frame) {}

    // Keeps the request (the failure page reloads it) and starts its load.
    void loadChecked(ui::URLRequest page);
    void showNoDataView(bool show);

    std::optional<ui::URLRequest> request;

    bool shouldStartLoadWithRequest(ui::WebView&, const ui::URLRequest&, ui::WebNavigationType) override;
    bool shouldShowResponse(ui::WebView&, const ui::URLRequest&, long statusCode) override;
    void didFailLoadWithError(ui::WebView&, const ui::WebError&) override;
};

}  // namespace mulan
