#include "platform/net/HttpEngine.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <tuple>

#include "platform/base/Log.h"
#include "support/AppHarness.h"
#include "support/TestServer.h"

namespace mulan::platform {
namespace {

using test::AppHarness;
using test::ReceivedRequest;
using test::Reply;
using test::TestServer;

// A handler that holds its answer until the test releases it (or a few seconds pass), for time-outs and cancels.
// Its state is shared with the server's threads, which may still wait in it when the test ends.
class Gate {
public:
    Gate() = default;
    Gate(const Gate&) = delete;
    Gate& operator=(const Gate&) = delete;
    ~Gate() { release(); }

    test::RouteHandler handler() {
        return [state = state_](const ReceivedRequest&) {
            std::call_once(state->arrivedOnce, [&] { state->arrived.set_value(); });
            state->released.wait_for(std::chrono::seconds(5));
            return Reply::text("late");
        };
    }
    bool waitArrived() { return arrived_.wait_for(std::chrono::seconds(5)) == std::future_status::ready; }
    void release() {
        std::call_once(state_->releaseOnce, [&] { state_->release.set_value(); });
    }

private:
    struct State {
        std::promise<void> arrived;
        std::once_flag arrivedOnce;
        std::promise<void> release;
        std::once_flag releaseOnce;
        std::shared_future<void> released = release.get_future().share();
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
    std::future<void> arrived_ = state_->arrived.get_future();
};

// A loopback forwarder in front of the test server. Once armed, it cuts the first connection it forwards with a
// reset when the client sends on it again (past `afterBytes` of what it sends then), as a server that closes an idle
// connection just when the client takes it from its pool; the connections numbered in `resetAtAccept` (0 the first) are reset as soon as they come, as a
// server that cannot take one more; the others are forwarded whole.
class CuttingProxy {
public:
    explicit CuttingProxy(int target, std::set<int> resetAtAccept = {})
        : target_(target), resetAtAccept_(std::move(resetAtAccept)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length);
        ::listen(listener_, 8);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        acceptor_ = std::thread([this] { acceptLoop(); });
    }
    ~CuttingProxy() {
        stop_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        acceptor_.join();
        for (auto& pump : pumps_) pump.join();
    }
    std::string url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(port_) + path; }
    void armCut(std::size_t afterBytes = 0) {
        cutAfter_ = afterBytes;
        armed_ = true;
    }
    int cuts() const { return cuts_; }
    int accepted() const { return accepted_; }

private:
    static void reset(int fd) {
        linger now{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &now, sizeof now);
        ::close(fd);
    }
    void acceptLoop() {
        for (int served = 0; !stop_; ++served) {
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0) return;
            ++accepted_;
            if (resetAtAccept_.count(served) != 0) {
                reset(client);
                continue;
            }
            const int server = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            address.sin_port = htons(static_cast<std::uint16_t>(target_));
            ::connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address);
            pumps_.emplace_back([this, client, server, cutting = served == 0] { pump(client, server, cutting); });
        }
    }
    void pump(int client, int server, bool cutting) {
        std::array<char, 65536> buffer{};
        std::size_t forwardedSinceArmed = 0;
        while (!stop_) {
            pollfd fds[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
            if (::poll(fds, 2, 50) <= 0) continue;
            const bool fromClient = (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
            const int from = fromClient ? client : server;
            const int to = fromClient ? server : client;
            if (fromClient && cutting && armed_ && forwardedSinceArmed >= cutAfter_) {
                armed_ = false;
                ++cuts_;
                reset(client);
                ::close(server);
                return;
            }
            const ssize_t n = ::recv(from, buffer.data(), buffer.size(), 0);
            if (n <= 0 || ::send(to, buffer.data(), static_cast<std::size_t>(n), MSG_NOSIGNAL) != n) break;
            if (fromClient && armed_) forwardedSinceArmed += static_cast<std::size_t>(n);
        }
        ::close(client);
        ::close(server);
    }

    int target_;
    std::set<int> resetAtAccept_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<bool> armed_{false};
    std::atomic<std::size_t> cutAfter_{0};
    std::atomic<int> cuts_{0};
    std::atomic<int> accepted_{0};
    std::thread acceptor_;
    std::vector<std::thread> pumps_;
};

class HttpEngineTest : public ::testing::Test {
protected:
    explicit HttpEngineTest(TestServer::Options serverOptions = {}) : server_(serverOptions) {}

    HttpEngine& engine() { return HttpEngine::shared(); }

    // Sends and runs the loop until the answer came; checks that it came exactly once and not inside send().
    HttpResponse exchange(HttpRequest request, HttpEngine* through = nullptr) {
        HttpEngine& target = through != nullptr ? *through : engine();
        int calls = 0;
        HttpResponse answer;
        target.send(std::move(request), [&](HttpResponse response) {
            ++calls;
            answer = std::move(response);
        });
        EXPECT_EQ(calls, 0) << "completion ran inside send()";
        EXPECT_TRUE(harness_.waitFor([&] { return calls > 0; }, 10));
        harness_.runLoop().runUntilIdle();
        EXPECT_EQ(calls, 1);
        return answer;
    }

    static HttpRequest post(std::string url, HttpPairs fields = {}) {
        HttpRequest request;
        request.method = HttpMethod::Post;
        request.url = std::move(url);
        request.fields = std::move(fields);
        return request;
    }
    static HttpRequest get(std::string url, HttpPairs fields = {}) {
        HttpRequest request;
        request.url = std::move(url);
        request.fields = std::move(fields);
        return request;
    }

    // Declared first: outlives the harness, whose engine closes its connections first.
    TestServer server_;
    AppHarness harness_{AppHarness::against(server_)};
};

const HttpPairs kAwkwardFields = {
    {"phone", "13800138000"},
    {"text", "a b&c=d+e%f"},
    {"address", "北京市 朝阳区"},
    {"empty", ""},
    {"k=&y", "v"},
};

TEST_F(HttpEngineTest, GetPutsEncodedFieldsIntoTheQuery) {
    server_.route("GET", "/jxapi/carapi/list.do", nlohmann::json{{"code", "200"}});

    auto plain = exchange(get(server_.url("/jxapi/carapi/list.do"), kAwkwardFields));
    ASSERT_TRUE(plain.completed()) << plain.errorText;
    EXPECT_EQ(plain.status, 200);
    EXPECT_EQ(nlohmann::json::parse(plain.body)["code"], "200");
    auto seen = server_.lastRequest();
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->method, "GET");
    EXPECT_EQ(seen->query, kAwkwardFields);
    EXPECT_EQ(seen->target,
              "/jxapi/carapi/list.do?phone=13800138000&text=a%20b%26c%3Dd%2Be%25f"
              "&address=%E5%8C%97%E4%BA%AC%E5%B8%82%20%E6%9C%9D%E9%98%B3%E5%8C%BA&empty=&k%3D%26y=v");

    // An address that already holds a query gets the fields after "&"; "localhost" is in the certificate too.
    auto withQuery = exchange(
        get("https://localhost:" + std::to_string(server_.port()) + "/jxapi/carapi/list.do?token=abc", {{"a", "1"}}));
    ASSERT_TRUE(withQuery.completed()) << withQuery.errorText;
    EXPECT_EQ(server_.lastRequest()->query, (HttpPairs{{"token", "abc"}, {"a", "1"}}));
}

TEST_F(HttpEngineTest, PostSendsAnUrlEncodedUtf8Body) {
    server_.route("POST", "/jxapi/userapi/login.do", nlohmann::json{{"code", "200"}});

    auto answer = exchange(post(server_.url("jxapi/userapi/login.do"), kAwkwardFields));
    ASSERT_TRUE(answer.completed()) << answer.errorText;
    auto seen = server_.lastRequest();
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->method, "POST");
    EXPECT_TRUE(seen->query.empty());
    EXPECT_EQ(seen->form, kAwkwardFields);
    EXPECT_EQ(seen->header("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");

    auto empty = exchange(post(server_.url("/jxapi/userapi/login.do")));
    ASSERT_TRUE(empty.completed()) << empty.errorText;
    EXPECT_EQ(server_.lastRequest()->body, "");
}

TEST_F(HttpEngineTest, MultipartCarriesFieldsThenFilesAsTheServerSeesThem) {
    server_.route("POST", "/jxapi/userapi/upload.do", nlohmann::json{{"code", "200"}});
    const std::string binary("\xff\xd8\xff\x00jpeg\r\n--x\r\n", 16);
    const auto onDisk = harness_.home() / "upload-file-1.jpg";
    {
        std::ofstream out(onDisk, std::ios::binary);
        out << "second file 第二";
    }

    auto request = post(server_.url("/jxapi/userapi/upload.do"), {{"carId", "42"}, {"note", "车 & 人"}});
    request.parts.push_back(HttpPart::file("file", "upload-file-0.jpg", binary));
    request.parts.push_back(HttpPart::fileAt("file", onDisk));
    auto answer = exchange(std::move(request));
    ASSERT_TRUE(answer.completed()) << answer.errorText;

    auto seen = server_.lastRequest();
    ASSERT_TRUE(seen);
    ASSERT_EQ(seen->parts.size(), 4u);
    const std::tuple<std::string, std::string, std::string, std::string> expected[] = {
        {"carId", "", "", "42"},
        {"note", "", "", "车 & 人"},
        {"file", "upload-file-0.jpg", "application/octet-stream", binary},
        {"file", "upload-file-1.jpg", "application/octet-stream", "second file 第二"},
    };
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const auto& part = seen->parts[i];
        EXPECT_EQ(std::tie(part.name, part.fileName, part.contentType, part.data), expected[i]);
    }
    EXPECT_EQ(seen->header("Content-Type")->rfind("multipart/form-data; boundary=", 0), 0u);
}

// The pooled connection must outlive the pause between two requests however slowly a loaded machine runs them.
class PooledConnectionTest : public HttpEngineTest {
protected:
    PooledConnectionTest() : HttpEngineTest(TestServer::Options{.keepAliveSeconds = 30}) {}
};

// A read whose kept connection is cut before any answer came goes out again on a fresh one, however the transfer
// failed: sending it again changes nothing. A large one cut half-way through its body fails where curl itself does
// not try again; a small one cut at its first bytes is tried again by curl, whose new connection is reset at once
// (curl then says it could not connect).
TEST_F(PooledConnectionTest, ARequestCutOnAPooledConnectionBeforeAnyAnswerGoesOutAgainOnAFreshOne) {
    server_.route("POST", "/jxapi/userapi/upload.do", nlohmann::json{{"code", "200"}});
    server_.route("GET", "/jxapi/carapi/list.do", nlohmann::json{{"code", "200"}});
    const std::string picture(4 * 1024 * 1024, 'p');
    auto upload = [&](const std::string& url) {
        auto request = post(url, {{"carId", ""}});
        request.parts.push_back(HttpPart::file("file", "upload-file-0.jpg", picture));
        request.repeatable = true;
        return request;
    };
    struct Case {
        const char* what;
        std::set<int> resetAtAccept;  // connections reset as they come (0 the first)
        bool large;
    };
    const Case cases[] = {
        {"an upload cut in its body", {}, true},
        {"a small request, the library's retry reset at its connect", {1}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server_.clearRequests();
        CuttingProxy proxy(server_.port(), c.resetAtAccept);
        auto request = [&] {
            return c.large ? upload(proxy.url("/jxapi/userapi/upload.do")) : get(proxy.url("/jxapi/carapi/list.do"));
        };
        auto first = exchange(request());
        ASSERT_TRUE(first.completed()) << first.errorText;
        proxy.armCut(c.large ? picture.size() / 4 : 0);
        auto second = exchange(request());
        ASSERT_TRUE(second.completed()) << second.errorText;
        EXPECT_EQ(second.status, 200);
        EXPECT_EQ(proxy.cuts(), 1);
        // The server may have begun reading the cut upload, and refused it unfinished: whole ones count.
        const auto seen = server_.requests();
        EXPECT_EQ(std::count_if(seen.begin(), seen.end(),
                                [&](const ReceivedRequest& r) {
                                    return !c.large || (!r.parts.empty() && r.parts.back().data.size() == picture.size());
                                }),
                  2);
    }
}

// The server carries a request out and then resets its connection instead of answering. A write goes out once,
// whether a kept connection was there to take it or not, and fails with its request known to have gone out; a read
// on a kept connection is sent again (by the transfer library or the engine) and answered.
TEST_F(PooledConnectionTest, AWriteWhoseAnswerIsLostGoesOutOnceAndAReadGoesOutAgain) {
    server_.route("GET", "/warm", nlohmann::json{{"code", "200"}});
    struct Case {
        const char* what;
        const char* method;
        std::optional<bool> repeatable;
        bool warm;  // a kept connection is in the pool when the request goes
        int received;
        bool answered;
    };
    const Case cases[] = {
        {"a POST write beside a kept connection", "POST", std::nullopt, true, 1, false},
        {"a POST write on a new connection", "POST", std::nullopt, false, 1, false},
        {"a GET write beside a kept connection", "GET", false, true, 1, false},
        {"a GET read on a kept connection", "GET", std::nullopt, true, 2, true},
        {"a POST read on a kept connection", "POST", true, true, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = "/jxapi/userapi/saveTKitingApply.do";
        server_.route(c.method, path, nlohmann::json{{"code", "200"}});
        if (c.warm) {
            ASSERT_TRUE(exchange(get(server_.url("/warm"))).completed());
        }
        server_.clearRequests();
        server_.loseAnswers(c.method, path, 1);
        auto request = std::string(c.method) == "POST" ? post(server_.url(path), {{"money", "300"}})
                                                       : get(server_.url(path), {{"money", "300"}});
        request.repeatable = c.repeatable;
        const auto answer = exchange(std::move(request));
        EXPECT_EQ(server_.requestCount(), static_cast<std::size_t>(c.received));
        EXPECT_EQ(answer.completed(), c.answered) << answer.errorText;
        EXPECT_TRUE(answer.requestWentOut);
        server_.loseAnswers(c.method, path, 0);
    }
}

// A request whose new connection fails before any byte of it went out (reset as it comes, or in its handshake)
// reached no server: it goes out once more on another new connection, and only once. One whose bytes went out may
// have reached the server: it is not sent again.
TEST_F(HttpEngineTest, ARequestWhoseNewConnectionFailedBeforeItWentOutIsSentOnceMore) {
    server_.route("POST", "/jxapi/userapi/upload.do", nlohmann::json{{"code", "200"}});
    const std::string picture(4 * 1024 * 1024, 'p');
    struct Case {
        const char* what;
        std::set<int> resetAtAccept;  // connections reset as they come (0 the first)
        std::optional<std::size_t> cutAfterBytes;  // the first connection reset past so many bytes of the client
        bool answered;
        int connections;
        int whole;  // whole uploads the server read
    };
    const Case cases[] = {
        {"reset as it comes", {0}, std::nullopt, true, 2, 1},
        {"reset in its handshake", {}, std::size_t{0}, true, 2, 1},
        {"reset as it comes, and again", {0, 1}, std::nullopt, false, 2, 0},
        {"cut while its body goes out", {}, picture.size() / 4, false, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server_.clearRequests();
        CuttingProxy proxy(server_.port(), c.resetAtAccept);
        if (c.cutAfterBytes) proxy.armCut(*c.cutAfterBytes);
        auto request = post(proxy.url("/jxapi/userapi/upload.do"), {{"carId", ""}});
        request.parts.push_back(HttpPart::file("file", "upload-file-0.jpg", picture));
        const auto answer = exchange(std::move(request));
        EXPECT_EQ(answer.completed(), c.answered) << answer.errorText;
        EXPECT_EQ(proxy.accepted(), c.connections);
        const auto seen = server_.requests();
        EXPECT_EQ(static_cast<int>(std::count_if(seen.begin(), seen.end(),
                                                 [&](const ReceivedRequest& r) {
                                                     return !r.parts.empty() &&
                                                            r.parts.back().data.size() == picture.size();
                                                 })),
                  c.whole);
    }
}

TEST_F(HttpEngineTest, SendsEngineAndRequestHeaders) {
    server_.route("GET", "/h", nlohmann::json::object());
    auto request = get(server_.url("/h"));
    request.headers = {{"timestamp", "1700001970000"}, {"sign", "0123abcd"}, {"appType", "iOS"}, {"version", "3.1.0"}};
    ASSERT_TRUE(exchange(request).completed());
    auto seen = server_.lastRequest();
    ASSERT_TRUE(seen);
    for (const auto& [name, value] : request.headers) EXPECT_EQ(seen->header(name), value) << name;
    EXPECT_EQ(seen->header("User-Agent"), "MulanRent/1");
    EXPECT_EQ(seen->header("Accept-Language"), engine().options().acceptLanguage);
    EXPECT_EQ(seen->header("Cache-Control"), "no-cache");

    // A request's own header replaces the engine's.
    request.headers = {{"Accept-Language", "en"}};
    request.noCache = false;
    ASSERT_TRUE(exchange(request).completed());
    EXPECT_EQ(server_.lastRequest()->header("Accept-Language"), "en");
    EXPECT_FALSE(server_.lastRequest()->header("Cache-Control"));
}

TEST_F(HttpEngineTest, ErrorStatusesHandTheBodyOn) {
    server_.route("POST", "/fail", Reply::text("{\"code\":\"500\",\"msg\":\"服务器错误\"}", 500, "application/json"));
    auto failed = exchange(post(server_.url("/fail")));
    EXPECT_TRUE(failed.completed());
    EXPECT_EQ(failed.status, 500);
    EXPECT_EQ(failed.body, "{\"code\":\"500\",\"msg\":\"服务器错误\"}");
    EXPECT_EQ(failed.contentType, "application/json");

    auto missing = exchange(get(server_.url("/nowhere")));
    EXPECT_TRUE(missing.completed());
    EXPECT_EQ(missing.status, 404);
}

TEST_F(HttpEngineTest, ConcurrentRequestsEachGetTheirOwnAnswer) {
    server_.route("GET", "/echo", [](const ReceivedRequest& r) { return Reply::text(*r.queryValue("n")); });
    std::map<int, std::string> answers;
    for (int n = 0; n < 6; ++n) {
        engine().send(get(server_.url("/echo"), {{"n", std::to_string(n)}}),
                      [&answers, n](HttpResponse response) { answers[n] = response.body; });
    }
    EXPECT_EQ(engine().pendingCount(), 6u);
    ASSERT_TRUE(harness_.waitFor([&] { return answers.size() == 6; }));
    for (int n = 0; n < 6; ++n) EXPECT_EQ(answers[n], std::to_string(n));
    EXPECT_EQ(engine().pendingCount(), 0u);
}

// The server ends connections idle for a second, sending the TLS close first, which a liveness check can take for
// an answer on the way. With several such connections kept, every retry of the transfer library may land on one of
// them; a read (a write never takes a kept connection) must still go out, on a new connection.
TEST_F(HttpEngineTest, RequestAfterTheServerClosedEveryKeptConnectionGoesOut) {
    server_.route("GET", "/slow", [](const ReceivedRequest&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return Reply::text("ok");
    });
    server_.route("POST", "/jxapi/userapi/login.do", nlohmann::json{{"code", "200"}});
    int answered = 0;
    for (int n = 0; n < 8; ++n) {
        engine().send(get(server_.url("/slow")), [&answered](HttpResponse response) {
            if (response.completed()) ++answered;
        });
    }
    ASSERT_TRUE(harness_.waitFor([&] { return answered == 8; }, 10));
    std::this_thread::sleep_for(std::chrono::milliseconds(1600));

    auto read = post(server_.url("/jxapi/userapi/login.do"), {{"phone", "13800138000"}});
    read.repeatable = true;
    auto answer = exchange(std::move(read));
    ASSERT_TRUE(answer.completed()) << answer.errorText;
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(server_.lastRequest()->form, (HttpPairs{{"phone", "13800138000"}}));
}

TEST_F(HttpEngineTest, TimesOut) {
    Gate gate;
    server_.route("GET", "/slow", gate.handler());
    auto request = get(server_.url("/slow"));
    request.timeout = 0.3;
    auto answer = exchange(request);
    EXPECT_EQ(answer.error, HttpError::TimedOut) << answer.errorText;
    EXPECT_EQ(answer.status, 0);
}

TEST_F(HttpEngineTest, CancelAnswersOnceWithCancelled) {
    Gate gate;
    server_.route("GET", "/slow", gate.handler());
    std::vector<HttpError> running;
    auto id = engine().send(get(server_.url("/slow")), [&](HttpResponse r) { running.push_back(r.error); });
    ASSERT_TRUE(gate.waitArrived());
    engine().cancel(id);
    EXPECT_TRUE(running.empty()) << "completion ran inside cancel()";
    ASSERT_TRUE(harness_.waitFor([&] { return !running.empty(); }));

    // Cancelled before the worker took it up.
    std::vector<HttpError> queued;
    auto early = engine().send(get(server_.url("/slow")), [&](HttpResponse r) { queued.push_back(r.error); });
    engine().cancel(early);
    ASSERT_TRUE(harness_.waitFor([&] { return !queued.empty(); }));

    engine().cancel(id);  // finished: ignored
    gate.release();
    harness_.waitFor([] { return false; }, 0.2);
    EXPECT_EQ(running, std::vector<HttpError>{HttpError::Cancelled});
    EXPECT_EQ(queued, std::vector<HttpError>{HttpError::Cancelled});
    EXPECT_EQ(engine().pendingCount(), 0u);
}

TEST_F(HttpEngineTest, RequestsThatCannotBeSentFail) {
    const auto closedPort = [] {
        TestServer gone;
        return gone.port();
    }();
    struct Case {
        const char* name;
        HttpRequest request;
        HttpError error;
    };
    auto upload = post(server_.url("/u"));
    upload.parts.push_back(HttpPart::fileAt("file", harness_.home() / "missing.jpg"));
    const Case cases[] = {
        {"plain http", get("http://127.0.0.1:" + std::to_string(server_.port()) + "/x"), HttpError::BadRequest},
        {"malformed address", get("https://"), HttpError::BadRequest},
        {"missing upload file", upload, HttpError::BadRequest},
        {"nothing listening", get("https://127.0.0.1:" + std::to_string(closedPort) + "/x"), HttpError::ConnectFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto answer = exchange(c.request);
        EXPECT_EQ(answer.error, c.error) << toString(answer.error) << ": " << answer.errorText;
        EXPECT_EQ(answer.status, 0);
    }
    EXPECT_EQ(server_.requestCount(), 0u);
}

TEST_F(HttpEngineTest, AnswersOverTheLimitFail) {
    server_.route("GET", "/big", Reply::text(std::string(4096, 'x')));
    auto options = engine().options();
    options.maxBodyBytes = 1000;
    HttpEngine small(options, harness_.runLoop());
    auto answer = exchange(get(server_.url("/big")), &small);
    EXPECT_EQ(answer.error, HttpError::TooLarge) << answer.errorText;
}

TEST_F(HttpEngineTest, LogsNeitherQueryNorParameters) {
    std::vector<std::string> lines;
    auto previousSink = log::setSink([&](log::Level, std::string_view line) { lines.emplace_back(line); });
    const auto previousLevel = log::level();
    log::setLevel(log::Level::Debug);

    server_.route("GET", "/ok", nlohmann::json::object());
    exchange(get(server_.url("/ok?token=S3cretTok"), {{"password", "Pa55word"}}));
    exchange(post("https://127.0.0.1:1/fail", {{"cardNo", "6222020200112233"}}));

    log::setLevel(previousLevel);
    log::setSink(previousSink);
    ASSERT_FALSE(lines.empty());
    for (const auto& line : lines) {
        EXPECT_EQ(line.find("S3cretTok"), std::string::npos) << line;
        EXPECT_EQ(line.find("Pa55word"), std::string::npos) << line;
        EXPECT_EQ(line.find("6222020200112233"), std::string::npos) << line;
    }
}

// A server whose certificate is signed by another CA than the one the client trusts.
class UntrustedServerTest : public HttpEngineTest {
protected:
    UntrustedServerTest() : HttpEngineTest(TestServer::Options{.untrustedCertificate = true}) {}
};

TEST_F(UntrustedServerTest, RefusesTheServerCertificate) {
    server_.route("GET", "/x", nlohmann::json::object());
    auto answer = exchange(get(server_.url("/x")));
    EXPECT_EQ(answer.error, HttpError::Certificate) << answer.errorText;

    // The system's CA store does not know the loopback CA either.
    auto options = engine().options();
    options.caFile.clear();
    HttpEngine systemStore(options, harness_.runLoop());
    EXPECT_EQ(exchange(get(server_.url("/x")), &systemStore).error, HttpError::Certificate);
    EXPECT_EQ(server_.requestCount(), 0u);
}

// A server that asks for a client certificate signed by its CA.
class ClientCertificateTest : public HttpEngineTest {
protected:
    ClientCertificateTest() : HttpEngineTest(TestServer::Options{.requireClientCertificate = true}) {}

    HttpResponse exchangeWithIdentity(const std::string& clientCertificate) {
        Config config;
        config.merge(server_.clientConfig());
        config.set("clientCertificate", clientCertificate);
        HttpEngine configured(HttpEngine::Options::fromConfig(config, harness_.services().home()), harness_.runLoop());
        return exchange(get(server_.url("/me")), &configured);
    }
};

TEST_F(ClientCertificateTest, OffersTheConfiguredCertificateWhenAsked) {
    server_.route("GET", "/me", nlohmann::json::object());
    auto answer = exchangeWithIdentity(server_.clientIdentityFile().string());
    ASSERT_TRUE(answer.completed()) << answer.errorText;
    EXPECT_EQ(answer.status, 200);
    auto seen = server_.lastRequest();
    ASSERT_TRUE(seen);
    EXPECT_NE(seen->clientCertificateSubject.find("CN=Mulan client"), std::string::npos)
        << seen->clientCertificateSubject;
}

TEST_F(ClientCertificateTest, FailsWhenTheCertificateIsMissingOrUnreadable) {
    const auto garbage = harness_.home() / "garbage.pem";
    std::ofstream(garbage) << "-----BEGIN CERTIFICATE-----\nnot base64\n-----END CERTIFICATE-----\n";
    const auto keyOnly = harness_.home() / "key-only.pem";
    {
        auto text = files::read(server_.clientIdentityFile());
        ASSERT_TRUE(text);
        std::ofstream(keyOnly) << text->substr(text->find("-----BEGIN PRIVATE KEY"));
    }
    const std::pair<std::string, HttpError> cases[] = {
        {"client.cer", HttpError::ClientCertificate},  // the bundle's name, not shipped here
        {garbage.string(), HttpError::ClientCertificate},
        {keyOnly.string(), HttpError::ClientCertificate},
        {"", HttpError::Transfer},  // none configured: the server refuses the handshake
    };
    for (const auto& [file, error] : cases) {
        SCOPED_TRACE(file);
        auto answer = exchangeWithIdentity(file);
        EXPECT_EQ(answer.error, error) << toString(answer.error) << ": " << answer.errorText;
    }
    EXPECT_EQ(server_.requestCount(), 0u);
}

TEST_F(HttpEngineTest, UnreadableClientCertificateIsNotNeededWhenTheServerDoesNotAsk) {
    server_.route("GET", "/x", nlohmann::json::object());
    Config config;
    config.merge(server_.clientConfig());
    config.set("clientCertificate", "client.cer");  // named, but the bundle has no such file
    HttpEngine configured(HttpEngine::Options::fromConfig(config, harness_.services().home()), harness_.runLoop());
    ASSERT_FALSE(configured.options().clientCertificate.empty());
    auto answer = exchange(get(server_.url("/x")), &configured);
    EXPECT_TRUE(answer.completed()) << answer.errorText;
    EXPECT_TRUE(server_.lastRequest()->clientCertificateSubject.empty());
}

TEST(HttpEngineOptionsTest, ReadsTheConfiguration) {
    AppHarness harness;
    const auto bundle = harness.services().home().bundle();
    Config config(nlohmann::json{{"appName", "Mulan"},
                                 {"buildVersion", "307"},
                                 {"caFile", "certs/ca.pem"},
                                 {"clientCertificate", "/etc/client.pem"}});
    auto options = HttpEngine::Options::fromConfig(config, harness.services().home());
    EXPECT_EQ(options.userAgent, "Mulan/307");
    EXPECT_EQ(options.caFile, bundle / "certs/ca.pem");
    EXPECT_EQ(options.clientCertificate, "/etc/client.pem");
    EXPECT_EQ(options.protocols, "https");

    auto none = HttpEngine::Options::fromConfig(Config(nlohmann::json{{"caFile", ""}}), harness.services().home());
    EXPECT_TRUE(none.caFile.empty());
    EXPECT_TRUE(none.clientCertificate.empty());
}

}  // namespace
}  // namespace mulan::platform
