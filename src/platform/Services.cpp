#include "platform/Services.h"

#include <cstdio>
#include <utility>

#include "platform/base/Log.h"

namespace mulan::platform {

namespace {
std::shared_ptr<Services>& installed() {
    static std::shared_ptr<Services> services;
    return services;
}

// The registry whose facilities are being torn down, if any.
Services*& tearingDown() {
    static Services* services = nullptr;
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
    // Facilities are dropped newest first, before the run loop and the clock they may still use, one at a time so
    // that one whose teardown asks this registry for another finds it (the application's screens go before the
    // location service their maps stop). One made again during the teardown is dropped in its turn.
    Services* const outer = std::exchange(tearingDown(), this);
    while (!order_.empty()) {
        const std::type_index type = order_.back();
        order_.pop_back();
        auto found = facilities_.find(type);
        if (found == facilities_.end()) continue;
        std::shared_ptr<void> facility = std::move(found->second);
        facilities_.erase(found);
        facility.reset();
    }
    facilities_.clear();
    tearingDown() = outer;
}

Services& Services::current() {
    if (Services* const dying = tearingDown()) return *dying;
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
