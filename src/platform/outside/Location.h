#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mulan::platform {

struct Coordinate {
    double latitude = 0;
    double longitude = 0;
    friend bool operator==(const Coordinate&, const Coordinate&) = default;
};

struct Location {
    Coordinate coordinate;
    double horizontalAccuracy = 10;  // metres
    double timestamp = 0;            // the platform clock's time of the fix
};

// The user's answer to the client's use of location.
enum class AuthorizationStatus { NotDetermined, Restricted, Denied, AuthorizedAlways, AuthorizedWhenInUse };
// "allowed while in use", "denied"…: the answer as a person reads it.
const char* describe(AuthorizationStatus status);

struct LocationError {
    enum Code { LocationUnknown = 0, Denied = 1, Network = 2 };
    int code = LocationUnknown;
    std::string description;
};

class LocationManager;

// Told of fixes, failures and changes of the authorisation (a screen that locates).
class LocationManagerDelegate {
public:
    virtual ~LocationManagerDelegate() = default;
    virtual void didUpdateToLocation(LocationManager& manager, const Location& newLocation,
                                     const std::optional<Location>& oldLocation) = 0;
    virtual void didFailWithError(LocationManager&, const LocationError&) {}
    virtual void didChangeAuthorizationStatus(LocationManager&, AuthorizationStatus) {}
};

// One user's handle on the device's location: a screen makes one, sets its delegate and accuracy, and starts and
// stops updates. Fixes and failures reach the delegate later on the main loop. Main thread only.
class LocationManager : public std::enable_shared_from_this<LocationManager> {
public:
    static constexpr double kAccuracyBest = -1;
    static constexpr double kDistanceFilterNone = -1;

    LocationManager() = default;
    ~LocationManager();

    static AuthorizationStatus authorizationStatus();
    static bool locationServicesEnabled();

    void setDelegate(std::weak_ptr<LocationManagerDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<LocationManagerDelegate> delegate() const { return delegate_.lock(); }
    double desiredAccuracy = kAccuracyBest;
    double distanceFilter = kDistanceFilterNone;

    // Asks the user for permission while the client is in use (only asked while NotDetermined).
    void requestWhenInUseAuthorization();
    void startUpdatingLocation();
    void stopUpdatingLocation();
    bool isUpdating() const { return updating_; }
    // The last fix this manager reported.
    const std::optional<Location>& location() const { return last_; }

    // Called by the location service.
    void report(const Location& location);
    void reportFailure(const LocationError& error);
    void reportAuthorization(AuthorizationStatus status);

private:
    std::weak_ptr<LocationManagerDelegate> delegate_;
    std::optional<Location> last_;
    bool updating_ = false;
};

// The device's location facility: whether location services are on, the client's authorisation, and fixes for the
// managers that update.
class LocationService {
public:
    virtual ~LocationService() = default;
    static LocationService& shared();

    virtual bool servicesEnabled() const = 0;
    virtual AuthorizationStatus authorizationStatus() const = 0;
    virtual void requestWhenInUseAuthorization(LocationManager& manager) = 0;
    virtual void startUpdating(LocationManager& manager) = 0;
    virtual void stopUpdating(LocationManager& manager) = 0;
};

// The simulated device. A test (or the shell) sets whether services are on, the authorisation, the answer the
// user gives to the permission prompt and the device's position; it can also deliver a fix or a failure at once.
class SimulatedLocationService : public LocationService {
public:
    static SimulatedLocationService& installed();

    bool servicesEnabled() const override { return enabled; }
    AuthorizationStatus authorizationStatus() const override { return status_; }
    void requestWhenInUseAuthorization(LocationManager& manager) override;
    void startUpdating(LocationManager& manager) override;
    void stopUpdating(LocationManager& manager) override;

    // Changes the authorisation and tells every living manager.
    void setAuthorizationStatus(AuthorizationStatus status);
    // Delivers a fix (or a failure) now to every manager that is updating.
    void deliver(const Location& location);
    void fail(const LocationError& error);
    std::size_t updatingCount() const;

    bool enabled = true;
    // What the user answers the permission prompt; none: the prompt stays unanswered.
    std::optional<AuthorizationStatus> promptAnswer;
    // Where the device is: a manager that starts updating gets this fix (later on the main loop); none: no fix.
    std::optional<Coordinate> position;
    int authorizationRequests = 0;
    int startRequests = 0;

private:
    void forEachManager(bool updatingOnly, const std::function<void(LocationManager&)>& action);
    AuthorizationStatus status_ = AuthorizationStatus::NotDetermined;
    std::vector<std::weak_ptr<LocationManager>> managers_;
};

}  // namespace mulan::platform
