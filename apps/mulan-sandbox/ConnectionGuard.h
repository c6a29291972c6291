#pragma once

#include <httplib.h>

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
// - each connection gets a total time for each request (from the start of its TLS handshake, or from the answer
//   before): past it the connection is cut, however steadily the client trickles its bytes;
// - a connection picked up before its client has sent anything waits for its first bytes only while no other
//   connection waits for a worker (one queued while a worker is free is not waiting); then it is closed, so idle
//   sockets never starve clients that talk;
// - at most `maxConnections` connections are served at once. When they are all taken, a connection whose client has
//   spoken waits for room, in the order of arrival, at most `roomWaitSeconds`; room is made by shedding the served
//   connection that has gone longest without an answer, once that is `shedAfterSeconds` or more. Clients that
//   trickle or idle so lose their place to the ones that talk, and a crowd of them never shuts the others out.
//
// The pool learns each connection's socket when its TLS handshake starts (tlsInfo, installed on the server's TLS
// context) and that a request was answered from the server's logger (answered); both run on the worker serving it.
class ConnectionGuard : public httplib::TaskQueue {
public:
    struct Connection;

    struct Limits {
        int workers = 64;
        int maxConnections = 48;
        double requestSeconds = 10;   // total time of one request, handshake included for the first
        double firstBytesSeconds = 3;  // longest wait for a client's first bytes while no one else waits
        double roomWaitSeconds = 3;    // longest wait for room when every connection is taken
        double shedAfterSeconds = 1;   // time without an answer after which a connection may be shed for room
    };

    explicit ConnectionGuard(Limits limits);
    ~ConnectionGuard() override;

    void enqueue(std::function<void()> fn) override;
    void shutdown() override;

    // For SSL_CTX_set_info_callback: a handshake starting on a worker of a guard registers its socket there.
    static void tlsInfo(const SSL* ssl, int where, int ret);
    // The request being served on this thread was answered: its connection's time starts again.
    static void answered();

private:
    void work();
    void watch();
    void began(Connection& connection, int fd);
    bool othersWait();
    bool admit(Connection& connection);
    bool makeRoom();

    const Limits limits_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::condition_variable watchdogWake_;
    std::condition_variable roomFreed_;
    std::deque<std::function<void()>> tasks_;
    std::set<Connection*> connections_;
    std::deque<Connection*> waitingForRoom_;  // in the order they came
    int served_ = 0;  // connections past admission
    int idle_ = 0;    // workers waiting for a task
    bool stopping_ = false;
    std::vector<std::thread> workers_;
    std::thread watchdog_;
};

}  // namespace mulan::sandbox
