#pragma once

#include <nlohmann/json.hpp>

#include "support/AppHarness.h"
#include "support/TestServer.h"

namespace mulan::bench {

// The API-like route of the network benchmarks: a POST answered with a small JSON envelope.
inline constexpr const char* kEnvelopePath = "/jxapi/bench/echo.do";

// One loopback HTTPS server for every network benchmark of the process, started on first use; it keeps no record
// of the requests. Clients trust it through caFile() (CURLOPT_CAINFO, or "caFile" of clientConfig()).
inline test::TestServer& loopbackServer() {
    static test::TestServer server(test::TestServer::Options{.recordRequests = false});
    static const bool routed = [] {
        server.route("POST", kEnvelopePath,
                     nlohmann::json{{"code", "200"}, {"msg", "成功"}, {"data", {{"id", "1"}, {"name", "沐岚"}}}});
        return true;
    }();
    (void)routed;
    return server;
}

}  // namespace mulan::bench
