#include "support/LoopbackClients.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace mulan::test {

// The descriptor is blocking and belongs to the caller; on a failed connect it is closed here so
// nothing leaks.
int connectToLoopback(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

namespace {

struct FreeTlsContext {
    void operator()(SSL_CTX* context) const { SSL_CTX_free(context); }
};
struct FreeTls {
    void operator()(SSL* ssl) const { SSL_free(ssl); }
};

}  // namespace

bool answeredOnFreshConnection(int port, const std::filesystem::path& caFile, const std::string& path,
                               std::chrono::milliseconds helloDelay, std::chrono::milliseconds timeout) {
    // Any status, even 500, counts as answered; only 0 does not.
    return statusOnFreshConnection(port, caFile, path, helloDelay, timeout) != 0;
}

int statusOnFreshConnection(int port, const std::filesystem::path& caFile, const std::string& path,
                            std::chrono::milliseconds helloDelay, std::chrono::milliseconds timeout) {
    return statusOfFreshRequest(port, caFile, path, {.helloDelay = helloDelay}, timeout);
}

int statusOfFreshRequest(int port, const std::filesystem::path& caFile, const std::string& path,
                         const FreshRequest& request, std::chrono::milliseconds timeout) {
    // Every failure before an answer (context, CA file, connect, handshake, write) yields 0, the
    // same as no answer.
    std::unique_ptr<SSL_CTX, FreeTlsContext> context(SSL_CTX_new(TLS_client_method()));
    if (!context || SSL_CTX_load_verify_locations(context.get(), caFile.c_str(), nullptr) != 1) return 0;
    SSL_CTX_set_verify(context.get(), SSL_VERIFY_PEER, nullptr);
    const int fd = connectToLoopback(port);
    if (fd < 0) return 0;
    // 2500 ms becomes 2 s and 500000 µs; the limit bounds each socket read and write, not the
    // whole exchange.
    timeval limit{static_cast<time_t>(timeout.count() / 1000), static_cast<suseconds_t>(timeout.count() % 1000 * 1000)};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    // The server has accepted the socket by now but sees no handshake bytes until this delay ends.
    if (request.helloDelay.count() > 0) std::this_thread::sleep_for(request.helloDelay);
    int status = 0;
    std::unique_ptr<SSL, FreeTls> ssl(SSL_new(context.get()));
    if (ssl && SSL_set_fd(ssl.get(), fd) == 1 && SSL_connect(ssl.get()) == 1) {
        if (request.requestDelay.count() > 0) std::this_thread::sleep_for(request.requestDelay);
        auto write = [&](const std::string& bytes) {
            return SSL_write(ssl.get(), bytes.data(), static_cast<int>(bytes.size())) == static_cast<int>(bytes.size());
        };
        std::string head = (request.bodyBytes > 0 ? "POST " : "GET ") + path + " HTTP/1.1\r\nHost: 127.0.0.1:" +
                           std::to_string(port) + "\r\nConnection: close\r\n";
        if (request.bodyBytes > 0) {
            head += "Content-Type: application/octet-stream\r\nContent-Length: " + std::to_string(request.bodyBytes) +
                    "\r\n";
        }
        bool sent = write(head + "\r\n");
        // Fewer than one piece counts as one. Bounds come from integer division, so 10 bytes in 3
        // pieces go as 3, 3 and 4 and always sum to bodyBytes.
        const std::size_t pieces = static_cast<std::size_t>(std::max(1, request.bodyPieces));
        for (std::size_t piece = 0; sent && request.bodyBytes > 0 && piece < pieces; ++piece) {
            if (piece > 0 && request.piecePause.count() > 0) std::this_thread::sleep_for(request.piecePause);
            const std::size_t from = request.bodyBytes * piece / pieces;
            const std::size_t to = request.bodyBytes * (piece + 1) / pieces;
            sent = write(std::string(to - from, 'b'));
        }
        if (sent) {
            std::string answer;
            char buffer[512];
            // Reading stops once 12 bytes are in, enough for the start of a status line such as
            // "HTTP/1.1 200".
            int got = 0;
            while (answer.size() < 12 && (got = SSL_read(ssl.get(), buffer, sizeof buffer)) > 0) answer.append(buffer, got);
            // The code begins at offset 9, after "HTTP/1.1 "; a shorter or non-HTTP answer leaves
            // 0.
            if (answer.size() >= 12 && answer.compare(0, 5, "HTTP/") == 0) status = std::atoi(answer.c_str() + 9);
            // The rest is drained until the server closes or a read times out.
            while (SSL_read(ssl.get(), buffer, sizeof buffer) > 0) {
            }
        }
        SSL_shutdown(ssl.get());
    }
    ssl.reset();
    ::close(fd);
    return status;
}

int unansweredInParallel(int port, const std::filesystem::path& caFile, const std::string& path, int clients, int each,
                         std::chrono::milliseconds helloDelay) {
    // The threads capture by reference; joining them all before returning keeps the counter and
    // arguments alive for them.
    std::atomic<int> unanswered{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i) {
        threads.emplace_back([&] {
            for (int j = 0; j < each; ++j) {
                if (!answeredOnFreshConnection(port, caFile, path, helloDelay, std::chrono::seconds(15))) ++unanswered;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    return unanswered;
}

// Connections that fail to open are left out, so connected() can be below count; sockets_ is never
// resized once the dripper runs.
DrippingClients::DrippingClients(int port, int count, bool reconnect) : port_(port), reconnect_(reconnect) {
    for (int i = 0; i < count; ++i) {
        const int fd = open();
        if (fd >= 0) sockets_.push_back(fd);
    }
    dripper_ = std::thread([this] {
        // A pass takes about 100 ms and a byte goes out every fifth pass, about every half second
        // per connection.
        for (int pass = 0; !stop_; ++pass) {
            for (int& fd : sockets_) {
                if (reconnect_) {
                    char byte = 0;
                    const ssize_t got = ::recv(fd, &byte, 1, MSG_DONTWAIT);
                    if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
                        ::close(fd);
                        // A failed reopen leaves -1 in the slot; the next pass's recv on it fails,
                        // so it is retried and counted again.
                        fd = open();
                        ++reconnections_;
                        continue;
                    }
                }
                // MSG_NOSIGNAL keeps a send to a closed peer from raising SIGPIPE.
                if (pass % 5 == 0 && fd >= 0) (void)::send(fd, "\x01", 1, MSG_NOSIGNAL);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
}

DrippingClients::~DrippingClients() {
    stop_ = true;
    dripper_.join();
    for (int fd : sockets_) {
        if (fd >= 0) ::close(fd);
    }
}

// A connection that has begun the head of a TLS handshake record of 512 bytes, whose body never comes in time.
int DrippingClients::open() const {
    const int fd = connectToLoopback(port_);
    if (fd < 0) return -1;
    const unsigned char head[] = {0x16, 0x03, 0x01, 0x02, 0x00};
    (void)::send(fd, head, sizeof head, MSG_NOSIGNAL);
    return fd;
}

IdleTlsClients::IdleTlsClients(int port, std::filesystem::path caFile, int count, int threads)
    : port_(port), caFile_(std::move(caFile)) {
    for (int i = 0; i < threads; ++i) {
        // 10 clients over 4 threads give shares of 3, 3, 2 and 2; a thread whose share is 0 is not
        // started.
        const int share = count / threads + (i < count % threads ? 1 : 0);
        if (share > 0) threads_.emplace_back([this, share] { run(share); });
    }
}

IdleTlsClients::~IdleTlsClients() {
    stop_ = true;
    for (auto& thread : threads_) thread.join();
}

void IdleTlsClients::run(int count) {
    std::unique_ptr<SSL_CTX, FreeTlsContext> context(SSL_CTX_new(TLS_client_method()));
    // Each thread builds its own context; an unreadable CA file ends that thread with no
    // connections.
    if (!context || SSL_CTX_load_verify_locations(context.get(), caFile_.c_str(), nullptr) != 1) return;
    SSL_CTX_set_verify(context.get(), SSL_VERIFY_PEER, nullptr);
    struct Idler {
        int fd = -1;
        std::unique_ptr<SSL, FreeTls> ssl;
    };
    // A connection with its handshake done, or none (fd -1) when the server would not have it.
    auto connect = [&](Idler& idler) {
        idler.ssl.reset();
        if (idler.fd >= 0) ::close(idler.fd);
        idler.fd = connectToLoopback(port_);
        if (idler.fd < 0) return;
        // These limits keep a handshake the server never answers from blocking the thread, and the
        // destructor's join, without end.
        timeval limit{10, 0};
        ::setsockopt(idler.fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        ::setsockopt(idler.fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        idler.ssl.reset(SSL_new(context.get()));
        if (idler.ssl && SSL_set_fd(idler.ssl.get(), idler.fd) == 1 && SSL_connect(idler.ssl.get()) == 1) {
            ++handshakes_;
            return;
        }
        idler.ssl.reset();
        ::close(idler.fd);
        idler.fd = -1;
    };
    std::vector<Idler> idlers(static_cast<std::size_t>(count));
    for (auto& idler : idlers) {
        if (!stop_) connect(idler);
    }
    std::vector<pollfd> watched(idlers.size());
    while (!stop_) {
        // poll skips negative descriptors, so an empty slot reports no event and is reconnected by
        // the check below.
        for (std::size_t i = 0; i < idlers.size(); ++i) watched[i] = {idlers[i].fd, POLLIN, 0};
        // The 100 ms timeout bounds how long stop_ goes unseen while all connections are quiet; a
        // failed poll just retries.
        if (::poll(watched.data(), watched.size(), 100) < 0) continue;
        for (std::size_t i = 0; i < idlers.size() && !stop_; ++i) {
            if (idlers[i].fd >= 0 && watched[i].revents == 0) continue;
            if (idlers[i].fd >= 0) {
                // What the server sends unasked (its session tickets) is read past; its close is seen here.
                char buffer[4096];
                const ssize_t got = ::recv(idlers[i].fd, buffer, sizeof buffer, MSG_DONTWAIT);
                // Only a zero read or an error other than EAGAIN counts as the server's close and
                // as a reconnection.
                if (got > 0 || (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))) continue;
                ++reconnections_;
            }
            connect(idlers[i]);
        }
    }
    for (auto& idler : idlers) {
        idler.ssl.reset();
        if (idler.fd >= 0) ::close(idler.fd);
    }
}

}  // namespace mulan::test
