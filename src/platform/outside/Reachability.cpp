/*
 * Links each Reachability watcher to the shared network facility and simulates that facility.
 * startNotifier registers a watcher once, and the simulation posts its present state to the main
 * loop; each later network or host change posts a fresh check for every live watcher, which calls
 * the matching block only while it is still notifying. Watchers are held weakly, so a released one
 * is dropped at the next change or unwatch.
 */
#include "platform/outside/Reachability.h"

#include "platform/outside/Facility.h"

namespace mulan::platform {

std::shared_ptr<Reachability> Reachability::reachabilityWithHostName(std::string host) {
    return std::make_shared<Reachability>(std::move(host));
}

bool Reachability::isReachable() const { return ReachabilityService::shared().isReachable(host_); }

bool Reachability::startNotifier() {
    // Repeated starts register once and still report success.
    if (!notifying_) {
        notifying_ = true;
        ReachabilityService::shared().watch(*this);
    }
    return true;
}

void Reachability::stopNotifier() {
    if (!notifying_) return;
    notifying_ = false;
    ReachabilityService::shared().unwatch(*this);
}

void Reachability::changed(bool reachable) {
    // A stopped watcher ignores checks that were posted before stopNotifier.
    if (!notifying_) return;
    auto& block = reachable ? reachableBlock : unreachableBlock;
    if (block) block(*this);
}

ReachabilityService& ReachabilityService::shared() {
    return sharedFacility<ReachabilityService, SimulatedReachabilityService>();
}

SimulatedReachabilityService& SimulatedReachabilityService::installed() {
    return installedSimulation<ReachabilityService, SimulatedReachabilityService>();
}

bool SimulatedReachabilityService::isReachable(const std::string& host) const {
    // Network off overrides every host; with the network on, only listed hosts fail.
    return network_ && !unreachable_.contains(host);
}

void SimulatedReachabilityService::watch(Reachability& reachability) {
    // weak_from_this is empty unless a shared_ptr owns the object, as reachabilityWithHostName
    // does; an object owned otherwise is never watched.
    auto weak = reachability.weak_from_this();
    if (weak.expired()) return;
    watchers_.push_back(weak);
    // The notifier reports the present state once it is started.
    RunLoop::main().post([weak] {
        if (auto r = weak.lock()) r->changed(r->isReachable());
    });
}

void SimulatedReachabilityService::unwatch(Reachability& reachability) {
    // Also drops expired entries on the way.
    std::erase_if(watchers_, [&](const auto& w) {
        auto locked = w.lock();
        return !locked || locked.get() == &reachability;
    });
}

void SimulatedReachabilityService::setNetworkAvailable(bool available) {
    network_ = available;
    notifyAll();
}

void SimulatedReachabilityService::setHostReachable(const std::string& host, bool reachable) {
    if (reachable) {
        unreachable_.erase(host);
    } else {
        unreachable_.insert(host);
    }
    notifyAll();
}

std::vector<std::string> SimulatedReachabilityService::watchedHosts() const {
    std::vector<std::string> hosts;
    for (const auto& w : watchers_) {
        if (auto r = w.lock()) hosts.push_back(r->host());
    }
    return hosts;
}

void SimulatedReachabilityService::notifyAll() {
    // Released watchers are pruned first, and each posted check reads isReachable when it runs, so
    // quick successive changes each report the latest state.
    std::erase_if(watchers_, [](const auto& w) { return w.expired(); });
    for (const auto& weak : watchers_) {
        RunLoop::main().post([weak] {
            if (auto r = weak.lock()) r->changed(r->isReachable());
        });
    }
}

}  // namespace mulan::platform
