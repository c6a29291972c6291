#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Log.h"
#include "platform/net/HttpEngine.h"
#include "sandbox/SandboxFixture.h"
#include "support/AppHarness.h"
#include "support/LoopbackClients.h"

namespace mulan::test {
namespace {

using sandbox::SandboxServer;

TEST_F(SandboxTest, SlowClientsDoNotStallTheOthers) {
    startSandbox();
    DrippingClients slow(server->port(), 12);
    ASSERT_EQ(slow.connected(), 12u);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // let the server take them all up

    client->set_connection_timeout(4, 0);
    client->set_read_timeout(4, 0);
    auto answer = send({"GET", "jxapi/dicapi/getCity.do"});
    ASSERT_TRUE(answer) << "no answer while slow clients hold connections: " << httplib::to_string(answer.error());
    EXPECT_EQ(answer->status, 200);
}

// 40 clients trickling their handshakes and 300 that connect and say nothing: a client that talks normally is still
// answered while they hold the server. The tricklers' requests may last a minute here, so none of them leaves on its
// own while the normal request waits; a server that made no room would keep it waiting behind the idle crowd (three
// seconds each, a few at a time) far past the client's generous time-outs. How fast it is answered is measured in
// bench/.
TEST_F(SandboxTest, TricklingAndIdleCrowdsLeaveRoomForANormalRequest) {
    rlimit files{};
    ::getrlimit(RLIMIT_NOFILE, &files);
    if (files.rlim_cur < 2048 && files.rlim_max >= 2048) {
        files.rlim_cur = 2048;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
    SandboxServer::Options options;
    options.requestTimeLimit = 60;
    startSandbox(options);
    DrippingClients slow(server->port(), 40);
    ASSERT_EQ(slow.connected(), 40u);
    std::vector<int> idle;
    for (int i = 0; i < 300; ++i) {
        const int fd = connectToLoopback(server->port());
        if (fd >= 0) idle.push_back(fd);
    }
    EXPECT_EQ(idle.size(), 300u);

    client->set_connection_timeout(20, 0);
    client->set_read_timeout(20, 0);
    client->set_write_timeout(20, 0);
    auto answer = send({"GET", "jxapi/dicapi/getCity.do"});
    for (int fd : idle) ::close(fd);
    ASSERT_TRUE(answer) << "no answer among slow and idle clients: " << httplib::to_string(answer.error());
    EXPECT_EQ(answer->status, 200);
}

// Many clients at once, each request on a fresh connection whose handshake begins late, as on a loaded machine:
// none is cut for it. With more clients than places, a connection waiting for room or for its client's first bytes
// must hold no place, or the ones queued behind it would push the late ones out. As below, the clients get five
// times the usual patience: a client thread starved of the processor is not a slow client.
TEST_F(SandboxTest, ParallelClientsWithLateHandshakesAreAllAnswered) {
    SandboxServer::Options options;
    options.clientTimeScale = 5;
    startSandbox(options);
    const struct {
        int clients, each;
        std::chrono::milliseconds helloDelay;
    } cases[] = {
        {40, 20, std::chrono::milliseconds(30)},
        {SandboxServer::kMaxConnections + 32, 4, std::chrono::milliseconds(300)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.clients) + " clients, hello after " + std::to_string(c.helloDelay.count()) +
                     " ms");
        EXPECT_EQ(unansweredInParallel(server->port(), server->caFile(), "/jxapi/dicapi/getCity.do", c.clients,
                                       c.each, c.helloDelay),
                  0);
    }
}

// Clients that send their first request a round trip after their handshake, beside a crowd of fresh connections
// that keeps every place taken: no request is cut, the late ones' nor the crowd's (each is answered, or refused
// with the 503 when it found no room in time). How long they took is measured in bench/. A hundred client threads
// on a loaded machine (under the sanitizers, two cores) may each wait seconds for the processor between their
// handshake and their request: the server gives its clients five times its usual patience, so that only a guard
// that cuts a client for its round trip fails here, not a starved client.
TEST_F(SandboxTest, LateFirstRequestsBesideAFullServerAreNeverCut) {
    SandboxServer::Options options;
    options.clientTimeScale = 5;
    startSandbox(options);
    std::atomic<int> requests{0}, cut{0};
    auto ask = [&](const FreshRequest& request) {
        ++requests;
        if (statusOfFreshRequest(server->port(), server->caFile(), "/jxapi/dicapi/getCity.do", request,
                                 std::chrono::seconds(30)) == 0) {
            ++cut;
        }
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < 2 * SandboxServer::kMaxConnections; ++i) {
        threads.emplace_back([&] {
            for (int j = 0; j < 4; ++j) ask({});
        });
    }
    for (const int delay : {300, 500}) {
        for (int i = 0; i < 6; ++i) {
            threads.emplace_back([&, delay] { ask({.requestDelay = std::chrono::milliseconds(delay)}); });
        }
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(cut, 0) << "of " << requests << " requests";
}

// Fifty clients trickle their handshakes and connect again whenever they are cut: more than the server serves at
// once. Clients that talk normally still get in, each of their requests answered, by taking the place of the
// connection that has gone longest without an answer.
TEST_F(SandboxTest, ReconnectingTricklersNeverShutOutNormalRequests) {
    startSandbox();
    DrippingClients slow(server->port(), 50, true);
    ASSERT_EQ(slow.connected(), 50u);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // let the crowd take every place

    client->set_connection_timeout(8, 0);
    client->set_read_timeout(8, 0);
    client->set_write_timeout(8, 0);
    int answered = 0;
    for (int i = 0; i < 8; ++i) {
        auto answer = send({"GET", "jxapi/dicapi/getCity.do"});
        if (answer && answer->status == 200) ++answered;
    }
    EXPECT_EQ(answered, 8) << slow.reconnections() << " reconnections of the slow clients";
}

// However steadily a client trickles, its request ends at the time limit. Nothing else would ever end it, so the
// wait for the cut is generous.
TEST_F(SandboxTest, ATricklingRequestIsCutAtItsTimeLimit) {
    SandboxServer::Options options;
    options.requestTimeLimit = 1.0;
    startSandbox(options);
    const int fd = connectToLoopback(server->port());
    ASSERT_GE(fd, 0);
    const unsigned char head[] = {0x16, 0x03, 0x01, 0x02, 0x00};
    ASSERT_EQ(::send(fd, head, sizeof head, MSG_NOSIGNAL), static_cast<ssize_t>(sizeof head));
    const auto start = std::chrono::steady_clock::now();
    bool closed = false;
    double after = 0;
    while (!closed && after < 20.0) {
        (void)::send(fd, "\x01", 1, MSG_NOSIGNAL);  // a byte every 100 ms: each read is far within its time-out
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        char byte = 0;
        const ssize_t got = ::recv(fd, &byte, 1, MSG_DONTWAIT);
        closed = got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
        after = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    ::close(fd);
    EXPECT_TRUE(closed) << "the trickling connection was still open after " << after << " s";
    EXPECT_GE(after, 0.9) << "cut before its time limit";
    EXPECT_EQ(envelope({"GET", "jxapi/dicapi/getCity.do"}).value("code", ""), "200");
}

TEST_F(SandboxTest, SilentConnectionsAreClosedAfterTheHandshakeTimeOut) {
    startSandbox();
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(server->port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Far past the server's time-outs: the kernel holds it silent about kReadTimeout, then its handshake waits as long.
    timeval guard{2 * SandboxServer::kReadTimeout + 10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &guard, sizeof guard);
    char byte = 0;
    EXPECT_EQ(::recv(fd, &byte, 1, 0), 0) << "the server kept a connection that never began its handshake";
    ::close(fd);
}

// Bodies are read into memory: one past the limit is refused before it is read, and so is one of no stated length.
TEST_F(SandboxTest, RefusesOversizedAndUnmeasuredBodies) {
    startSandbox();
    const std::string timestamp = currentTimestamp();
    const httplib::Headers headers{{"timestamp", timestamp}, {"sign", signFor(timestamp)}};

    const std::string big(SandboxServer::kMaxBodyBytes + 1, 'x');
    httplib::MultipartFormDataItems items{{"file", big, "upload-file-0.jpg", "application/octet-stream"}};
    auto oversized = client->Post("/jxapi/userapi/uploadHeadPic.do", headers, items);
    ASSERT_TRUE(oversized);
    EXPECT_EQ(oversized->status, 413);

    // The refusal comes before the body is read, so the server closes while the chunk may still be on its way, and
    // the peer's reset can then swallow the answer before the client reads it (more often on a loaded machine). A
    // chunked body is never taken: it is refused when an answer arrives, and the connection is dropped otherwise.
    auto postChunked = [&] {
        return client->Post(
            "/jxapi/userapi/uploadHeadPic.do", headers,
            [](std::size_t offset, httplib::DataSink& sink) {
                if (offset == 0) sink.write("--b\r\n", 5);
                sink.done();
                return true;
            },
            "multipart/form-data; boundary=b");
    };
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (auto chunked = postChunked()) {
            EXPECT_EQ(chunked->status, 411);
        }
    }

    // The server still answers normally afterwards.
    EXPECT_EQ(envelope({"GET", "jxapi/dicapi/getCity.do"}).value("code", ""), "200");
}

TEST_F(SandboxTest, RequestLinesCannotForgeLogLines) {
    std::vector<std::string> messages;
    auto previousLevel = platform::log::level();
    platform::log::setLevel(platform::log::Level::Info);
    auto previous = platform::log::setSink([&](platform::log::Level, std::string_view message) {
        messages.emplace_back(message);
    });
    startSandbox();
    send({"GET", "jxapi/a%0a[mulan info] sandbox: GET /forged 200%1b[2J%0d"});
    server->stop();
    platform::log::setSink(previous);
    platform::log::setLevel(previousLevel);

    bool seen = false;
    for (const auto& message : messages) {
        if (message.find("forged") == std::string::npos) continue;
        seen = true;
        EXPECT_EQ(message.find_first_of("\n\r\x1b"), std::string::npos) << message;
        EXPECT_NE(message.find("\\n[mulan info]"), std::string::npos) << message;
        EXPECT_NE(message.find("\\x1b[2J"), std::string::npos) << message;
    }
    EXPECT_TRUE(seen);
}

// The client's identity in the forms a configuration may name.
struct IdentityFiles {
    std::filesystem::path pem, derCertificate, derKey, pemKey, pkcs12;
};

IdentityFiles writeIdentityForms(const std::filesystem::path& combinedPem, const std::filesystem::path& folder,
                                 const std::string& passphrase) {
    IdentityFiles files;
    files.pem = combinedPem;
    const auto text = platform::files::read(combinedPem).value_or("");
    std::unique_ptr<BIO, decltype(&BIO_free)> in(BIO_new_mem_buf(text.data(), static_cast<int>(text.size())),
                                                 &BIO_free);
    std::unique_ptr<X509, decltype(&X509_free)> certificate(PEM_read_bio_X509(in.get(), nullptr, nullptr, nullptr),
                                                            &X509_free);
    (void)BIO_reset(in.get());
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        PEM_read_bio_PrivateKey(in.get(), nullptr, nullptr, nullptr), &EVP_PKEY_free);
    if (!certificate || !key) return files;

    auto write = [](const std::filesystem::path& path, const std::function<int(BIO*)>& out) {
        std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_file(path.c_str(), "wb"), &BIO_free);
        return bio && out(bio.get()) == 1;
    };
    files.derCertificate = folder / "client.cer";
    files.derKey = folder / "client-key.der";
    files.pemKey = folder / "client-key.pem";
    files.pkcs12 = folder / "client.p12";
    write(files.derCertificate, [&](BIO* bio) { return i2d_X509_bio(bio, certificate.get()); });
    write(files.derKey, [&](BIO* bio) { return i2d_PrivateKey_bio(bio, key.get()); });
    write(files.pemKey, [&](BIO* bio) {
        return PEM_write_bio_PrivateKey(bio, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    });
    std::unique_ptr<PKCS12, decltype(&PKCS12_free)> bundle(
        PKCS12_create(passphrase.c_str(), "mulan client", key.get(), certificate.get(), nullptr, 0, 0, 0, 0, 0),
        &PKCS12_free);
    if (bundle) write(files.pkcs12, [&](BIO* bio) { return i2d_PKCS12_bio(bio, bundle.get()); });
    return files;
}

// The sandbox demanding a client certificate, and the client's engine offering one in each form it reads.
TEST_F(SandboxTest, MutualTlsWithEachFormOfClientCertificate) {
    SandboxServer::Options options;
    options.demandClientCertificate = true;
    startSandbox(options);
    ASSERT_FALSE(server->clientIdentityFile().empty());
    AppHarness harness;
    TempDir folder;
    const auto files = writeIdentityForms(server->clientIdentityFile(), folder.path(), "s3cret-pass");
    ASSERT_TRUE(std::filesystem::exists(files.pkcs12));

    struct Case {
        const char* what;
        std::filesystem::path certificate, key;
        std::string passphrase;
        platform::HttpError error;
    };
    const std::vector<Case> cases{
        {"PEM, key in the same file", files.pem, {}, "", platform::HttpError::None},
        {"DER certificate, DER key", files.derCertificate, files.derKey, "", platform::HttpError::None},
        {"DER certificate, PEM key", files.derCertificate, files.pemKey, "", platform::HttpError::None},
        {"PKCS#12 with its passphrase", files.pkcs12, {}, "s3cret-pass", platform::HttpError::None},
        {"PKCS#12, wrong passphrase", files.pkcs12, {}, "guess", platform::HttpError::ClientCertificate},
        {"DER certificate without its key", files.derCertificate, {}, "", platform::HttpError::ClientCertificate},
        {"none", {}, {}, "", platform::HttpError::Transfer},
    };
    for (const auto& c : cases) {
        platform::HttpEngine::Options engineOptions;
        engineOptions.caFile = server->caFile();
        engineOptions.clientCertificate = c.certificate;
        engineOptions.clientCertificateKey = c.key;
        engineOptions.clientCertificatePassphrase = c.passphrase;
        platform::HttpEngine engine(engineOptions, harness.runLoop());
        platform::HttpRequest request;
        request.url = server->baseUrl() + "/agreement/new/aboutUs.html";
        std::optional<platform::HttpResponse> answer;
        engine.send(request, [&](platform::HttpResponse response) { answer = std::move(response); });
        ASSERT_TRUE(harness.waitFor([&] { return answer.has_value(); })) << c.what;
        EXPECT_EQ(answer->error, c.error) << c.what << ": " << answer->errorText;
        EXPECT_EQ(answer->status, c.error == platform::HttpError::None ? 200 : 0) << c.what;
    }
}

}  // namespace
}  // namespace mulan::test
