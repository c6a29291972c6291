#include <benchmark/benchmark.h>

#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "mulan-sandbox/SandboxServer.h"
#include "platform/base/Config.h"
#include "platform/base/Log.h"
#include "support/LoopbackClients.h"
#include "support/SourceTree.h"

namespace {

using mulan::sandbox::SandboxServer;

constexpr const char* kCityPath = "/jxapi/dicapi/getCity.do";

// A sandbox on loopback with the demo data, for one benchmark; its request log stays quiet.
std::unique_ptr<SandboxServer> startSandboxForLoad() {
    mulan::platform::log::setLevel(mulan::platform::log::Level::Warn);
    SandboxServer::Options options;
    options.dataDir = mulan::test::sourceTree() / "sandbox";
    options.config = mulan::platform::Config::load(mulan::test::sourceTree() / "resources" / "config.json");
    auto server = std::make_unique<SandboxServer>(std::move(options));
    if (!server->start()) return nullptr;
    return server;
}

// Crowds of idle connections need more open files than a shell's default allows.
void raiseOpenFileLimit() {
    rlimit files{};
    ::getrlimit(RLIMIT_NOFILE, &files);
    if (files.rlim_cur < 4096 && files.rlim_max >= 4096) {
        files.rlim_cur = 4096;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
}

// What a crowd of clients got: requests with no answer at all, answers other than 200 (the sandbox's 503 for a
// connection that found no room in time), and the slowest answer in seconds.
struct CrowdFigures {
    std::atomic<int> requests{0}, unanswered{0}, refused{0};
    std::mutex mutex;
    double slowest = 0;

    void request(int port, const std::filesystem::path& caFile, const mulan::test::FreshRequest& fresh = {}) {
        const auto start = std::chrono::steady_clock::now();
        const int status =
            mulan::test::statusOfFreshRequest(port, caFile, kCityPath, fresh, std::chrono::seconds(30));
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++requests;
        if (status == 0) ++unanswered;
        if (status != 0 && status != 200) ++refused;
        std::lock_guard lock(mutex);
        slowest = std::max(slowest, took);
    }
    // `clients` threads at once, each making `each` requests one after the other.
    void run(int port, const std::filesystem::path& caFile, int clients, int each,
             const mulan::test::FreshRequest& fresh = {}) {
        std::vector<std::thread> threads;
        for (int i = 0; i < clients; ++i) {
            threads.emplace_back([&] {
                for (int j = 0; j < each; ++j) request(port, caFile, fresh);
            });
        }
        for (auto& thread : threads) thread.join();
    }
    void report(benchmark::State& state, const std::string& prefix = "") {
        state.counters[prefix + "requests"] = requests.load();
        state.counters[prefix + "unanswered"] = unanswered.load();
        state.counters[prefix + "refused"] = refused.load();
        state.counters[prefix + "slowest_s"] = slowest;
        double load = 0;
        if (std::ifstream average("/proc/loadavg"); average >> load) state.counters["load1"] = load;
    }
};

// Parallel clients (the first argument), each request on a fresh connection, the second argument requests in all.
void BM_SandboxParallelClients(benchmark::State& state) {
    auto server = startSandboxForLoad();
    if (!server) {
        state.SkipWithError("the sandbox did not start");
        return;
    }
    const int clients = static_cast<int>(state.range(0));
    const int each = static_cast<int>(state.range(1)) / clients;
    CrowdFigures figures;
    for (auto _ : state) figures.run(server->port(), server->caFile(), clients, each);
    figures.report(state);
}
BENCHMARK(BM_SandboxParallelClients)
    ->Args({8, 2400})
    ->Args({40, 2400})
    ->Args({64, 6400})
    ->Args({128, 6400})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Clients that send their first request the argument's milliseconds after their handshake (a round trip on a phone
// network, or a busy machine's moment), 24 at once, four times each, beside a crowd of 200 parallel clients whose
// every request comes on a fresh connection and keeps the sandbox full: how many of the late requests went
// unanswered (cut: must be none) or were refused, and the same for the crowd.
void BM_SandboxLateFirstRequestBesideAFullServer(benchmark::State& state) {
    auto server = startSandboxForLoad();
    if (!server) {
        state.SkipWithError("the sandbox did not start");
        return;
    }
    const mulan::test::FreshRequest late{.requestDelay = std::chrono::milliseconds(state.range(0))};
    CrowdFigures lateFigures, crowdFigures;
    for (auto _ : state) {
        std::atomic<bool> lateDone{false};
        std::thread crowd([&] {
            while (!lateDone) crowdFigures.run(server->port(), server->caFile(), 200, 1);
        });
        lateFigures.run(server->port(), server->caFile(), 24, 4, late);
        lateDone = true;
        crowd.join();
    }
    lateFigures.report(state);
    crowdFigures.report(state, "crowd_");
}
BENCHMARK(BM_SandboxLateFirstRequestBesideAFullServer)
    ->Arg(0)
    ->Arg(300)
    ->Arg(500)
    ->Arg(1000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The sandbox with fifty clients that trickle their handshakes and connect again whenever they are cut (more than
// it serves at once), settled for half a second; none when the sandbox does not start.
struct AmongTricklers {
    std::unique_ptr<SandboxServer> server;
    std::unique_ptr<mulan::test::DrippingClients> slow;
};

std::optional<AmongTricklers> startAmongTricklers(benchmark::State& state) {
    auto server = startSandboxForLoad();
    if (!server) {
        state.SkipWithError("the sandbox did not start");
        return std::nullopt;
    }
    auto slow = std::make_unique<mulan::test::DrippingClients>(server->port(), 50, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    return AmongTricklers{std::move(server), std::move(slow)};
}

// One normal request on a fresh connection while fifty clients trickle their handshakes and connect again whenever
// they are cut (more than the sandbox serves at once): the time to its answer, and the counter "answered".
void BM_SandboxRequestAmongTricklers(benchmark::State& state) {
    auto crowd = startAmongTricklers(state);
    if (!crowd) return;
    const auto& server = crowd->server;
    int answered = 0;
    int requests = 0;
    for (auto _ : state) {
        answered += mulan::test::answeredOnFreshConnection(server->port(), server->caFile(), kCityPath,
                                                           std::chrono::milliseconds(0), std::chrono::seconds(10))
                        ? 1
                        : 0;
        ++requests;
    }
    state.counters["requests"] = requests;
    state.counters["answered"] = answered;
}
BENCHMARK(BM_SandboxRequestAmongTricklers)->Iterations(30)->Unit(benchmark::kMillisecond)->UseRealTime();

// Fifty clients trickle their handshakes and connect again whenever they are cut, while normal clients (the first
// argument, each with the second argument requests one after the other) ask on fresh connections beside them: how
// many normal requests went unanswered or refused, and the slowest answer.
void BM_SandboxCrowdAmongTricklers(benchmark::State& state) {
    auto crowd = startAmongTricklers(state);
    if (!crowd) return;
    const auto& server = crowd->server;
    CrowdFigures figures;
    for (auto _ : state) {
        figures.run(server->port(), server->caFile(), static_cast<int>(state.range(0)),
                    static_cast<int>(state.range(1)));
    }
    figures.report(state);
    state.counters["reconnections"] = crowd->slow->reconnections();
}
BENCHMARK(BM_SandboxCrowdAmongTricklers)
    ->Args({8, 75})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Clients (the first argument) that finish their handshakes, say nothing and connect again at once whenever they are
// cut, far more than the sandbox serves at once, while eight normal clients make 64 requests on fresh connections
// beside them: how many normal requests went unanswered or refused, and the slowest answer from its connect.
void BM_SandboxCrowdAmongReconnectingIdlers(benchmark::State& state) {
    raiseOpenFileLimit();
    auto server = startSandboxForLoad();
    if (!server) {
        state.SkipWithError("the sandbox did not start");
        return;
    }
    const int count = static_cast<int>(state.range(0));
    mulan::test::IdleTlsClients idle(server->port(), server->caFile(), count);
    const auto settling = std::chrono::steady_clock::now();
    while (idle.handshakes() < count && std::chrono::steady_clock::now() - settling < std::chrono::seconds(20)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    CrowdFigures figures;
    for (auto _ : state) figures.run(server->port(), server->caFile(), 8, 8);
    figures.report(state);
    state.counters["reconnections"] = idle.reconnections();
}
BENCHMARK(BM_SandboxCrowdAmongReconnectingIdlers)
    ->Arg(200)
    ->Arg(400)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Connections that say nothing at all, each opened again at once whenever the sandbox closes it (the kernel holds a
// silent one a few seconds before the sandbox sees it), as a crowd of broken or hostile clients does.
class SilentReconnectingClients {
public:
    SilentReconnectingClients(int port, int count) : port_(port) {
        for (int i = 0; i < count; ++i) fds_.push_back(mulan::test::connectToLoopback(port_));
        thread_ = std::thread([this] { run(); });
    }
    ~SilentReconnectingClients() {
        stop_ = true;
        thread_.join();
        for (int fd : fds_) {
            if (fd >= 0) ::close(fd);
        }
    }
    int reconnections() const { return reconnections_; }

private:
    void run() {
        std::vector<pollfd> watched(fds_.size());
        while (!stop_) {
            for (std::size_t i = 0; i < fds_.size(); ++i) watched[i] = {fds_[i], POLLIN, 0};
            if (::poll(watched.data(), watched.size(), 100) <= 0) continue;
            for (std::size_t i = 0; i < fds_.size(); ++i) {
                if (watched[i].revents == 0) continue;
                char buffer[512];
                if (::recv(fds_[i], buffer, sizeof buffer, MSG_DONTWAIT) > 0) continue;
                ::close(fds_[i]);
                fds_[i] = mulan::test::connectToLoopback(port_);
                ++reconnections_;
            }
        }
    }

    const int port_;
    std::vector<int> fds_;
    std::atomic<int> reconnections_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Silent connections (the argument), each opened again whenever it is closed, far more than the sandbox serves at
// once, while eight normal clients make 64 requests on fresh connections beside them for a few rounds of the
// crowd: how many normal requests went unanswered or refused, and the slowest answer from its connect.
void BM_SandboxCrowdAmongSilentReconnectors(benchmark::State& state) {
    raiseOpenFileLimit();
    auto server = startSandboxForLoad();
    if (!server) {
        state.SkipWithError("the sandbox did not start");
        return;
    }
    SilentReconnectingClients silent(server->port(), static_cast<int>(state.range(0)));
    std::this_thread::sleep_for(std::chrono::seconds(4));  // the first of them reach the sandbox
    CrowdFigures figures;
    for (auto _ : state) figures.run(server->port(), server->caFile(), 8, 8);
    figures.report(state);
    state.counters["reconnections"] = silent.reconnections();
}
BENCHMARK(BM_SandboxCrowdAmongSilentReconnectors)->Arg(400)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// One normal request on a fresh connection while forty clients trickle their handshakes and three hundred more have
// connected and say nothing: the time to its answer, and the counter "answered". Each round brings a fresh crowd,
// since the sandbox cuts the crowd it finds to make room.
void BM_SandboxRequestAmongTricklingAndIdleCrowds(benchmark::State& state) {
    auto server = startSandboxForLoad();
    if (!server) {
        state.SkipWithError("the sandbox did not start");
        return;
    }
    int answered = 0;
    int requests = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto slow = std::make_unique<mulan::test::DrippingClients>(server->port(), 40);
        std::vector<int> idle;
        for (int i = 0; i < 300; ++i) {
            const int fd = mulan::test::connectToLoopback(server->port());
            if (fd >= 0) idle.push_back(fd);
        }
        state.ResumeTiming();
        answered += mulan::test::answeredOnFreshConnection(server->port(), server->caFile(), kCityPath,
                                                           std::chrono::milliseconds(0), std::chrono::seconds(20))
                        ? 1
                        : 0;
        ++requests;
        state.PauseTiming();
        for (int fd : idle) ::close(fd);
        slow.reset();
        state.ResumeTiming();
    }
    state.counters["requests"] = requests;
    state.counters["answered"] = answered;
}
BENCHMARK(BM_SandboxRequestAmongTricklingAndIdleCrowds)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();
