#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Services/Network/BaseNetwork.h"
#include "platform/net/HttpEngine.h"

namespace mulan {

// Runs one signed HTTPS exchange for BaseNetwork: raises the loading overlay when asked and the network activity
// indicator always, adds the signed headers, sends through the shared engine to the API host, shows the server's
// failure message as a tip and hands the answer back through `completion`, once, on the main loop.
class OperationNetworkService : public std::enable_shared_from_this<OperationNetworkService> {
public:
    using Completion = std::function<void(const ApiAnswer& answer)>;

    static constexpr double kTimeoutSeconds = 30;
    // The tips of an exchange that brought no envelope (ApiAnswer::failureTip).
    static constexpr const char* kNoAnswerTip = ApiAnswer::kNoAnswerTip;
    static constexpr const char* kBadAnswerTip = ApiAnswer::kBadAnswerTip;

    double timeoutSeconds = kTimeoutSeconds;
    bool showAlert = true;
    bool showLoading = true;
    std::int32_t flag = 0;           // kept for the request; not read here
    bool repeatable = false;         // a read, which may go out again (HttpRequest::repeatable); else a write
    std::string path;                // relative to the API host, already escaped
    RequestParams params;
    std::vector<UploadFile> files;   // each with "path" and "name" set
    Completion completion;

    void getData() { startRequest("GET"); }
    void postData() { startRequest("POST"); }
    // Builds, signs and queues the exchange. Must be called on a runner held by a shared pointer.
    void startRequest(const std::string& method);
    // The exchange ended: lowers the indicator and the overlay this runner raised, shows the answer's failure tip
    // (the server's refusal in its own words, or what kept an envelope from coming), calls the completion.
    void requestComplete(const platform::HttpResponse& response);
    // Shows `text` as a two-second tip when showAlert is on.
    void showMessage(const std::string& text);

    // "https://" + API host + "/" + path (a path that begins with "/" gets no second one).
    static std::string requestUrl(const std::string& path);
    // The signed headers in their order: "timestamp", "sign", "appType", "version".
    static platform::HttpPairs signedHeaders();

private:
    bool raisedLoading_ = false;
};

// The signature of every request.
namespace RequestHeaderEncrypt {
// The moment 1,970 seconds after now, in whole milliseconds since 1970 ("%.0f", 13 digits).
std::string timestamp();
// Lower-case hexadecimal MD5 of the text's UTF-8 bytes up to its first zero byte.
std::string md5(const std::string& text);
}  // namespace RequestHeaderEncrypt

}  // namespace mulan
