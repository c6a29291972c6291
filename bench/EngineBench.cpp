// The same exchange as BM_CurlRoundTrip and BM_RequestRoundTrip, through the HTTP engine alone: a request handed to
// the engine's worker thread and its answer posted back to the main run loop. Beside the other two it tells what the
// thread hand-offs cost and what the request layer above the engine adds.
#include <benchmark/benchmark.h>

#include "LoopbackServer.h"
#include "platform/net/HttpEngine.h"

namespace {

using namespace mulan;

void BM_EngineRoundTrip(benchmark::State& state) {
    auto& server = bench::loopbackServer();
    test::AppHarness app(test::AppHarness::against(server));
    auto& engine = platform::HttpEngine::shared();
    for (auto _ : state) {
        platform::HttpRequest request;
        request.method = platform::HttpMethod::Post;
        request.url = server.url(bench::kEnvelopePath);
        request.fields = {{"phone", "13800138000"}, {"carId", "42"}, {"city", "北京"}};
        request.repeatable = true;  // on the kept connection, as curl's own; BM_RequestRoundTrip measures a write
        bool done = false;
        bool answered = false;
        engine.send(std::move(request), [&](const platform::HttpResponse& response) {
            answered = response.status == 200;
            done = true;
        });
        if (!app.waitFor([&] { return done; }, 10) || !answered) {
            state.SkipWithError("the exchange failed");
            break;
        }
    }
}
BENCHMARK(BM_EngineRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace
