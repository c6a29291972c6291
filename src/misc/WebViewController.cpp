/*
 * Runs the general web screen. The bar's left button is hidden and its "分享" button stays hidden
 * until a page supplies a share address, and separate back and close buttons are added over the
 * bar. Navigations of type Other carrying a page command are blocked and mapped to a native screen
 * pushed on the stack. After each load the title and share fields are read from the page, and the
 * first page's share fields are kept as a fallback for later pages. Back walks the web history
 * before popping the screen.
 */
#include "misc/WebViewController.h"

#include "Services/Singleton/JXSingleton.h"
#include "account/RenterMaterialAuthViewController.h"
#include "booking/NewNeedRentCarViewController.h"
#include "cardetail/OpenCarDetail.h"
#include "controls/JXSocialShareView.h"
#include "home/ActivityViewController.h"
#include "orders/OrderListViewController.h"
#include "orders/OrderOwnerListViewController.h"
#include "owner/AddCarViewController.h"
#include "owner/BecomeCarOwnerViewController.h"
#include "owner/OwnerViewController.h"
#include "owner/RentPlanningViewController.h"
#include "payment/CouponViewController.h"
#include "payment/MyWalletViewController.h"
#include "payment/SesameViewController.h"
#include "platform/ui/NavigationController.h"
#include "rules/WebPageRules.h"
#include "search/SearchViewController.h"

namespace mulan {

namespace {

constexpr const char* kDefaultTitle = "沐岚租车，玩赚车生活！";

// Each button is 44 by 44 at y 20; back sits at x 0 and close beside it at x 44.
std::shared_ptr<ui::Button> barButton(const std::string& image, double x) {
    auto button = std::make_shared<ui::Button>(ui::Rect{x, 20, 44, 44}, ui::ButtonType::Custom);
    button->setImage(ui::imageNamed(image));
    return button;
}

// The command words in the order they are looked for.
const std::vector<std::string_view> kCommandWords = {
    "CarList",      "CarDetail", "CarSearch",    "ChummagePlan", "RentCarPlan", "RenterCertification",
    "OwnerCertification", "Wallet", "ChummageList", "RentCartList", "AddCar",    "Coupon",
    "LessDeposit",  "CarOwnerList"};

}  // namespace

void WebViewController::viewDidLoad() {
    CommonWebViewController::viewDidLoad();
    mCustomBar()->leftButton->setHidden(true);
    mCustomBar()->rightButton->setTitle("分享");
    mCustomBar()->rightButton->setHidden(true);
    backButton = barButton("common_return", 0);
    // The buttons' actions capture only a weak handle, so they do not own the screen and do
    // nothing once it is gone.
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    backButton->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto screen = std::static_pointer_cast<WebViewController>(weak.lock())) screen->backAction();
    });
    closeButton = barButton("common_close", 44);
    closeButton->setHidden(true);
    closeButton->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto screen = std::static_pointer_cast<WebViewController>(weak.lock())) screen->closeAction();
    });
    view()->addSubview(backButton);
    view()->addSubview(closeButton);
}

bool WebViewController::shouldStartLoadWithRequest(ui::WebView& webView, const ui::URLRequest& request,
                                                   ui::WebNavigationType navigationType) {
    CommonWebViewController::shouldStartLoadWithRequest(webView, request, navigationType);
    // Every intercepted command is blocked, even when openPageCommand opens nothing for it.
    if (navigationType != ui::WebNavigationType::Other || !isPageCommand(request.url)) return true;
    openPageCommand(request.url);
    return false;
}

bool WebViewController::openPageCommand(const std::string& url) {
    // Returns false without opening anything when service pages are not shown.
    if (!pageSupport.showsServicePage()) return false;
    auto command = findPageCommand(url, kCommandWords);
    if (!command) return false;
    std::shared_ptr<ui::ViewController> next;
    const std::string& word = command->word;
    if (word == "CarList" || word == "CarDetail") {
        // CarList and CarDetail without an id open nothing.
        if (!command->id) return false;
        if (word == "CarList") {
            auto list = std::make_shared<ActivityViewController>();
            list->subjectId = command->id;
            // The list inherits this screen's titleStr, which may be empty.
            list->titleStr = titleStr;
            next = list;
        } else {
            CarModel car;
            car.id = command->id;
            auto detail = carDetailScreen(car);
            next = detail;
        }
    } else if (word == "CarSearch") {
        next = std::make_shared<SearchViewController>();
    } else if (word == "ChummagePlan") {
        auto plan = std::make_shared<RentPlanningViewController>();
        plan->formType = 1;
        next = plan;
    } else if (word == "RentCarPlan") {
        next = std::make_shared<NewNeedRentCarViewController>();
    } else if (word == "RenterCertification") {
        auto documents = std::make_shared<RenterMaterialAuthViewController>();
        documents->userModel = globalModel->userModel;
        documents->materialType = 0;
        next = documents;
    } else if (word == "OwnerCertification") {
        auto enlist = std::make_shared<BecomeCarOwnerViewController>();
        enlist->urlStr = webSiteAddress() + "/activities/ownerEnlist/index.html";
        enlist->titleStr = "车主认证";
        next = enlist;
    } else if (word == "Wallet") {
        next = std::make_shared<MyWalletViewController>();
    } else if (word == "ChummageList") {
        next = std::make_shared<OrderOwnerListViewController>();
    } else if (word == "RentCartList") {
        next = std::make_shared<OrderListViewController>();
    } else if (word == "AddCar") {
        next = std::make_shared<AddCarViewController>();
    } else if (word == "Coupon") {
        next = std::make_shared<CouponViewController>();
    } else if (word == "LessDeposit") {
        next = std::make_shared<SesameViewController>();
    } else if (word == "CarOwnerList") {
        next = std::make_shared<OwnerViewController>();
    }
    // A word that matched no branch, or a screen without a navigation stack, opens nothing and
    // gives false.
    if (!next || !navigationController()) return false;
    navigationController()->pushViewController(next, true);
    return true;
}

void WebViewController::webViewDidFinishLoad(ui::WebView& webView) {
    // The page title is read through document.title. An empty title falls back to titleStr, then
    // to the default text.
    const std::string pageTitle = webView.stringByEvaluatingJavaScriptFromString("document.title");
    mCustomBar()->addNavigationBarTitle(!pageTitle.empty() ? pageTitle : titleStr.value_or(kDefaultTitle));

    shareInfoModel.wapUrl = pageTextOfClass(webView, "shareUrl");
    shareInfoModel.shareImageUrl = pageTextOfClass(webView, "shareImageUrl");
    shareInfoModel.shareTitle = pageTextOfClass(webView, "shareTitle");
    shareInfoModel.shareContent = pageTextOfClass(webView, "shareContent");
    // The whole model is replaced, not just the address. For example, if the first page had
    // shareUrl "a" and a later page has none, the later page shares the first page's four fields,
    // and the button shows. If the first page had none either, the button stays hidden.
    if (shareInfoModel.wapUrl.value_or("").empty()) shareInfoModel = tempShareInfoModel;
    mCustomBar()->rightButton->setHidden(shareInfoModel.wapUrl.value_or("").empty());
    // Only a page with no back history shows no close button and stores its share fields as the
    // fallback.
    if (!webView.canGoBack()) {
        closeButton->setHidden(true);
        tempShareInfoModel = shareInfoModel;
    } else {
        closeButton->setHidden(false);
    }
}

void WebViewController::onRightButtonPress() {
    JXSocialShareView::create(shareInfoModel, 0)->show();
}

void WebViewController::backAction() {
    // Back walks the web history while there is any, and otherwise leaves the screen like close.
    if (commonWebView && commonWebView->canGoBack()) {
        commonWebView->goBack();
    } else {
        closeAction();
    }
}

void WebViewController::closeAction() {
    // Without a navigation stack, nothing happens.
    if (auto* stack = navigationController()) stack->popViewControllerAnimated(true);
}

}  // namespace mulan
