#pragma once

#include <memory>
#include <string>

#include "controls/CheckedWebView.h"
#include "platform/ui/View.h"
#include "screen/AbsViewController.h"

namespace mulan {

// The service's page on how owners take one-key rent orders, in a view: a missing or forbidden page shows "暂无结果"
// instead, and a failed load shows the failure page whose reload loads the page again.
class AKeyProgressView : public ui::View {
public:
    // Makes the view and starts loading the page.
    static std::shared_ptr<AKeyProgressView> make(const ui::Rect& frame);
    explicit AKeyProgressView(const ui::Rect& frame);
    std::string className() const override { return "AKeyProgressView"; }

    std::shared_ptr<CheckedWebView> webView;
};

// The screen "接单说明": nothing but the order-taking page.
class AkeyProgressViewCtonroller : public AbsViewController {
public:
    AkeyProgressViewCtonroller() { setTitle("接单说明"); }
    std::string className() const override { return "AkeyProgressViewCtonroller"; }
    void viewDidLoad() override;

    std::shared_ptr<AKeyProgressView> progressView;
};

}  // namespace mulan
