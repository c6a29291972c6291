#include "support/SourceTree.h"
#include "support/AppHarness.h"

#include <unistd.h>

#include <random>

namespace mulan::test {

TempDir::TempDir() {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() /
            ("mulan-test-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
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
    services_->config().merge(options_.config);
}

void AppHarness::restart() {
    double now = services_->clock().now();
    platform::Services::install(nullptr);
    services_.reset();
    options_.virtualStart = now;
    build();
    platform::Services::install(services_);
}

}  // namespace mulan::test
