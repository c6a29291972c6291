// The client's whole request path: a POST through BaseNetwork and the runner (token, signed headers, loading
// overlay, engine, main-loop hand-back) to the loopback server, the answer parsed and its envelope read. The same
// exchange as BM_CurlRoundTrip, which measures it with bare libcurl. Argument 1 is a read, which reuses a kept
// connection; argument 0 a write, which goes out on a new connection of its own (a TLS handshake, resuming the
// session) so that it can never be sent twice: the difference is what sending a write at most once costs.
#include <benchmark/benchmark.h>

#include <memory>

#include "LoopbackServer.h"
#include "Services/Network/BaseNetwork.h"
#include "Services/Singleton/JXSingleton.h"

namespace {

using namespace mulan;

void BM_RequestRoundTrip(benchmark::State& state) {
    const bool read = state.range(0) != 0;
    test::AppHarness app(test::AppHarness::against(bench::loopbackServer()));
    JXSingleton::shareInstance().global.userModel.token = "bench-token";

    for (auto _ : state) {
        auto request = std::make_shared<BaseNetwork>();
        request->path = bench::kEnvelopePath;
        request->params = RequestParams{{"phone", "13800138000"}, {"carId", "42"}, {"city", "北京"}};
        request->repeatable = read;
        bool done = false;
        bool success = false;
        request->completion = [&](const ApiAnswer& answer) {
            success = answer.ok();
            done = true;
        };
        request->startPost();
        if (!app.waitFor([&] { return done; }, 10) || !success) {
            state.SkipWithError("the request failed");
            break;
        }
    }
}
BENCHMARK(BM_RequestRoundTrip)->ArgName("read")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
