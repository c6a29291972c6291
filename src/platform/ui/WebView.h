#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "platform/ui/WebDocument.h"

namespace mulan::ui {

class WebView;

// A request for a page.
struct URLRequest {
    std::string url;
    double timeoutInterval = 60;
    std::vector<std::pair<std::string, std::string>> headers;  // sent besides the web view's own
    std::string httpMethod = "GET";                             // "GET" or "POST"
    std::vector<std::pair<std::string, std::string>> formFields;  // a POST's url-encoded body
};

enum class WebNavigationType { LinkClicked, FormSubmitted, BackForward, Reload, FormResubmitted, Other };

// Why a page failed to load: the platform's URL error codes.
struct WebError {
    static constexpr int kCancelled = -999;  // a new load replaced this one, or it was stopped
    static constexpr int kBadURL = -1000;
    static constexpr int kTimedOut = -1001;
    static constexpr int kUnsupportedURL = -1002;
    static constexpr int kCannotFindHost = -1003;
    static constexpr int kCannotConnectToHost = -1004;
    static constexpr int kNetworkConnectionLost = -1005;
    static constexpr int kResourceTooLarge = -1103;
    static constexpr int kServerCertificateUntrusted = -1202;
    static constexpr int kClientCertificateRequired = -1206;

    int code = 0;
    std::string description;
    std::string failingURL;
};

// The host of a web view decides on every navigation and hears how loads go. Every call is optional.
class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    virtual bool shouldStartLoadWithRequest(WebView&, const URLRequest&, WebNavigationType) { return true; }
    // The main frame's HTTP answer came in with this status: false refuses the page, which is then not shown (the
    // load ends as cancelled, -999, and the page shown before stays). Asked for http and https loads only.
    virtual bool shouldShowResponse(WebView&, const URLRequest&, long /*statusCode*/) { return true; }
    virtual void webViewDidStartLoad(WebView&) {}
    virtual void webViewDidFinishLoad(WebView&) {}
    virtual void didFailLoadWithError(WebView&, const WebError&) {}
};

// A native object given to the pages of a web view under a name: its methods take texts and answer a text (a
// script object is answered as its JSON text). A method named "" makes the name itself a function.
struct BridgeObject {
    using Method = std::function<std::string(const std::vector<std::string>& arguments)>;
    std::map<std::string, Method> methods;
};

// What a script gave: its value as text, or the error it raised.
struct ScriptOutcome {
    std::string value;
    std::optional<std::string> error;  // "NAME is not defined" for a name the page lacks
};

// Evaluates the scripts a client runs in a page. The headless toolkit runs no page scripts of its own; the default
// host answers what the client asks of pages: "navigator.userAgent", "document.title", "location.href",
// "document.querySelector('.NAME').textContent" and ".innerText" (the empty text when no element matches; the
// headless page has no layout, so both read the element's text), and calls of bridge
// objects written `name.method('text', 12)` or `name()`; a call of a name the page lacks raises "NAME is not
// defined"; anything else gives the empty text. Tests replace it.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    virtual ScriptOutcome run(WebView& webView, const std::string& script);
    std::string evaluate(WebView& webView, const std::string& script) { return run(webView, script).value; }
};

// A web view. Pages load through the platform's HTTP engine (certificates verified as for every request), with the
// agent registered under the defaults key "UserAgent" (or the platform's own agent) as "User-Agent"; each page is
// requested once, a POST with its form body. Each navigation first asks the delegate; an accepted one tells the
// delegate that it started, then the HTTP status of its answer (which the delegate may refuse), then that it
// finished (any HTTP status counts as a page) or failed (a transfer failure, as a URL error code). Only an answer of
// the type "text/html" is read as a page; any other shows nothing and takes no bridge object. A load replaced
// by a new one or stopped fails with -999. Everything reaches the delegate later on the main loop.
//
// A shown page is a document: its address, its origin, its place in the history (back goes one document back) and
// the bridge objects given to it. Bridge objects set while a load is under way belong to the document it brings
// (none when it is refused or fails); each new document starts without any. The page's text and links are shown
// as labels and buttons in the view's own scroll view, its first subview; tapping a link follows it as a tapped
// link, or, when its "onclick" sets `location.href`, as a navigation of the kind "other". Main thread only.
class WebView : public View {
public:
    // The platform's own agent, before the client registers its own.
    static constexpr const char* kPlatformUserAgent =
        "Mozilla/5.0 (iPhone; CPU iPhone OS 9_3 like Mac OS X) AppleWebKit/601.1.46 (KHTML, like Gecko) Mobile/13E233";

    explicit WebView(const Rect& frame = {});
    ~WebView() override;
    std::string className() const override { return "WebView"; }
    std::string outlineDescription() const override;

    std::shared_ptr<WebViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<WebViewDelegate> delegate) { delegate_ = std::move(delegate); }

    void loadRequest(const URLRequest& request);
    // Shows the HTML at once as a page from `baseURL` (asking the delegate first, like any navigation).
    void loadHTMLString(const std::string& html, const std::string& baseURL);
    // Loads the current page's request again.
    void reload();
    void stopLoading();
    // A link of the page was followed: the delegate decides, as for any navigation.
    void followLink(const std::string& url);
    // The page's script set `location.href` (relative addresses are resolved against the page).
    void setLocation(const std::string& url);
    bool canGoBack() const { return historyIndex_ > 0; }
    // Loads the document before the shown one in the history, as a back navigation.
    void goBack();

    // The request of the page shown or loading; none before the first load.
    const std::optional<URLRequest>& request() const { return request_; }
    bool isLoading() const { return loading_ != 0; }
    // The loaded page's HTML.
    const std::string& pageContent() const { return content_; }
    const WebDocument& document() const { return document_; }
    // The shown document's address and origin ("https://host:port"); empty before the first page.
    const std::string& documentURL() const { return documentURL_; }
    std::string documentOrigin() const { return originOf(documentURL_); }
    // The agent the view sends: the registered "UserAgent" default, else the platform's.
    static std::string userAgent();

    std::string stringByEvaluatingJavaScriptFromString(const std::string& script);
    ScriptOutcome runScript(const std::string& script);
    void setScriptHost(std::shared_ptr<ScriptHost> host) { scriptHost_ = std::move(host); }
    // Gives the object to the document that is loading, else to the one shown; nullptr takes it away.
    void setBridgeObject(const std::string& name, std::shared_ptr<BridgeObject> object);
    // The shown document's object of that name.
    std::shared_ptr<BridgeObject> bridgeObject(const std::string& name) const;

    const std::shared_ptr<ScrollView>& scrollView() const { return scrollView_; }
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }
    bool scalesPageToFit() const { return scalesPageToFit_; }
    void setScalesPageToFit(bool scales) { scalesPageToFit_ = scales; }

    void layoutSubviews() override;

private:
    using Bridge = std::map<std::string, std::shared_ptr<BridgeObject>>;
    enum class HistoryStep { Add, Back, Stay };

    void navigate(const URLRequest& request, WebNavigationType type, std::optional<std::string> html = std::nullopt,
                  HistoryStep step = HistoryStep::Add);
    void cancelCurrent();
    void report(std::function<void(WebViewDelegate&, WebView&)> call);
    void answered(std::uint64_t load, long status, std::string body, bool html);
    void finish(std::uint64_t load, std::string content, bool html);
    void fail(std::uint64_t load, WebError error);
    void showDocument();

    std::weak_ptr<WebViewDelegate> delegate_;
    std::shared_ptr<ScrollView> scrollView_;
    std::shared_ptr<ScriptHost> scriptHost_;
    Bridge bridge_;         // the shown document's
    Bridge loadingBridge_;  // the loading document's
    std::optional<URLRequest> request_;
    std::optional<URLRequest> shownRequest_;
    std::string content_;
    WebDocument document_;
    std::string documentURL_;
    std::vector<URLRequest> history_;
    std::size_t historyIndex_ = 0;  // the shown document's place in history_
    HistoryStep step_ = HistoryStep::Add;
    std::vector<std::shared_ptr<View>> pageViews_;
    std::uint64_t loads_ = 0;     // numbers the loads
    std::uint64_t loading_ = 0;   // the load under way, 0 when none
    std::uint64_t transfer_ = 0;  // its HTTP request, 0 when none
    bool opaque_ = true;
    bool scalesPageToFit_ = false;
    bool showsPage_ = true;  // the shown document came as HTML
};

}  // namespace mulan::ui
