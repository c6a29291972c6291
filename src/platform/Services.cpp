#include "platform/Services.h"

#include <cstdio>

#include "platform/base/Log.h"

namespace mulan::platform {

namespace {
std::shared_ptr<Services>& installed() {
    static std::shared_ptr<Services> services;
    return services;
}
}  // namespace

Services::Services(const Options& options) {
    if (options.virtualClock) {
        clock_ = std::make_unique<VirtualClock>(options.virtualStart);
    } else {
        clock_ = std::make_unique<SystemClock>();
    }
    runLoop_ = std::make_unique<RunLoop>(*clock_);
    notifications_ = std::make_unique<NotificationCenter>();
    home_ = std::make_unique<AppHome>(options.home, options.bundle);
    config_ = Config::load(home_->bundle() / "config.json");
    defaults_ = std::make_unique<Defaults>(home_->preferences() / "defaults.json");
}

Services::~Services() {
    // Facilities may post to the run loop or use the clock while they shut down: drop them first.
    facilities_.clear();
}

Services& Services::current() {
    auto& services = installed();
    if (!services) {
        std::fputs("mulan: no platform services installed\n", stderr);
        std::abort();
    }
    return *services;
}

bool Services::isInstalled() { return installed() != nullptr; }

std::shared_ptr<Services> Services::install(std::shared_ptr<Services> services) {
    auto previous = std::move(installed());
    installed() = std::move(services);
    return previous;
}

}  // namespace mulan::platform
