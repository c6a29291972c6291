// The client's whole request path: a POST through BaseNetwork and the runner (token, signed headers, engine) to the
// loopback test server, the answer parsed and its envelope read. Compare with BM_CurlRoundTrip, the bare exchange.
#include <benchmark/benchmark.h>

#include <memory>

#include "Services/Network/BaseNetwork.h"
#include "Services/Singleton/JXSingleton.h"
#include "support/AppHarness.h"
#include "support/TestServer.h"

namespace {

using namespace mulan;

void BM_RequestRoundTrip(benchmark::State& state) {
    test::TestServer server;
    server.route("POST", "/jxapi/carapi/listUserCar.do",
                 nlohmann::json{{"code", "200"}, {"msg", "成功"}, {"data", {{"list", nlohmann::json::array()}}}});
    test::AppHarness::Options options;
    options.config = server.clientConfig();
    options.config["clientCertificate"] = "";
    test::AppHarness app(options);
    JXSingleton::shareInstance().global.userModel.token = "bench-token";

    for (auto _ : state) {
        auto request = std::make_shared<BaseNetwork>();
        request->path = "jxapi/carapi/listUserCar.do";
        request->params = RequestParams{{"page", "1"}, {"pageSize", "20"}};
        bool done = false;
        bool success = false;
        request->completion = [&](const std::optional<nlohmann::json>&, bool succ) {
            success = succ;
            done = true;
        };
        request->startPost();
        if (!app.waitFor([&] { return done; }, 10) || !success) {
            state.SkipWithError("the request failed");
            break;
        }
    }
}
BENCHMARK(BM_RequestRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
