#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace mulan::platform {

// Watches whether a host can be reached. After startNotifier, every change calls the reachable or the unreachable
// block on the main loop. Main thread only.
class Reachability : public std::enable_shared_from_this<Reachability> {
public:
    using Block = std::function<void(Reachability&)>;

    static std::shared_ptr<Reachability> reachabilityWithHostName(std::string host);
    explicit Reachability(std::string host) : host_(std::move(host)) {}

    const std::string& host() const { return host_; }
    bool isReachable() const;
    Block reachableBlock;
    Block unreachableBlock;
    bool startNotifier();
    void stopNotifier();
    bool isNotifying() const { return notifying_; }

    // Called by the network facility when the host's state changes.
    void changed(bool reachable);

private:
    std::string host_;
    bool notifying_ = false;
};

// The device's network: which hosts can be reached now.
class ReachabilityService {
public:
    virtual ~ReachabilityService() = default;
    static ReachabilityService& shared();

    virtual bool isReachable(const std::string& host) const = 0;
    virtual void watch(Reachability& reachability) = 0;
    virtual void unwatch(Reachability& reachability) = 0;
};

// Every host is reachable unless the network is off or the host is listed as unreachable; a change is told to the
// watchers on the main loop.
class SimulatedReachabilityService : public ReachabilityService {
public:
    static SimulatedReachabilityService& installed();

    bool isReachable(const std::string& host) const override;
    void watch(Reachability& reachability) override;
    void unwatch(Reachability& reachability) override;

    void setNetworkAvailable(bool available);
    void setHostReachable(const std::string& host, bool reachable);
    std::vector<std::string> watchedHosts() const;

private:
    void notifyAll();
    bool network_ = true;
    std::set<std::string> unreachable_;
    std::vector<std::weak_ptr<Reachability>> watchers_;
};

}  // namespace mulan::platform
