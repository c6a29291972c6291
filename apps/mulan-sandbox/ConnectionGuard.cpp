#include "mulan-sandbox/ConnectionGuard.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/ssl.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace mulan::sandbox {

namespace {

std::chrono::steady_clock::duration seconds(double value) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(value));
}

constexpr auto kStep = std::chrono::milliseconds(20);  // how often the watchdog looks again
constexpr int kFirstWorkers = 8;  // started with the pool; more as they are needed

// What the kernel counts for a connection: the C library's tcp_info stops before the byte counts, which the kernel
// has appended since (they stay where they are: the structure only grows).
struct SocketCounts {
    tcp_info base;
    std::uint64_t pacingRate, maxPacingRate, bytesAcked, bytesReceived;
};
static_assert(offsetof(SocketCounts, bytesReceived) == 128);

// What the client of a socket has sent: the bytes in all, whether the server has sent it anything (its answer to
// the client's hello), and how long the client has had the floor without a word: since its last bytes came or the
// server's last went, whichever was later.
struct Heard {
    bool known = false;
    std::uint64_t received = 0;
    bool answered = false;
    double silentSeconds = 0;
};

Heard heardOn(int fd) {
    SocketCounts counts{};
    socklen_t length = sizeof counts;
    if (fd < 0 || ::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &counts, &length) != 0 || length < sizeof counts) return {};
    const bool answered = counts.bytesAcked > 0;
    std::uint32_t silentMs = counts.base.tcpi_last_data_recv;
    if (answered) silentMs = std::min(silentMs, counts.base.tcpi_last_data_sent);
    return {true, counts.bytesReceived, answered, silentMs / 1000.0};
}

}  // namespace

// The connection a worker serves: its own copy of the socket (so that cutting it can never reach a later socket of
// the same number), the moment its current request runs out, the moment it was taken or had its last answer, and
// the bytes its client had sent when its handshake ended or its last request was read (any more are a request
// begun).
struct ConnectionGuard::Connection {
    ConnectionGuard* guard = nullptr;
    int fd = -1;
    bool admitted = false;    // holds one of the places
    bool refused = false;     // waited for a place in vain
    bool handling = false;    // its request is being handled
    bool helloRead = false;   // its client's hello came whole: the handshake is under way
    bool handshaken = false;  // its handshake ended: it waits for a request or is answering one
    bool answeredOnce = false;
    std::uint64_t receivedBefore = 0;  // the client's bytes up to its handshake's end or its last request
    Clock::time_point deadline = Clock::time_point::max();
    Clock::time_point since = Clock::time_point::max();
};

namespace {
thread_local ConnectionGuard::Connection* current = nullptr;
}  // namespace

ConnectionGuard::ConnectionGuard(Limits limits) : limits_(limits) {
    const int first = std::min(kFirstWorkers, limits_.workers);
    std::lock_guard lock(mutex_);
    waiting_ = first;
    for (int i = 0; i < first; ++i) workers_.emplace_back([this] { work(); });
    watchdog_ = std::thread([this] { watch(); });
}

ConnectionGuard::~ConnectionGuard() { shutdown(); }

void ConnectionGuard::enqueue(std::function<void()> fn) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({std::move(fn), Clock::now()});
        addWorkerIfNeeded();
    }
    ready_.notify_one();
}

void ConnectionGuard::addWorkerIfNeeded() {
    if (stopping_ || waiting_ > 0 || static_cast<int>(workers_.size()) >= limits_.workers) return;
    workers_.emplace_back([this] { work(); });
    ++waiting_;  // counted from now, so that the next connection does not start another for it
}

void ConnectionGuard::shutdown() {
    {
        std::lock_guard lock(mutex_);
        if (stopping_ && workers_.empty()) return;
        stopping_ = true;
        // The server stops: every connection still served ends now, and queued ones are closed at their start.
        for (Connection* connection : connections_) {
            if (connection->fd >= 0) ::shutdown(connection->fd, SHUT_RDWR);
        }
    }
    ready_.notify_all();
    watchdogWake_.notify_all();
    // No worker is started once stopping is set.
    for (auto& worker : workers_) worker.join();
    workers_.clear();
    if (watchdog_.joinable()) watchdog_.join();
}

// With the mutex held: cuts the served connection that gives way first and hands its place over. Only a connection
// that waits for its client and has begun no request can be shed: not one whose handshake has not begun, whose
// bytes wait unread, whose client has sent anything since its handshake or its last request, whose request is being
// handled, or whose handshake is under way past its hello (the server computing its answer, or the client its own:
// on a loaded machine either may take seconds, and the read time-out ends a handshake that stalls). First one idle
// after an answer, the one idle longest; then one whose handshake has ended, or whose client never said a word, and
// whose client has had the floor for silentSeconds without one, the longest silent; then a handshake whose client
// hello has not come whole helloSeconds after it was taken (a normal client sends it whole before its connection is
// accepted), the oldest.
bool ConnectionGuard::makeRoom() {
    const auto now = Clock::now();
    Connection* chosen = nullptr;
    int chosenRank = 0;
    double chosenKey = 0;
    for (Connection* connection : connections_) {
        if (!connection->admitted || connection->handling || connection->fd < 0) continue;
        int unread = 0;
        if (::ioctl(connection->fd, FIONREAD, &unread) != 0 || unread > 0) continue;
        const Heard heard = heardOn(connection->fd);
        if (!heard.known) continue;
        if (connection->handshaken && heard.received != connection->receivedBefore) continue;  // a request begun
        const double age = std::chrono::duration<double>(now - connection->since).count();
        const bool clientsFloor = connection->handshaken || heard.received == 0;
        int rank = 0;
        double key = 0;
        if (connection->answeredOnce) {
            rank = 3;
            key = age;
        } else if (clientsFloor && std::min(heard.silentSeconds, age) >= limits_.silentSeconds) {
            rank = 2;
            key = std::min(heard.silentSeconds, age);
        } else if (!connection->helloRead && age >= limits_.helloSeconds) {
            rank = 1;
            key = age;
        } else {
            continue;
        }
        if (rank < chosenRank || (rank == chosenRank && key <= chosenKey)) continue;
        chosen = connection;
        chosenRank = rank;
        chosenKey = key;
    }
    if (chosen == nullptr) return false;
    ::shutdown(chosen->fd, SHUT_RDWR);
    chosen->admitted = false;
    --served_;
    return true;
}

bool ConnectionGuard::takeNext(Queued& taken, bool& refused) {
    if (queue_.empty()) return false;
    if (stopping_) {
        refused = false;  // its handshake fails at once (began)
    } else if (served_ < limits_.maxConnections || makeRoom()) {
        refused = false;
        ++served_;
    } else if (Clock::now() - queue_.front().since >= seconds(limits_.roomWaitSeconds)) {
        refused = true;
    } else {
        return false;
    }
    taken = std::move(queue_.front());
    queue_.pop_front();
    return true;
}

void ConnectionGuard::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        Queued taken;
        bool refused = false;
        ready_.wait(lock, [&] { return takeNext(taken, refused) || (stopping_ && queue_.empty()); });
        --waiting_;
        if (!taken.serve) return;  // stopping, and every accepted socket was handled
        if (!queue_.empty()) {
            addWorkerIfNeeded();
            ready_.notify_one();  // the next in line may be taken too
        }
        Connection connection;
        connection.guard = this;
        connection.admitted = !refused && !stopping_;
        connection.refused = refused;
        connection.since = Clock::now();
        connections_.insert(&connection);
        lock.unlock();
        current = &connection;
        taken.serve();  // serves the connection and closes httplib's socket
        current = nullptr;
        taken.serve = nullptr;
        lock.lock();
        connections_.erase(&connection);
        if (connection.admitted) --served_;
        if (connection.fd >= 0) ::close(connection.fd);
        ++waiting_;
        if (!queue_.empty()) ready_.notify_one();  // its place goes to the next in line
    }
}

void ConnectionGuard::watch() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        watchdogWake_.wait_for(lock, kStep);
        const auto now = Clock::now();
        for (Connection* connection : connections_) {
            if (connection->fd >= 0 && now >= connection->deadline) {
                            ::shutdown(connection->fd, SHUT_RDWR);  // the worker's read or write ends at once
                connection->deadline = Clock::time_point::max();
            }
        }
        // Waiting connections grow older without a wake-up: room may be made for them now, or their wait is over.
        if (!queue_.empty()) {
            addWorkerIfNeeded();
            ready_.notify_one();
        }
    }
}

void ConnectionGuard::began(Connection& connection, int fd) {
    if (connection.fd >= 0 || fd < 0) return;  // a renegotiation of a connection already known
    const int own = ::dup(fd);
    if (own < 0) return;
    std::lock_guard lock(mutex_);
    connection.fd = own;
    // A refused connection's client may be as slow as any other (on a loaded machine, one of many handshakes): it has
    // the same time to hear its refusal.
    connection.deadline = Clock::now() + seconds(limits_.requestSeconds);
    if (stopping_) ::shutdown(own, SHUT_RDWR);  // the handshake fails at once
}

void ConnectionGuard::tlsInfo(const SSL* ssl, int where, int /*ret*/) {
    if (current == nullptr) return;
    if ((where & SSL_CB_HANDSHAKE_START) != 0) current->guard->began(*current, SSL_get_fd(ssl));
    // The state machine leaves its first state once the client's hello has been read whole.
    if ((where & SSL_CB_LOOP) != 0 && SSL_get_state(ssl) != TLS_ST_BEFORE && !current->helloRead) {
        std::lock_guard lock(current->guard->mutex_);
        current->helloRead = true;
    }
    if ((where & SSL_CB_HANDSHAKE_DONE) != 0) current->guard->handshaken(*current);
}

void ConnectionGuard::handshaken(Connection& connection) {
    const Heard heard = heardOn(connection.fd);
    std::lock_guard lock(mutex_);
    if (connection.handshaken) return;  // a later message of a connection already known
    connection.handshaken = true;
    connection.receivedBefore = heard.received;
}

void ConnectionGuard::handling() {
    Connection* connection = current;
    if (connection == nullptr) return;
    const Heard heard = heardOn(connection->fd);
    std::lock_guard lock(connection->guard->mutex_);
    connection->handling = true;
    connection->receivedBefore = heard.received;
}

void ConnectionGuard::answered() {
    Connection* connection = current;
    if (connection == nullptr) return;
    std::lock_guard lock(connection->guard->mutex_);
    connection->handling = false;
    if (connection->refused) {
        // The refusal is written: the client has its answer, and the connection ends.
        if (connection->fd >= 0) ::shutdown(connection->fd, SHUT_RDWR);
        return;
    }
    connection->answeredOnce = true;
    connection->since = Clock::now();
    connection->deadline = connection->since + seconds(connection->guard->limits_.requestSeconds);
}

bool ConnectionGuard::refusing() { return current != nullptr && current->refused; }

}  // namespace mulan::sandbox
