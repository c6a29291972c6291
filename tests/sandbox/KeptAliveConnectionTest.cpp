#include <chrono>
#include <thread>

#include "platform/net/HttpEngine.h"
#include "sandbox/SandboxFixture.h"
#include "support/AppHarness.h"

namespace mulan::test {
namespace {

// The sandbox closes a kept-alive connection after a few idle seconds, as servers do; the client's next request
// must still arrive, on a new connection.
TEST_F(SandboxTest, ARequestAfterTheServerClosedTheIdleConnectionStillArrives) {
    startSandbox();
    AppHarness::Options options;
    options.virtualClock = false;
    options.config = {{"caFile", server->caFile().string()}, {"clientCertificate", ""}};
    AppHarness app(options);
    auto& engine = platform::HttpEngine::shared();
    auto request = [&] {
        platform::HttpRequest made;
        made.url = "https://127.0.0.1:" + std::to_string(server->port()) + "/jxapi/dicapi/getCity.do";
        return made;
    };
    auto ask = [&] {
        std::optional<platform::HttpResponse> answer;
        engine.send(request(), [&](platform::HttpResponse response) { answer = std::move(response); });
        app.waitFor([&] { return answer.has_value(); }, 10);
        return answer.value_or(platform::HttpResponse{});
    };
    // Several at once, as a screen that opens asks, leave several connections open.
    int answered = 0;
    for (int i = 0; i < 8; ++i) {
        engine.send(request(), [&](platform::HttpResponse response) { answered += response.status == 200; });
    }
    app.waitFor([&] { return answered == 8; }, 10);
    EXPECT_EQ(answered, 8);
    std::this_thread::sleep_for(std::chrono::seconds(sandbox::SandboxServer::kReadTimeout) + std::chrono::milliseconds(500));
    const auto later = ask();
    EXPECT_TRUE(later.completed()) << later.errorText;
    EXPECT_EQ(later.status, 200);
}

}  // namespace
}  // namespace mulan::test
