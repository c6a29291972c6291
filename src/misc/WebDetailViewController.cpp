/*
 * Extends the common web screen for a banner. The share button is decided at load from the banner
 * and isShowShareBtn, and page commands from the page are intercepted. "CarWebDetail" copies the
 * page's share fields into the banner and retitles the bar, while the other commands push native
 * screens. The share button sends the banner's fields to the share panel.
 */
#include "misc/WebDetailViewController.h"

#include "cardetail/OpenCarDetail.h"
#include "controls/JXSocialShareView.h"
#include "home/ActivityViewController.h"
#include "platform/ui/NavigationController.h"
#include "rules/WebPageRules.h"
#include "search/SearchViewController.h"

namespace mulan {

void WebDetailViewController::viewDidLoad() {
    CommonWebViewController::viewDidLoad();
    // The button is decided only here, so an externalUrl set later by takeShareFields does not
    // reveal it.
    const bool share = isShowShareBtn && bannerModel.externalUrl;
    mCustomBar()->rightButton->setTitle(share ? std::optional<std::string>("分享") : std::nullopt);
    mCustomBar()->rightButton->setHidden(!share);
}

std::optional<std::string> WebDetailViewController::initialTitle() const {
    return bannerModel.shareTitle.value_or("沐岚租车，玩赚车生活！");
}

bool WebDetailViewController::shouldStartLoadWithRequest(ui::WebView& webView, const ui::URLRequest& request,
                                                         ui::WebNavigationType navigationType) {
    // The base class's answer is ignored; only this method's own result decides whether the page
    // loads.
    CommonWebViewController::shouldStartLoadWithRequest(webView, request, navigationType);
    // Only navigations of type Other that carry a page command are intercepted. Everything else
    // loads normally.
    if (navigationType != ui::WebNavigationType::Other || !isPageCommand(request.url)) return true;
    auto command = findPageCommand(request.url, {"CarList", "CarDetail", "CarSearch", "CarWebDetail"});
    if (!command) return true;  // another word: an ordinary address
    // When service pages are not shown, known commands are blocked without opening anything.
    if (!pageSupport.showsServicePage()) return false;
    auto* stack = navigationController();
    if (command->word == "CarWebDetail") {
        takeShareFields(webView);
    } else if (command->word == "CarSearch") {
        if (stack) stack->pushViewController(std::make_shared<SearchViewController>(), true);
    } else if (command->id && stack) {
        if (command->word == "CarList") {
            auto list = std::make_shared<ActivityViewController>();
            list->subjectId = command->id;
            list->titleStr = bannerModel.shareTitle;
            stack->pushViewController(list, true);
        } else {
            CarModel car;
            car.id = command->id;
            auto detail = carDetailScreen(car);
            stack->pushViewController(detail, true);
        }
    }
    return false;
}

void WebDetailViewController::takeShareFields(ui::WebView& webView) {
    bannerModel.shareContent = pageTextOfClass(webView, "shareContent");
    bannerModel.shareTitle = pageTextOfClass(webView, "shareTitle");
    bannerModel.shareImageUrl = pageTextOfClass(webView, "shareImageUrl");
    bannerModel.externalUrl = pageTextOfClass(webView, "shareUrl");
    // The title falls back from the share title to the share content, then to an empty string.
    mCustomBar()->addNavigationBarTitle(bannerModel.shareTitle ? *bannerModel.shareTitle
                                                               : bannerModel.shareContent.value_or(""));
}

void WebDetailViewController::onRightButtonPress() {
    ShareInfoModel share;
    // Each share field is copied from the banner.
    share.wapUrl = bannerModel.externalUrl;
    share.shareContent = bannerModel.shareContent;
    share.shareTitle = bannerModel.shareTitle;
    share.shareImageUrl = bannerModel.shareImageUrl;
    JXSocialShareView::create(share, 0)->show();
}

}  // namespace mulan
