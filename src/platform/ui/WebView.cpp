#include "platform/ui/WebView.h"

#include <algorithm>
#include <cctype>

#include "platform/Services.h"
#include "platform/net/HttpEngine.h"

namespace mulan::ui {

namespace {

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string scheme(const std::string& url) {
    auto colon = url.find(':');
    return colon == std::string::npos ? std::string() : lowered(url.substr(0, colon));
}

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

std::string decodeEntities(std::string text) {
    static const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&nbsp;", " "}, {"&amp;", "&"}};
    for (const auto& [entity, plain] : entities) {
        for (auto at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1)) {
            text.replace(at, std::string(entity).size(), plain);
        }
    }
    return text;
}

// The text of the page's first <title> element, blanks at both ends removed.
std::string titleOf(const std::string& html) {
    const std::string lower = lowered(html);
    auto open = lower.find("<title");
    if (open == std::string::npos) return {};
    auto start = lower.find('>', open);
    if (start == std::string::npos) return {};
    auto end = lower.find("</title", ++start);
    if (end == std::string::npos) return {};
    std::string title = decodeEntities(html.substr(start, end - start));
    auto first = title.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return title.substr(first, title.find_last_not_of(" \t\r\n") - first + 1);
}

// Parses `object.method(arg, …)` with quoted texts or plain numbers as arguments.
bool parseCall(const std::string& script, std::string& object, std::string& method, std::vector<std::string>& args) {
    std::string s = script;
    while (!s.empty() && (std::isspace(static_cast<unsigned char>(s.back())) || s.back() == ';')) s.pop_back();
    auto dot = s.find('.');
    auto paren = s.find('(');
    if (dot == std::string::npos || paren == std::string::npos || dot > paren || s.back() != ')') return false;
    object = s.substr(s.find_first_not_of(" \t"), dot - s.find_first_not_of(" \t"));
    method = s.substr(dot + 1, paren - dot - 1);
    auto isName = [](const std::string& n) {
        return !n.empty() && std::all_of(n.begin(), n.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
    };
    if (!isName(object) || !isName(method)) return false;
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
            while (i < inner.size() && inner[i] != quote) {
                if (inner[i] == '\\' && i + 1 < inner.size()) ++i;
                value += inner[i++];
            }
            if (i >= inner.size()) return false;
            ++i;
        } else {
            while (i < inner.size() && inner[i] != ',' && !std::isspace(static_cast<unsigned char>(inner[i]))) {
                value += inner[i++];
            }
        }
        args.push_back(value);
        skip();
        if (i < inner.size()) {
            if (inner[i] != ',') return false;
            ++i;
            skip();
        }
    }
    return true;
}

}  // namespace

std::string ScriptHost::evaluate(WebView& webView, const std::string& script) {
    if (script == "navigator.userAgent") return WebView::userAgent();
    if (script == "document.title") return titleOf(webView.pageContent());
    if (script == "location.href" || script == "window.location.href") {
        return webView.request() ? webView.request()->url : std::string();
    }
    std::string object, method;
    std::vector<std::string> args;
    if (parseCall(script, object, method, args)) {
        if (auto bridge = webView.bridgeObject(object)) {
            auto it = bridge->methods.find(method);
            if (it != bridge->methods.end() && it->second) return it->second(args);
        }
    }
    return {};
}

WebView::WebView(const Rect& frame)
    : View(frame), scrollView_(std::make_shared<ScrollView>(Rect{0, 0, frame.size.width, frame.size.height})) {
    addSubview(scrollView_);
}

WebView::~WebView() {
    if (transfer_ != 0 && platform::Services::isInstalled()) {
        if (auto* engine = platform::Services::current().find<platform::HttpEngine>()) engine->cancel(transfer_);
    }
}

std::string WebView::outlineDescription() const {
    std::string text = request_ ? "url=" + request_->url : std::string();
    if (isLoading()) text += text.empty() ? "loading" : " loading";
    return text;
}

std::string WebView::userAgent() {
    if (platform::Services::isInstalled()) {
        if (auto agent = platform::Services::current().defaults().string("UserAgent"); agent && !agent->empty()) {
            return *agent;
        }
    }
    return kPlatformUserAgent;
}

void WebView::loadRequest(const URLRequest& request) { navigate(request, WebNavigationType::Other); }

void WebView::loadHTMLString(const std::string& html, const std::string& baseURL) {
    navigate(URLRequest{baseURL.empty() ? "about:blank" : baseURL}, WebNavigationType::Other, html);
}

void WebView::reload() {
    if (request_) navigate(*request_, WebNavigationType::Reload);
}

void WebView::stopLoading() { cancelCurrent(); }

void WebView::followLink(const std::string& url) { navigate(URLRequest{url}, WebNavigationType::LinkClicked); }

std::string WebView::stringByEvaluatingJavaScriptFromString(const std::string& script) {
    if (!scriptHost_) scriptHost_ = std::make_shared<ScriptHost>();
    return scriptHost_->evaluate(*this, script);
}

void WebView::setBridgeObject(const std::string& name, std::shared_ptr<BridgeObject> object) {
    if (object) {
        bridge_[name] = std::move(object);
    } else {
        bridge_.erase(name);
    }
}

std::shared_ptr<BridgeObject> WebView::bridgeObject(const std::string& name) const {
    auto it = bridge_.find(name);
    return it == bridge_.end() ? nullptr : it->second;
}

void WebView::layoutSubviews() { scrollView_->setFrame(bounds()); }

void WebView::navigate(const URLRequest& request, WebNavigationType type, std::optional<std::string> html) {
    if (auto d = delegate(); d && !d->shouldStartLoadWithRequest(*this, request, type)) return;
    cancelCurrent();
    request_ = request;
    const std::uint64_t load = ++loads_;
    loading_ = load;
    report([](WebViewDelegate& d, WebView& w) { d.webViewDidStartLoad(w); });

    std::weak_ptr<View> weak = weak_from_this();
    auto later = [weak](std::function<void(WebView&)> step) {
        platform::RunLoop::main().post([weak, step = std::move(step)] {
            if (auto self = std::static_pointer_cast<WebView>(weak.lock())) step(*self);
        });
    };
    if (html || request.url == "about:blank") {
        later([load, content = html.value_or("")](WebView& w) { w.finish(load, content); });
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
    http.method = platform::HttpMethod::Get;
    http.url = request.url;
    http.timeout = request.timeoutInterval;
    http.noCache = false;
    http.headers.emplace_back("User-Agent", userAgent());
    for (const auto& header : request.headers) http.headers.push_back(header);
    transfer_ = platform::HttpEngine::shared().send(std::move(http), [weak, load, url = request.url](
                                                                         platform::HttpResponse response) {
        auto self = std::static_pointer_cast<WebView>(weak.lock());
        if (!self || self->loading_ != load) return;
        self->transfer_ = 0;
        if (response.completed()) {
            self->finish(load, std::move(response.body));
        } else {
            self->fail(load, {errorCode(response.error), response.errorText, url});
        }
    });
}

void WebView::cancelCurrent() {
    if (loading_ == 0) return;
    const std::string url = request_ ? request_->url : std::string();
    loading_ = 0;
    if (transfer_ != 0) {
        platform::HttpEngine::shared().cancel(transfer_);
        transfer_ = 0;
    }
    report([url](WebViewDelegate& d, WebView& w) { d.didFailLoadWithError(w, {WebError::kCancelled, "cancelled", url}); });
}

void WebView::report(std::function<void(WebViewDelegate&, WebView&)> call) {
    std::weak_ptr<View> weak = weak_from_this();
    platform::RunLoop::main().post([weak, call = std::move(call)] {
        auto self = std::static_pointer_cast<WebView>(weak.lock());
        if (!self) return;
        if (auto d = self->delegate()) call(*d, *self);
    });
}

void WebView::finish(std::uint64_t load, std::string content) {
    if (loading_ != load) return;
    loading_ = 0;
    content_ = std::move(content);
    if (auto d = delegate()) d->webViewDidFinishLoad(*this);
}

void WebView::fail(std::uint64_t load, WebError error) {
    if (loading_ != load) return;
    loading_ = 0;
    if (auto d = delegate()) d->didFailLoadWithError(*this, error);
}

}  // namespace mulan::ui
