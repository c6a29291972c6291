#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace mulan::test {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// A part of a multipart body as the server received it.
struct ReceivedPart {
    std::string name;
    std::string fileName;     // empty for plain fields
    std::string contentType;  // empty when the part had none
    std::string data;
};

// One request as the server received it. Query and form values are decoded ("+" as space, %XX as bytes).
struct ReceivedRequest {
    std::string method;
    std::string path;    // decoded path, without the query
    std::string target;  // path and query as sent
    Pairs query;         // in order
    Pairs headers;       // names as sent; lookups below ignore case
    std::string body;    // raw body (empty for multipart bodies, whose parts are below)
    Pairs form;          // fields of an application/x-www-form-urlencoded body, in order
    std::vector<ReceivedPart> parts;  // parts of a multipart/form-data body, in order
    std::string clientCertificateSubject;  // the client certificate's subject line, empty when none was offered

    std::optional<std::string> header(const std::string& name) const;
    std::optional<std::string> queryValue(const std::string& name) const;
    std::optional<std::string> formValue(const std::string& name) const;
    // The first multipart part with this field name.
    const ReceivedPart* part(const std::string& name) const;
};

// What a route answers.
struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    Pairs headers;

    static Reply json(const nlohmann::json& value, int status = 200);
    static Reply text(std::string body, int status = 200, std::string contentType = "text/plain; charset=utf-8");
};

using RouteHandler = std::function<Reply(const ReceivedRequest&)>;

// A loopback HTTPS server for tests and benchmarks (cpp-httplib). Its certificates are made when it starts, in a
// temporary folder: a CA, which clients trust through their configuration ("caFile"), and a server certificate for
// 127.0.0.1 and localhost signed by it. Routes are set by method and path; every request is recorded, in arrival
// order, before its handler runs. Handlers run on the server's threads.
class TestServer {
public:
    struct Options {
        // Ask clients for a certificate signed by the CA and refuse the connection without one.
        bool requireClientCertificate = false;
        // Present a server certificate signed by another CA than caFile(): clients trusting caFile() refuse it.
        bool untrustedCertificate = false;
        std::size_t threads = 8;
        // Keep every request for requests(); off for long runs such as benchmarks.
        bool recordRequests = true;
        // How long an idle kept-alive connection stays open. Short by default: such a connection holds a server
        // thread and delays the server's stop.
        int keepAliveSeconds = 1;
    };

    TestServer();
    explicit TestServer(Options options);
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    int port() const { return port_; }
    std::string host() const;     // "127.0.0.1:PORT"
    std::string baseUrl() const;  // "https://127.0.0.1:PORT"
    std::string url(const std::string& path) const;  // baseUrl() + path ("/" added when missing)
    const std::filesystem::path& caFile() const;
    // A PEM file with a client certificate and key signed by the CA.
    const std::filesystem::path& clientIdentityFile() const;
    // Client configuration that points at this server: {"apiHost": host(), "caFile": caFile()}.
    nlohmann::json clientConfig() const;

    // Routes: `method` is "GET" or "POST"; `path` is matched exactly, without the query. A later route for the same
    // method and path replaces the earlier one. Unrouted requests get 404 with an empty body, but for the city list
    // (GET "/jxapi/dicapi/getCity.do"), which answers an empty list until a test routes it.
    void route(const std::string& method, const std::string& path, RouteHandler handler);
    void route(const std::string& method, const std::string& path, Reply reply);
    void route(const std::string& method, const std::string& path, const nlohmann::json& body, int status = 200);
    // Answers every request that no route names (instead of 404): a forwarder to another server.
    void routeOthers(RouteHandler handler);
    // The next `count` requests of this method and path are carried out (recorded, their handler run) and then
    // their connection is reset instead of answered, as when a mobile network drops the answer on its way.
    void loseAnswers(const std::string& method, const std::string& path, int count = 1);
    // Answers lost so far.
    int lostAnswers() const;

    std::vector<ReceivedRequest> requests() const;
    std::size_t requestCount() const;
    // The latest request; empty when none came.
    std::optional<ReceivedRequest> lastRequest() const;
    void clearRequests();

    // A loopback host where nothing listens (the port of a server just stopped): a connection to it is refused.
    static std::string closedHost();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int port_ = 0;
};

}  // namespace mulan::test
