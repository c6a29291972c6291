/*
 * Connects each LocationManager to the installed LocationService and simulates the device's side.
 * A manager forwards its requests to the shared service and passes reports to its delegate only
 * while it is updating. The simulated service remembers managers through weak pointers. It posts
 * fixes, failures and the prompt's answer to the main loop, so they arrive after the call returns.
 * It also lets a test push authorisation changes, fixes and failures to the living managers it has
 * registered.
 */
#include "platform/outside/Location.h"

#include <algorithm>

#include "platform/outside/Facility.h"
#include "platform/outside/PhoneActivity.h"

namespace mulan::platform {

const char* describe(AuthorizationStatus status) {
    switch (status) {
        case AuthorizationStatus::NotDetermined: return "not determined";
        case AuthorizationStatus::Restricted: return "restricted";
        case AuthorizationStatus::Denied: return "denied";
        case AuthorizationStatus::AuthorizedAlways: return "allowed always";
        case AuthorizationStatus::AuthorizedWhenInUse: return "allowed while in use";
    }
    // A value outside the enum's five cases reads as "unknown".
    return "unknown";
}

LocationManager::~LocationManager() = default;

AuthorizationStatus LocationManager::authorizationStatus() { return LocationService::shared().authorizationStatus(); }

bool LocationManager::locationServicesEnabled() { return LocationService::shared().servicesEnabled(); }

void LocationManager::requestWhenInUseAuthorization() { LocationService::shared().requestWhenInUseAuthorization(*this); }

void LocationManager::startUpdatingLocation() {
    // The manager is marked as updating before the service is told, so the reports that reach it
    // from then on are accepted.
    updating_ = true;
    LocationService::shared().startUpdating(*this);
}

void LocationManager::stopUpdatingLocation() {
    // The service hears of a stop only from a manager that was updating.
    if (!updating_) return;
    updating_ = false;
    LocationService::shared().stopUpdating(*this);
}

void LocationManager::report(const Location& location) {
    if (!updating_) return;
    // The previous fix goes to the delegate as the old location; on the first fix it is none.
    auto previous = last_;
    last_ = location;
    if (auto d = delegate()) d->didUpdateToLocation(*this, location, previous);
}

void LocationManager::reportFailure(const LocationError& error) {
    // A failure that reaches a manager which has stopped is dropped.
    if (!updating_) return;
    if (auto d = delegate()) d->didFailWithError(*this, error);
}

void LocationManager::reportAuthorization(AuthorizationStatus status) {
    if (auto d = delegate()) d->didChangeAuthorizationStatus(*this, status);
}

LocationService& LocationService::shared() { return sharedFacility<LocationService, SimulatedLocationService>(); }

SimulatedLocationService& SimulatedLocationService::installed() {
    return installedSimulation<LocationService, SimulatedLocationService>();
}

void SimulatedLocationService::requestWhenInUseAuthorization(LocationManager& manager) {
    ++authorizationRequests;
    auto weak = manager.weak_from_this();
    // A manager is remembered only once, and only if a shared_ptr owns it.
    if (!weak.expired() && std::none_of(managers_.begin(), managers_.end(),
                                        [&](const auto& m) { return m.lock().get() == &manager; })) {
        managers_.push_back(weak);
    }
    // Once an answer has been given, the request only counts and registers the manager; no prompt
    // is shown.
    if (status_ != AuthorizationStatus::NotDetermined) return;
    PhoneActivity::shared().record(std::string("asked for location permission: ") +
                                   (promptAnswer ? describe(*promptAnswer) : "no answer yet"));
    if (!promptAnswer) return;
    // The posted answer checks the status again, so a status a test set in the meantime wins, and
    // it is skipped if the asking manager is gone; otherwise setAuthorizationStatus tells every
    // living manager.
    RunLoop::main().post([this, answer = *promptAnswer, alive = std::weak_ptr<LocationManager>(weak)] {
        if (alive.expired() || status_ != AuthorizationStatus::NotDetermined) return;
        setAuthorizationStatus(answer);
    });
}

void SimulatedLocationService::startUpdating(LocationManager& manager) {
    ++startRequests;
    auto weak = manager.weak_from_this();
    if (weak.expired()) return;  // not owned by a shared pointer: nothing can reach it later
    if (std::none_of(managers_.begin(), managers_.end(), [&](const auto& m) { return m.lock().get() == &manager; })) {
        managers_.push_back(weak);
    }
    bool allowed = status_ == AuthorizationStatus::AuthorizedAlways ||
                   status_ == AuthorizationStatus::AuthorizedWhenInUse;
    // When services are disabled or the user refused, the start fails later with Denied.
    if (!enabled || status_ == AuthorizationStatus::Denied || status_ == AuthorizationStatus::Restricted) {
        PhoneActivity::shared().record("location requested: not allowed");
        RunLoop::main().post([weak] {
            if (auto m = weak.lock()) m->reportFailure({LocationError::Denied, "location is not allowed"});
        });
        return;
    }
    PhoneActivity::shared().record(position ? "location requested" : "location requested: the phone has no position yet");
    // While the status is NotDetermined nothing is sent now; setAuthorizationStatus sends the fix
    // once the answer allows it.
    if (!allowed || !position) return;  // waits for the user's answer or for a position
    // Simulated fixes claim 10 metres of accuracy and the main loop's current time.
    Location fix{*position, 10, RunLoop::main().now()};
    RunLoop::main().post([weak, fix] {
        if (auto m = weak.lock()) m->report(fix);
    });
}

// Stopping needs no work here, because the manager's own updating flag already drops later
// reports.
void SimulatedLocationService::stopUpdating(LocationManager&) {}

void SimulatedLocationService::forEachManager(bool updatingOnly, const std::function<void(LocationManager&)>& action) {
    // Managers that have died are pruned first.
    std::erase_if(managers_, [](const auto& m) { return m.expired(); });
    auto living = managers_;  // an action may add or drop managers
    for (const auto& weak : living) {
        if (auto m = weak.lock(); m && (!updatingOnly || m->isUpdating())) action(*m);
    }
}

void SimulatedLocationService::setAuthorizationStatus(AuthorizationStatus status) {
    status_ = status;
    forEachManager(false, [status](LocationManager& m) { m.reportAuthorization(status); });
    bool allowed = status == AuthorizationStatus::AuthorizedAlways || status == AuthorizationStatus::AuthorizedWhenInUse;
    if (allowed && enabled && position) {
        Location fix{*position, 10, RunLoop::main().now()};
        forEachManager(true, [fix](LocationManager& m) {
            // Only updating managers that have no fix yet get one, so a manager that is already
            // located is not told again.
            if (!m.location()) m.report(fix);
        });
    }
}

void SimulatedLocationService::deliver(const Location& location) {
    forEachManager(true, [&](LocationManager& m) { m.report(location); });
}

void SimulatedLocationService::fail(const LocationError& error) {
    forEachManager(true, [&](LocationManager& m) { m.reportFailure(error); });
}

std::size_t SimulatedLocationService::updatingCount() const {
    // Counts without pruning; dead entries fail the lock and are skipped.
    return static_cast<std::size_t>(std::count_if(managers_.begin(), managers_.end(), [](const auto& m) {
        auto locked = m.lock();
        return locked && locked->isUpdating();
    }));
}

}  // namespace mulan::platform
