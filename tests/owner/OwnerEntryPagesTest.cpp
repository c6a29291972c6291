/*
 * Tests the owner entry web pages, namely the enlist page, the owner declaration and the cost
 * calculator, in an app harness whose web host is the test server. The fixture serves HTML by
 * routing GET paths and pushes screens onto a navigation controller shown in a window. Before a
 * test checks anything it settles the web view: it waits for loading to end, drains the run loop
 * and lets the transition finish. The enlist page's navigation rules are also checked directly
 * through ownerentry::enlistDecision and calculatorAllows, against the live client config.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Services/Singleton/JXSingleton.h"
#include "controls/CommonNoDataView.h"
#include "controls/JXSocialShareView.h"
#include "misc/HelpOnlineServiceController.h"
#include "owner/AddCarViewController.h"
#include "owner/BecomeCarOwnerViewController.h"
#include "owner/CalculatorController.h"
#include "owner/CarOwnerAgreementViewController.h"
#include "owner/OwnerEntryRules.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "screen/AbsNavigationController.h"
#include "support/AppHarness.h"
#include "support/TestServer.h"
#include "support/UserActions.h"

namespace mulan {
namespace {

using test::Reply;

// Paths of the enlist and calculator pages on the test server.
constexpr const char* kEnlistPath = "/activities/ownerEnlist/index.html";
constexpr const char* kCalculatorPath = "/activities/calcul/index.html";

// The client's web host is the test server; "localhost" on its port stands for another site.
class OwnerEntryPagesTest : public ::testing::Test {
protected:
    // options() reads the server, so the server member must be declared before the harness;
    // members are built in declaration order.
    OwnerEntryPagesTest() : harness(options()) {
        navigation = std::make_shared<AbsNavigationController>(std::make_shared<AbsViewController>());
        window = test::showInWindow(navigation);
        JXSingleton::shareInstance().global.userModel.id = "10001";
    }
    test::AppHarness::Options options() {
        test::AppHarness::Options o;
        o.config = server.clientConfig();
        // Pointing webHost at the server makes its pages count as the service's own.
        o.config["webHost"] = server.host();
        return o;
    }
    // Routes an HTML page and returns its full address; a status other than 200 lets a test serve
    // a missing or refused page.
    std::string page(const std::string& path, const std::string& html, int status = 200) {
        server.route("GET", path, Reply::text(html, status, "text/html"));
        return server.url(path);
    }
    std::string outside(const std::string& path) {
        return "https://localhost:" + std::to_string(server.port()) + path;
    }
    // Order matters: loading must end before the run loop is drained, and then any pushed screen's
    // transition is played out.
    void settle(ui::WebView& web) {
        ASSERT_TRUE(harness.waitFor([&] { return !web.isLoading(); }));
        harness.runLoop().runUntilIdle();
        harness.advance(ui::kTransitionDuration);
    }
    std::shared_ptr<BecomeCarOwnerViewController> openEnlist(const std::string& url) {
        auto screen = std::make_shared<BecomeCarOwnerViewController>();
        // The address and title are set before the push, since the screen loads when it appears.
        screen->urlStr = url;
        screen->titleStr = "车主认证";
        navigation->pushViewController(screen, true);
        harness.advance(ui::kTransitionDuration);
        settle(*screen->commonWebView);
        return screen;
    }
    // Counts join events logged so far; the count is cumulative across the test.
    long joinEvents() {
        const auto ids = platform::SimulatedAnalyticsService::installed().eventIds();
        return std::count(ids.begin(), ids.end(), "OwnerCertification_IntroduceJoinClick");
    }
    void back() {
        navigation->popViewControllerAnimated(false);
        harness.advance(ui::kTransitionDuration);
    }
    static std::shared_ptr<JXSocialShareView> sharePanel() {
        // Looks only at the first window's direct subviews and returns null when no share panel is
        // shown.
        for (const auto& view : ui::Application::shared().windows().front()->subviews()) {
            if (auto panel = std::dynamic_pointer_cast<JXSocialShareView>(view)) return panel;
        }
        return nullptr;
    }

    // Must stay above harness; see the constructor.
    test::TestServer server;
    test::AppHarness harness;
    std::shared_ptr<AbsNavigationController> navigation;
    std::shared_ptr<ui::Window> window;
};

TEST_F(OwnerEntryPagesTest, TheEnlistPagesCommandStartsTheWizardAndOtherPagesOfTheServiceOpenApart) {
    page("/help.html", "<title>常见问题</title>");
    // The enlist page holds the command twice, once set by a script and once as a plain link, plus
    // a same-site help link and another site's story link.
    const std::string enlist = page(kEnlistPath,
                                    "<title>成为车主</title>"
                                    "<a href='javascript:;' onclick=\"location.href='htp://iOSParam?BecomeCarOwner'\">"
                                    "立即成为车主</a><a href='htp://iOSParam?BecomeCarOwner'>同一地址</a>"
                                    "<a href='/help.html'>常见问题</a><a href='" +
                                        outside("/story.html") + "'>车主故事</a>");
    auto screen = openEnlist(enlist);
    EXPECT_EQ(screen->mCustomBar()->titleLabel->text(), "车主认证");

    // Only the script-driven command opens the wizard, with no car, and logs one join event.
    ASSERT_TRUE(test::tapText("立即成为车主"));
    harness.advance(ui::kTransitionDuration);
    auto wizard = std::dynamic_pointer_cast<AddCarViewController>(navigation->topViewController());
    ASSERT_TRUE(wizard);
    EXPECT_FALSE(wizard->carDetailModel.id) << "without a car";
    EXPECT_EQ(joinEvents(), 1);
    back();

    // The same address tapped as a link, and another site's page, open nothing; the page stays.
    for (const char* link : {"同一地址", "车主故事"}) {
        ASSERT_TRUE(test::tapText(link));
        settle(*screen->commonWebView);
        EXPECT_EQ(navigation->topViewController(), screen) << link;
        EXPECT_EQ(screen->commonWebView->documentURL(), enlist) << link;
    }
    // The refused command link must not log a second join event.
    EXPECT_EQ(joinEvents(), 1);

    // A same-site link opens the help screen with that address while the enlist page stays loaded
    // underneath.
    ASSERT_TRUE(test::tapText("常见问题"));
    harness.advance(ui::kTransitionDuration);
    auto help = std::dynamic_pointer_cast<HelpOnlineServiceController>(navigation->topViewController());
    ASSERT_TRUE(help);
    EXPECT_EQ(help->onlineServiceUrl, server.url("/help.html"));
    EXPECT_EQ(screen->commonWebView->documentURL(), enlist);
}

TEST_F(OwnerEntryPagesTest, EnlistDecisionsByAddressKindAndShownPage) {
    auto config = platform::Services::current().config();
    const std::string enlist = server.url(kEnlistPath);
    const std::string command = "htp://iOSParam?BecomeCarOwner";
    using D = ownerentry::EnlistDecision;
    using K = ui::WebNavigationType;
    struct Case {
        std::string url;
        K kind;
        std::string shown;
        D decision;
    };
    // Per the rows, BecomeOwner needs a command address, navigation type Other and the enlist page
    // on the service's host being shown; a clicked same-site https link goes to OnlineService;
    // empty addresses and reloads pass; plain http, other hosts and tel: are refused.
    const Case cases[] = {
        {command, K::Other, enlist, D::BecomeOwner},
        {"htp://iOSParam/BecomeCarOwner?x", K::Other, enlist, D::BecomeOwner},
        {command, K::LinkClicked, enlist, D::Refuse},
        {command, K::Other, server.url("/other.html"), D::Refuse},     // another page's script
        {command, K::Other, outside(kEnlistPath), D::Refuse},          // the enlist page of another site
        {"", K::Other, enlist, D::Allow},
        {enlist, K::Reload, enlist, D::Allow},
        {server.url("/agreement/a.html"), K::LinkClicked, enlist, D::OnlineService},
        {"http://" + server.host() + "/a.html", K::LinkClicked, enlist, D::Refuse},
        {outside("/story.html"), K::LinkClicked, enlist, D::Refuse},
        {"tel:10086", K::LinkClicked, enlist, D::Refuse},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ownerentry::enlistDecision(c.url, c.kind, c.shown, enlist, config), c.decision) << c.url;
    }
    // The calculator allows https pages on the service's host only.
    EXPECT_TRUE(ownerentry::calculatorAllows(server.url("/x.html"), config));
    EXPECT_FALSE(ownerentry::calculatorAllows(outside("/x.html"), config));
    EXPECT_FALSE(ownerentry::calculatorAllows("http://" + server.host() + "/x.html", config));
}

TEST_F(OwnerEntryPagesTest, TheEnlistPageShowsNoResultForAMissingPageAndTheFailurePageForAFailedOne) {
    // Both 404 and 403 show the no-result view.
    for (int status : {404, 403}) {
        auto screen = openEnlist(page(kEnlistPath, "<title>x</title>", status));
        EXPECT_FALSE(test::viewsWithText("暂无结果").empty()) << status;
        back();
    }
    auto screen = openEnlist(page(kEnlistPath, "<title>成为车主</title>"));
    auto& web = *screen->commonWebView;
    const auto subviews = web.subviews().size();
    // A second load of the same page cancels the first; that cancellation must add no failure
    // view, so the subview count stays the same.
    web.loadRequest({server.url(kEnlistPath)});
    web.loadRequest({server.url(kEnlistPath)});  // cancels the first: -999
    settle(web);
    EXPECT_EQ(web.subviews().size(), subviews);
    auto failing = std::make_shared<BecomeCarOwnerViewController>();
    // A connection that fails outright shows the failure view instead of the no-result view.
    failing->urlStr = "https://127.0.0.1:1" + std::string(kEnlistPath);
    navigation->pushViewController(failing, false);
    settle(*failing->commonWebView);
    EXPECT_FALSE(test::viewsWithText("网络不给力哟!").empty());
}

TEST_F(OwnerEntryPagesTest, AgreeingRunsTheCompletionThenClosesTheDeclaration) {
    const std::string declaration = page("/agreement/new/carOnlineState.html", "<title>声明书</title>");
    // Runs once with a completion and once without, to show agreeing works either way.
    for (bool withCompletion : {true, false}) {
        SCOPED_TRACE(withCompletion);
        auto screen = std::make_shared<CarOwnerAgreementViewController>();
        screen->titleStr = "沐岚租车车辆上线声明书";
        screen->urlStr = declaration;
        int agreed = 0;
        bool shownWhenAgreed = false;
        if (withCompletion) {
            screen->agreementCompletion = [&] {
                ++agreed;
                // Records whether the declaration was still on top when the completion ran, which
                // shows the completion runs before the screen closes.
                shownWhenAgreed = navigation->topViewController() == screen;
            };
        }
        navigation->pushViewController(screen, false);
        settle(*screen->commonWebView);
        EXPECT_EQ(screen->mCustomBar()->titleLabel->text(), "沐岚租车车辆上线声明书");
        const ui::Rect bounds = screen->view()->bounds();
        // The agree button spans the bottom 44 points: with 320 × 568 bounds it is {0, 524, 320,
        // 44}.
        EXPECT_EQ(screen->agreeButton->frame(), (ui::Rect{0, bounds.height() - 44, bounds.width(), 44}));
        ASSERT_TRUE(test::tapText("我同意此声明书"));
        harness.advance(ui::kTransitionDuration);
        EXPECT_EQ(agreed, withCompletion ? 1 : 0);
        EXPECT_EQ(shownWhenAgreed, withCompletion);
        EXPECT_NE(navigation->topViewController(), screen);
    }
}

TEST_F(OwnerEntryPagesTest, TheCalculatorSharesTheLastAllowedPageWithTheLastFinishedResult) {
    page("/activities/calcul/result.html", "<title>结果</title><p class='moneytip3'>每月预计收益2860元</p>");
    page("/activities/calcul/empty.html", "<title>结果</title><p>没有结果</p>");
    const std::string start = page(kCalculatorPath,
                                   "<title>计算器</title><a href='/activities/calcul/result.html'>开始计算</a>"
                                   "<a href='/activities/calcul/empty.html'>另一页</a><a href='" +
                                       outside("/x.html") + "'>站外</a>");
    auto screen = std::make_shared<CalculatorController>();
    navigation->pushViewController(screen, false);
    EXPECT_EQ(screen->mCustomBar()->titleLabel->text(), "养车计算器");
    EXPECT_EQ(screen->mCustomBar()->rightButton->currentTitle(), "分享");

    // Before the start page has finished: the start page with an empty title.
    ASSERT_TRUE(screen->webView->isLoading());
    screen->onRightButtonPress();
    auto panel = sharePanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->shareInfoModel.wapUrl, start);
    EXPECT_EQ(panel->shareInfoModel.shareTitle, "");
    EXPECT_EQ(panel->shareInfoModel.shareContent, CalculatorController::kShareDesc);
    panel->hide();
    settle(*screen->webView);
    EXPECT_EQ(screen->shareContent, "养车计算器");

    ASSERT_TRUE(test::tapText("开始计算"));
    settle(*screen->webView);
    screen->onRightButtonPress();
    ASSERT_TRUE(sharePanel());
    EXPECT_EQ(sharePanel()->shareInfoModel.wapUrl, server.url("/activities/calcul/result.html"));
    // The title is the text of the result page's moneytip3 paragraph.
    EXPECT_EQ(sharePanel()->shareInfoModel.shareTitle, "每月预计收益2860元");
    sharePanel()->hide();

    // Another site's page does not load and changes nothing; a page without a result gives an empty title.
    screen->webView->goBack();
    settle(*screen->webView);
    ASSERT_TRUE(test::tapText("站外"));
    settle(*screen->webView);
    EXPECT_EQ(screen->shareUrl, start);
    ASSERT_TRUE(test::tapText("另一页"));
    settle(*screen->webView);
    // A page without the result paragraph sets an empty share title.
    EXPECT_EQ(screen->shareUrl, server.url("/activities/calcul/empty.html"));
    EXPECT_EQ(screen->shareContent, "");
}

}  // namespace
}  // namespace mulan
