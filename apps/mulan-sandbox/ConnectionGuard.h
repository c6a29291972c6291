#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

typedef struct ssl_st SSL;

namespace mulan::sandbox {

// The worker pool of the sandbox's HTTPS server, which keeps slow or idle clients from taking every worker:
//
// - at most `maxConnections` connections are served at once, each by a worker, from its TLS handshake to its close.
//   A connection accepted while they are all taken waits for room in the pool's queue, in the order of arrival,
//   holding no worker. Room is made at once by shedding a served connection that waits for its client and has begun
//   no request (see makeRoom), in this order: one idle after an answer (the one idle longest); then one whose client
//   has sent nothing for `silentSeconds` (the longest silent); then one whose client hello has not come whole within
//   `helloSeconds` (a trickler; the oldest). A client that sends its first request within a round trip of its
//   handshake is never shed for it, nor is one whose request the server is reading or handling: a request that
//   reaches the server is answered or refused, never cut;
// - a connection that waited `roomWaitSeconds` without room is refused: a worker completes its handshake and
//   answers its request with refuse() (see refusing()), then closes it. Workers are started as they are needed, up
//   to `workers`, so refusals never wait behind the served connections;
// - each connection gets a total time for each request (from the start of its TLS handshake, or from the answer
//   before): past it the connection is cut, however steadily the client trickles its bytes. A refused one gets as
//   long for its refusal.
//
// The pool never sees a connection before its client has spoken: the server's listening socket defers accepting a
// connection until its first bytes come (TCP_DEFER_ACCEPT), so a client whose handshake comes late waits in the
// kernel, holding nothing of the pool. The pool learns each connection's socket when its TLS handshake starts and
// that it ended (tlsInfo, installed on the server's TLS context), that a request was read from the pre-routing
// handler (handling) and that it was answered from the server's logger (answered); all run on the worker serving
// it. What the client sent and when are read from the socket's own counters.
class ConnectionGuard : public httplib::TaskQueue {
public:
    struct Connection;

    struct Limits {
        int workers = 512;  // at most; started as they are needed
        int maxConnections = 48;
        double requestSeconds = 10;   // total time of one request, handshake included for the first
        double roomWaitSeconds = 2;   // longest wait for room when every connection is taken
        double silentSeconds = 2;     // a client that has sent nothing for this long may be shed for room
        double helloSeconds = 1;      // a client hello not come whole in this time may be shed for room
    };

    explicit ConnectionGuard(Limits limits);
    ~ConnectionGuard() override;

    void enqueue(std::function<void()> fn) override;
    void shutdown() override;

    // For SSL_CTX_set_info_callback: a handshake starting on a worker of a guard registers its socket there, and one
    // ending makes its connection wait for a request.
    static void tlsInfo(const SSL* ssl, int where, int ret);
    // The request being served on this thread was read and is being handled: its connection is not shed for room
    // until it is answered.
    static void handling();
    // The request being served on this thread was answered: its connection's time starts again (and a refused
    // connection ends).
    static void answered();
    // Whether the connection served on this thread waited for room in vain: its request gets a refusal.
    static bool refusing();

private:
    using Clock = std::chrono::steady_clock;
    struct Queued {
        std::function<void()> serve;
        Clock::time_point since;
    };

    void work();
    void watch();
    // With the mutex held: starts one more worker when none waits for work and the limit allows it.
    void addWorkerIfNeeded();
    void began(Connection& connection, int fd);
    void handshaken(Connection& connection);
    // With the mutex held: the next queued connection a free worker may take now, and whether it is refused.
    bool takeNext(Queued& taken, bool& refused);
    bool makeRoom();

    const Limits limits_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::condition_variable watchdogWake_;
    std::deque<Queued> queue_;  // accepted connections waiting for a worker and room, in the order they came
    std::set<Connection*> connections_;
    int served_ = 0;   // connections holding a place
    int waiting_ = 0;  // workers waiting for work
    bool stopping_ = false;
    std::vector<std::thread> workers_;
    std::thread watchdog_;
};

}  // namespace mulan::sandbox
