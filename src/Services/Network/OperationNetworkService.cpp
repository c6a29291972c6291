/*
 * Builds one signed HTTPS exchange from the fields BaseNetwork copied in, sends it through the
 * singleton's shared engine and turns the response into an ApiAnswer for a single completion call.
 * startRequest raises the activity counter, and the overlay when asked; requestComplete lowers
 * what was raised before any tip or completion runs. The engine's callback holds the runner, so it
 * lives until the response arrives.
 */
#include "Services/Network/OperationNetworkService.h"

#include <cstdio>

#include "Services/AppHooks.h"
#include "Services/Singleton/JXSingleton.h"
#include "platform/Services.h"
#include "platform/crypto/Crypto.h"

namespace mulan {

namespace RequestHeaderEncrypt {

std::string timestamp() {
    const double later = platform::Services::current().clock().now() + 1970.0;
    char text[32];
    // With now at 1,700,000,000.4 seconds, later is 1,700,001,970.4 and the text is
    // "1700001970400"; "%.0f" rounds rather than truncating.
    std::snprintf(text, sizeof text, "%.0f", later * 1000.0);
    return text;
}

std::string md5(const std::string& text) {
    return platform::crypto::md5Hex(std::string_view(text).substr(0, text.find('\0')));
}

}  // namespace RequestHeaderEncrypt

std::string OperationNetworkService::requestUrl(const std::string& path) {
    const auto host = platform::Services::current().config().string("apiHost");
    return "https://" + host + (path.starts_with('/') ? "" : "/") + path;
}

platform::HttpPairs OperationNetworkService::signedHeaders() {
    const auto& config = platform::Services::current().config();
    const auto stamp = RequestHeaderEncrypt::timestamp();  // one moment for both the stamp and the sign
    return {
        {"timestamp", stamp},
        {"sign", RequestHeaderEncrypt::md5(config.string("signingConstant") + stamp)},
        {"appType", "iOS"},
        {"version", config.string("version")},
    };
}

void OperationNetworkService::startRequest(const std::string& method) {
    auto& singleton = JXSingleton::shareInstance();
    if (showLoading) {
        singleton.startLoading();
        // Recorded so requestComplete stops only an overlay this runner started, even if
        // showLoading changes meanwhile.
        raisedLoading_ = true;
    }
    singleton.networkActivityStarted();  // the status bar's indicator, counted across requests in flight
    platform::HttpRequest request;
    request.method = method == "GET" ? platform::HttpMethod::Get : platform::HttpMethod::Post;
    request.url = requestUrl(path);
    request.headers = signedHeaders();
    request.fields.assign(params.begin(), params.end());
    if (request.method == platform::HttpMethod::Post) {
        // Upload parts go only on a POST; a GET ignores the file list.
        for (const auto& file : files) request.parts.push_back(platform::HttpPart::fileAt(file.name, file.path));
    }
    request.timeout = timeoutSeconds;
    request.repeatable = repeatable;
    // Starting a runner that is not held by a shared pointer makes shared_from_this throw
    // std::bad_weak_ptr.
    singleton.networkEngine().send(std::move(request), [self = shared_from_this()](platform::HttpResponse response) {
        self->requestComplete(response);
    });
}

void OperationNetworkService::requestComplete(const platform::HttpResponse& response) {
    auto& singleton = JXSingleton::shareInstance();
    singleton.networkActivityEnded();
    if (raisedLoading_) {
        raisedLoading_ = false;
        singleton.stopLoading();
    }
    const ApiAnswer answer = ApiAnswer::fromResponse(response, repeatable);
    // Once a session's expiry is being told (its alert is up until the next login), the other requests that
    // answer "401" with it say nothing more: one expiry, one message.
    const bool expiryAlreadyTold = answer.code == "401" && singleton.global.isShowLoginAlert;
    // An answer whose failure kind is NotSent shows no tip here.
    if (answer.failure != TransportFailure::NotSent && !expiryAlreadyTold) {
        if (const auto tip = answer.failureTip(); !tip.empty()) showMessage(tip);
    }
    // Moved out so it runs once and releases its captures, the BaseNetwork among them.
    auto block = std::move(completion);
    completion = nullptr;
    if (block) block(answer);
}

void OperationNetworkService::showMessage(const std::string& text) {
    if (showAlert) AppHooks::tip(text);
}

}  // namespace mulan
