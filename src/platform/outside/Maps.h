#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/outside/Location.h"

namespace mulan::platform {

// A reverse geocoding question: the address at a position.
struct ReGeocodeRequest {
    Coordinate location;
    double radius = 1000;           // metres
    bool requireExtension = false;  // points of interest and roads around the position too
};

struct AddressComponent {
    std::string province;
    std::string city;  // empty for the municipalities, whose name is the province
    std::string district;
    std::string township;
    std::string citycode;
    std::string adcode;
};

struct ReGeocode {
    std::string formattedAddress;
    AddressComponent addressComponent;
};

struct SearchError {
    int code = 0;
    std::string description;
};

class PlaceSearch;

// Told of the answers of a place search object.
class PlaceSearchDelegate {
public:
    virtual ~PlaceSearchDelegate() = default;
    virtual void onReGeocodeSearchDone(PlaceSearch& search, const ReGeocodeRequest& request,
                                       const ReGeocode& response) = 0;
    virtual void didFailWithError(PlaceSearch&, const SearchError&) {}
};

// The map and place-search services: one key for both, and the searches themselves.
class MapServices {
public:
    using ReGeocodeAnswer = std::function<void(const std::optional<ReGeocode>& answer, const SearchError& error)>;

    virtual ~MapServices() = default;
    static MapServices& shared();

    virtual void setMapApiKey(const std::string& key) = 0;
    virtual void setSearchApiKey(const std::string& key) = 0;
    // Answers later on the main loop.
    virtual void reGeocode(const ReGeocodeRequest& request, ReGeocodeAnswer answer) = 0;
};

// One screen's place search: its questions go to the map services, its answers to its delegate.
class PlaceSearch : public std::enable_shared_from_this<PlaceSearch> {
public:
    void setDelegate(std::weak_ptr<PlaceSearchDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<PlaceSearchDelegate> delegate() const { return delegate_.lock(); }

    void reGeocodeSearch(const ReGeocodeRequest& request);

private:
    std::weak_ptr<PlaceSearchDelegate> delegate_;
};

// Records the keys and the questions; answers every reverse geocoding with `address` (a failure when none is set).
class SimulatedMapServices : public MapServices {
public:
    static SimulatedMapServices& installed();

    void setMapApiKey(const std::string& key) override { mapApiKey = key; }
    void setSearchApiKey(const std::string& key) override { searchApiKey = key; }
    void reGeocode(const ReGeocodeRequest& request, ReGeocodeAnswer answer) override;

    std::string mapApiKey;
    std::string searchApiKey;
    std::vector<ReGeocodeRequest> reGeocodeRequests;
    std::optional<ReGeocode> address;
};

}  // namespace mulan::platform
