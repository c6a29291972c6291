#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <memory>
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

// Parallel clients (the first argument), each request on a fresh connection, the second argument requests in all:
// the time for all of them, and the counter "unanswered" for those the sandbox closed before any answer.
void BM_SandboxParallelClients(benchmark::State& state) {
    auto server = startSandboxForLoad();
    if (!server) {
        state.SkipWithError("the sandbox did not start");
        return;
    }
    const int clients = static_cast<int>(state.range(0));
    const int each = static_cast<int>(state.range(1)) / clients;
    int unanswered = 0;
    int requests = 0;
    for (auto _ : state) {
        unanswered += mulan::test::unansweredInParallel(server->port(), server->caFile(), kCityPath, clients, each,
                                                        std::chrono::milliseconds(0));
        requests += clients * each;
    }
    state.counters["requests"] = requests;
    state.counters["unanswered"] = unanswered;
}
BENCHMARK(BM_SandboxParallelClients)
    ->Args({8, 2400})
    ->Args({40, 2400})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One normal request on a fresh connection while fifty clients trickle their handshakes and connect again whenever
// they are cut (more than the sandbox serves at once): the time to its answer, and the counter "answered".
void BM_SandboxRequestAmongTricklers(benchmark::State& state) {
    auto server = startSandboxForLoad();
    if (!server) {
        state.SkipWithError("the sandbox did not start");
        return;
    }
    mulan::test::DrippingClients slow(server->port(), 50, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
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
