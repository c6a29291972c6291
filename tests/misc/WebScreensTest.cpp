#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Services/Singleton/JXSingleton.h"
#include "account/RenterMaterialAuthViewController.h"
#include "cardetail/CarDetailViewController.h"
#include "controls/CommonNoDataView.h"
#include "controls/JXSocialShareView.h"
#include "home/ActivityViewController.h"
#include "misc/AgreementViewController.h"
#include "misc/HelpOnlineServiceController.h"
#include "misc/HelpViewController.h"
#include "misc/JXH5tmlViewController.h"
#include "misc/RuleViewController.h"
#include "misc/WebDetailViewController.h"
#include "misc/WebViewController.h"
#include "owner/BecomeCarOwnerViewController.h"
#include "owner/RentPlanningViewController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "screen/AbsNavigationController.h"
#include "support/AppHarness.h"
#include "support/TestServer.h"
#include "support/UserActions.h"

namespace mulan {
namespace {

using test::Reply;

const std::string kShareFields =
    "<div style='display:none'><span class='shareUrl'>https://w/share</span><span class='shareTitle'>ST</span>"
    "<span class='shareContent'>SC</span><span class='shareImageUrl'>/upload/s.png</span></div>";

// The client's web host is the test server; "localhost" on its port stands for another site.
class WebScreensTest : public ::testing::Test {
protected:
    // harness is built from options(), which reads server. server is declared before harness, so
    // it already exists at that point.
    WebScreensTest() : harness(options()) {
        navigation = std::make_shared<AbsNavigationController>(std::make_shared<AbsViewController>());
        window = test::showInWindow(navigation);
        auto& user = JXSingleton::shareInstance().global.userModel;
        user.id = "10001";
        user.token = "t-1";
    }
    test::AppHarness::Options options() {
        test::AppHarness::Options o;
        o.config = server.clientConfig();
        // Making the test server the web host is what turns its pages into the service's own
        // pages.
        o.config["webHost"] = server.host();
        // The chat address ends in an empty partnerId, which the help screens fill with the user
        // id.
        o.config["onlineServiceChatUrl"] = server.url("/chat/h5/index.html?sysNum=M&partnerId=");
        return o;
    }
    // A page of the web host; its address.
    std::string page(const std::string& path, const std::string& html, int status = 200) {
        // Returns the full address, so callers can both route a page and open it in one
        // expression.
        server.route("GET", path, Reply::text(html, status, "text/html"));
        return server.url(path);
    }
    std::string outside(const std::string& path) {
        return "https://localhost:" + server.host().substr(server.host().rfind(':') + 1) + path;
    }
    // Pushes the screen and lets its first page load.
    template <class Screen>
    std::shared_ptr<Screen> open(std::shared_ptr<Screen> screen) {
        // Animated push, then the transition time, then the first load; checks taken earlier would
        // see no web view.
        navigation->pushViewController(screen, true);
        harness.advance(ui::kTransitionDuration);
        settle(*screen);
        return screen;
    }
    void settle(CommonWebViewController& screen) {
        // Waits for the web view to exist and stop loading. Idling afterwards and advancing one
        // more transition lets any screen pushed by the page finish appearing.
        ASSERT_TRUE(harness.waitFor([&] { return screen.commonWebView && !screen.commonWebView->isLoading(); }));
        harness.runLoop().runUntilIdle();
        harness.advance(ui::kTransitionDuration);
    }
    // The page's script sets location.href.
    void pageNavigates(CommonWebViewController& screen, const std::string& url) {
        // Setting the location goes through the command interception; followLink (a tapped link)
        // is treated differently in several tests.
        screen.commonWebView->setLocation(url);
        settle(screen);
    }
    bool showsNoData(CommonWebViewController& screen) {
        for (const auto& view : screen.commonWebView->subviews()) {
            if (dynamic_cast<CommonNoDataView*>(view.get())) return true;
        }
        return false;
    }
    std::size_t fetches(const std::string& path) {
        std::size_t count = 0;
        // Requests are counted per path, so tests can prove that a page was not fetched a second
        // time.
        for (const auto& request : server.requests()) count += request.path == path;
        return count;
    }
    std::string barTitle(AbsViewController& screen) { return screen.mCustomBar()->titleLabel->text(); }

    test::TestServer server;
    test::AppHarness harness;
    std::shared_ptr<AbsNavigationController> navigation;
    std::shared_ptr<ui::Window> window;
};

// The share panel put up over the first window, if any.
std::shared_ptr<JXSocialShareView> shownSharePanel() {
    // Looks only at the first window's direct subviews.
    const auto windows = ui::Application::shared().windows();
    if (windows.empty()) return nullptr;
    for (const auto& view : windows.front()->subviews()) {
        if (auto panel = std::dynamic_pointer_cast<JXSocialShareView>(view)) return panel;
    }
    return nullptr;
}

std::shared_ptr<WebViewController> webPage(const std::string& url, std::optional<std::string> title = {}) {
    auto screen = std::make_shared<WebViewController>();
    screen->urlStr = url;
    // A null title leaves the bar to the page title or the default.
    screen->titleStr = std::move(title);
    return screen;
}

TEST_F(WebScreensTest, PageCommandsOfAServicePageOpenTheirScreensOverThePage) {
    auto screen = open(webPage(page("/act.html", "<title>Act</title>"), "活动"));
    struct Case {
        std::string command;
        std::string screenClass;
        std::function<void(ui::ViewController&)> check;
    };
    const std::vector<Case> cases = {
        {"CarList?id=31", "ActivityViewController",
         [](ui::ViewController& s) {
             auto& list = dynamic_cast<ActivityViewController&>(s);
             // The id parameter becomes the subject id, and the opener's title "活动" is passed
             // down.
             EXPECT_EQ(list.subjectId, "31");
             EXPECT_EQ(list.titleStr, "活动");
         }},
        {"CarDetail?id=5&x=1", "CarDetailViewController",
         [](ui::ViewController& s) { EXPECT_EQ(dynamic_cast<CarDetailViewController&>(s).carModel->id, "5&x=1"); }},
        {"CarSearch", "SearchViewController", nullptr},
        {"ChummagePlan", "RentPlanningViewController",
         [](ui::ViewController& s) { EXPECT_EQ(dynamic_cast<RentPlanningViewController&>(s).formType, 1); }},
        {"RentCarPlan", "NewNeedRentCarViewController", nullptr},
        {"RenterCertification", "RenterMaterialAuthViewController",
         [](ui::ViewController& s) {
             auto& documents = dynamic_cast<RenterMaterialAuthViewController&>(s);
             ASSERT_TRUE(documents.userModel);
             EXPECT_EQ(documents.userModel->id, "10001");
             EXPECT_EQ(documents.materialType, 0);
         }},
        {"OwnerCertification", "BecomeCarOwnerViewController",
         [this](ui::ViewController& s) {
             auto& enlist = dynamic_cast<BecomeCarOwnerViewController&>(s);
             EXPECT_EQ(enlist.urlStr, server.url("/activities/ownerEnlist/index.html"));
             EXPECT_EQ(enlist.titleStr, "车主认证");
         }},
        {"Wallet", "MyWalletViewController", nullptr},
        {"ChummageList", "OrderOwnerListViewController", nullptr},
        {"RentCartList", "OrderListViewController", nullptr},
        {"AddCar", "AddCarViewController", nullptr},
        {"Coupon", "CouponViewController", nullptr},
        {"CarList?id=2&Coupon", "ActivityViewController", nullptr},
        {"LessDeposit", "SesameViewController", nullptr},
        {"CarOwnerList", "OwnerViewController", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // Each command is set as the page location and must push its screen on top of the web
        // screen.
        pageNavigates(*screen, "htp://iOSParam/" + c.command);
        auto top = test::topScreen();
        ASSERT_EQ(top->className(), c.screenClass);
        if (c.check) c.check(*top);
        navigation->popViewControllerAnimated(false);
        harness.advance(ui::kTransitionDuration);
        // The page stays as it was, not loaded again.
        EXPECT_EQ(screen->commonWebView->documentURL(), server.url("/act.html"));
        // Across all commands the page is fetched only once, so no command reloads it.
        EXPECT_EQ(fetches("/act.html"), 1u);
    }
}

TEST_F(WebScreensTest, CommandsThatOpenNothingAreStillRefused) {
    auto screen = open(webPage(page("/act.html", "<title>Act</title>")));
    for (const std::string command : {"htp://iOSParam/Unknown?id=1", "htp://iOSParam/CarDetail",
                                      "htp://iOSParam/CarList?subject=1"}) {
        pageNavigates(*screen, command);
        EXPECT_EQ(test::topScreen(), screen) << command;
        EXPECT_EQ(screen->commonWebView->documentURL(), server.url("/act.html"));
        EXPECT_FALSE(screen->commonWebView->request()->url.starts_with("htp"));
    }
    // A tapped link to a command is let through like any address (and fails there as an unsupported one).
    screen->commonWebView->followLink("htp://iOSParam/Wallet");
    settle(*screen);
    EXPECT_EQ(test::topScreen(), screen);
    EXPECT_EQ(screen->commonWebView->request()->url, "htp://iOSParam/Wallet");
}

TEST_F(WebScreensTest, AnotherSitesPageHasNoBridgeAndOpensNothing) {
    server.route("GET", "/outside/p.html", Reply::text("<title>Outside</title>", 200, "text/html"));
    auto screen = open(webPage(page("/own.html", "<title>Own</title><a href='/x'>x</a>")));
    auto& web = *screen->commonWebView;
    // The bridge returns the current user id and token as JSON, and the command function exists on
    // an own page.
    auto params = nlohmann::json::parse(web.stringByEvaluatingJavaScriptFromString("jxIOSParams.getIOSParams()"));
    EXPECT_EQ(params["userId"], "10001");
    EXPECT_EQ(params["token"], "t-1");
    EXPECT_FALSE(web.runScript("iOSParam('CarList')").error);

    // The user signs out: the next call sees it.
    JXSingleton::shareInstance().global.userModel = UserModel();
    params = nlohmann::json::parse(web.stringByEvaluatingJavaScriptFromString("jxIOSParams.getIOSParams()"));
    EXPECT_FALSE(params.contains("token"));
    EXPECT_FALSE(params.contains("userId"));

    // Once the web view is on another site's page, neither the bridge nor the command function
    // exists, and a command opens nothing.
    web.followLink(outside("/outside/p.html"));
    settle(*screen);
    ASSERT_EQ(web.documentURL(), outside("/outside/p.html"));
    EXPECT_EQ(web.runScript("jxIOSParams.getIOSParams()").error, "jxIOSParams is not defined");
    EXPECT_EQ(web.runScript("iOSParam()").error, "iOSParam is not defined");
    pageNavigates(*screen, "htp://iOSParam/Wallet");
    EXPECT_EQ(test::topScreen(), screen);

    // The base page installs the bridge but no command function.
    auto plain = std::make_shared<CommonWebViewController>();
    plain->urlStr = server.url("/own.html");
    open(plain);
    EXPECT_FALSE(plain->commonWebView->runScript("jxIOSParams.getIOSParams()").error);
    EXPECT_EQ(plain->commonWebView->runScript("iOSParam()").error, "iOSParam is not defined");
}

TEST_F(WebScreensTest, TitleShareFieldsAndTheCloseButtonFollowThePages) {
    page("/second.html", "<title></title><p>no share fields</p>");
    page("/third.html", "<title>Third</title><div style='display:none'><span class='shareUrl'>https://w/3</span></div>");
    auto screen = open(webPage(page("/first.html", "<title>First</title>" + kShareFields), "Opener"));
    auto& bar = *screen->mCustomBar();
    EXPECT_EQ(barTitle(*screen), "First");
    // Share fields show the share button. On the first page the close button is hidden and the
    // bar's left button stays hidden.
    EXPECT_FALSE(bar.rightButton->isHidden());
    EXPECT_TRUE(screen->closeButton->isHidden());
    EXPECT_TRUE(bar.leftButton->isHidden());

    screen->commonWebView->followLink("/second.html");
    settle(*screen);
    EXPECT_EQ(barTitle(*screen), "Opener");  // no page title: the opener's
    EXPECT_FALSE(screen->closeButton->isHidden());
    ASSERT_TRUE(test::tapText("分享"));
    auto panel = shownSharePanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->shareInfoModel.wapUrl, "https://w/share");  // the first page's fields
    EXPECT_EQ(panel->shareInfoModel.shareImageUrl, "/upload/s.png");
    panel->hide();

    screen->commonWebView->followLink("/third.html");
    settle(*screen);
    // The third page's fields replace the first page's, and a field missing there becomes empty.
    EXPECT_EQ(screen->shareInfoModel.wapUrl, "https://w/3");
    EXPECT_EQ(screen->shareInfoModel.shareTitle, "");

    // Back steps through the history; on the first page the close button goes and back leaves.
    ASSERT_TRUE(test::tap(screen->backButton));
    settle(*screen);
    ASSERT_TRUE(test::tap(screen->backButton));
    settle(*screen);
    EXPECT_EQ(barTitle(*screen), "First");
    EXPECT_TRUE(screen->closeButton->isHidden());
    ASSERT_TRUE(test::tap(screen->backButton));
    harness.advance(ui::kTransitionDuration);
    EXPECT_NE(test::topScreen(), screen);
}

TEST_F(WebScreensTest, WithoutShareFieldsOrTitlesThePageFallsBack) {
    auto screen = open(webPage(page("/bare.html", "<p>bare</p>")));
    // With no page title and no opener title, the bar shows the default title.
    EXPECT_EQ(barTitle(*screen), "沐岚租车，玩赚车生活！");
    EXPECT_TRUE(screen->mCustomBar()->rightButton->isHidden());
    screen->commonWebView->followLink(page("/bare2.html", "<title>2</title>"));
    settle(*screen);
    // Pages without share fields keep the share button hidden.
    EXPECT_TRUE(screen->mCustomBar()->rightButton->isHidden());
    EXPECT_FALSE(screen->closeButton->isHidden());
    // The close button pops the whole screen, whatever the history.
    ASSERT_TRUE(test::tap(screen->closeButton));
    harness.advance(ui::kTransitionDuration);
    EXPECT_NE(test::topScreen(), screen);
}

TEST_F(WebScreensTest, TheAnswerStatusDecidesWhetherAPageIsShown) {
    page("/gone.html", "<title>Gone</title>", 404);
    page("/closed.html", "<title>Closed</title>", 403);
    page("/next.html", "<title>Next</title>");
    server.route("POST", "/form.do", Reply::text("<title>Sent</title>", 200, "text/html"));
    auto screen = open(webPage(page("/start.html", "<title>Start</title>")));
    auto& web = *screen->commonWebView;

    // A 404 or 403 page is not shown. The web view stays on the start page and shows the no-data
    // view, and each page is fetched only once, so checking the status does not cost a second
    // fetch.
    for (const std::string path : {"/gone.html", "/closed.html"}) {
        web.followLink(path);
        settle(*screen);
        EXPECT_TRUE(showsNoData(*screen)) << path;
        EXPECT_EQ(web.documentURL(), server.url("/start.html")) << path;
        EXPECT_EQ(fetches(path), 1u) << path;
    }
    EXPECT_FALSE(test::viewsWithText("暂无结果").empty());
    int noDataViews = 0;
    // Two failures in a row still leave only one no-data view.
    for (const auto& view : web.subviews()) noDataViews += dynamic_cast<CommonNoDataView*>(view.get()) != nullptr;
    EXPECT_EQ(noDataViews, 1);

    // A successful page removes the no-data view.
    web.followLink("/next.html");
    settle(*screen);
    EXPECT_FALSE(showsNoData(*screen));
    EXPECT_EQ(barTitle(*screen), "Next");
    EXPECT_EQ(fetches("/next.html"), 1u);

    // A POST form is fetched once, so the status check does not send it a second time.
    ui::URLRequest form{server.url("/form.do")};
    form.httpMethod = "POST";
    form.formFields = {{"q", "1"}};
    web.loadRequest(form);
    settle(*screen);
    EXPECT_EQ(fetches("/form.do"), 1u);

    // Neither page commands nor method links are fetched; they remove the empty view.
    web.followLink("/gone.html");
    settle(*screen);
    const auto before = server.requests().size();
    pageNavigates(*screen, "ios://commentOrderWithOrderId:?htmlUrl=x");
    pageNavigates(*screen, "htp://iOSParam/Unknown");
    EXPECT_EQ(server.requests().size(), before);
    EXPECT_FALSE(showsNoData(*screen));
}

TEST_F(WebScreensTest, AFailedLoadShowsTheFailurePageWhichReloadsTheFirstPage) {
    auto screen = open(webPage(page("/start.html", "<title>Start</title>")));
    auto& web = *screen->commonWebView;
    // A load cancelled by a newer one must add no failure view.
    const auto subviews = web.subviews().size();
    web.loadRequest({server.url("/next.html")});
    web.loadRequest({server.url("/start.html")});  // cancels the first: -999
    settle(*screen);
    EXPECT_EQ(web.subviews().size(), subviews);

    // Port 1 cannot be reached, so the load fails and the failure page with its message appears.
    web.loadRequest({"https://127.0.0.1:1/nothing.html"});
    settle(*screen);
    ASSERT_FALSE(test::viewsWithText("网络不给力哟!").empty());
    std::shared_ptr<ui::Button> reload;
    // The reload control is taken as the last button among the web view's subviews.
    for (const auto& view : web.subviews()) {
        if (auto button = std::dynamic_pointer_cast<ui::Button>(view)) reload = button;
    }
    ASSERT_TRUE(reload);
    const auto startFetches = fetches("/start.html");
    reload->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    settle(*screen);
    // Reloading fetches the first page again, removes the failure page and returns the web view to
    // that address.
    EXPECT_EQ(fetches("/start.html"), startFetches + 1);
    EXPECT_TRUE(test::viewsWithText("网络不给力哟!").empty());
    EXPECT_EQ(web.documentURL(), server.url("/start.html"));
}

// --- Help, service, rules and agreement pages ---

TEST_F(WebScreensTest, TheHelpCentreOpensItsTabAndHandsEveryOtherAddressToCustomerService) {
    page("/wap/helpCenter/index.html", "<title>帮助中心</title>");
    page("/chat/h5/index.html", "<title>在线客服</title>");
    page("/guide.html", "<title>用车指南</title>");
    auto owner = std::make_shared<HelpViewController>();
    // paramStr is appended as the tab parameter, and an empty one leaves "tab=" empty.
    owner->paramStr = "1";
    open(owner);
    EXPECT_EQ(owner->commonWebView->documentURL(), server.url("/wap/helpCenter/index.html?tab=1"));
    EXPECT_EQ(barTitle(*owner), "帮助中心");
    // The help centre does not scale its page and offers no script bridge.
    EXPECT_FALSE(owner->commonWebView->scalesPageToFit());
    EXPECT_EQ(owner->commonWebView->runScript("jxIOSParams.getIOSParams()").error, "jxIOSParams is not defined");
    navigation->popViewControllerAnimated(false);

    auto help = open(std::make_shared<HelpViewController>());
    EXPECT_EQ(help->commonWebView->documentURL(), server.url("/wap/helpCenter/index.html?tab="));
    // The chat link uses the "htp" scheme with the test server's host.
    const std::string chat = "htp://" + server.host() + "/chat/h5/index.html?sysNum=M&partnerId=";
    struct Case {
        std::string what;
        std::function<void()> act;
        std::string opened;  // the customer-service address, or empty when the help centre stays
    };
    // A chat link set by script opens customer service with the user id appended. A tapped chat
    // link or any other tapped address opens customer service with that address unchanged. A
    // reload of the help page stays put.
    const std::vector<Case> cases = {
        {"script chat link", [&] { help->commonWebView->setLocation(chat); },
         server.url("/chat/h5/index.html?sysNum=M&partnerId=10001")},
        {"tapped chat link", [&] { help->commonWebView->followLink(chat); }, chat},
        {"other address", [&] { help->commonWebView->followLink("/guide.html"); }, server.url("/guide.html")},
        {"own address", [&] { help->commonWebView->reload(); }, ""},
        {"script chat link, escaped id",
         [&] {
             // The id is percent-escaped: "1 0&1" becomes "1%200%261".
             JXSingleton::shareInstance().global.userModel.id = "1 0&1";
             help->commonWebView->setLocation(chat);
         },
         server.url("/chat/h5/index.html?sysNum=M&partnerId=1%200%261")},
        {"script chat link, nobody signed in",
         [&] {
             // With nobody signed in, partnerId stays empty.
             JXSingleton::shareInstance().global.userModel = UserModel();
             help->commonWebView->setLocation(chat);
         },
         server.url("/chat/h5/index.html?sysNum=M&partnerId=")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        settle(*help);
        if (c.opened.empty()) {
            EXPECT_EQ(test::topScreen(), help);
            EXPECT_EQ(help->commonWebView->documentURL(), server.url("/wap/helpCenter/index.html?tab="));
            continue;
        }
        auto service = std::dynamic_pointer_cast<HelpOnlineServiceController>(test::topScreen());
        ASSERT_TRUE(service);
        EXPECT_EQ(service->onlineServiceUrl, c.opened);
        // Whatever opened, the help page keeps its own address underneath.
        EXPECT_EQ(help->commonWebView->documentURL(), server.url("/wap/helpCenter/index.html?tab="));
        navigation->popViewControllerAnimated(false);
        harness.advance(ui::kTransitionDuration);
    }
}

TEST_F(WebScreensTest, CustomerServiceOpensEachNewAddressInAScreenOfItsOwn) {
    page("/kf.html", "<title>在线客服</title><a href='/kf2.html'>next</a>");
    page("/kf2.html", "<title></title>");
    auto service = std::make_shared<HelpOnlineServiceController>();
    service->onlineServiceUrl = server.url("/kf.html");
    open(service);
    EXPECT_EQ(barTitle(*service), "在线客服");
    // A tapped link in customer service opens a new service screen, and the original stays on its
    // page.
    ASSERT_TRUE(test::tapText("next"));
    auto next = std::dynamic_pointer_cast<HelpOnlineServiceController>(test::topScreen());
    ASSERT_TRUE(next && next != service);
    settle(*next);
    EXPECT_EQ(next->onlineServiceUrl, server.url("/kf2.html"));
    EXPECT_EQ(barTitle(*next), "");  // an empty page title leaves the bar as it was
    EXPECT_EQ(service->commonWebView->documentURL(), server.url("/kf.html"));
    EXPECT_EQ(fetches("/kf2.html"), 1u);
}

TEST_F(WebScreensTest, ThePlainPageIsTitledByItsPageAndHandsChatLinksOn) {
    auto plain = std::make_shared<JXH5tmlViewController>();
    plain->navigationBarTitle = "还车须知";
    plain->htmlUrl = page("/notice.html", "<p>no title</p>");
    navigation->pushViewController(plain, true);
    // The title given before loading shows at once, and the loaded page, which has no title, then
    // empties it.
    EXPECT_EQ(barTitle(*plain), "还车须知");
    harness.advance(ui::kTransitionDuration);
    settle(*plain);
    EXPECT_EQ(barTitle(*plain), "");
    plain->commonWebView->setLocation("htp://" + server.host() + "/chat/h5/index.html?sysNum=M&partnerId=");
    settle(*plain);
    auto service = std::dynamic_pointer_cast<HelpOnlineServiceController>(test::topScreen());
    ASSERT_TRUE(service);
    // A chat link is handed to customer service with the user id appended.
    EXPECT_EQ(service->onlineServiceUrl, server.url("/chat/h5/index.html?sysNum=M&partnerId=10001"));
    // Without a page check a missing page is shown as it comes.
    navigation->popViewControllerAnimated(false);
    plain->commonWebView->followLink(page("/gone.html", "<title>Gone</title>", 404));
    settle(*plain);
    EXPECT_FALSE(showsNoData(*plain));
    EXPECT_EQ(plain->commonWebView->documentURL(), server.url("/gone.html"));
}

TEST_F(WebScreensTest, RulesAndInspectionPagesLoadTheirFixedAddresses) {
    page("/wap/html5/couponrule.html", "<title>r</title>");
    // The inspection page answers 404, so its screen shows the no-data view.
    page("/agreement/new/checkCarForm.html", "<title>c</title>", 404);
    auto rules = open(std::make_shared<RuleViewController>());
    EXPECT_EQ(barTitle(*rules), "使用规则");
    EXPECT_EQ(rules->commonWebView->documentURL(), server.url("/wap/html5/couponrule.html"));
    auto check = open(std::make_shared<CheckGuidelinesViewController>());
    EXPECT_EQ(barTitle(*check), "我要验车");
    EXPECT_TRUE(showsNoData(*check));
}

TEST_F(WebScreensTest, AgreementsOpenByTypeAndNothingForAnUnknownType) {
    page("/agreement/new/MemberAgreement.html", "<title>会员</title><a href='/agreement/new/more.html'>more</a>");
    page("/agreement/new/more.html", "<title>more</title>");
    auto member = std::make_shared<AgreementViewController>();
    // The member type selects a fixed address and sets the same text as the bar title and the
    // screen title.
    member->type = AgreementTypeMember;
    open(member);
    EXPECT_EQ(barTitle(*member), "沐岚租车会员服务协议");
    EXPECT_EQ(member->title(), "沐岚租车会员服务协议");
    EXPECT_EQ(member->commonWebView->documentURL(), server.url("/agreement/new/MemberAgreement.html"));
    ASSERT_TRUE(test::tapText("more"));  // links open in place
    settle(*member);
    EXPECT_EQ(test::topScreen(), member);
    EXPECT_EQ(member->commonWebView->documentURL(), server.url("/agreement/new/more.html"));

    auto missing = std::make_shared<AgreementViewController>();
    // No route is set for the order agreement's page, and the screen ends on the no-data view.
    missing->type = AgreementTypeOrder;
    open(missing);
    EXPECT_TRUE(showsNoData(*missing));

    const auto requests = server.requests().size();
    // A screen whose type is left unset gets no title, makes no request and sends nothing to the
    // server.
    auto none = std::make_shared<AgreementViewController>();
    navigation->pushViewController(none, true);
    harness.advance(ui::kTransitionDuration);
    harness.runLoop().runUntilIdle();
    EXPECT_EQ(barTitle(*none), "");
    EXPECT_FALSE(none->commonWebView->request());
    EXPECT_EQ(server.requests().size(), requests);
}

// --- The banner page ---

std::shared_ptr<WebDetailViewController> bannerPage(std::optional<std::string> url, std::optional<std::string> title,
                                                    bool share) {
    auto screen = std::make_shared<WebDetailViewController>();
    screen->bannerModel.externalUrl = std::move(url);
    screen->bannerModel.shareTitle = std::move(title);
    screen->isShowShareBtn = share;
    return screen;
}

TEST_F(WebScreensTest, TheBannerPageSharesWhatItsPageHandsOver) {
    const std::string url = page("/banner.html", "<title>B</title>" + kShareFields);
    struct Case {
        std::optional<std::string> url;
        bool share;
        bool shown;
    };
    // Each case needs both an address and the share flag to show the share button; either one
    // alone leaves it hidden.
    for (const auto& c : std::vector<Case>{{url, false, false}, {std::nullopt, true, false}, {url, true, true}}) {
        auto screen = open(bannerPage(c.url, std::nullopt, c.share));
        // With no share title, the bar falls back to the default title.
        EXPECT_EQ(barTitle(*screen), "沐岚租车，玩赚车生活！");
        EXPECT_EQ(!screen->mCustomBar()->rightButton->isHidden(), c.shown);
        navigation->popViewControllerAnimated(false);
        harness.advance(ui::kTransitionDuration);
    }

    auto screen = open(bannerPage(url, "Banner", true));
    EXPECT_EQ(barTitle(*screen), "Banner");
    // CarWebDetail reads the page's share fields into the banner, and its share title "ST" becomes
    // the bar title.
    pageNavigates(*screen, "htp://iOSParam/CarWebDetail");
    EXPECT_EQ(barTitle(*screen), "ST");
    ASSERT_TRUE(test::tapText("分享"));
    auto panel = shownSharePanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->shareInfoModel.wapUrl, "https://w/share");
    EXPECT_EQ(panel->shareInfoModel.shareContent, "SC");
    panel->hide();

    pageNavigates(*screen, "htp://iOSParam/CarList?id=9");
    auto list = std::dynamic_pointer_cast<ActivityViewController>(test::topScreen());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->titleStr, "ST");  // the banner's share title, not the page's
    EXPECT_EQ(list->subjectId, "9");
    navigation->popViewControllerAnimated(false);
    harness.advance(ui::kTransitionDuration);

    // A word outside the table reaches the web view.
    pageNavigates(*screen, "htp://iOSParam/Wallet");
    EXPECT_EQ(test::topScreen(), screen);
    EXPECT_EQ(screen->commonWebView->request()->url, "htp://iOSParam/Wallet");
    // The command address is loaded as an ordinary address and fails, which shows the failure
    // page.
    EXPECT_FALSE(test::viewsWithText("网络不给力哟!").empty());
}

TEST_F(WebScreensTest, CarWebDetailOnAPageWithoutShareFieldsEmptiesTheBanner) {
    auto screen = open(bannerPage(page("/plain.html", "<title>P</title>"), "Banner", true));
    // The banner screen defines the command function on its page, so the call raises no error.
    EXPECT_EQ(screen->commonWebView->runScript("iOSParam()").error, std::nullopt);
    // On a page without share fields, the banner's address, title and content all become empty,
    // and so does the bar title.
    pageNavigates(*screen, "htp://iOSParam/CarWebDetail");
    EXPECT_EQ(screen->bannerModel.externalUrl, "");
    EXPECT_EQ(screen->bannerModel.shareTitle, "");
    EXPECT_EQ(screen->bannerModel.shareContent, "");
    EXPECT_EQ(barTitle(*screen), "");
}

}  // namespace
}  // namespace mulan
