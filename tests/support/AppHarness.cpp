/*
 * Builds a fresh set of platform services over a temporary home and installs it as the current
 * one, putting the earlier set back when the harness is destroyed. The constructor and restart
 * both go through build, so a restart reuses the same home and merged configuration. settle drives
 * the run loop until the shared HTTP engine and image downloader have nothing pending and a full
 * pass runs no work.
 */
#include "support/AppHarness.h"

#include <unistd.h>

#include <chrono>
#include <random>

#include "platform/image/ImageDownloader.h"
#include "platform/net/HttpEngine.h"
#include "support/SourceTree.h"
#include "support/TestServer.h"

namespace mulan::test {

TempDir::TempDir() {
    std::random_device random;
    // The process id plus a random number keeps the names of concurrent test processes, and of
    // several homes in one process, apart.
    path_ = std::filesystem::temp_directory_path() /
            ("mulan-test-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

AppHarness::Options AppHarness::against(const TestServer& server, nlohmann::json config) {
    Options options;
    options.config = server.clientConfig();
    // merge_patch lays the caller's keys over the server's, so a caller can replace the API host
    // or CA.
    options.config.merge_patch(config);
    return options;
}

AppHarness::AppHarness() : AppHarness(Options{}) {}

AppHarness::AppHarness(Options options) : options_(std::move(options)) {
    build();
    previous_ = platform::Services::install(services_);
}

AppHarness::~AppHarness() {
    platform::Services::install(previous_);
    services_.reset();
}

void AppHarness::build() {
    platform::Services::Options serviceOptions;
    serviceOptions.home = home_.path();
    serviceOptions.bundle = mulan::test::sourceTree() / "resources";
    serviceOptions.virtualClock = options_.virtualClock;
    serviceOptions.virtualStart = options_.virtualStart;
    services_ = std::make_shared<platform::Services>(serviceOptions);
    // Merged after construction, so these overrides win over the bundle's configuration.
    services_->config().merge(options_.config);
}

bool AppHarness::settle(double seconds) {
    auto idle = [] {
        return platform::HttpEngine::shared().pendingCount() == 0 &&
               platform::ImageDownloader::shared().pendingCount() == 0;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // A completion that ran last may have started more work: done only when a pass over the loop ran nothing.
    while (true) {
        const double left = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0 || !waitFor(idle, left)) return false;
        // A pass that ran nothing while both queues are empty means no completion started more
        // work.
        if (runLoop().runUntilIdle() == 0 && idle()) return true;
    }
}

void AppHarness::restart() {
    double now = services_->clock().now();
    // The old services are uninstalled before they are destroyed.
    platform::Services::install(nullptr);
    services_.reset();
    // Carries the old clock's time forward, so the restarted client's virtual time goes on instead
    // of jumping back to the configured start.
    options_.virtualStart = now;
    build();
    platform::Services::install(services_);
}

}  // namespace mulan::test
