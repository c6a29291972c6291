#include <httplib.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "mulan-sandbox/ConnectionGuard.h"
#include "platform/crypto/Certificates.h"
#include "support/AppHarness.h"
#include "support/LoopbackClients.h"

namespace mulan::test {
namespace {

using sandbox::ConnectionGuard;

// An HTTPS server on loopback with a guard of the given limits, wired as the sandbox wires its own: a connection
// that found no room is answered 503.
class GuardedServer {
public:
    explicit GuardedServer(ConnectionGuard::Limits limits) {
        certificates = platform::crypto::LoopbackCertificates::create(folder.path());
        if (!certificates) return;
        server = std::make_unique<httplib::SSLServer>(certificates->serverCertificateFile.c_str(),
                                                      certificates->serverKeyFile.c_str());
        server->new_task_queue = [limits] { return new ConnectionGuard(limits); };
        SSL_CTX_set_info_callback(server->ssl_context(), &ConnectionGuard::tlsInfo);
        server->set_pre_routing_handler([](const httplib::Request&, httplib::Response& res) {
            if (!ConnectionGuard::refusing()) return httplib::Server::HandlerResponse::Unhandled;
            res.status = 503;
            return httplib::Server::HandlerResponse::Handled;
        });
        server->Get("/", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
        server->Post("/", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(std::to_string(req.body.size()), "text/plain");
        });
        server->set_logger([](const httplib::Request&, const httplib::Response&) { ConnectionGuard::answered(); });
        port = server->bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server->listen_after_bind(); });
        for (int i = 0; i < 5000 && !server->is_running(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~GuardedServer() {
        if (!server) return;
        server->stop();
        if (thread.joinable()) thread.join();
    }

    int status() const {
        return statusOnFreshConnection(port, certificates->caFile, "/", std::chrono::milliseconds(0),
                                       std::chrono::seconds(30));
    }

    TempDir folder;
    std::optional<platform::crypto::LoopbackCertificates> certificates;
    std::unique_ptr<httplib::SSLServer> server;
    int port = -1;
    std::thread thread;
};

bool waitUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 3000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done();
}

// One place, held by a client that trickles its handshake and is never shed here: a connection that comes meanwhile
// waits its time for room, then gets a clear refusal rather than a cut, and the refusal does not take the place.
// Once the trickler leaves, the place is free again. (The trickler spoke first, so it is accepted first.)
TEST(ConnectionGuard, AConnectionThatFindsNoRoomInTimeIsRefusedAndThePlaceStaysWithItsHolder) {
    GuardedServer guarded({.workers = 4,
                           .maxConnections = 1,
                           .requestSeconds = 120,
                           .roomWaitSeconds = 1,
                           .silentSeconds = 120,
                           .helloSeconds = 120});
    ASSERT_TRUE(guarded.server && guarded.server->is_running());
    auto slow = std::make_unique<DrippingClients>(guarded.port, 1);
    ASSERT_EQ(slow->connected(), 1u);

    EXPECT_EQ(guarded.status(), 503);
    EXPECT_EQ(guarded.status(), 503) << "a refused connection took the place";

    slow.reset();
    int answered = 0;
    for (int attempt = 0; attempt < 10 && answered == 0; ++attempt) {
        if (guarded.status() == 200) ++answered;  // the trickler's worker may not have seen it leave yet
    }
    EXPECT_EQ(answered, 1);
}

// One place, held by a client past its handshake that says nothing and connects again whenever it is cut: once it
// has been silent for silentSeconds, each normal request takes its place (a trickling handshake would keep it for
// helloSeconds, as above), and the idle client's new connection waits its turn behind. (A shorter silence would
// also shed a normal client's handshake whose last flight a busy machine delays.)
TEST(ConnectionGuard, ASilentConnectionGivesItsPlaceToANewOne) {
    GuardedServer guarded({.workers = 4,
                           .maxConnections = 1,
                           .requestSeconds = 120,
                           .roomWaitSeconds = 60,
                           .silentSeconds = 2,
                           .helloSeconds = 120});
    ASSERT_TRUE(guarded.server && guarded.server->is_running());
    IdleTlsClients idle(guarded.port, guarded.certificates->caFile, 1, 1);
    ASSERT_TRUE(waitUntil([&] { return idle.handshakes() >= 1; }));

    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const int handshakes = idle.handshakes();
        EXPECT_EQ(guarded.status(), 200);
        // The idle client is back in its place before the next request comes.
        ASSERT_TRUE(waitUntil([&] { return idle.handshakes() > handshakes; }));
    }
    EXPECT_GE(idle.reconnections(), 2);
}

// One place, and a client that takes its time on it while others wait for room: one that sends its first request a
// round trip after its handshake (on a phone network, or on a busy machine), and one that uploads its body piece by
// piece. Neither is cut to make room; the waiting ones get the place once they are answered. A server that shed
// them would leave their requests without an answer (status 0).
TEST(ConnectionGuard, ARequestThatReachesTheServerIsAnsweredWhileOthersWaitForRoom) {
    GuardedServer guarded({.workers = 8,
                           .maxConnections = 1,
                           .requestSeconds = 120,
                           .roomWaitSeconds = 60,
                           .silentSeconds = 30,
                           .helloSeconds = 120});
    ASSERT_TRUE(guarded.server && guarded.server->is_running());
    const struct {
        const char* what;
        FreshRequest request;
    } cases[] = {
        {"first request 0.3 s after the handshake", {.requestDelay = std::chrono::milliseconds(300)}},
        {"first request 0.5 s after the handshake", {.requestDelay = std::chrono::milliseconds(500)}},
        {"first request 1 s after the handshake", {.requestDelay = std::chrono::milliseconds(1000)}},
        {"an upload in pieces",
         {.bodyBytes = 2 << 20, .bodyPieces = 8, .piecePause = std::chrono::milliseconds(150)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int slow = -1;
        std::thread slowClient([&] {
            slow = statusOfFreshRequest(guarded.port, guarded.certificates->caFile, "/", c.request,
                                        std::chrono::seconds(60));
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // mostly, it has the place: others wait
        int others = 0;
        for (int i = 0; i < 3; ++i) others += guarded.status() == 200 ? 1 : 0;
        slowClient.join();
        EXPECT_EQ(slow, 200);
        EXPECT_EQ(others, 3);
    }
}

}  // namespace
}  // namespace mulan::test
