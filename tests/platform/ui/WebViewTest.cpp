#include <gtest/gtest.h>

#include "platform/net/HttpEngine.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Window.h"
#include "platform/ui/WebView.h"
#include "support/AppHarness.h"
#include "support/TestServer.h"
#include "support/UserActions.h"

namespace mulan {
namespace {

using test::Reply;
using ui::WebError;

struct Host : ui::WebViewDelegate {
    std::vector<std::string> events;
    std::vector<int> failures;
    bool allow = true;
    bool shouldStartLoadWithRequest(ui::WebView&, const ui::URLRequest& r, ui::WebNavigationType type) override {
        events.push_back(std::string(type == ui::WebNavigationType::LinkClicked ? "link " : "ask ") + r.url);
        return allow;
    }
    void webViewDidStartLoad(ui::WebView&) override { events.push_back("start"); }
    void webViewDidFinishLoad(ui::WebView&) override { events.push_back("finish"); }
    void didFailLoadWithError(ui::WebView&, const WebError& e) override {
        events.push_back("fail");
        failures.push_back(e.code);
    }
};

class WebViewTest : public ::testing::Test {
protected:
    WebViewTest() : harness(test::AppHarness::against(server)) {
        server.route("GET", "/page.html",
                     Reply::text("<html><head><TITLE> 租车 &amp; 规则 </TITLE></head><body></body></html>", 200,
                                 "text/html"));
        server.route("GET", "/gone.html", Reply::text("not here", 404, "text/html"));
        webView->setDelegate(host);
    }
    bool settle() {
        return harness.waitFor([&] { return !webView->isLoading(); }) && (harness.runLoop().runUntilIdle(), true);
    }

    test::TestServer server;
    test::AppHarness harness;
    std::shared_ptr<Host> host = std::make_shared<Host>();
    std::shared_ptr<ui::WebView> webView = std::make_shared<ui::WebView>(ui::Rect{0, 64, 375, 603});
};

TEST_F(WebViewTest, APageLoadsWithTheRegisteredAgentAndAnswersItsTitle) {
    EXPECT_EQ(webView->stringByEvaluatingJavaScriptFromString("navigator.userAgent"), ui::WebView::kPlatformUserAgent);
    harness.defaults().registerDefaults({{"UserAgent", "Agent/1 JXiOS3.3.0"}});
    webView->loadRequest({server.url("/page.html")});
    EXPECT_EQ(host->events, std::vector<std::string>{"ask " + server.url("/page.html")});  // the rest comes later
    ASSERT_TRUE(settle());
    EXPECT_EQ(host->events, (std::vector<std::string>{"ask " + server.url("/page.html"), "start", "finish"}));
    EXPECT_EQ(server.lastRequest()->header("User-Agent"), "Agent/1 JXiOS3.3.0");
    EXPECT_EQ(webView->stringByEvaluatingJavaScriptFromString("document.title"), "租车 & 规则");
    EXPECT_EQ(webView->stringByEvaluatingJavaScriptFromString("navigator.userAgent"), "Agent/1 JXiOS3.3.0");

    // A page the server does not have is still a page.
    webView->loadRequest({server.url("/gone.html")});
    ASSERT_TRUE(settle());
    EXPECT_EQ(host->events.back(), "finish");
    EXPECT_EQ(webView->pageContent(), "not here");
}

TEST_F(WebViewTest, FailuresCarryTheirURLErrorCodes) {
    struct Case {
        std::string url;
        int code;
    };
    const std::vector<Case> cases = {
        {"htp://iOSParam?type=1", WebError::kUnsupportedURL},
        {"https://127.0.0.1:1/x", WebError::kCannotConnectToHost},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        host->failures.clear();
        webView->loadRequest({c.url});
        ASSERT_TRUE(settle());
        EXPECT_EQ(host->failures, std::vector<int>{c.code});
    }
}

TEST_F(WebViewTest, ARefusedNavigationLoadsNothingAndAReplacedLoadFailsAsCancelled) {
    host->allow = false;
    webView->followLink("htp://iOSParam?type=3");
    harness.runLoop().runUntilIdle();
    EXPECT_EQ(host->events, std::vector<std::string>{"link htp://iOSParam?type=3"});
    EXPECT_FALSE(webView->request());

    host->allow = true;
    host->events.clear();
    webView->loadRequest({server.url("/gone.html")});
    webView->loadRequest({server.url("/page.html")});  // the first is still under way
    ASSERT_TRUE(settle());
    // The first answer, whenever it comes, changes nothing.
    ASSERT_TRUE(harness.waitFor([] { return platform::HttpEngine::shared().pendingCount() == 0; }));
    harness.runLoop().runUntilIdle();
    EXPECT_EQ(host->failures, std::vector<int>{WebError::kCancelled});
    EXPECT_EQ(std::count(host->events.begin(), host->events.end(), "finish"), 1);
    EXPECT_EQ(webView->request()->url, server.url("/page.html"));
    EXPECT_NE(webView->pageContent().find("TITLE"), std::string::npos);
}

TEST_F(WebViewTest, ScriptsReachNamedBridgeObjects) {
    auto bridge = std::make_shared<ui::BridgeObject>();
    std::vector<std::string> received;
    bridge->methods["getToken"] = [&](const std::vector<std::string>& args) {
        received = args;
        return std::string("t-1");
    };
    webView->setBridgeObject("jxIOSParams", bridge);
    EXPECT_EQ(webView->stringByEvaluatingJavaScriptFromString("jxIOSParams.getToken('a, b', 12, \"c\");"), "t-1");
    EXPECT_EQ(received, (std::vector<std::string>{"a, b", "12", "c"}));
    EXPECT_EQ(webView->stringByEvaluatingJavaScriptFromString("other.getToken()"), "");
    EXPECT_EQ(webView->stringByEvaluatingJavaScriptFromString("jxIOSParams.missing()"), "");

    struct Fixed : ui::ScriptHost {
        std::string evaluate(ui::WebView&, const std::string& script) override { return "ran " + script; }
    };
    webView->setScriptHost(std::make_shared<Fixed>());
    EXPECT_EQ(webView->stringByEvaluatingJavaScriptFromString("document.title"), "ran document.title");
}

TEST(PageControlTest, TapsOnEitherHalfStepThePageWithinItsRange) {
    test::AppHarness harness;
    auto root = std::make_shared<ui::ViewController>();
    auto window = test::showInWindow(root);
    auto control = std::make_shared<ui::PageControl>();
    control->setNumberOfPages(3);
    control->sizeToFit();
    EXPECT_EQ(control->frame().size, (ui::Size{3 * 7 + 2 * 9, 37}));
    control->setCenter({187.5, 617});
    root->view()->addSubview(control);
    int changes = 0;
    control->addAction(ui::ControlEvent::ValueChanged, [&](ui::Control&) { ++changes; });
    const ui::Rect f = control->frame();
    const ui::Point right{f.origin.x + f.size.width - 2, f.center().y};
    const ui::Point left{f.origin.x + 2, f.center().y};
    for (ui::Point p : {right, right, right, left}) ASSERT_TRUE(test::tapPoint(p));
    EXPECT_EQ(control->currentPage(), 1);
    EXPECT_EQ(changes, 3);  // the third tap found the last page and changed nothing
    control->setCurrentPage(9);
    EXPECT_EQ(control->currentPage(), 2);
}

}  // namespace
}  // namespace mulan
