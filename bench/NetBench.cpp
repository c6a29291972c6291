#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <string>

#include "LoopbackServer.h"

namespace {

size_t collect(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

// One form POST and its JSON answer over TLS to the loopback server, with bare libcurl on one reused handle (the
// connection stays open between iterations): the floor under the client's own request path.
void BM_CurlRoundTrip(benchmark::State& state) {
    auto& server = mulan::bench::loopbackServer();
    curl_global_init(CURL_GLOBAL_DEFAULT);
    CURL* easy = curl_easy_init();
    const std::string url = server.url(mulan::bench::kEnvelopePath);
    const std::string caFile = server.caFile().string();
    const std::string form = "phone=13800138000&carId=42&city=%E5%8C%97%E4%BA%AC";
    std::string body;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_CAINFO, caFile.c_str());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, form.c_str());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(form.size()));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    for (auto _ : state) {
        body.clear();
        long status = 0;
        if (curl_easy_perform(easy) != CURLE_OK ||
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK || status != 200) {
            state.SkipWithError("the exchange failed");
            break;
        }
        benchmark::DoNotOptimize(body.data());
    }
    curl_easy_cleanup(easy);
}
BENCHMARK(BM_CurlRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace
