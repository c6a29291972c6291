#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace mulan::platform {

class AppHome;
class Config;
class RunLoop;

enum class HttpMethod { Get, Post };

// Ordered name/value texts: headers and form fields keep the order they were added in.
using HttpPairs = std::vector<std::pair<std::string, std::string>>;

// One part of a multipart form body. A field carries a value and no file name; a file carries a file name, a content
// type and its bytes, either in `data` or read from `filePath` when the request is sent.
struct HttpPart {
    std::string name;
    std::optional<std::string> fileName;  // absent: a plain field
    std::string contentType;              // empty: no Content-Type header on the part (plain fields)
    std::string data;
    std::optional<std::filesystem::path> filePath;  // when set, the part's bytes come from this file

    static constexpr const char* kOctetStream = "application/octet-stream";

    static HttpPart field(std::string name, std::string value);
    // A file part with its bytes in memory.
    static HttpPart file(std::string name, std::string fileName, std::string bytes,
                         std::string contentType = kOctetStream);
    // A file part read from `path` at send time; the file name defaults to the path's last component.
    static HttpPart fileAt(std::string name, std::filesystem::path path,
                           std::optional<std::string> fileName = std::nullopt,
                           std::string contentType = kOctetStream);
};

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    // Absolute address, "https://host[:port]/path[?query]".
    std::string url;
    // Sent after the engine's own headers; a header named here replaces the engine's header of the same name.
    HttpPairs headers;
    // Form fields, encoded as UTF-8 "key=value" pairs joined by "&" (every byte outside A-Z a-z 0-9 - . _ ~ as
    // %XX). GET: appended to the address after "?" (or "&" when it already holds a query). POST: the body, as
    // application/x-www-form-urlencoded, unless `parts` is not empty.
    HttpPairs fields;
    // POST only. When not empty the body is multipart/form-data: every field of `fields` as a text part, in order,
    // then these parts in order.
    std::vector<HttpPart> parts;
    // Total time allowed for the exchange, in seconds.
    double timeout = 30;
    // Ask caches on the way to pass the request to the server ("Cache-Control: no-cache"); the engine itself keeps
    // no cache.
    bool noCache = true;
    // Whether the request may be sent again when its connection broke before an answer came. A read may: sending it
    // twice changes nothing. A write (it changes something on the server) goes out at most once: on a connection of
    // its own, which the transport library never sends it on again, and again by the engine only when none of its
    // bytes left this end. Unset: a GET reads, a POST writes.
    std::optional<bool> repeatable;

    bool mayRepeat() const { return repeatable.value_or(method == HttpMethod::Get); }
};

// Why a transfer did not complete. `None` means the server answered (with any HTTP status).
enum class HttpError {
    None,
    Cancelled,          // HttpEngine::cancel
    TimedOut,           // the request's time-out ran out
    HostNotFound,       // the host name could not be resolved
    ConnectFailed,      // no connection could be made
    Certificate,        // the server's certificate or host name failed verification
    ClientCertificate,  // the server asked for the configured client certificate and it could not be read
    BadRequest,         // the request could not be built (malformed address, unreadable upload file, scheme)
    TooLarge,           // the answer's body exceeded the engine's limit
    Transfer,           // any other failure on the way (TLS handshake, broken connection, …)
};

const char* toString(HttpError error);

struct HttpResponse {
    long status = 0;           // the HTTP status; 0 when the transfer failed
    std::string body;          // the answer's body as received (also for statuses other than 200)
    std::string contentType;   // the answer's Content-Type, if any
    HttpError error = HttpError::None;
    int transportCode = 0;     // the transport library's own error code (0 when none)
    std::string errorText;     // a readable description of the failure (never holds request parameters)
    // Some bytes of the request left this end: when no answer came, the server may still have received it and
    // carried it out.
    bool requestWentOut = false;

    // The server answered: there is an HTTP status (which may still be an error status).
    bool completed() const { return error == HttpError::None; }
};

using HttpCompletion = std::function<void(HttpResponse)>;

// The HTTP client of the platform: libcurl with one multi handle on a worker thread and reused easy handles.
// send() may be called from the main thread only; every completion runs later on the run loop given at construction,
// exactly once per request, and never inside the send() or cancel() call itself.
//
// TLS: the server's certificate and host name are always verified, against the CA file of the options when one is
// named, else the system's CA store. When a client certificate is configured it is offered to servers that ask for
// one; if it cannot be read then, the exchange is refused and the request fails with HttpError::ClientCertificate.
//
// The engine is a platform facility: HttpEngine::shared() makes one from the configuration the first time it is
// asked for; a test installs its own with Services::current().set<HttpEngine>(…) or sets the configuration first.
class HttpEngine {
public:
    using RequestId = std::uint64_t;

    struct Options {
        // "User-Agent": the application's name and build version joined by "/".
        std::string userAgent = "mulan/1";
        std::string acceptLanguage = "zh-Hans-CN;q=1, en-CN;q=0.9";
        // PEM file of trusted CAs; empty: the system's CA store.
        std::filesystem::path caFile;
        // The client certificate: a PKCS#12 bundle, or a certificate in PEM or DER (such as "client.cer") whose
        // private key is in the same PEM file or in clientCertificateKey (PEM or DER); empty: none configured.
        std::filesystem::path clientCertificate;
        std::filesystem::path clientCertificateKey;
        // Opens a PKCS#12 bundle or an encrypted PEM key; empty: none.
        std::string clientCertificatePassphrase;
        // Schemes requests may use, as for CURLOPT_PROTOCOLS_STR.
        std::string protocols = "https";
        // Largest answer body accepted, in bytes.
        std::size_t maxBodyBytes = 32u << 20;

        // From the configuration: "appName" and "buildVersion" (User-Agent), "acceptLanguage", "caFile",
        // "clientCertificate", "clientCertificateKey" (file names relative to the bundle unless absolute; empty
        // values mean none) and "clientCertificatePassphrase".
        static Options fromConfig(const Config& config, const AppHome& home);
    };

    // Starts the worker thread. Completions are posted to `loop`.
    HttpEngine(Options options, RunLoop& loop);
    // Stops the worker; requests still running are dropped and their completions never run.
    ~HttpEngine();
    HttpEngine(const HttpEngine&) = delete;
    HttpEngine& operator=(const HttpEngine&) = delete;

    // The engine of the installed platform services, made from its configuration on first use.
    static HttpEngine& shared();

    const Options& options() const;

    // Queues the request; `completion` runs once, later, on the run loop.
    RequestId send(HttpRequest request, HttpCompletion completion);
    // Stops a request that has not finished: its completion runs (later) with HttpError::Cancelled. Unknown or
    // finished requests are ignored.
    void cancel(RequestId id);
    // Requests sent whose completion has not run yet.
    std::size_t pendingCount() const;

    // "a=1&b=%E4%B8%AD": the form encoding used for queries and url-encoded bodies.
    static std::string formEncode(const HttpPairs& fields);
    static std::string percentEscape(std::string_view text);

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace mulan::platform
