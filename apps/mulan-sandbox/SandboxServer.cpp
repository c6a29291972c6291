#include "mulan-sandbox/SandboxServer.h"

#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <system_error>
#include <regex>
#include <thread>
#include <vector>

#include "mulan-sandbox/Accounts.h"
#include "mulan-sandbox/CarCatalogue.h"
#include "mulan-sandbox/ConnectionGuard.h"
#include "mulan-sandbox/Api.h"
#include "mulan-sandbox/Fixtures.h"
#include "mulan-sandbox/Routes.h"
#include "mulan-sandbox/SandboxState.h"
#include "mulan-sandbox/Uploads.h"
#include "mulan-sandbox/WebPages.h"
#include "platform/base/Clock.h"
#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "platform/crypto/Certificates.h"

namespace mulan::sandbox {

namespace fs = std::filesystem;

namespace {

constexpr const char* kLoopback = "127.0.0.1";
constexpr int kAcceptBacklog = 1024;

std::optional<fs::path> makeTemporaryFolder() {
    std::string pattern = (fs::temp_directory_path() / "mulan-sandbox-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return std::nullopt;
    return fs::path(pattern);
}

ApiRequest toApiRequest(const httplib::Request& req) {
    ApiRequest request;
    request.path = req.path;
    while (!request.path.empty() && request.path.front() == '/') request.path.erase(0, 1);
    // Query parameters and url-encoded form fields (the first of a repeated key wins), then multipart fields.
    for (const auto& [key, value] : req.params) request.params.emplace(key, value);
    for (const auto& [key, part] : req.files) {
        if (part.filename.empty()) {
            request.params.emplace(key, part.content);
        } else {
            request.files.emplace(key, part.content);
        }
    }
    if (req.has_header("timestamp")) request.timestamp = req.get_header_value("timestamp");
    if (req.has_header("sign")) request.sign = req.get_header_value("sign");
    return request;
}

}  // namespace

struct SandboxServer::Impl {
    Options options;
    fs::path dataDir;
    std::optional<fs::path> temporaryFolder;
    fs::path certificateFile, keyFile, caFile, clientIdentityFile;
    std::unique_ptr<SandboxState> state;
    std::unique_ptr<Accounts> accounts;
    std::unique_ptr<CarCatalogue> cars;
    std::unique_ptr<Api> api;
    std::unique_ptr<Uploads> uploads;
    std::unique_ptr<httplib::SSLServer> server;
    std::thread thread;
    int port = 0;
    double startedAt = 0;
    int listeningSocket = -1;  // the server's own, for its accept queue's length
    std::string webHost;  // the service's web site as the demo data names it

    // The temporary folder of this run, made when first needed.
    const std::optional<fs::path>& temporary();
    bool prepareCertificates();
    bool openState();
    bool serveIdentityPhoto(const httplib::Request& req, httplib::Response& res) const;
    bool loadData(const platform::Config& config);
    bool loadStores(const platform::Config& config, std::string& error);
    void installHandlers();
    void removeTemporaryFolder();
};

const std::optional<fs::path>& SandboxServer::Impl::temporary() {
    if (!temporaryFolder) temporaryFolder = makeTemporaryFolder();
    return temporaryFolder;
}

bool SandboxServer::Impl::openState() {
    std::optional<fs::path> folder = options.stateDir;
    if (!folder && temporary()) folder = *temporaryFolder / "state";
    if (!folder) {
        platform::log::error("sandbox: cannot make a temporary state folder");
        return false;
    }
    std::string error;
    state = SandboxState::open(*folder, error, options.resetState);
    if (!state) {
        platform::log::error("sandbox: " + error);
        return false;
    }
    std::error_code ec;
    if (options.resetState && !options.uploadsDir) fs::remove_all(*folder / "uploads", ec);
    uploads = std::make_unique<Uploads>(options.uploadsDir.value_or(*folder / "uploads"));
    return true;
}

bool SandboxServer::Impl::prepareCertificates() {
    if (options.certFile || options.keyFile) {
        if (!options.certFile || !options.keyFile) {
            platform::log::error("sandbox: a certificate needs both a certificate file and a key file");
            return false;
        }
        certificateFile = *options.certFile;
        keyFile = *options.keyFile;
        caFile = certificateFile;
        return true;
    }
    auto made = temporary() ? platform::crypto::LoopbackCertificates::create(*temporaryFolder) : std::nullopt;
    if (!made) {
        platform::log::error("sandbox: cannot make the loopback certificates");
        return false;
    }
    certificateFile = made->serverCertificateFile;
    keyFile = made->serverKeyFile;
    caFile = made->caFile;
    clientIdentityFile = made->clientIdentityFile;
    return true;
}

bool SandboxServer::Impl::loadData(const platform::Config& config) {
    const std::string signingConstant = config.string("signingConstant");
    webHost = config.string("webHost");
    if (signingConstant.empty()) {
        platform::log::error("sandbox: no \"signingConstant\" in the configuration");
        return false;
    }
    if (!openState()) return false;
    // The stores read the state through their own readers; when one refuses a record the state is set aside and
    // they start again on a new one, from the demo data.
    std::string error;
    bool loaded = false;
    for (int round = 0; !state->load([&] { loaded = loadStores(config, error); }); ++round) {
        api.reset();
        cars.reset();
        accounts.reset();
        if (round > 0) error = "the demo data makes a record its store does not read: " + state->refused();
        if (round > 0 || !state->startAgain(error)) {
            platform::log::error("sandbox: " + error);
            return false;
        }
    }
    if (!loaded) {
        platform::log::error("sandbox: " + error);
        return false;
    }
    if (state->lostTransactions() > 0) {
        platform::log::error("sandbox: cannot write the state database in " + state->folder().string() +
                             " (see the warnings above)");
        return false;
    }
    return true;
}

bool SandboxServer::Impl::loadStores(const platform::Config& config, std::string& error) {
    accounts = Accounts::load(dataDir / "users.json", *state, error);
    // Everything else reads the users: with one refused, the state is set aside before anything reads it.
    if (!state->refused().empty()) return false;
    if (accounts) cars = CarCatalogue::load(dataDir, *state, error);
    auto fixtures = cars ? loadFixtures(dataDir, error) : std::nullopt;
    if (!fixtures) return false;
    auto now = options.now ? options.now : [] { return platform::SystemClock().now(); };
    startedAt = now();
    api = std::make_unique<Api>(Api::Secrets{config.string("signingConstant")}, now, *accounts, *state);
    RouteSettings settings{config.string("voiceCodeConstant"), options.tokenLifetime, options.forceUpdate, dataDir,
                           uploads.get()};
    settings.offerUpdate = options.offerUpdate;
    settings.state = state.get();
    settings.desKey = config.string("desKey");
    settings.desIv = config.string("desIv");
    settings.bestPayVerifyConstant = config.string("bestPayVerifyConstant");
    registerRoutes(*api, *fixtures, *accounts, *cars, *state, settings);
    return true;
}

void SandboxServer::Impl::installHandlers() {
    ConnectionGuard::Limits limits;
    limits.workers = kWorkers;
    limits.maxConnections = kMaxConnections;
    limits.requestSeconds = options.requestTimeLimit;
    limits.roomWaitSeconds = kRoomWait;
    const double scale = std::max(1.0, options.clientTimeScale);
    limits.silentSeconds = kSilent * scale;
    limits.helloSeconds = kHello * scale;
    server->new_task_queue = [limits] { return new ConnectionGuard(limits); };
    SSL_CTX_set_info_callback(server->ssl_context(), &ConnectionGuard::tlsInfo);
    const auto readTimeout = static_cast<time_t>(std::ceil(kReadTimeout * scale));
    server->set_read_timeout(readTimeout, 0);  // the TLS handshake waits as long as a read
    server->set_write_timeout(readTimeout, 0);
    server->set_keep_alive_timeout(readTimeout);
    server->set_payload_max_length(kMaxBodyBytes);
    // A chunked body has no length to check before it is read; the client always states one.
    server->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        ConnectionGuard::handling();
        // A connection that found no room in time learns so, and may try again a second later.
        if (ConnectionGuard::refusing()) {
            res.status = 503;
            res.set_header("Retry-After", "1");
            res.set_content(envelope::serverFailure().dump(), "application/json;charset=UTF-8");
            return httplib::Server::HandlerResponse::Handled;
        }
        if (req.get_header_value("Transfer-Encoding").find("chunked") != std::string::npos) {
            res.status = 411;
            return httplib::Server::HandlerResponse::Handled;
        }
        if (serveIdentityPhoto(req, res)) return httplib::Server::HandlerResponse::Handled;
        // Pages made per request come before the web folder's file of the same path.
        if (req.method == "GET") {
            const ApiRequest request = toApiRequest(req);
            if (api->hasPage(request.path)) {
                if (auto page = api->page(request)) {
                    res.status = page->status;
                    res.set_content(filledWebPage(page->html, req.local_port), "text/html; charset=utf-8");
                    return httplib::Server::HandlerResponse::Handled;
                }
            }
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // The library's default also sets SO_REUSEPORT, with which a second server could bind a port already in use.
    server->set_socket_options([this](socket_t sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        // A connection reaches the server's accept (and a worker) only once its client has spoken, or after about
        // kReadTimeout seconds of silence.
        int silence = kReadTimeout;
        ::setsockopt(sock, IPPROTO_TCP, TCP_DEFER_ACCEPT, &silence, sizeof silence);
        listeningSocket = sock;
    });
    std::error_code ec;
    if (fs::is_directory(dataDir / "web", ec)) server->set_mount_point("/", (dataDir / "web").string());
    server->set_file_request_handler(fillWebPage);

    auto apiHandler = [this](const httplib::Request& req, httplib::Response& res) {
        ApiAnswer answer = api->answer(toApiRequest(req));
        res.status = answer.status;
        res.set_content(withOwnWebSite(answer.body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                                       webHost, req.local_port),
                        "application/json;charset=UTF-8");
    };
    server->Get(R"(/+jxapi/.*)", apiHandler);
    // Pictures uploaded by clients (files of the web folder come first).
    server->Get(R"(/upload/.*)", [this](const httplib::Request& req, httplib::Response& res) {
        auto picture = uploads->find(req.path);
        if (!picture) {
            res.status = 404;
            return;
        }
        res.set_content(picture->content, servedPictureType(picture->content));
    });
    server->Post(R"(/+jxapi/.*)", apiHandler);
    // Payment providers' notices.
    server->Post(R"(/+provider/.*)", apiHandler);

    // Method, path and status only: queries and bodies carry tokens and passwords.
    server->set_logger([](const httplib::Request& req, const httplib::Response& res) {
        ConnectionGuard::answered();
        platform::log::info("sandbox: " + req.method + " " + req.path + " " + std::to_string(res.status));
    });
}

// Identity photos (renters' documents and owners' car documents, all under "/upload/auth/") go only to their owner's
// signed request: the API's signed headers and the owner's token (a "token" header or query field). Nobody else
// learns even whether one exists: every refusal is a 404.
bool SandboxServer::Impl::serveIdentityPhoto(const httplib::Request& req, httplib::Response& res) const {
    // The path as the file handlers would read it: empty and "." steps dropped, ".." taking one back.
    std::vector<std::string> steps;
    for (std::size_t at = 0; at <= req.path.size();) {
        const std::size_t end = std::min(req.path.find('/', at), req.path.size());
        const std::string step = req.path.substr(at, end - at);
        if (step == "..") {
            if (!steps.empty()) steps.pop_back();
        } else if (!step.empty() && step != ".") {
            steps.push_back(step);
        }
        at = end + 1;
    }
    if (steps.size() < 3 || steps[0] != "upload" || steps[1] != "auth") return false;
    std::string path;
    for (const auto& step : steps) path += "/" + step;

    res.status = 404;
    if (req.method != "GET" && req.method != "HEAD") return true;
    ApiRequest request = toApiRequest(req);
    if (req.has_header("token")) request.params.insert_or_assign("token", req.get_header_value("token"));
    const auto user = api->signedUser(request);
    if (!user) return true;

    std::optional<Uploads::Picture> picture = uploads->find(path);
    if (!picture && steps.size() == 3) {
        // The demo pictures of the web folder: "demo-<user id>-<type>.png".
        static const std::regex kDemo(R"(demo-(\d+)-[^/]*)");
        std::smatch match;
        if (std::regex_match(steps[2], match, kDemo)) {
            if (auto content = platform::files::read(dataDir / "web" / "upload" / "auth" / steps[2])) {
                picture = Uploads::Picture{std::move(*content), match[1].str()};
            }
        }
    }
    if (!picture || picture->owner != *user) return true;
    res.status = 200;
    res.set_header("Cache-Control", "private, no-store");
    res.set_content(picture->content, servedPictureType(picture->content));
    return true;
}

void SandboxServer::Impl::removeTemporaryFolder() {
    if (!temporaryFolder) return;
    std::error_code ec;
    fs::remove_all(*temporaryFolder, ec);
    temporaryFolder.reset();
}

SandboxServer::SandboxServer() : SandboxServer(Options{}) {}

SandboxServer::SandboxServer(Options options) : impl_(std::make_unique<Impl>()) {
    impl_->dataDir = options.dataDir ? *options.dataDir : defaultDataDirectory();
    impl_->options = std::move(options);
}

SandboxServer::~SandboxServer() { stop(); }

std::optional<int> SandboxServer::start() {
    if (isRunning()) return impl_->port;
    Impl& d = *impl_;
    const platform::Config config = d.options.config
                                        ? *d.options.config
                                        : platform::Config::load(platform::AppHome::bundleDirectory() / "config.json");
    if (!d.loadData(config) || !d.prepareCertificates()) {
        stop();
        return std::nullopt;
    }
    if (d.options.demandClientCertificate) {
        const fs::path clientCa = d.options.clientCaFile.value_or(d.clientIdentityFile.empty() ? fs::path()
                                                                                               : d.caFile);
        if (clientCa.empty()) {
            platform::log::error("sandbox: demanding client certificates needs the CA that signs them");
            stop();
            return std::nullopt;
        }
        d.server = std::make_unique<httplib::SSLServer>(d.certificateFile.c_str(), d.keyFile.c_str(),
                                                        clientCa.c_str());
    } else {
        d.server = std::make_unique<httplib::SSLServer>(d.certificateFile.c_str(), d.keyFile.c_str());
    }
    if (!d.server->is_valid()) {
        platform::log::error("sandbox: cannot use the certificate " + d.certificateFile.string());
        stop();
        return std::nullopt;
    }
    d.installHandlers();
    d.port = d.options.port > 0 ? (d.server->bind_to_port(kLoopback, d.options.port) ? d.options.port : -1)
                                : d.server->bind_to_any_port(kLoopback);
    // The library listens with a backlog of 5: a burst of connections would wait for their SYN to be sent again,
    // seconds later. Listening again on the bound socket only enlarges its queue.
    if (d.port > 0 && d.listeningSocket >= 0) ::listen(d.listeningSocket, kAcceptBacklog);
    if (d.port <= 0) {
        platform::log::error("sandbox: cannot listen on " + std::string(kLoopback) + ":" +
                             std::to_string(d.options.port));
        stop();
        return std::nullopt;
    }
    // Wait until the listen loop runs (stopping the server before that could hang) or has given up.
    httplib::SSLServer* server = d.server.get();
    auto finished = std::make_shared<std::atomic<bool>>(false);
    d.thread = std::thread([server, finished] {
        server->listen_after_bind();
        *finished = true;
    });
    while (!server->is_running() && !*finished) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!server->is_running()) {
        platform::log::error("sandbox: the server did not start");
        stop();
        return std::nullopt;
    }
    return d.port;
}

void SandboxServer::stop() {
    Impl& d = *impl_;
    if (d.server) d.server->stop();
    if (d.thread.joinable()) d.thread.join();
    d.server.reset();
    d.api.reset();
    d.uploads.reset();
    d.cars.reset();
    d.accounts.reset();
    d.state.reset();
    d.port = 0;
    d.removeTemporaryFolder();
}

bool SandboxServer::isRunning() const { return impl_->server && impl_->server->is_running(); }

int SandboxServer::port() const { return impl_->port; }

std::string SandboxServer::host() const { return std::string(kLoopback) + ":" + std::to_string(impl_->port); }

std::string SandboxServer::baseUrl() const { return "https://" + host(); }

fs::path SandboxServer::certificateFile() const { return impl_->certificateFile; }

fs::path SandboxServer::caFile() const { return impl_->caFile; }

fs::path SandboxServer::clientIdentityFile() const { return impl_->clientIdentityFile; }

std::string SandboxServer::demoCode() const { return impl_->accounts ? impl_->accounts->demoCode() : std::string(); }

double SandboxServer::startedAt() const { return impl_->startedAt; }

const fs::path& SandboxServer::dataDirectory() const { return impl_->dataDir; }

fs::path SandboxServer::stateDirectory() const { return impl_->state ? impl_->state->folder() : fs::path(); }

fs::path SandboxServer::defaultDataDirectory() {
    return platform::AppHome::bundleDirectory().parent_path() / "sandbox";
}

}  // namespace mulan::sandbox
