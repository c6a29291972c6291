#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace mulan::test {

// A TCP connection to 127.0.0.1:port, or -1.
int connectToLoopback(int port);

// One GET of `path` on a fresh TLS connection to 127.0.0.1:port, trusting the CA of caFile, with "Connection:
// close". helloDelay passes between the TCP connect and the first bytes of the handshake, as for a client that is
// scheduled late on a loaded machine. True when an HTTP status line came back within `timeout`.
bool answeredOnFreshConnection(int port, const std::filesystem::path& caFile, const std::string& path,
                               std::chrono::milliseconds helloDelay, std::chrono::milliseconds timeout);

// As answeredOnFreshConnection: the HTTP status that came back, or 0 when none did.
int statusOnFreshConnection(int port, const std::filesystem::path& caFile, const std::string& path,
                            std::chrono::milliseconds helloDelay, std::chrono::milliseconds timeout);

// A request on a fresh connection whose client takes its time: a client that waits a round trip (or a busy
// machine's moment) between its handshake and its request, or that uploads a body piece by piece.
struct FreshRequest {
    std::chrono::milliseconds helloDelay{0};    // between the TCP connect and the handshake
    std::chrono::milliseconds requestDelay{0};  // between the handshake and the request
    std::size_t bodyBytes = 0;                  // with a body: a POST of this many bytes, in `bodyPieces` pieces
    int bodyPieces = 1;
    std::chrono::milliseconds piecePause{0};    // between two pieces of the body
};

// As statusOnFreshConnection, for such a request.
int statusOfFreshRequest(int port, const std::filesystem::path& caFile, const std::string& path,
                         const FreshRequest& request, std::chrono::milliseconds timeout);

// `clients` threads at once, each making `each` requests as above one after the other: how many got no answer.
int unansweredInParallel(int port, const std::filesystem::path& caFile, const std::string& path, int clients, int each,
                         std::chrono::milliseconds helloDelay);

// Clients that open TLS connections and then send one byte every half second: each holds a server connection as
// long as it keeps dripping, since every single read finishes within the read time-out. With `reconnect`, a client
// whose connection the server closes connects again at once, as a stubborn slow client does.
class DrippingClients {
public:
    DrippingClients(int port, int count, bool reconnect = false);
    ~DrippingClients();
    DrippingClients(const DrippingClients&) = delete;
    DrippingClients& operator=(const DrippingClients&) = delete;

    std::size_t connected() const { return sockets_.size(); }
    // Connections the server closed and the clients opened again.
    int reconnections() const { return reconnections_; }

private:
    int open() const;

    const int port_;
    const bool reconnect_;
    std::vector<int> sockets_;
    std::atomic<int> reconnections_{0};
    std::atomic<bool> stop_{false};
    std::thread dripper_;
};

// Clients that finish a TLS handshake (trusting the CA of caFile) and then say nothing, each connecting again at
// once whenever the server closes its connection, as a crowd of idle clients with their connections kept does.
// `threads` threads share them.
class IdleTlsClients {
public:
    IdleTlsClients(int port, std::filesystem::path caFile, int count, int threads = 8);
    ~IdleTlsClients();
    IdleTlsClients(const IdleTlsClients&) = delete;
    IdleTlsClients& operator=(const IdleTlsClients&) = delete;

    // Handshakes completed, the first ones included.
    int handshakes() const { return handshakes_; }
    // Connections the server closed and the clients opened again.
    int reconnections() const { return reconnections_; }

private:
    void run(int count);

    const int port_;
    const std::filesystem::path caFile_;
    std::atomic<int> handshakes_{0};
    std::atomic<int> reconnections_{0};
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
};

}  // namespace mulan::test
