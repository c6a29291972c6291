/*
 * Runs an HTTPS server on a loopback port, with certificates made in a temporary folder, and lets
 * a test route requests by method and path. Each request becomes a ReceivedRequest holding its
 * query, headers, body, form fields, multipart parts and client certificate subject. It is
 * recorded when recordRequests is set, then answered by its route, the catch-all handler or a 404.
 * Impl keeps routes, recordings and counts of answers to lose behind one mutex, because handlers
 * run on the server's thread pool while the test thread changes and reads them.
 */
#include "support/TestServer.h"

#include <httplib.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>

#include "platform/crypto/Certificates.h"
#include "support/AppHarness.h"
#include "support/ConnectionReset.h"

namespace mulan::test {

namespace {

// Compares ASCII letters without regard to case; the cast to unsigned char keeps std::tolower
// defined for bytes above 127. Strings of different lengths never match.
bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Returns the value of the first matching pair, so a name that is repeated answers with its
// earliest value.
std::optional<std::string> find(const Pairs& pairs, const std::string& name, bool ignoreCase) {
    for (const auto& [key, value] : pairs) {
        if (ignoreCase ? sameName(key, name) : key == name) return value;
    }
    return std::nullopt;
}

// "a=1&b=%20x" into ordered, decoded pairs ("+" is a space).
Pairs parseForm(const std::string& text) {
    Pairs out;
    // Each '&'-separated item splits at its first '='. An item with no '=' gets an empty value:
    // "a&b=1" gives ("a", "") and ("b", "1"). Decoding comes after the split, so an encoded & or =
    // stays part of the data.
    httplib::detail::split(text.data(), text.data() + text.size(), '&', [&](const char* begin, const char* end) {
        const std::string item(begin, end);
        const auto equals = item.find('=');
        const std::string key = item.substr(0, equals);
        const std::string value = equals == std::string::npos ? std::string() : item.substr(equals + 1);
        out.emplace_back(httplib::detail::decode_url(key, true), httplib::detail::decode_url(value, true));
    });
    return out;
}

std::string peerSubject(const httplib::Request& request) {
    if (request.ssl == nullptr) return {};
    // SSL_get1_peer_certificate hands back a reference the caller owns, which is why X509_free
    // follows. A null result means the client offered no certificate.
    X509* certificate = SSL_get1_peer_certificate(request.ssl);
    if (certificate == nullptr) return {};
    char buffer[512] = {};
    X509_NAME_oneline(X509_get_subject_name(certificate), buffer, sizeof buffer);
    X509_free(certificate);
    return buffer;
}

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "TestServer: %s\n", message.c_str());
    std::abort();
}

}  // namespace

std::optional<std::string> ReceivedRequest::header(const std::string& name) const { return find(headers, name, true); }
std::optional<std::string> ReceivedRequest::queryValue(const std::string& name) const {
    return find(query, name, false);
}
std::optional<std::string> ReceivedRequest::formValue(const std::string& name) const { return find(form, name, false); }

const ReceivedPart* ReceivedRequest::part(const std::string& name) const {
    for (const auto& p : parts) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

Reply Reply::json(const nlohmann::json& value, int status) { return Reply{status, value.dump(), "application/json", {}}; }

Reply Reply::text(std::string body, int status, std::string contentType) {
    return Reply{status, std::move(body), std::move(contentType), {}};
}

struct TestServer::Impl {
    Options options;
    TempDir folder;
    platform::crypto::LoopbackCertificates certificates;
    std::unique_ptr<httplib::SSLServer> server;
    std::thread listener;

    // Guards routes, others, answersToLose, lost and received, which both the server threads and
    // the test thread touch.
    mutable std::mutex mutex;
    std::map<std::pair<std::string, std::string>, RouteHandler> routes;
    RouteHandler others;
    // The number of answers still to lose for each method and path; an entry at zero or below
    // loses nothing.
    std::map<std::pair<std::string, std::string>, int> answersToLose;
    int lost = 0;
    std::vector<ReceivedRequest> received;

    ReceivedRequest record(const httplib::Request& request) {
        ReceivedRequest r;
        r.method = request.method;
        r.path = request.path;
        r.target = request.target;
        // The query is parsed from the raw target, so its values go through parseForm's decoding:
        // "/a?x=%20" gives the query pair ("x", " ").
        if (const auto mark = request.target.find('?'); mark != std::string::npos) {
            r.query = parseForm(request.target.substr(mark + 1));
        }
        // Headers are kept in httplib's order. The connection pseudo-headers are dropped, so a
        // test sees only what the client sent.
        for (const auto& [name, value] : request.headers) {
            // httplib adds these about the connection itself.
            if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT") {
                continue;
            }
            r.headers.emplace_back(name, value);
        }
        r.clientCertificateSubject = peerSubject(request);
        return r;
    }

    void answer(ReceivedRequest request, const httplib::Request& connection, httplib::Response& response) {
        RouteHandler handler;
        {
            std::lock_guard lock(mutex);
            // The handler is copied under the lock and run after the lock is released. A handler
            // can therefore call route or requests without deadlocking on this non-recursive
            // mutex.
            if (options.recordRequests) received.push_back(request);
            auto it = routes.find({request.method, request.path});
            handler = it != routes.end() ? it->second : others;
        }
        // With neither a route nor routeOthers, the answer is a 404 with an empty plain-text body.
        Reply reply = handler ? handler(request) : Reply{404, "", "text/plain", {}};
        // Counted before the reset, which the client may see before this thread goes on.
        if (takeAnswerToLose(request) && !resetConnection(connection.local_port, connection.remote_port)) {
            std::lock_guard lock(mutex);
            --lost;
            std::fprintf(stderr, "test server: no connection to reset for %s\n", request.path.c_str());
        }
        response.status = reply.status;
        for (const auto& [name, value] : reply.headers) response.set_header(name, value);
        response.set_content(reply.body, reply.contentType);
    }

    bool takeAnswerToLose(const ReceivedRequest& request) {
        std::lock_guard lock(mutex);
        auto it = answersToLose.find({request.method, request.path});
        // Example: after loseAnswers("POST", "/x", 2), the next two matching requests return true
        // and bring the count to 0. The third is answered normally.
        if (it == answersToLose.end() || it->second <= 0) return false;
        --it->second;
        ++lost;
        return true;
    }

    void start(int& port) {
        // The server always serves serverCertificateFile. caFile becomes the CA for verifying
        // clients only when requireClientCertificate is set.
        auto made = platform::crypto::LoopbackCertificates::create(folder.path(), options.untrustedCertificate);
        if (!made) fail("cannot make certificates");
        certificates = *made;
        server = std::make_unique<httplib::SSLServer>(
            certificates.serverCertificateFile.c_str(), certificates.serverKeyFile.c_str(),
            options.requireClientCertificate ? certificates.caFile.c_str() : nullptr);
        if (!server->is_valid()) fail("cannot set up TLS");
        // Uses at least one worker thread, even when threads is 0.
        const std::size_t threads = std::max<std::size_t>(1, options.threads);
        server->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
        server->set_keep_alive_timeout(options.keepAliveSeconds);
        server->set_tcp_nodelay(true);
        // The ".*" pattern sends every path to answer, so the routes map does the routing, not
        // httplib.
        server->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
            answer(record(request), request, response);
        });
        server->Post(".*", [this](const httplib::Request& request, httplib::Response& response,
                                  const httplib::ContentReader& read) {
            ReceivedRequest r = record(request);
            if (request.is_multipart_form_data()) {
                // Each multipart header opens a new part, and the data chunks that follow append
                // to the latest part. Parts keep their order and the raw body stays empty.
                read(
                    [&](const httplib::MultipartFormData& header) {
                        r.parts.push_back(ReceivedPart{header.name, header.filename, header.content_type, {}});
                        return true;
                    },
                    [&](const char* data, std::size_t length) {
                        r.parts.back().data.append(data, length);
                        return true;
                    });
            } else {
                read([&](const char* data, std::size_t length) {
                    r.body.append(data, length);
                    return true;
                });
                const auto type = request.get_header_value("Content-Type");
                // rfind at position 0 is a prefix test, so a content type with parameters, such as
                // "; charset=utf-8", still gets its body parsed as a form.
                if (type.rfind("application/x-www-form-urlencoded", 0) == 0) r.form = parseForm(r.body);
            }
            answer(std::move(r), request, response);
        });
        // Binding before listening fixes the port here, so port_ is known by the time the
        // constructor returns.
        port = server->bind_to_any_port("127.0.0.1");
        if (port <= 0) fail("cannot bind a loopback port");
        listener = std::thread([this] { server->listen_after_bind(); });
        // Polls every millisecond for up to ten seconds, so requests can be sent as soon as the
        // constructor returns.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!server->is_running()) {
            if (std::chrono::steady_clock::now() > deadline) fail("the server did not start");
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    void stop() {
        // The join waits for listen_after_bind to return, and an idle kept-alive connection can
        // hold that up.
        server->stop();
        if (listener.joinable()) listener.join();
    }
};

TestServer::TestServer() : TestServer(Options{}) {}

TestServer::TestServer(Options options) : impl_(std::make_unique<Impl>()) {
    impl_->options = options;
    impl_->start(port_);
    // The service always answers its city list: a home screen a test opens without routing one finds no city,
    // rather than a failed list (which the home tells in an alert over everything). A test routes its own.
    route("GET", "/jxapi/dicapi/getCity.do",
          nlohmann::json{{"code", "200"}, {"msg", "成功"}, {"data", {{"city", nlohmann::json::array()}}}});
}

TestServer::~TestServer() { impl_->stop(); }

std::string TestServer::host() const { return "127.0.0.1:" + std::to_string(port_); }
// Starts a throwaway server and returns its host after its destructor has stopped it. The port was
// bound a moment ago, and nothing listens on it now.
std::string TestServer::closedHost() {
    TestServer gone;
    return gone.host();
}
std::string TestServer::baseUrl() const { return "https://" + host(); }
std::string TestServer::url(const std::string& path) const {
    // rfind('/', 0) == 0 tests for a leading slash: url("a/b") and url("/a/b") both give baseUrl()
    // + "/a/b".
    return baseUrl() + (path.rfind('/', 0) == 0 ? path : "/" + path);
}
const std::filesystem::path& TestServer::caFile() const { return impl_->certificates.caFile; }
const std::filesystem::path& TestServer::clientIdentityFile() const {
    return impl_->certificates.clientIdentityFile;
}

nlohmann::json TestServer::clientConfig() const {
    return {{"apiHost", host()}, {"caFile", caFile().string()}};
}

void TestServer::route(const std::string& method, const std::string& path, RouteHandler handler) {
    std::lock_guard lock(impl_->mutex);
    // operator[] replaces any earlier handler for the same method and path, including the
    // constructor's city-list route.
    impl_->routes[{method, path}] = std::move(handler);
}

void TestServer::route(const std::string& method, const std::string& path, Reply reply) {
    // The reply is copied into the handler, so every matching request gets the same status, body
    // and headers.
    route(method, path, [reply](const ReceivedRequest&) { return reply; });
}

void TestServer::route(const std::string& method, const std::string& path, const nlohmann::json& body, int status) {
    route(method, path, Reply::json(body, status));
}

void TestServer::routeOthers(RouteHandler handler) {
    std::lock_guard lock(impl_->mutex);
    impl_->others = std::move(handler);
}

void TestServer::loseAnswers(const std::string& method, const std::string& path, int count) {
    std::lock_guard lock(impl_->mutex);
    // Sets the remaining count rather than adding to it; a count of 0 cancels earlier losses for
    // that route.
    impl_->answersToLose[{method, path}] = count;
}

int TestServer::lostAnswers() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->lost;
}

std::vector<ReceivedRequest> TestServer::requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->received;
}

std::size_t TestServer::requestCount() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->received.size();
}

std::optional<ReceivedRequest> TestServer::lastRequest() const {
    std::lock_guard lock(impl_->mutex);
    if (impl_->received.empty()) return std::nullopt;
    return impl_->received.back();
}

void TestServer::clearRequests() {
    std::lock_guard lock(impl_->mutex);
    impl_->received.clear();
}

}  // namespace mulan::test
