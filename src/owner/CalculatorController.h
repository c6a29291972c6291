#pragma once

#include <memory>
#include <optional>
#include <string>

#include "controls/WebPageSupport.h"
#include "platform/ui/WebView.h"
#include "screen/AbsViewController.h"

namespace mulan {

// The car-cost calculator page of the service's site ("养车计算器") with "分享": the share carries the last page
// allowed to load and the result text of the last page that finished. Only the service's https pages load.
class CalculatorController : public AbsViewController, public ui::WebViewDelegate {
public:
    static constexpr const char* kShareDesc = "快来算算你的爱车出租可以为你带来多少收益吧，坐等收钱哦～";

    CalculatorController() { setTitle("养车计算器"); }
    std::string className() const override { return "CalculatorController"; }

    std::string shareUrl;
    std::string shareDesc;
    std::string shareContent;
    std::shared_ptr<ui::WebView> webView;
    std::optional<ui::URLRequest> request;

    // The calculator's start page on the service's web host.
    static std::string startPage();

    void viewDidLoad() override;
    void onRightButtonPress() override;

    bool shouldStartLoadWithRequest(ui::WebView& view, const ui::URLRequest& request,
                                    ui::WebNavigationType navigationType) override;
    bool shouldShowResponse(ui::WebView& view, const ui::URLRequest& request, long statusCode) override;
    void webViewDidFinishLoad(ui::WebView& view) override;
    void didFailLoadWithError(ui::WebView& view, const ui::WebError& error) override;

private:
    WebPageSupport pageSupport_;
};

}  // namespace mulan
