/*
 * Dispatches API requests to registered handlers or fixed demo answers, running each one inside a
 * single transaction of the sandbox state through SandboxState::attempt. answerNow first checks
 * that the path is known. Provider notices then skip every header check. Other requests must carry
 * a current timestamp, a matching sign header and, unless the path is public, a token that names a
 * user. Any answer that is not a JSON object becomes the server failure. Web pages run in the same
 * kind of transaction but go through no header check. The number readers that handlers and pages
 * share live here too.
 */
#include "mulan-sandbox/Api.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "mulan-sandbox/Accounts.h"
#include "mulan-sandbox/FailureCodes.h"
#include "mulan-sandbox/SandboxState.h"
#include "platform/base/Log.h"
#include "platform/crypto/Crypto.h"

namespace mulan::sandbox {

using nlohmann::json;

namespace {
// The client stamps its requests 1,970 seconds ahead of its clock; the server allows five minutes either way.
constexpr double kClientLead = 1970.0;
// Checked on both sides of the expected time. With now = 1,000,000 s the expected stamp is
// 1,001,970 s, so "1002270000" still passes and "1002270001" fails.
constexpr double kTimestampTolerance = 300.0;
}  // namespace

std::string ApiCall::param(const std::string& key) const {
    auto it = request.params.find(key);
    return it == request.params.end() ? std::string() : it->second;
}

// In lenient mode, page "0" becomes 1, page "abc" becomes 1, and pageSize "500" under largestSize
// 50 becomes 50. In strict mode a missing "page" is refused unless firstWhenAbsent is set, and a
// missing size is refused unless a default exists.
std::optional<Page> ApiCall::page(const PageRule& rule) const {
    const std::string numberText = param("page"), sizeText = rule.sizeKey ? param(rule.sizeKey) : std::string();
    if (rule.lenient) {
        const auto read = [](const std::string& text, std::size_t absent, std::size_t largest) {
            const auto value = wholeNumber(text);
            return value ? static_cast<std::size_t>(std::clamp<long long>(*value, 1, static_cast<long long>(largest)))
                         : absent;
        };
        // Without a sizeKey the sent size is never read: the default is used, or 1 when the rule
        // has none.
        const std::size_t size = rule.defaultSize.value_or(1);
        return Page{read(numberText, 1, kLargestPageNumber), rule.sizeKey ? read(sizeText, size, rule.largestSize) : size};
    }
    const auto number = numberText.empty() && rule.firstWhenAbsent ? std::optional<std::size_t>(1)
                                                                     : pageNumber(numberText);
    // With no sizeKey and no defaultSize, sizeText is empty, pageNumber("") yields nothing, and so
    // every request is refused.
    const auto size = sizeText.empty() && rule.defaultSize ? rule.defaultSize : pageNumber(sizeText);
    if (!number || !size || *size > rule.largestSize) return std::nullopt;
    return Page{*number, *size};
}

namespace envelope {

json success(json data, std::string_view msg) {
    return {{"code", kSuccess}, {"msg", msg}, {"data", std::move(data)}};
}

json failure(std::string_view code, std::string_view msg) { return {{"code", code}, {"msg", msg}}; }

json serverFailure() { return failure(code::kServerFailure, "服务器繁忙，请稍后再试"); }

json notSignedIn(bool hadToken) {
    return failure(kNotSignedIn, hadToken ? "登录已过期，请重新登录" : "您还没有登录，请先登录");
}

}  // namespace envelope

Api::Api(Secrets secrets, std::function<double()> now, Accounts& accounts, SandboxState& state)
    : secrets_(std::move(secrets)), now_(std::move(now)), accounts_(accounts), state_(state) {}

void Api::handle(std::string_view path, Handler handler, Access access) {
    // emplace keeps the first handler of a path. Because the early return skips it, the
    // duplicate's access level never reaches public_ either.
    if (!routes_.emplace(std::string(path), std::move(handler)).second) {
        platform::log::error("sandbox: a second handler of " + std::string(path) + " is left out");
        return;
    }
    if (access == Access::Public) public_.emplace(path);
}

void Api::handle(std::initializer_list<Route> routes) {
    for (const Route& route : routes) handle(route.path, route.handler, route.access);
}

void Api::answerWith(const std::string& path, json answer, Access access) {
    demoAnswers_[path] = std::move(answer);
    if (access == Access::Public) publicDemoAnswers_.insert(path);
}

void Api::handleNotice(std::string_view path, Handler handler) {
    handle(path, std::move(handler));
    notices_.emplace(path);
}

bool Api::isPublic(const std::string& path) const {
    // A path's handler decides its access. The demo answer's access counts only when no handler is
    // registered for the path.
    return routes_.contains(path) ? public_.contains(path) : publicDemoAnswers_.contains(path);
}

bool Api::timestampIsCurrent(std::string_view timestamp, double now) {
    // Texts over 16 characters are turned away before parsing, which keeps from_chars within a
    // long long.
    if (timestamp.empty() || timestamp.size() > 16) return false;
    long long milliseconds = 0;
    auto [end, error] = std::from_chars(timestamp.data(), timestamp.data() + timestamp.size(), milliseconds);
    if (error != std::errc() || end != timestamp.data() + timestamp.size()) return false;
    const double expected = now + kClientLead;
    return std::fabs(static_cast<double>(milliseconds) / 1000.0 - expected) <= kTimestampTolerance;
}

bool Api::signatureIsValid(const ApiRequest& request) const {
    if (!request.sign || !request.timestamp) return false;
    const std::string expected = platform::crypto::md5Hex(secrets_.signingConstant + *request.timestamp);
    // The length check comes first because CRYPTO_memcmp compares a fixed count of bytes. An empty
    // digest is refused so that an empty sign can never match. The comparison time does not depend
    // on where the bytes first differ.
    return request.sign->size() == expected.size() && !expected.empty() &&
           CRYPTO_memcmp(request.sign->data(), expected.data(), expected.size()) == 0;
}

ApiAnswer Api::answer(const ApiRequest& request) const {
    ApiAnswer answer;
    // An answer stands only for what was kept: a request whose changes were lost (or could not begin) fails.
    if (!state_.attempt([&] { answer = answerNow(request); })) return {200, envelope::serverFailure()};
    return answer;
}

ApiAnswer Api::answerNow(const ApiRequest& request) const {
    auto route = routes_.find(request.path);
    auto demo = demoAnswers_.find(request.path);
    if (route == routes_.end() && demo == demoAnswers_.end()) {
        return {404, envelope::failure(code::kNoSuchOperation, "请求的接口不存在")};
    }
    const auto run = [&](const ApiCall& call) { return route != routes_.end() ? route->second(call) : demo->second; };

    const double now = now_();
    // Notices skip the timestamp, signature and token checks entirely and run with no user.
    if (notices_.count(request.path) != 0) {
        json body = run(ApiCall{request, std::nullopt, now});
        if (!body.is_object()) body = envelope::serverFailure();
        return {200, std::move(body)};
    }
    // The timestamp is checked before the signature. A stale request therefore gets kBadTimestamp
    // even when its sign is also wrong.
    if (!request.timestamp || !timestampIsCurrent(*request.timestamp, now)) {
        return {200, envelope::failure(envelope::kBadTimestamp, "请求时间无效，请检查手机的日期和时间设置")};
    }
    if (!signatureIsValid(request)) return {200, envelope::failure(envelope::kBadSign, "请求签名校验失败")};

    ApiCall call{request, std::nullopt, now};
    auto token = request.params.find("token");
    const bool hadToken = token != request.params.end() && !token->second.empty();
    // An unknown or expired token leaves userId empty. On a public path the handler then runs
    // without a user. On any other path hadToken selects the "expired" wording.
    if (hadToken) call.userId = accounts_.userForToken(token->second, now);
    if (!call.userId && !isPublic(request.path)) return {200, envelope::notSignedIn(hadToken)};

    json body = run(call);
    if (!body.is_object()) body = envelope::serverFailure();
    return {200, std::move(body)};
}

// Runs the same checks as answerNow but outside any state transaction, and needs a token even on
// public paths.
std::optional<std::string> Api::signedUser(const ApiRequest& request) const {
    const double now = now_();
    if (!request.timestamp || !timestampIsCurrent(*request.timestamp, now) || !signatureIsValid(request)) {
        return std::nullopt;
    }
    auto token = request.params.find("token");
    if (token == request.params.end() || token->second.empty()) return std::nullopt;
    return accounts_.userForToken(token->second, now);
}

void Api::handlePage(std::string_view path, PageHandler handler) { pages_[std::string(path)] = std::move(handler); }

bool Api::hasPage(const std::string& path) const { return pages_.count(path) != 0; }

std::optional<Api::WebPage> Api::page(const ApiRequest& request) const {
    std::optional<WebPage> page;
    if (!state_.attempt([&] { page = pageNow(request); })) {
        // A page whose transaction fails gets the server failure's message as its text, with
        // status 503.
        return WebPage(envelope::serverFailure().value("msg", ""), 503);
    }
    return page;
}

std::optional<Api::WebPage> Api::pageNow(const ApiRequest& request) const {
    auto handler = pages_.find(request.path);
    if (handler == pages_.end()) return std::nullopt;
    ApiCall call{request, std::nullopt, now_()};
    // Pages get no timestamp or signature check. The token is optional, and an expired one simply
    // leaves the call without a user.
    if (auto token = request.params.find("token"); token != request.params.end() && !token->second.empty()) {
        call.userId = accounts_.userForToken(token->second, call.now);
    }
    return handler->second(call);
}

Api::Handler forUser(std::function<json(const ApiCall&, const std::string& userId)> handler) {
    return [handler = std::move(handler)](const ApiCall& call) {
        // The token's presence is read again here so the not-signed-in wording matches the
        // dispatch's own wording.
        return call.userId ? handler(call, *call.userId) : envelope::notSignedIn(!call.param("token").empty());
    };
}

std::optional<long long> wholeNumber(std::string_view text) {
    long long value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars takes a leading '-' but refuses '+' and spaces. Out-of-range values give
    // result_out_of_range. A trailing character, as in "12a", leaves stop short of end.
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

std::optional<long long> positiveNumber(std::string_view text) {
    auto value = wholeNumber(text);
    return value && *value > 0 ? value : std::nullopt;
}

std::optional<std::size_t> pageNumber(std::string_view text) {
    auto value = positiveNumber(text);
    // For example, "1000000" is refused and "999999" is accepted.
    if (!value || *value > static_cast<long long>(kLargestPageNumber)) return std::nullopt;
    return static_cast<std::size_t>(*value);
}

bool isMobile(std::string_view phone) {
    // Any non-digit, including a leading '+', fails the check.
    return phone.size() == 11 && phone[0] == '1' && phone.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace mulan::sandbox
