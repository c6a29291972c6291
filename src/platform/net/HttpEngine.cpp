#include "platform/net/HttpEngine.h"

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <deque>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>

#include "platform/Services.h"
#include "platform/base/Files.h"
#include "platform/base/Log.h"

namespace mulan::platform {

// ---------------------------------------------------------------------------------------------------------------
// Parts and names

HttpPart HttpPart::field(std::string name, std::string value) {
    HttpPart part;
    part.name = std::move(name);
    part.data = std::move(value);
    return part;
}

HttpPart HttpPart::file(std::string name, std::string fileName, std::string bytes, std::string contentType) {
    HttpPart part;
    part.name = std::move(name);
    part.fileName = std::move(fileName);
    part.data = std::move(bytes);
    part.contentType = std::move(contentType);
    return part;
}

HttpPart HttpPart::fileAt(std::string name, std::filesystem::path path, std::optional<std::string> fileName,
                          std::string contentType) {
    HttpPart part;
    part.name = std::move(name);
    part.fileName = fileName ? std::move(*fileName) : path.filename().string();
    part.filePath = std::move(path);
    part.contentType = std::move(contentType);
    return part;
}

const char* toString(HttpError error) {
    switch (error) {
        case HttpError::None: return "none";
        case HttpError::Cancelled: return "cancelled";
        case HttpError::TimedOut: return "timed out";
        case HttpError::HostNotFound: return "host not found";
        case HttpError::ConnectFailed: return "connection failed";
        case HttpError::Certificate: return "server certificate refused";
        case HttpError::ClientCertificate: return "client certificate not readable";
        case HttpError::BadRequest: return "bad request";
        case HttpError::TooLarge: return "answer too large";
        case HttpError::Transfer: return "transfer failed";
    }
    return "unknown";
}

std::string HttpEngine::percentEscape(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 0x0f]);
        }
    }
    return out;
}

std::string HttpEngine::formEncode(const HttpPairs& fields) {
    std::string out;
    for (const auto& [key, value] : fields) {
        if (!out.empty()) out.push_back('&');
        out += percentEscape(key);
        out.push_back('=');
        out += percentEscape(value);
    }
    return out;
}

HttpEngine::Options HttpEngine::Options::fromConfig(const Config& config, const AppHome& home) {
    Options options;
    const auto name = config.string("appName");
    const auto build = config.string("buildVersion");
    if (!name.empty()) options.userAgent = name + "/" + (build.empty() ? "1" : build);
    if (auto language = config.optionalString("acceptLanguage"); language && !language->empty()) {
        options.acceptLanguage = *language;
    }
    auto bundlePath = [&](const std::string& value) -> std::filesystem::path {
        if (value.empty()) return {};
        std::filesystem::path path(value);
        return path.is_absolute() ? path : home.bundle() / path;
    };
    options.caFile = bundlePath(config.string("caFile"));
    options.clientCertificate = bundlePath(config.string("clientCertificate"));
    options.clientCertificateKey = bundlePath(config.string("clientCertificateKey"));
    options.clientCertificatePassphrase = config.string("clientCertificatePassphrase");
    return options;
}

// ---------------------------------------------------------------------------------------------------------------
// The engine

namespace {

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The address without its query, for logs: a query can hold a token or the request's parameters.
std::string loggableUrl(const std::string& url) { return url.substr(0, url.find_first_of("?#")); }

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The client identity, read once when the engine starts: a PKCS#12 bundle, or a certificate in PEM or DER with its
// private key in the same PEM file or in a key file of its own (PEM or DER). The passphrase opens a PKCS#12 bundle
// or an encrypted PEM key.
struct ClientIdentity {
    X509* certificate = nullptr;
    EVP_PKEY* key = nullptr;
    STACK_OF(X509)* chain = nullptr;  // the CA certificates a bundle carries, offered with the certificate

    ClientIdentity() = default;
    ClientIdentity(const ClientIdentity&) = delete;
    ClientIdentity& operator=(const ClientIdentity&) = delete;
    ~ClientIdentity() { clear(); }
    bool readable() const { return certificate != nullptr && key != nullptr; }

    void load(const std::filesystem::path& file, const std::filesystem::path& keyFile, const std::string& passphrase) {
        const auto bytes = files::read(file);
        if (!bytes) return;
        if (!readPkcs12(*bytes, passphrase)) {
            certificate = readCertificate(*bytes);
            key = readKey(*bytes, passphrase);
            if (key == nullptr && !keyFile.empty()) {
                if (auto keyBytes = files::read(keyFile)) key = readKey(*keyBytes, passphrase);
            }
        }
        if (!readable() || X509_check_private_key(certificate, key) != 1) clear();
        ERR_clear_error();  // the failed attempts leave nothing behind for the next TLS call
    }

private:
    using Bio = std::unique_ptr<BIO, decltype(&BIO_free)>;
    static Bio memory(const std::string& bytes) {
        return Bio(BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size())), &BIO_free);
    }
    static int passphraseCallback(char* buffer, int size, int, void* user) {
        const auto& passphrase = *static_cast<const std::string*>(user);
        if (passphrase.empty() || static_cast<int>(passphrase.size()) > size) return 0;
        std::copy(passphrase.begin(), passphrase.end(), buffer);
        return static_cast<int>(passphrase.size());
    }

    bool readPkcs12(const std::string& bytes, const std::string& passphrase) {
        auto bio = memory(bytes);
        PKCS12* bundle = bio ? d2i_PKCS12_bio(bio.get(), nullptr) : nullptr;
        if (bundle == nullptr) return false;
        PKCS12_parse(bundle, passphrase.c_str(), &key, &certificate, &chain);
        PKCS12_free(bundle);
        return true;
    }

    static X509* readCertificate(const std::string& bytes) {
        auto bio = memory(bytes);
        if (!bio) return nullptr;
        if (X509* pem = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr)) return pem;
        (void)BIO_reset(bio.get());
        return d2i_X509_bio(bio.get(), nullptr);
    }

    static EVP_PKEY* readKey(const std::string& bytes, const std::string& passphrase) {
        auto bio = memory(bytes);
        if (!bio) return nullptr;
        auto* user = const_cast<std::string*>(&passphrase);
        if (EVP_PKEY* pem = PEM_read_bio_PrivateKey(bio.get(), nullptr, &passphraseCallback, user)) return pem;
        (void)BIO_reset(bio.get());
        return d2i_PrivateKey_bio(bio.get(), nullptr);
    }

    void clear() {
        X509_free(certificate);
        EVP_PKEY_free(key);
        sk_X509_pop_free(chain, X509_free);
        certificate = nullptr;
        key = nullptr;
        chain = nullptr;
    }
};

}  // namespace

struct HttpEngine::Impl : std::enable_shared_from_this<HttpEngine::Impl> {
    // One reusable easy handle and the state of the transfer it carries.
    struct Slot {
        CURL* easy = nullptr;
        Impl* engine = nullptr;
        RequestId id = 0;
        HttpCompletion completion;
        std::string logUrl;
        const char* method = "GET";
        std::string postBody;
        std::string body;
        curl_slist* headers = nullptr;
        curl_mime* mime = nullptr;
        std::array<char, CURL_ERROR_SIZE> errorBuffer{};
        bool clientCertificateRefused = false;
        bool tooLarge = false;
        bool sentAgain = false;
        bool repeatable = true;      // a read: the transfer may send it again (HttpRequest::repeatable)
        int socketsOpened = 0;       // sockets the transfer opened for new connections
        bool requestStarted = false;  // a connection was ready for the request
        bool onKeptConnection = false;  // the request first went out on a connection kept from before
        long timeoutMs = 0;
        std::chrono::steady_clock::time_point started;

        ~Slot() {
            release();
            if (easy != nullptr) curl_easy_cleanup(easy);
        }
        void release() {
            curl_slist_free_all(headers);
            headers = nullptr;
            curl_mime_free(mime);
            mime = nullptr;
            completion = nullptr;
            postBody.clear();
            body.clear();
        }
    };

    struct Queued {
        RequestId id;
        HttpRequest request;
        HttpCompletion completion;
    };

    Options options;
    RunLoop* loop;
    ClientIdentity identity;
    bool identityConfigured = false;

    // Main thread only.
    RequestId nextId = 0;
    std::set<RequestId> pending;

    // Shared with the worker.
    std::mutex mutex;
    std::deque<Queued> queued;
    std::vector<RequestId> cancels;
    bool stopping = false;

    // Worker only.
    CURLM* multi = nullptr;
    std::thread worker;
    std::vector<std::unique_ptr<Slot>> idle;
    std::unordered_map<RequestId, std::unique_ptr<Slot>> active;

    Impl(Options opts, RunLoop& runLoop) : options(std::move(opts)), loop(&runLoop) {
        initCurlOnce();
        identityConfigured = !options.clientCertificate.empty();
        if (identityConfigured) {
            identity.load(options.clientCertificate, options.clientCertificateKey,
                          options.clientCertificatePassphrase);
            if (!identity.readable()) {
                log::warn("http: the client certificate " + options.clientCertificate.filename().string() +
                          " cannot be read; servers asking for it will be refused");
            }
        }
        multi = curl_multi_init();
    }

    ~Impl() {
        for (auto& [id, slot] : active) curl_multi_remove_handle(multi, slot->easy);
        curl_multi_cleanup(multi);
        active.clear();
        idle.clear();
    }

    void start() {
        worker = std::thread([this] { run(); });
    }

    void stop() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        curl_multi_wakeup(multi);
        if (worker.joinable()) worker.join();
    }

    // --- worker thread ---

    void run() {
        for (;;) {
            std::deque<Queued> newRequests;
            std::vector<RequestId> newCancels;
            {
                std::lock_guard lock(mutex);
                if (stopping) return;
                newRequests.swap(queued);
                newCancels.swap(cancels);
            }
            for (auto& item : newRequests) begin(std::move(item));
            for (RequestId id : newCancels) cancelActive(id);
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
                if (message->msg != CURLMSG_DONE) continue;
                Slot* slot = nullptr;
                curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &slot);
                if (slot != nullptr) finish(slot->id, message->data.result);
            }
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
    }

    std::unique_ptr<Slot> takeSlot() {
        if (!idle.empty()) {
            auto slot = std::move(idle.back());
            idle.pop_back();
            curl_easy_reset(slot->easy);
            return slot;
        }
        auto slot = std::make_unique<Slot>();
        slot->easy = curl_easy_init();
        slot->engine = this;
        return slot->easy != nullptr ? std::move(slot) : nullptr;
    }

    void recycle(std::unique_ptr<Slot> slot) {
        slot->release();
        idle.push_back(std::move(slot));
    }

    void begin(Queued item) {
        auto slot = takeSlot();
        if (!slot) {
            deliver(item.id, std::move(item.completion), failure(HttpError::Transfer, 0, "no transfer handle"));
            return;
        }
        slot->id = item.id;
        slot->completion = std::move(item.completion);
        slot->logUrl = loggableUrl(item.request.url);
        slot->method = item.request.method == HttpMethod::Post ? "POST" : "GET";
        slot->clientCertificateRefused = false;
        slot->tooLarge = false;
        slot->sentAgain = false;
        slot->repeatable = item.request.mayRepeat();
        slot->socketsOpened = 0;
        slot->requestStarted = false;
        slot->onKeptConnection = false;
        slot->errorBuffer[0] = '\0';
        slot->started = std::chrono::steady_clock::now();
        if (auto problem = configure(*slot, item.request)) {
            log::warn(std::string("http ") + slot->method + " " + slot->logUrl + ": " + *problem);
            HttpCompletion completion = std::move(slot->completion);
            recycle(std::move(slot));
            deliver(item.id, std::move(completion), failure(HttpError::BadRequest, 0, *problem));
            return;
        }
        if (curl_multi_add_handle(multi, slot->easy) != CURLM_OK) {
            HttpCompletion completion = std::move(slot->completion);
            recycle(std::move(slot));
            deliver(item.id, std::move(completion), failure(HttpError::Transfer, 0, "cannot start the transfer"));
            return;
        }
        active.emplace(item.id, std::move(slot));
    }

    // Sets every option of the transfer; returns a problem text when the request cannot be sent.
    std::optional<std::string> configure(Slot& slot, HttpRequest& request) {
        CURL* easy = slot.easy;
        std::string url = request.url;
        const bool post = request.method == HttpMethod::Post;
        if (!post && !request.fields.empty()) {
            url += url.find('?') == std::string::npos ? '?' : '&';
            url += formEncode(request.fields);
        }
        const long timeoutMs = std::max(1L, static_cast<long>(request.timeout * 1000));
        slot.timeoutMs = timeoutMs;
        curl_easy_setopt(easy, CURLOPT_PRIVATE, &slot);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, slot.errorBuffer.data());
        if (curl_easy_setopt(easy, CURLOPT_URL, url.c_str()) != CURLE_OK) return "malformed address";
        if (curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, options.protocols.c_str()) != CURLE_OK) {
            return "unsupported protocols";
        }
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
        // The transport library sends a request once more, by itself, when a kept connection closes before any byte
        // of its answer came, rewinding a body if need be; the server may have carried it out all the same. It does
        // so only on a kept connection: a write takes a new one (which stays in the pool for later requests).
        curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, slot.repeatable ? 0L : 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!options.caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, options.caFile.c_str());
        if (identityConfigured) {
            curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &Impl::onSslContext);
            curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, &slot);
        }
        curl_easy_setopt(easy, CURLOPT_USERAGENT, options.userAgent.c_str());
        curl_easy_setopt(easy, CURLOPT_SOCKOPTFUNCTION, &Impl::onNewSocket);
        curl_easy_setopt(easy, CURLOPT_SOCKOPTDATA, &slot);
        curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &Impl::onConnectionReady);
        curl_easy_setopt(easy, CURLOPT_PREREQDATA, &slot);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::onBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &slot);
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));

        HttpPairs headers;
        auto addUnlessGiven = [&](const char* name, const std::string& value) {
            const bool given = std::any_of(request.headers.begin(), request.headers.end(),
                                           [&](const auto& header) { return equalsIgnoringCase(header.first, name); });
            if (!given) headers.emplace_back(name, value);
        };
        addUnlessGiven("Accept-Language", options.acceptLanguage);
        if (request.noCache) addUnlessGiven("Cache-Control", "no-cache");

        if (post) {
            // Without this curl waits for "100 Continue" before sending a large body.
            headers.emplace_back("Expect", "");
            if (request.parts.empty()) {
                addUnlessGiven("Content-Type", "application/x-www-form-urlencoded; charset=utf-8");
                slot.postBody = formEncode(request.fields);
                curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(slot.postBody.size()));
                curl_easy_setopt(easy, CURLOPT_POSTFIELDS, slot.postBody.c_str());
            } else if (auto problem = buildMultipart(slot, request)) {
                return problem;
            }
        } else {
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        }
        for (auto& header : request.headers) headers.push_back(std::move(header));
        for (const auto& [name, value] : headers) {
            // curl's forms: "Name:" removes a header it would add itself, "Name;" sends one with an empty value.
            std::string line = !value.empty()                  ? name + ": " + value
                               : equalsIgnoringCase(name, "Expect") ? name + ":"
                                                                    : name + ";";
            curl_slist* grown = curl_slist_append(slot.headers, line.c_str());
            if (grown == nullptr) return "out of memory";
            slot.headers = grown;
        }
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, slot.headers);
        return std::nullopt;
    }

    std::optional<std::string> buildMultipart(Slot& slot, const HttpRequest& request) {
        slot.mime = curl_mime_init(slot.easy);
        if (slot.mime == nullptr) return "out of memory";
        auto addPart = [&](const HttpPart& source) -> std::optional<std::string> {
            curl_mimepart* part = curl_mime_addpart(slot.mime);
            if (part == nullptr) return "out of memory";
            curl_mime_name(part, source.name.c_str());
            if (source.filePath) {
                std::error_code ec;
                if (!std::filesystem::is_regular_file(*source.filePath, ec) ||
                    curl_mime_filedata(part, source.filePath->c_str()) != CURLE_OK) {
                    return "upload file not readable: " + source.filePath->filename().string();
                }
            } else {
                curl_mime_data(part, source.data.data(), source.data.size());
            }
            // After filedata, which sets the file's own name.
            curl_mime_filename(part, source.fileName ? source.fileName->c_str() : nullptr);
            if (!source.contentType.empty()) curl_mime_type(part, source.contentType.c_str());
            return std::nullopt;
        };
        for (const auto& [key, value] : request.fields) {
            if (auto problem = addPart(HttpPart::field(key, value))) return problem;
        }
        for (const auto& part : request.parts) {
            if (auto problem = addPart(part)) return problem;
        }
        curl_easy_setopt(slot.easy, CURLOPT_MIMEPOST, slot.mime);
        return std::nullopt;
    }

    static size_t onBody(char* data, size_t size, size_t count, void* user) {
        auto* slot = static_cast<Slot*>(user);
        const size_t length = size * count;
        if (slot->body.size() + length > slot->engine->options.maxBodyBytes) {
            slot->tooLarge = true;
            return 0;  // stops the transfer
        }
        slot->body.append(data, length);
        return length;
    }

    static int onNewSocket(void* user, curl_socket_t, curlsocktype) {
        ++static_cast<Slot*>(user)->socketsOpened;
        return CURL_SOCKOPT_OK;
    }

    // The first connection ready for the request tells whether it was kept from before: the transfer opened none.
    static int onConnectionReady(void* user, char*, char*, int, int) {
        auto* slot = static_cast<Slot*>(user);
        if (!slot->requestStarted) slot->onKeptConnection = slot->socketsOpened == 0;
        slot->requestStarted = true;
        return CURL_PREREQFUNC_OK;
    }

    // OpenSSL calls this on a client only when the server asks for a certificate. Offers the client identity, or
    // refuses the handshake when the configured identity could not be read.
    static int onClientCertificateRequest(SSL* ssl, void* arg) {
        if (SSL_is_server(ssl)) return 1;
        auto* slot = static_cast<Slot*>(arg);
        const ClientIdentity& identity = slot->engine->identity;
        if (!identity.readable()) {
            slot->clientCertificateRefused = true;
            return 0;
        }
        if (SSL_use_certificate(ssl, identity.certificate) != 1 || SSL_use_PrivateKey(ssl, identity.key) != 1) {
            slot->clientCertificateRefused = true;
            return 0;
        }
        for (int i = 0; identity.chain != nullptr && i < sk_X509_num(identity.chain); ++i) {
            SSL_add1_chain_cert(ssl, sk_X509_value(identity.chain, i));
        }
        return 1;
    }

    static CURLcode onSslContext(CURL*, void* context, void* user) {
        SSL_CTX_set_cert_cb(static_cast<SSL_CTX*>(context), &Impl::onClientCertificateRequest, user);
        return CURLE_OK;
    }

    void cancelActive(RequestId id) {
        auto it = active.find(id);
        if (it == active.end()) return;
        auto slot = std::move(it->second);
        active.erase(it);
        curl_multi_remove_handle(multi, slot->easy);
        HttpCompletion completion = std::move(slot->completion);
        log::debug(std::string("http ") + slot->method + " " + slot->logUrl + " cancelled");
        recycle(std::move(slot));
        deliver(id, std::move(completion), failure(HttpError::Cancelled, 0, "cancelled"));
    }

    void finish(RequestId id, CURLcode result) {
        auto it = active.find(id);
        if (it == active.end()) return;
        auto slot = std::move(it->second);
        active.erase(it);
        curl_multi_remove_handle(multi, slot->easy);
        if (sendAgainOnNewConnection(*slot, result)) {
            active.emplace(id, std::move(slot));
            return;
        }

        HttpResponse response;
        if (result == CURLE_OK) {
            curl_easy_getinfo(slot->easy, CURLINFO_RESPONSE_CODE, &response.status);
            const char* contentType = nullptr;
            curl_easy_getinfo(slot->easy, CURLINFO_CONTENT_TYPE, &contentType);
            if (contentType != nullptr) response.contentType = contentType;
            response.body = std::move(slot->body);
        } else {
            std::string text = slot->errorBuffer[0] != '\0' ? slot->errorBuffer.data() : curl_easy_strerror(result);
            response = failure(classify(*slot, result), static_cast<int>(result), std::move(text));
        }
        response.requestWentOut = requestWentOut(*slot);
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - slot->started);
        if (response.completed()) {
            log::debug(std::string("http ") + slot->method + " " + slot->logUrl + " -> " +
                       std::to_string(response.status) + " (" + std::to_string(elapsed.count()) + " ms)");
        } else {
            log::warn(std::string("http ") + slot->method + " " + slot->logUrl + " failed: " +
                      toString(response.error) + ": " + response.errorText +
                      (!slot->repeatable && response.requestWentOut ? " (after the write went out)" : ""));
        }
        HttpCompletion completion = std::move(slot->completion);
        recycle(std::move(slot));
        deliver(id, std::move(completion), std::move(response));
    }

    // A request whose connection failed before any answer came is sent once more on a new connection, within what is
    // left of its time, when the server cannot have seen it or seeing it twice does no harm:
    // - a read that went out first on a kept connection. A kept connection the server has closed can pass the transfer
    //   library's liveness check (the server's TLS close waits on it like the start of an answer), and when every
    //   kept connection is such, the library's own retries all land on them, or on a new connection that fails in
    //   turn; the server closed it idle, so it did not take the request;
    // - one on a new connection of which no byte went out: the connection failed in its handshake, or was cut right
    //   after it, before the request was written (a busy server gave up on the handshake while this end was slow to
    //   finish it; the library then says getpeername() failed, its peer gone). It reached no server.
    // The library's error code says little here (a send or receive error, nothing received, a failed connect or
    // handshake), so only the way it failed counts: not a time-out, a refused certificate or the request itself.
    bool sendAgainOnNewConnection(Slot& slot, CURLcode result) {
        if (slot.sentAgain) return false;
        const HttpError kind = classify(slot, result);
        if (kind != HttpError::Transfer && kind != HttpError::ConnectFailed) return false;
        long headerBytes = -1;
        curl_easy_getinfo(slot.easy, CURLINFO_HEADER_SIZE, &headerBytes);
        if (headerBytes != 0 || !slot.body.empty()) return false;
        // A write is never on a kept connection (configure()); were it, the server might have taken it.
        const bool keptAndRepeatable = slot.onKeptConnection && slot.repeatable;
        if (!keptAndRepeatable && requestWentOut(slot)) return false;
        const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::steady_clock::now() - slot.started)
                               .count();
        if (spent >= slot.timeoutMs) return false;
        slot.sentAgain = true;
        slot.errorBuffer[0] = '\0';
        curl_easy_setopt(slot.easy, CURLOPT_FRESH_CONNECT, 1L);
        curl_easy_setopt(slot.easy, CURLOPT_TIMEOUT_MS, slot.timeoutMs - static_cast<long>(spent));
        if (curl_multi_add_handle(multi, slot.easy) != CURLM_OK) return false;
        log::debug(std::string("http ") + slot.method + " " + slot.logUrl + ": " +
                   (slot.onKeptConnection ? "kept connection cut (" : "connection failed before the request (") +
                   curl_easy_strerror(result) + "), sent again");
        return true;
    }

    // Whether any byte of the request (its head or its body) was handed to the connection.
    static bool requestWentOut(const Slot& slot) {
        long requestBytes = 0;
        curl_off_t bodyBytes = 0;
        curl_easy_getinfo(slot.easy, CURLINFO_REQUEST_SIZE, &requestBytes);
        curl_easy_getinfo(slot.easy, CURLINFO_SIZE_UPLOAD_T, &bodyBytes);
        return requestBytes != 0 || bodyBytes != 0;
    }

    static HttpError classify(const Slot& slot, CURLcode result) {
        switch (result) {
            case CURLE_OPERATION_TIMEDOUT: return HttpError::TimedOut;
            case CURLE_COULDNT_RESOLVE_HOST: return HttpError::HostNotFound;
            case CURLE_COULDNT_CONNECT: return HttpError::ConnectFailed;
            case CURLE_PEER_FAILED_VERIFICATION:
            case CURLE_SSL_CACERT_BADFILE: return HttpError::Certificate;
            case CURLE_URL_MALFORMAT:
            case CURLE_UNSUPPORTED_PROTOCOL:
            case CURLE_READ_ERROR: return HttpError::BadRequest;
            case CURLE_FILESIZE_EXCEEDED: return HttpError::TooLarge;
            case CURLE_WRITE_ERROR: return slot.tooLarge ? HttpError::TooLarge : HttpError::Transfer;
            default: break;
        }
        return slot.clientCertificateRefused ? HttpError::ClientCertificate : HttpError::Transfer;
    }

    static HttpResponse failure(HttpError error, int code, std::string text) {
        HttpResponse response;
        response.error = error;
        response.transportCode = code;
        response.errorText = std::move(text);
        return response;
    }

    // Hands the answer to the main loop. An engine that is gone by then drops it.
    void deliver(RequestId id, HttpCompletion completion, HttpResponse response) {
        std::weak_ptr<Impl> weak = weak_from_this();
        loop->post([weak, id, completion = std::move(completion), response = std::move(response)]() mutable {
            auto engine = weak.lock();
            if (!engine) return;
            engine->pending.erase(id);
            if (completion) completion(std::move(response));
        });
    }
};

HttpEngine::HttpEngine(Options options, RunLoop& loop) : impl_(std::make_shared<Impl>(std::move(options), loop)) {
    impl_->start();
}

HttpEngine::~HttpEngine() { impl_->stop(); }

HttpEngine& HttpEngine::shared() {
    auto& services = Services::current();
    return services.get<HttpEngine>([&services] {
        return std::make_shared<HttpEngine>(Options::fromConfig(services.config(), services.home()),
                                            services.runLoop());
    });
}

const HttpEngine::Options& HttpEngine::options() const { return impl_->options; }

HttpEngine::RequestId HttpEngine::send(HttpRequest request, HttpCompletion completion) {
    const RequestId id = ++impl_->nextId;
    impl_->pending.insert(id);
    {
        std::lock_guard lock(impl_->mutex);
        impl_->queued.push_back(Impl::Queued{id, std::move(request), std::move(completion)});
    }
    curl_multi_wakeup(impl_->multi);
    return id;
}

void HttpEngine::cancel(RequestId id) {
    if (impl_->pending.count(id) == 0) return;
    {
        std::lock_guard lock(impl_->mutex);
        // Not started yet: drop it from the queue and answer it here, through the loop.
        auto& queued = impl_->queued;
        auto it = std::find_if(queued.begin(), queued.end(), [id](const Impl::Queued& q) { return q.id == id; });
        if (it != queued.end()) {
            HttpCompletion completion = std::move(it->completion);
            queued.erase(it);
            impl_->deliver(id, std::move(completion), Impl::failure(HttpError::Cancelled, 0, "cancelled"));
            return;
        }
        impl_->cancels.push_back(id);
    }
    curl_multi_wakeup(impl_->multi);
}

std::size_t HttpEngine::pendingCount() const { return impl_->pending.size(); }

}  // namespace mulan::platform
