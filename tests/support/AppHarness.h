#pragma once

#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/Services.h"

namespace mulan::test {

class TestServer;

// A temporary app home, removed at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Installs fresh platform services for one test: a temporary home, the virtual clock (by default) and the
// project's bundle. The previous services come back when the harness goes away.
class AppHarness {
public:
    struct Options {
        bool virtualClock = true;
        double virtualStart = 1'700'000'000.0;  // 2023-11-14 22:13:20 UTC
        nlohmann::json config = nlohmann::json::object();  // overrides of the bundle's configuration
    };
    // Options for a client that talks to `server` (its API host and the CA it trusts), with `config` merged over.
    static Options against(const TestServer& server, nlohmann::json config = nlohmann::json::object());

    AppHarness();
    explicit AppHarness(Options options);
    ~AppHarness();

    platform::Services& services() { return *services_; }
    platform::RunLoop& runLoop() { return services_->runLoop(); }
    platform::Defaults& defaults() { return services_->defaults(); }
    const std::filesystem::path& home() const { return home_.path(); }
    double now() { return services_->clock().now(); }
    // Moves the virtual clock, running what falls due.
    void advance(double seconds) { runLoop().advance(seconds); }
    // Runs the loop until `done` holds, for at most `seconds` of real time (network answers, worker threads).
    bool waitFor(const std::function<bool()>& done, double seconds = 10) { return runLoop().waitFor(done, seconds); }
    // Waits until no HTTP exchange or image load is under way and everything posted has run, so that what a
    // user action started has fully answered. False when work was still going on after `seconds` of real time.
    bool settle(double seconds = 10);
    // Throws away the installed services and builds new ones over the same home: a restart of the client.
    void restart();

private:
    void build();
    Options options_;
    TempDir home_;
    std::shared_ptr<platform::Services> services_;
    std::shared_ptr<platform::Services> previous_;
};

}  // namespace mulan::test
