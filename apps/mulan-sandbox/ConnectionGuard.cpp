#include "mulan-sandbox/ConnectionGuard.h"

#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

namespace mulan::sandbox {

namespace {

using Clock = std::chrono::steady_clock;

Clock::duration seconds(double value) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(value));
}

constexpr auto kStep = std::chrono::milliseconds(20);  // how often waits look again

}  // namespace

// The connection a worker serves: its own copy of the socket (so that cutting it can never reach a later socket of
// the same number), the moment its current request runs out and the moment it last had room made for it or an
// answer (the longest ago is shed first).
struct ConnectionGuard::Connection {
    ConnectionGuard* guard = nullptr;
    int fd = -1;
    bool admitted = false;
    Clock::time_point deadline = Clock::time_point::max();
    Clock::time_point since = Clock::time_point::max();
};

namespace {
thread_local ConnectionGuard::Connection* current = nullptr;
}  // namespace

ConnectionGuard::ConnectionGuard(Limits limits) : limits_(limits) {
    for (int i = 0; i < limits_.workers; ++i) workers_.emplace_back([this] { work(); });
    watchdog_ = std::thread([this] { watch(); });
}

ConnectionGuard::~ConnectionGuard() { shutdown(); }

void ConnectionGuard::enqueue(std::function<void()> fn) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(fn));
    }
    ready_.notify_one();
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
    roomFreed_.notify_all();
    for (auto& worker : workers_) worker.join();
    workers_.clear();
    if (watchdog_.joinable()) watchdog_.join();
}

void ConnectionGuard::work() {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            ++idle_;
            ready_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
            --idle_;
            if (tasks_.empty()) return;  // stopping, and every accepted socket was handled
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        Connection connection;
        connection.guard = this;
        {
            std::lock_guard lock(mutex_);
            connections_.insert(&connection);
        }
        current = &connection;
        task();  // serves the connection and closes httplib's socket
        current = nullptr;
        std::lock_guard lock(mutex_);
        connections_.erase(&connection);
        if (connection.admitted) {
            --served_;
            roomFreed_.notify_all();
        }
        if (connection.fd >= 0) ::close(connection.fd);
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
    }
}

// A connection waits for a worker only when more are queued than workers are free to take them: between its
// queueing and a free worker's waking it waits for nobody, and a silent client must not be cut for it.
bool ConnectionGuard::othersWait() {
    std::lock_guard lock(mutex_);
    return stopping_ || tasks_.size() > static_cast<std::size_t>(idle_);
}

// With the mutex held: when the served connection longest without room or an answer has gone so for
// shedAfterSeconds, it is cut and its place handed over.
bool ConnectionGuard::makeRoom() {
    Connection* slowest = nullptr;
    for (Connection* connection : connections_) {
        if (connection->admitted && (slowest == nullptr || connection->since < slowest->since)) slowest = connection;
    }
    if (slowest == nullptr || Clock::now() - slowest->since < seconds(limits_.shedAfterSeconds)) return false;
    ::shutdown(slowest->fd, SHUT_RDWR);
    slowest->admitted = false;
    --served_;
    return true;
}

// A client that has spoken gets a place among the served connections, in its turn; false when none came in time.
bool ConnectionGuard::admit(Connection& connection) {
    std::unique_lock lock(mutex_);
    waitingForRoom_.push_back(&connection);
    const auto giveUp = Clock::now() + seconds(limits_.roomWaitSeconds);
    bool admitted = false;
    while (!stopping_) {
        if (waitingForRoom_.front() == &connection && (served_ < limits_.maxConnections || makeRoom())) {
            admitted = true;
            break;
        }
        if (Clock::now() >= giveUp) break;
        roomFreed_.wait_for(lock, kStep);  // the age of the slowest grows without a wake-up
    }
    waitingForRoom_.erase(std::find(waitingForRoom_.begin(), waitingForRoom_.end(), &connection));
    if (admitted) {
        ++served_;
        connection.admitted = true;
        connection.since = Clock::now();
    }
    roomFreed_.notify_all();  // the next in line looks now
    return admitted;
}

void ConnectionGuard::began(Connection& connection, int fd) {
    if (connection.fd >= 0 || fd < 0) return;  // a renegotiation of a connection already known
    const int own = ::dup(fd);
    if (own < 0) return;
    {
        std::lock_guard lock(mutex_);
        connection.fd = own;
        connection.deadline = Clock::now() + seconds(limits_.requestSeconds);
        if (stopping_) {
            ::shutdown(own, SHUT_RDWR);  // the handshake fails at once
            return;
        }
    }
    // A client that has said nothing yet keeps its worker only while nobody else needs one.
    const auto giveUp = Clock::now() + seconds(limits_.firstBytesSeconds);
    for (;;) {
        pollfd wanted{own, POLLIN, 0};
        const int ready = ::poll(&wanted, 1, static_cast<int>(kStep.count()));
        if (ready > 0) break;
        if (ready < 0 || othersWait() || Clock::now() >= giveUp) {
            ::shutdown(own, SHUT_RDWR);
            return;
        }
    }
    if (!admit(connection)) ::shutdown(own, SHUT_RDWR);
}

void ConnectionGuard::tlsInfo(const SSL* ssl, int where, int /*ret*/) {
    if ((where & SSL_CB_HANDSHAKE_START) == 0 || current == nullptr) return;
    current->guard->began(*current, SSL_get_fd(ssl));
}

void ConnectionGuard::answered() {
    Connection* connection = current;
    if (connection == nullptr) return;
    std::lock_guard lock(connection->guard->mutex_);
    connection->since = Clock::now();
    connection->deadline = connection->since + seconds(connection->guard->limits_.requestSeconds);
}

}  // namespace mulan::sandbox
