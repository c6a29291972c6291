/*
 * Runs WebView against a local TestServer through an AppHarness. The tests check the order of
 * delegate calls, the user agent taken from defaults, failure codes, refused navigations, loads
 * replaced while under way, bridge objects tied to a document, body spacing, history, form posts,
 * and the rule that only HTML answers are read as pages. Host records every delegate call, and
 * `settle` waits for loading to stop, then drains the run loop so late callbacks arrive before
 * assertions. URL resolution, origins, body insets and PageControl taps are also tested on their
 * own.
 */
#include <gtest/gtest.h>

#include "platform/net/HttpEngine.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/UserInput.h"
#include "platform/ui/Window.h"
#include "platform/ui/WebView.h"
#include "support/AppHarness.h"
#include "support/TestServer.h"
#include "support/UserActions.h"

namespace mulan {
namespace {

using test::Reply;
using ui::WebError;

// Records each delegate callback in order, and answers navigation requests from `allow` and 404
// answers from `showMissing`.
struct Host : ui::WebViewDelegate {
    std::vector<std::string> events;
    // Error codes from `didFailLoadWithError`, in the order they arrive.
    std::vector<int> failures;
    std::vector<ui::WebNavigationType> kinds;
    // Every status passed to `shouldShowResponse`, whether or not the answer is shown.
    std::vector<long> statuses;
    bool allow = true;
    bool showMissing = true;  // pages answering 404
    // Returning false for a 404 leaves the current page shown and makes the load fail as
    // cancelled, as the history and bridge tests show.
    bool shouldShowResponse(ui::WebView&, const ui::URLRequest&, long status) override {
        statuses.push_back(status);
        return showMissing || status != 404;
    }
    bool shouldStartLoadWithRequest(ui::WebView&, const ui::URLRequest& r, ui::WebNavigationType type) override {
        // The "link " and "ask " prefixes let assertions tell tapped links apart from every other
        // kind of navigation.
        events.push_back(std::string(type == ui::WebNavigationType::LinkClicked ? "link " : "ask ") + r.url);
        kinds.push_back(type);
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
    // The harness is built from server, so server must stay declared before harness for it to be
    // constructed first.
    WebViewTest() : harness(test::AppHarness::against(server)) {
        server.route("GET", "/page.html",
                     Reply::text("<html><head><TITLE> 租车 &amp; 规则 </TITLE></head><body></body></html>", 200,
                                 "text/html"));
        server.route("GET", "/gone.html", Reply::text("not here", 404, "text/html"));
        webView->setDelegate(host);
    }
    bool settle() {
        // Returns false when the wait for loading to stop fails. Otherwise it runs the loop until
        // idle (the comma operator keeps the result true) so callbacks posted after loading ends
        // have already been delivered.
        return harness.waitFor([&] { return !webView->isLoading(); }) && (harness.runLoop().runUntilIdle(), true);
    }

    test::TestServer server;
    test::AppHarness harness;
    std::shared_ptr<Host> host = std::make_shared<Host>();
    std::shared_ptr<ui::WebView> webView = std::make_shared<ui::WebView>(ui::Rect{0, 64, 375, 603});
};

TEST_F(WebViewTest, APageLoadsWithTheRegisteredAgentAndAnswersItsTitle) {
    // Before any default is registered, scripts see the platform's own agent string.
    EXPECT_EQ(webView->stringByEvaluatingJavaScriptFromString("navigator.userAgent"), ui::WebView::kPlatformUserAgent);
    harness.defaults().registerDefaults({{"UserAgent", "Agent/1 JXiOS3.3.0"}});
    webView->loadRequest({server.url("/page.html")});
    // The delegate is asked synchronously inside `loadRequest`, while start and finish come only
    // from the run loop.
    EXPECT_EQ(host->events, std::vector<std::string>{"ask " + server.url("/page.html")});  // the rest comes later
    ASSERT_TRUE(settle());
    EXPECT_EQ(host->events, (std::vector<std::string>{"ask " + server.url("/page.html"), "start", "finish"}));
    // The registered default is sent as the request header and also reported to scripts.
    EXPECT_EQ(server.lastRequest()->header("User-Agent"), "Agent/1 JXiOS3.3.0");
    // The title tag is matched regardless of case, its text is trimmed, and the entity is decoded.
    EXPECT_EQ(webView->stringByEvaluatingJavaScriptFromString("document.title"), "租车 & 规则");
    EXPECT_EQ(webView->stringByEvaluatingJavaScriptFromString("navigator.userAgent"), "Agent/1 JXiOS3.3.0");

    // A page the server does not have is still a page.
    webView->loadRequest({server.url("/gone.html")});
    // With `showMissing` true, a 404 answer finishes normally and its body becomes the page.
    ASSERT_TRUE(settle());
    EXPECT_EQ(host->events.back(), "finish");
    EXPECT_EQ(webView->pageContent(), "not here");
}

TEST_F(WebViewTest, FailuresCarryTheirURLErrorCodes) {
    struct Case {
        std::string url;
        int code;
    };
    // One case has an unsupported scheme; the other is the loopback address at port 1, where the
    // test expects the connection to be refused.
    const std::vector<Case> cases = {
        {"htp://iOSParam?type=1", WebError::kUnsupportedURL},
        {"https://127.0.0.1:1/x", WebError::kCannotConnectToHost},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // Cleared for each case, so every case expects exactly one failure code.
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
    // A refused navigation stores no request at all.
    EXPECT_FALSE(webView->request());

    host->allow = true;
    host->events.clear();
    webView->loadRequest({server.url("/gone.html")});
    // Replacing a load that is still under way makes the first one fail with `kCancelled`.
    webView->loadRequest({server.url("/page.html")});  // the first is still under way
    ASSERT_TRUE(settle());
    // The first answer, whenever it comes, changes nothing.
    ASSERT_TRUE(harness.waitFor([] { return platform::HttpEngine::shared().pendingCount() == 0; }));
    harness.runLoop().runUntilIdle();
    EXPECT_EQ(host->failures, std::vector<int>{WebError::kCancelled});
    EXPECT_EQ(std::count(host->events.begin(), host->events.end(), "finish"), 1);
    EXPECT_EQ(webView->request()->url, server.url("/page.html"));
    // `pageContent` holds the raw markup, upper-case tag included.
    EXPECT_NE(webView->pageContent().find("TITLE"), std::string::npos);
}

TEST_F(WebViewTest, ScriptsReachNamedBridgeObjects) {
    auto bridge = std::make_shared<ui::BridgeObject>();
    std::vector<std::string> received;
    // Arguments arrive as strings: quotes are removed, the comma inside quotes is kept, and 12
    // becomes "12".
    bridge->methods["getToken"] = [&](const std::vector<std::string>& args) {
        received = args;
        return std::string("t-1");
    };
    webView->setBridgeObject("jxIOSParams", bridge);
    EXPECT_EQ(webView->stringByEvaluatingJavaScriptFromString("jxIOSParams.getToken('a, b', 12, \"c\");"), "t-1");
    EXPECT_EQ(received, (std::vector<std::string>{"a, b", "12", "c"}));
    // An unknown object and an unknown method both evaluate to an empty string.
    EXPECT_EQ(webView->stringByEvaluatingJavaScriptFromString("other.getToken()"), "");
    EXPECT_EQ(webView->stringByEvaluatingJavaScriptFromString("jxIOSParams.missing()"), "");

    // A script host replaces evaluation, and the value it returns becomes the result.
    struct Fixed : ui::ScriptHost {
        ui::ScriptOutcome run(ui::WebView&, const std::string& script) override { return {"ran " + script, {}}; }
    };
    webView->setScriptHost(std::make_shared<Fixed>());
    EXPECT_EQ(webView->stringByEvaluatingJavaScriptFromString("document.title"), "ran document.title");
}

// A small site: a first page with links and hidden share fields, a second page, a missing one and a form target.
class WebPageTest : public WebViewTest {
protected:
    // The first page holds a hidden div with the share spans and a link that navigates only
    // through its onclick script.
    WebPageTest() {
        server.route("GET", "/first.html",
                     Reply::text("<html><head><title>First</title><style>p{color:red}</style></head><body>"
                                 "<h1>Welcome</h1><p>Plain <b>text</b> here.</p>"
                                 "<p><a href=\"second.html\">Second page</a></p>"
                                 "<p><a href=\"javascript:;\" onclick=\"location.href='htp://iOSParam/Wallet'\">Wallet</a></p>"
                                 "<div style=\"display: none\"><span class=\"shareUrl big\"> https://x/1 </span>"
                                 "<span class=\"shareTitle\">T &amp; U</span></div></body></html>",
                                 200, "text/html"));
        server.route("GET", "/second.html", Reply::text("<title>Second</title><p>Two</p>", 200, "text/html"));
        server.route("GET", "/missing.html", Reply::text("<title>Missing</title>", 404, "text/html"));
        server.route("POST", "/form.do", Reply::text("<title>Sent</title>", 200, "text/html"));
        root->view()->addSubview(webView);
        // Putting the web view into a shown window lets taps by point and by text reach it.
        window = test::showInWindow(root);
    }
    std::shared_ptr<ui::ViewController> root = std::make_shared<ui::ViewController>();
    std::shared_ptr<ui::Window> window;
    void load(const std::string& path) {
        webView->loadRequest({server.url(path)});
        // This ASSERT only leaves the helper on failure, so the calling test keeps running.
        ASSERT_TRUE(settle());
    }
    std::vector<std::string> shownTexts() {
        std::vector<std::string> texts;
        // Each subview of the scroll view is one shown block, taken in order.
        for (const auto& view : webView->scrollView()->subviews()) texts.push_back(ui::user::shownText(*view));
        return texts;
    }
};

TEST_F(WebPageTest, APageShowsItsTextAndLinksAndAnswersItsElementsToScripts) {
    load("/first.html");
    // Title, style and the hidden div are not shown, and the bold text is merged into its
    // paragraph.
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"Welcome", "Plain text here.", "Second page", "Wallet"}));
    EXPECT_EQ(webView->stringByEvaluatingJavaScriptFromString("document.querySelector('.shareUrl').textContent"),
              " https://x/1 ");
    EXPECT_EQ(webView->stringByEvaluatingJavaScriptFromString("document.querySelector(\".shareTitle\").textContent;"),
              "T & U");
    // A selector that matches nothing yields an empty string.
    EXPECT_EQ(webView->stringByEvaluatingJavaScriptFromString("document.querySelector('.shareImageUrl').textContent"),
              "");
    EXPECT_EQ(webView->stringByEvaluatingJavaScriptFromString("document.querySelector('.shareTitle').innerText"), "T & U");
    EXPECT_EQ(webView->stringByEvaluatingJavaScriptFromString("document.querySelector('.none').innerText"), "");
    // `runScript` reports names that are not defined as an error, while
    // `stringByEvaluatingJavaScriptFromString` gives only the value.
    EXPECT_EQ(webView->runScript("jxIOSParams.getIOSParams()").error, "jxIOSParams is not defined");
    EXPECT_EQ(webView->runScript("getIOSParams()").error, "getIOSParams is not defined");
    EXPECT_FALSE(webView->runScript("document.title").error);
    EXPECT_EQ(webView->documentOrigin(), "https://" + server.host());

    // A tapped link is a link navigation to the resolved address; a script link one of the kind "other".
    host->allow = false;
    host->events.clear();
    ASSERT_TRUE(test::tapText("Second page"));
    ASSERT_TRUE(test::tapText("Wallet"));
    // The relative href is resolved against the page's address, and the onclick assignment is
    // asked as a navigation that is not a link.
    EXPECT_EQ(host->events, (std::vector<std::string>{"link " + server.url("/second.html"), "ask htp://iOSParam/Wallet"}));
    EXPECT_EQ(host->kinds.back(), ui::WebNavigationType::Other);
}

TEST_F(WebPageTest, ThePageIsLaidOutInsideItsBodysSpacing) {
    server.route("GET", "/spaced.html",
                 Reply::text("<style>body{margin:0;padding:80px 20px 16px}</style><body><h1>Heading</h1><p>Text</p>",
                             200, "text/html"));
    load("/spaced.html");
    webView->layoutIfNeeded();
    const auto& views = webView->scrollView()->subviews();
    ASSERT_EQ(shownTexts(), (std::vector<std::string>{"Heading", "Text"}));
    // Margin 0 and padding 80 20 16 place the first block at (20, 80), 375 - 40 = 335 wide.
    EXPECT_EQ(views[0]->frame().origin, (ui::Point{20, 80}));
    EXPECT_EQ(views[0]->frame().size.width, 375 - 40);
    // The second block starts below the first one's bottom edge.
    EXPECT_GT(views[1]->frame().origin.y, 80 + views[0]->frame().size.height);
}

TEST_F(WebPageTest, TheHistoryGoesBackAndARefusedAnswerKeepsThePageShown) {
    EXPECT_FALSE(webView->canGoBack());
    load("/first.html");
    EXPECT_FALSE(webView->canGoBack());
    webView->followLink("second.html");
    ASSERT_TRUE(settle());
    EXPECT_TRUE(webView->canGoBack());
    EXPECT_EQ(webView->document().title(), "Second");

    host->showMissing = false;
    host->failures.clear();
    webView->followLink("/missing.html");
    ASSERT_TRUE(settle());
    EXPECT_EQ(host->statuses.back(), 404);
    // The refused 404 is still reported to `shouldShowResponse` and then fails as cancelled, while
    // Second stays shown.
    EXPECT_EQ(host->failures, std::vector<int>{WebError::kCancelled});
    EXPECT_EQ(webView->document().title(), "Second");
    EXPECT_EQ(webView->request()->url, server.url("/second.html"));

    host->kinds.clear();
    webView->goBack();
    ASSERT_TRUE(settle());
    // Going back is reported with its own navigation kind.
    EXPECT_EQ(host->kinds, std::vector<ui::WebNavigationType>{ui::WebNavigationType::BackForward});
    EXPECT_EQ(webView->document().title(), "First");
    EXPECT_FALSE(webView->canGoBack());
    // Every page was asked for once.
    EXPECT_EQ(server.requests().size(), 4u);
}

TEST_F(WebPageTest, AFormIsPostedOnceWithItsFields) {
    ui::URLRequest form{server.url("/form.do")};
    form.httpMethod = "POST";
    form.formFields = {{"name", "王 x"}};
    webView->loadRequest(form);
    ASSERT_TRUE(settle());
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].method, "POST");
    EXPECT_EQ(server.requests()[0].form, (test::Pairs{{"name", "王 x"}}));
    // A POST load is reported as a form submission, and its status is asked about once.
    EXPECT_EQ(host->kinds, std::vector<ui::WebNavigationType>{ui::WebNavigationType::FormSubmitted});
    EXPECT_EQ(host->statuses, std::vector<long>{200});
}

TEST_F(WebPageTest, BridgeObjectsBelongToTheDocumentThatWasLoading) {
    auto bridge = std::make_shared<ui::BridgeObject>();
    bridge->methods["get"] = [](const std::vector<std::string>&) { return std::string("yes"); };
    webView->loadRequest({server.url("/first.html")});
    webView->setBridgeObject("page", bridge);  // while the first page loads
    // An object set while a page loads belongs to the incoming document, so it is not visible
    // until that document is shown.
    EXPECT_FALSE(webView->bridgeObject("page"));
    ASSERT_TRUE(settle());
    EXPECT_EQ(webView->stringByEvaluatingJavaScriptFromString("page.get()"), "yes");

    // A refused page leaves the shown document and its objects; a new document comes without them.
    host->showMissing = false;
    webView->followLink("/missing.html");
    webView->setBridgeObject("page", bridge);
    ASSERT_TRUE(settle());
    // The refused page's document never replaces the shown one, so the object stays available.
    EXPECT_TRUE(webView->bridgeObject("page"));
    webView->followLink("/second.html");
    ASSERT_TRUE(settle());
    // A newly shown document starts with no bridge objects.
    EXPECT_FALSE(webView->bridgeObject("page"));
    EXPECT_EQ(webView->runScript("page.get()").error, "page is not defined");
}

// A user's picture with a page after its end, or any answer not sent as HTML, is no page: nothing of its markup
// is shown or followed and no bridge object reaches it.
TEST_F(WebPageTest, OnlyHtmlAnswersAreReadAsPages) {
    const std::string page = "<title>Trusted?</title><p><a href=\"javascript:;\" "
                             "onclick=\"location.href='htp://iOSParam/Wallet'\">Wallet</a></p>";
    server.route("GET", "/upload/head/1.png",
                 Reply::text(std::string("\x89PNG\r\n\x1a\n\0\0\0\0IEND", 16) + page, 200, "image/png"));
    server.route("GET", "/plain.txt", Reply::text(page, 200, "text/plain"));
    server.route("GET", "/untyped", Reply::text(page, 200, ""));
    // The type is matched regardless of case, with spaces and parameters ignored.
    server.route("GET", "/page.htm", Reply::text(page, 200, "Text/HTML ; charset=utf-8"));
    auto bridge = std::make_shared<ui::BridgeObject>();
    bridge->methods["get"] = [](const std::vector<std::string>&) { return std::string("yes"); };
    // Each answer that is not HTML yields no title, blocks or shown text, and a bridge object is
    // refused both during loading and after it.
    for (const char* path : {"/upload/head/1.png", "/plain.txt", "/untyped"}) {
        webView->loadRequest({server.url(path)});
        webView->setBridgeObject("page", bridge);
        ASSERT_TRUE(settle());
        EXPECT_EQ(webView->request()->url, server.url(path));
        EXPECT_EQ(webView->document().title(), "") << path;
        EXPECT_TRUE(webView->document().blocks().empty()) << path;
        EXPECT_TRUE(shownTexts().empty()) << path;
        EXPECT_FALSE(webView->bridgeObject("page")) << path;
        webView->setBridgeObject("page", bridge);
        EXPECT_FALSE(webView->bridgeObject("page")) << path;
    }
    webView->loadRequest({server.url("/page.htm")});
    webView->setBridgeObject("page", bridge);
    ASSERT_TRUE(settle());
    EXPECT_EQ(webView->document().title(), "Trusted?");
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"Wallet"});
    EXPECT_TRUE(webView->bridgeObject("page"));
}

TEST(WebDocumentTest, AddressesResolveAndCompareByOrigin) {
    struct Case {
        std::string base, reference, resolved;
    };
    for (const auto& c : std::vector<Case>{
             {"https://a.example:8443/x/y.html?q=1", "z.html", "https://a.example:8443/x/z.html"},
             {"https://a.example/x/y.html", "/r.html", "https://a.example/r.html"},
             {"https://a.example/x/y.html", "//b.example/p", "https://b.example/p"},
             {"https://a.example/x/y.html", "htp://iOSParam/Wallet", "htp://iOSParam/Wallet"},
             {"https://a.example/x/y.html", "?tab=1", "https://a.example/x/y.html?tab=1"},
         }) {
        EXPECT_EQ(ui::resolveURL(c.base, c.reference), c.resolved) << c.reference;
    }
    // Scheme and host are lower-cased and the default port 443 is dropped; the query is ignored
    // even when it holds an address.
    EXPECT_EQ(ui::originOf("HTTPS://A.Example:443/p?x=https://b"), "https://a.example");
    // The user part is dropped, and a port other than the default is kept.
    EXPECT_EQ(ui::originOf("https://user@a.example:8443/p"), "https://a.example:8443");
    EXPECT_EQ(ui::originOf("htp://iOSParam/CarList"), "htp://iosparam");
    // An address without a host has an empty origin.
    EXPECT_EQ(ui::originOf("about:blank"), "");
}

TEST(WebDocumentTest, TheBodysMarginAndPaddingSetWhereThePageStarts) {
    struct Case {
        std::string head, body;
        ui::EdgeInsets insets;  // top, left, bottom, right
    };
    for (const auto& c : std::vector<Case>{
             {"", "<body>", {16, 16, 16, 16}},
             {"<style>body{margin:0;padding:16px}</style>", "<body>", {16, 16, 16, 16}},
             {"<style>body{margin:0;padding:80px 16px 16px}</style>", "<body>", {80, 16, 16, 16}},
             {"<style>h1{padding:99px} html, BODY { margin: 4px 6px; padding-top: 10px !important }</style>", "<body>",
              {14, 6, 4, 6}},
             {"<style>/* body{margin:50px} */ body{margin:1px 2px 3px 4px}</style>", "<body>", {1, 4, 3, 2}},
             // The attribute wins over the sheet; a value in another unit is passed over.
             {"<style>body{margin:0}</style>", "<body style=\"padding-top:70px; padding-left:2em\">", {70, 0, 0, 0}},
             {"<style>body{margin:auto}</style>", "<body>", {16, 16, 16, 16}},
         }) {
        const auto document = ui::WebDocument::parse("<html><head>" + c.head + "</head>" + c.body + "<p>x</p></body></html>");
        // Each inset is margin plus padding on that side; 16 is the margin used when the sheet
        // gives none or gives `auto`.
        EXPECT_EQ(document.contentInsets(16), c.insets) << c.head << c.body;
    }
}

TEST(PageControlTest, TapsOnEitherHalfStepThePageWithinItsRange) {
    test::AppHarness harness;
    auto root = std::make_shared<ui::ViewController>();
    auto window = test::showInWindow(root);
    auto control = std::make_shared<ui::PageControl>();
    control->setNumberOfPages(3);
    control->sizeToFit();
    // Three 7-point dots with two 9-point gaps make 39 wide; the height is 37.
    EXPECT_EQ(control->frame().size, (ui::Size{3 * 7 + 2 * 9, 37}));
    control->setCenter({187.5, 617});
    root->view()->addSubview(control);
    int changes = 0;
    control->addAction(ui::ControlEvent::ValueChanged, [&](ui::Control&) { ++changes; });
    const ui::Rect f = control->frame();
    const ui::Point right{f.origin.x + f.size.width - 2, f.center().y};
    const ui::Point left{f.origin.x + 2, f.center().y};
    // Taps near the right edge step forward and near the left edge step back: 0 to 1, then 2, then
    // no change at the last page, then back to 1.
    for (ui::Point p : {right, right, right, left}) ASSERT_TRUE(test::tapPoint(p));
    EXPECT_EQ(control->currentPage(), 1);
    EXPECT_EQ(changes, 3);  // the third tap found the last page and changed nothing
    control->setCurrentPage(9);
    // A page past the end is clamped to the last page, index 2.
    EXPECT_EQ(control->currentPage(), 2);
}

}  // namespace
}  // namespace mulan
