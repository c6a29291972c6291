#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/base/Config.h"
#include "platform/base/Defaults.h"
#include "platform/base/Files.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"

namespace mulan::platform {

// The registry through which the client reaches every platform facility. One instance is installed at start
// (the shell's, or a test's); tests replace facilities with simulated ones through set<T>().
class Services {
public:
    struct Options {
        std::filesystem::path home;                       // the app's home folder
        std::optional<std::filesystem::path> bundle;      // default: AppHome::bundleDirectory()
        bool virtualClock = false;                        // tests: time moves only by RunLoop::advance
        double virtualStart = 1'700'000'000.0;
    };

    explicit Services(const Options& options);
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    // The installed registry; aborts with a message when none is installed (a programming error). While a registry
    // is being destroyed, it is the current one for the facilities it tears down, installed or not: a screen's
    // teardown may still stop its location updates or remove its observers.
    static Services& current();
    static bool isInstalled();
    // Installs `services` as current and returns the previous one (null when there was none).
    static std::shared_ptr<Services> install(std::shared_ptr<Services> services);

    Clock& clock() { return *clock_; }
    VirtualClock* virtualClock() { return dynamic_cast<VirtualClock*>(clock_.get()); }
    RunLoop& runLoop() { return *runLoop_; }
    NotificationCenter& notifications() { return *notifications_; }
    AppHome& home() { return *home_; }
    Config& config() { return config_; }
    Defaults& defaults() { return *defaults_; }

    // Further facilities by type (HTTP engine, secret store, simulated outside services, the UI's application…).
    template <class T>
    void set(std::shared_ptr<T> facility) {
        auto& slot = facilities_[std::type_index(typeid(T))];
        if (!slot) order_.push_back(std::type_index(typeid(T)));
        slot = std::move(facility);
    }
    template <class T>
    T* find() const {
        auto it = facilities_.find(std::type_index(typeid(T)));
        return it == facilities_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    // The facility of type T, made with `make()` the first time it is asked for.
    template <class T, class Make>
    T& get(Make&& make) {
        if (auto* found = find<T>()) return *found;
        std::shared_ptr<T> made = make();
        T& ref = *made;
        set<T>(std::move(made));
        return ref;
    }

private:
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<RunLoop> runLoop_;
    std::unique_ptr<NotificationCenter> notifications_;
    std::unique_ptr<AppHome> home_;
    Config config_;
    std::unique_ptr<Defaults> defaults_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> facilities_;
    std::vector<std::type_index> order_;  // the facilities' types in the order they were first set
};

}  // namespace mulan::platform
