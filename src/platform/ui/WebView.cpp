/*
 * Loads pages into a headless web view and answers the few scripts a client asks of them. Each
 * navigation asks the delegate, cancels the load under way and gives the new one a fresh number in
 * loading_. The load then finishes on the main loop with given HTML, fails for a scheme other than
 * http or https, or sends an HTTP request whose answer goes through answered, finish or fail. Each
 * of these drops a load number that is no longer loading_, so late answers of replaced loads do
 * nothing. finish parses the body, hands the loading bridge objects to the new document, steps the
 * history and rebuilds the views that layoutSubviews stacks.
 */
#include "platform/ui/WebView.h"

#include <algorithm>
#include <cctype>

#include "platform/Services.h"
#include "platform/base/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMetrics.h"
#include "platform/net/HttpEngine.h"

namespace mulan::ui {

namespace {

// Whether a Content-Type names an HTML document: "text/html", in any case, parameters after ";" ignored.
bool isHtml(std::string_view contentType) {
    // Parameters go first, so "text/html; charset=utf-8" is reduced to "text/html" before the
    // blanks are trimmed.
    contentType = contentType.substr(0, contentType.find(';'));
    while (!contentType.empty() && (contentType.front() == ' ' || contentType.front() == '\t')) contentType.remove_prefix(1);
    while (!contentType.empty() && (contentType.back() == ' ' || contentType.back() == '\t')) contentType.remove_suffix(1);
    constexpr std::string_view kHtml = "text/html";
    // The sizes are compared first so std::equal never reads past the content; each content
    // character is lowered, so "Text/HTML" matches.
    return contentType.size() == kHtml.size() &&
           std::equal(kHtml.begin(), kHtml.end(), contentType.begin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

std::string scheme(const std::string& url) {
    auto colon = url.find(':');
    return colon == std::string::npos ? std::string() : asciiLowercase(url.substr(0, colon));
}

// None maps to 0; the last return covers any value outside the listed enumerators.
int errorCode(platform::HttpError error) {
    using platform::HttpError;
    switch (error) {
        case HttpError::None: return 0;
        case HttpError::Cancelled: return WebError::kCancelled;
        case HttpError::TimedOut: return WebError::kTimedOut;
        case HttpError::HostNotFound: return WebError::kCannotFindHost;
        case HttpError::ConnectFailed: return WebError::kCannotConnectToHost;
        case HttpError::Certificate: return WebError::kServerCertificateUntrusted;
        case HttpError::ClientCertificate: return WebError::kClientCertificateRequired;
        case HttpError::BadRequest: return WebError::kBadURL;
        case HttpError::TooLarge: return WebError::kResourceTooLarge;
        case HttpError::Transfer: return WebError::kNetworkConnectionLost;
    }
    return WebError::kNetworkConnectionLost;
}

// Parses `object.method(arg, …)` with quoted texts or plain numbers as arguments.
bool parseCall(const std::string& script, std::string& object, std::string& method, std::vector<std::string>& args) {
    // Trailing blanks and semicolons are cut from a copy, so "app.go('a');" ends with ')'.
    std::string s = script;
    while (!s.empty() && (std::isspace(static_cast<unsigned char>(s.back())) || s.back() == ';')) s.pop_back();
    auto paren = s.find('(');
    // Checking for '(' first means an empty text returns before back() is read.
    if (paren == std::string::npos || s.back() != ')') return false;
    auto dot = s.find('.');
    // A dot after the parenthesis lies in an argument, as in "f('a.b')", so the call is a plain
    // function with an empty method.
    if (dot > paren) dot = std::string::npos;  // `name(…)`: a function
    const auto first = s.find_first_not_of(" \t");
    // "app.share('x', 2)" gives object "app" and method "share"; "app()" gives object "app" and
    // method "".
    object = s.substr(first, (dot == std::string::npos ? paren : dot) - first);
    method = dot == std::string::npos ? std::string() : s.substr(dot + 1, paren - dot - 1);
    auto isName = [](const std::string& n) {
        return !n.empty() && std::all_of(n.begin(), n.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
    };
    // "a.b.c()" fails here, because its method "b.c" holds a dot.
    if (!isName(object) || (dot != std::string::npos && !isName(method))) return false;
    // The text between '(' and the final ')', e.g. "'x', 2".
    std::string inner = s.substr(paren + 1, s.size() - paren - 2);
    std::size_t i = 0;
    auto skip = [&] {
        while (i < inner.size() && std::isspace(static_cast<unsigned char>(inner[i]))) ++i;
    };
    skip();
    while (i < inner.size()) {
        std::string value;
        if (inner[i] == '\'' || inner[i] == '"') {
            char quote = inner[i++];
            // A backslash keeps the character after it as written: \' gives a quote, and \n gives
            // n.
            while (i < inner.size() && inner[i] != quote) {
                if (inner[i] == '\\' && i + 1 < inner.size()) ++i;
                value += inner[i++];
            }
            // A quote that never closes rejects the whole call.
            if (i >= inner.size()) return false;
            ++i;
        } else {
            // An unquoted argument runs to a comma or blank and is kept as text, so 12 arrives as
            // "12".
            while (i < inner.size() && inner[i] != ',' && !std::isspace(static_cast<unsigned char>(inner[i]))) {
                value += inner[i++];
            }
        }
        // "f()" never enters the loop and has no arguments. "f(,)" gives one empty argument, and a
        // trailing comma adds none.
        args.push_back(value);
        skip();
        if (i < inner.size()) {
            // Only a comma may follow an argument, so "f('a' 'b')" is rejected.
            if (inner[i] != ',') return false;
            ++i;
            skip();
        }
    }
    return true;
}

// "document.querySelector('.name').textContent" (or ".innerText"): the class name.
std::optional<std::string> queriedClass(const std::string& script) {
    static const std::string kPrefix = "document.querySelector(";
    auto endsWith = [&script](const std::string& suffix) {
        return script.size() >= suffix.size() &&
               script.compare(script.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    // When the script ends with neither suffix, ".textContent" is assumed and the check below
    // fails.
    const std::string suffix = endsWith(").innerText") ? ").innerText" : ").textContent";
    if (script.rfind(kPrefix, 0) != 0 || script.size() < kPrefix.size() + suffix.size() + 3 || !endsWith(suffix)) {
        return std::nullopt;
    }
    // "document.querySelector('.card').textContent" leaves the selector "'.card'", and the return
    // below gives "card".
    std::string selector = script.substr(kPrefix.size(), script.size() - kPrefix.size() - suffix.size());
    // Only a quoted class selector is read; "'#id'" gives none.
    if (selector.size() < 3 || (selector.front() != '\'' && selector.front() != '"') || selector.back() != selector.front() ||
        selector[1] != '.') {
        return std::nullopt;
    }
    return selector.substr(2, selector.size() - 3);
}

// For these names a call without a bridge object gives the empty text, not "is not defined".
bool isPageGlobal(const std::string& name) {
    return name == "document" || name == "window" || name == "navigator" || name == "location" || name == "console";
}

}  // namespace

// Fixed reads come first, then the class query, then bridge calls; anything else gives the empty
// value with no error.
ScriptOutcome ScriptHost::run(WebView& webView, const std::string& script) {
    std::string text = script;
    while (!text.empty() && (std::isspace(static_cast<unsigned char>(text.back())) || text.back() == ';')) text.pop_back();
    // For an all-blank script, find gives npos and min erases the whole text.
    text.erase(0, std::min(text.size(), text.find_first_not_of(" \t\r\n")));
    if (text == "navigator.userAgent") return {WebView::userAgent(), std::nullopt};
    if (text == "document.title") return {webView.document().title(), std::nullopt};
    if (text == "location.href" || text == "window.location.href") {
        // The request of the page loading, if any, else the shown one; empty before the first
        // load.
        return {webView.request() ? webView.request()->url : std::string(), std::nullopt};
    }
    if (auto className = queriedClass(text)) {
        return {webView.document().textOfFirstWithClass(*className).value_or(""), std::nullopt};
    }
    std::string object, method;
    std::vector<std::string> args;
    if (parseCall(text, object, method, args)) {
        // Only the shown document's objects are searched, never those of a load under way.
        auto bridge = webView.bridgeObject(object);
        if (!bridge) {
            if (isPageGlobal(object)) return {};
            return {std::string(), object + " is not defined"};
        }
        auto it = bridge->methods.find(method);
        // A null Method counts as missing; `name()` needs a method named "".
        if (it == bridge->methods.end() || !it->second) {
            // "app.go(1)" without "go" gives "app.go is not a function"; "app()" without "" gives
            // "app is not a function".
            return {std::string(), object + (method.empty() ? " is not a function" : "." + method + " is not a function")};
        }
        return {it->second(args), std::nullopt};
    }
    return {};
}

namespace {

const Color kTextColour = Color::rgb(51, 51, 51);
const Color kHeadingColour = Color::rgb(0, 105, 183);
const Color kLinkColour = Color::rgb(0, 122, 255);
constexpr double kPageMargin = 16;
constexpr double kBlockGap = 10;

}  // namespace

// The scroll view fills the frame and becomes the first subview.
WebView::WebView(const Rect& frame)
    : View(frame), scrollView_(std::make_shared<ScrollView>(Rect{0, 0, frame.size.width, frame.size.height})) {
    addSubview(scrollView_);
}

WebView::~WebView() {
    // Cancels a transfer still under way, but only while services are installed and provide an
    // HttpEngine.
    if (transfer_ != 0 && platform::Services::isInstalled()) {
        if (auto* engine = platform::Services::current().find<platform::HttpEngine>()) engine->cancel(transfer_);
    }
}

std::string WebView::outlineDescription() const {
    // The address as the logs show it: a session token in its query comes out as "***".
    std::string text = request_ ? "url=" + platform::log::redact(request_->url) : std::string();
    if (isLoading()) text += text.empty() ? "loading" : " loading";
    return text;
}

std::string WebView::userAgent() {
    if (platform::Services::isInstalled()) {
        // An empty registered agent falls back to the platform's own.
        if (auto agent = platform::Services::current().defaults().string("UserAgent"); agent && !agent->empty()) {
            return *agent;
        }
    }
    return kPlatformUserAgent;
}

void WebView::loadRequest(const URLRequest& request) {
    // For the delegate, a POST counts as a form submission.
    navigate(request, request.httpMethod == "POST" ? WebNavigationType::FormSubmitted : WebNavigationType::Other);
}

void WebView::loadHTMLString(const std::string& html, const std::string& baseURL) {
    navigate(URLRequest{baseURL.empty() ? "about:blank" : baseURL}, WebNavigationType::Other, html);
}

void WebView::reload() {
    // Stay keeps the history place; request_ may be a load under way rather than the shown page.
    if (request_) navigate(*request_, WebNavigationType::Reload, std::nullopt, HistoryStep::Stay);
}

void WebView::stopLoading() { cancelCurrent(); }

void WebView::followLink(const std::string& url) {
    // Resolved against the shown document, even while another page is loading.
    navigate(URLRequest{resolveURL(documentURL_, url)}, WebNavigationType::LinkClicked);
}

void WebView::setLocation(const std::string& url) {
    navigate(URLRequest{resolveURL(documentURL_, url)}, WebNavigationType::Other);
}

void WebView::goBack() {
    if (!canGoBack()) return;
    // historyIndex_ goes back only when this load finishes, so a refused or failed back load
    // leaves the history unchanged.
    navigate(history_[historyIndex_ - 1], WebNavigationType::BackForward, std::nullopt, HistoryStep::Back);
}

std::string WebView::stringByEvaluatingJavaScriptFromString(const std::string& script) {
    return runScript(script).value;
}

ScriptOutcome WebView::runScript(const std::string& script) {
    // Created lazily unless setScriptHost gave one.
    if (!scriptHost_) scriptHost_ = std::make_shared<ScriptHost>();
    return scriptHost_->run(*this, script);
}

void WebView::setBridgeObject(const std::string& name, std::shared_ptr<BridgeObject> object) {
    // With no load under way and a non-HTML document shown, the object is dropped, since such a
    // document takes none.
    if (loading_ == 0 && !showsPage_) return;
    Bridge& bridge = loading_ != 0 ? loadingBridge_ : bridge_;
    if (object) {
        bridge[name] = std::move(object);
    } else {
        bridge.erase(name);
    }
}

std::shared_ptr<BridgeObject> WebView::bridgeObject(const std::string& name) const {
    auto it = bridge_.find(name);
    return it == bridge_.end() ? nullptr : it->second;
}

void WebView::layoutSubviews() {
    scrollView_->setFrame(bounds());
    // E.g. a view 320 wide gives blocks 288 wide.
    const double width = std::max(0.0, bounds().size.width - 2 * kPageMargin);
    double y = kPageMargin;
    for (const auto& view : pageViews_) {
        Size size;
        if (auto* button = dynamic_cast<Button*>(view.get())) {
            // A link button is one title line plus 8 high; a label takes its wrapped height under
            // an unbounded limit; any other view gets 0.
            size = {width, text::lineHeight(button->titleLabel()->font()) + 8};
        } else if (auto* label = dynamic_cast<Label*>(view.get())) {
            size = {width, label->sizeThatFits({width, 1e9}).height};
        }
        view->setFrame({kPageMargin, y, width, size.height});
        y += size.height + kBlockGap;
    }
    // Two blocks 20 high give y = 16+20+10+20+10 = 76, so the content is 76+16-10 = 82 high, a
    // margin at each end and no gap after the last.
    scrollView_->setContentSize({bounds().size.width, y + kPageMargin - kBlockGap});
}

void WebView::showDocument() {
    for (const auto& view : pageViews_) view->removeFromSuperview();
    pageViews_.clear();
    // Weak, because a strong capture in a button's action would keep the view that owns the button
    // alive.
    std::weak_ptr<View> weak = weak_from_this();
    for (const auto& block : document_.blocks()) {
        if (block.kind == WebDocument::Block::Kind::Link) {
            auto button = std::make_shared<Button>(Rect{}, ButtonType::Custom);
            button->setTitle(block.text);
            button->setTitleColor(kLinkColour);
            button->titleLabel()->setFont(Font::system(15));
            button->setContentHorizontalAlignment(ContentAlignment::Left);
            button->addAction(ControlEvent::TouchUpInside, [weak, block](Control&) {
                auto self = std::static_pointer_cast<WebView>(weak.lock());
                if (!self) return;
                // An onclick target wins over href; an empty href, a "#" fragment or "javascript:"
                // does nothing. substr is safe on hrefs shorter than 11.
                if (block.scriptTarget) {
                    self->setLocation(*block.scriptTarget);
                } else if (block.href && !block.href->empty() && block.href->front() != '#' &&
                           asciiLowercase(block.href->substr(0, 11)) != "javascript:") {
                    self->followLink(*block.href);
                }
            });
            pageViews_.push_back(button);
        } else {
            auto label = std::make_shared<Label>();
            const bool heading = block.kind == WebDocument::Block::Kind::Heading;
            label->setText(block.text);
            label->setFont(heading ? Font::boldSystem(20) : Font::system(15));
            label->setTextColor(heading ? kHeadingColour : kTextColour);
            label->setNumberOfLines(0);
            pageViews_.push_back(label);
        }
        scrollView_->addSubview(pageViews_.back());
    }
    setNeedsLayout();
}

void WebView::navigate(const URLRequest& request, WebNavigationType type, std::optional<std::string> html,
                       HistoryStep step) {
    // A refused navigation leaves everything untouched, including any load under way, and sends no
    // message.
    if (auto d = delegate(); d && !d->shouldStartLoadWithRequest(*this, request, type)) return;
    // The replaced load reports -999 before the new load reports its start.
    cancelCurrent();
    request_ = request;
    step_ = step;
    loadingBridge_.clear();
    const std::uint64_t load = ++loads_;
    loading_ = load;
    report([](WebViewDelegate& d, WebView& w) { d.webViewDidStartLoad(w); });

    std::weak_ptr<View> weak = weak_from_this();
    // Posts to the main loop, so finish or fail run after navigate returns, and only if the view
    // still exists.
    auto later = [weak](std::function<void(WebView&)> next) {
        platform::RunLoop::main().post([weak, next = std::move(next)] {
            if (auto self = std::static_pointer_cast<WebView>(weak.lock())) next(*self);
        });
    };
    // Given HTML and about:blank finish as HTML without network and without shouldShowResponse;
    // about:blank shows an empty page.
    if (html || request.url == "about:blank") {
        later([load, content = html.value_or("")](WebView& w) { w.finish(load, content, true); });
        return;
    }
    const std::string kind = scheme(request.url);
    if (kind != "https" && kind != "http") {
        later([load, url = request.url](WebView& w) {
            w.fail(load, {WebError::kUnsupportedURL, "unsupported URL", url});
        });
        return;
    }
    platform::HttpRequest http;
    http.method = request.httpMethod == "POST" ? platform::HttpMethod::Post : platform::HttpMethod::Get;
    http.url = request.url;
    http.timeout = request.timeoutInterval;
    http.noCache = false;
    http.headers.emplace_back("User-Agent", userAgent());
    for (const auto& header : request.headers) http.headers.push_back(header);
    if (http.method == platform::HttpMethod::Post) http.fields = request.formFields;
    // The transfer id is kept so cancelCurrent can cancel it.
    transfer_ = platform::HttpEngine::shared().send(std::move(http), [weak, load, url = request.url](
                                                                         platform::HttpResponse response) {
        auto self = std::static_pointer_cast<WebView>(weak.lock());
        // Answers of a replaced, stopped or destroyed load are ignored.
        if (!self || self->loading_ != load) return;
        self->transfer_ = 0;
        if (response.completed()) {
            // Every completed answer, whatever its status, goes on to the delegate's check.
            self->answered(load, response.status, std::move(response.body), isHtml(response.contentType));
        } else {
            self->fail(load, {errorCode(response.error), response.errorText, url});
        }
    });
}

void WebView::cancelCurrent() {
    if (loading_ == 0) return;
    // request_ is kept, so it still names the stopped load.
    const std::string url = request_ ? request_->url : std::string();
    loading_ = 0;
    loadingBridge_.clear();
    if (transfer_ != 0) {
        platform::HttpEngine::shared().cancel(transfer_);
        transfer_ = 0;
    }
    report([url](WebViewDelegate& d, WebView& w) { d.didFailLoadWithError(w, {WebError::kCancelled, "cancelled", url}); });
}

// The delegate is looked up when the post runs, not when it is queued.
void WebView::report(std::function<void(WebViewDelegate&, WebView&)> call) {
    std::weak_ptr<View> weak = weak_from_this();
    platform::RunLoop::main().post([weak, call = std::move(call)] {
        auto self = std::static_pointer_cast<WebView>(weak.lock());
        if (!self) return;
        if (auto d = self->delegate()) call(*d, *self);
    });
}

void WebView::answered(std::uint64_t load, long status, std::string body, bool html) {
    if (auto d = delegate(); d && request_ && !d->shouldShowResponse(*this, *request_, status)) {
        // A navigation the delegate started inside shouldShowResponse already cancelled this load.
        if (loading_ != load) return;  // the delegate started another load
        const std::string url = request_->url;
        loading_ = 0;
        loadingBridge_.clear();
        // request() and reload() refer to the shown page again.
        request_ = shownRequest_;
        d->didFailLoadWithError(*this, {WebError::kCancelled, "the page was refused", url});
        return;
    }
    finish(load, std::move(body), html);
}

void WebView::finish(std::uint64_t load, std::string content, bool html) {
    if (loading_ != load) return;
    loading_ = 0;
    // Only an HTML answer is read as a page: anything else (a picture with markup after its end, a text file) shows
    // no text, no link and gets no bridge object.
    showsPage_ = html;
    content_ = std::move(content);
    // A non-HTML answer gives an empty document: no title, blocks or classes.
    document_ = html ? WebDocument::parse(content_) : WebDocument();
    shownRequest_ = request_;
    documentURL_ = request_ ? request_->url : std::string();
    // A new document starts with only the objects set during its load.
    bridge_ = html ? std::move(loadingBridge_) : Bridge();
    loadingBridge_.clear();
    if (request_) {
        switch (step_) {
            case HistoryStep::Add:
                // Forward entries are cut first: history [A,B,C] at index 0, then a new page D,
                // gives [A,D] at index 1.
                if (!history_.empty()) history_.resize(historyIndex_ + 1);
                history_.push_back(*request_);
                historyIndex_ = history_.size() - 1;
                break;
            case HistoryStep::Back:
                if (historyIndex_ > 0) --historyIndex_;
                break;
            case HistoryStep::Stay:
                break;
        }
    }
    // The views are rebuilt before the delegate hears of the finish, so it sees the new page.
    showDocument();
    if (auto d = delegate()) d->webViewDidFinishLoad(*this);
}

void WebView::fail(std::uint64_t load, WebError error) {
    // A stale load number reaches neither the state nor the delegate.
    if (loading_ != load) return;
    loading_ = 0;
    loadingBridge_.clear();
    if (auto d = delegate()) d->didFailLoadWithError(*this, error);
}

}  // namespace mulan::ui
