#pragma once

#include <optional>
#include <string>

#include "Services/Models/SearchModels.h"
#include "screen/CommonWebViewController.h"

namespace mulan {

// The page of a banner record: its address, titled with its share title; the page may hand its share fields to the
// screen ("CarWebDetail") and open the activity list, a car or the search. The opener sets bannerModel and
// isShowShareBtn before pushing it.
class WebDetailViewController : public CommonWebViewController {
public:
    WebDetailViewController() = default;
    std::string className() const override { return "WebDetailViewController"; }

    BannerModel bannerModel;
    // Whether "分享" may be shown; decided once, when the view loads.
    bool isShowShareBtn = false;

    void viewDidLoad() override;
    bool shouldStartLoadWithRequest(ui::WebView& webView, const ui::URLRequest& request,
                                    ui::WebNavigationType navigationType) override;
    // "分享": the banner's address, title, text and picture in the share panel, every channel.
    void onRightButtonPress() override;

protected:
    WebPageSupport::Options pageOptions() const override { return {true, true, true}; }
    std::optional<std::string> firstPageAddress() const override { return bannerModel.externalUrl; }
    std::optional<std::string> initialTitle() const override;

private:
    // Reads the page's share fields into the banner and retitles the bar.
    void takeShareFields(ui::WebView& webView);
};

}  // namespace mulan
