#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/outside/Location.h"

namespace mulan::platform {

// A place found by the place search service; any part may be missing.
struct SearchPlace {
    std::optional<std::string> name;
    std::optional<std::string> address;
    std::optional<Coordinate> location;
    std::optional<std::string> city;
};

// A reverse geocoding question: the address at a position.
struct ReGeocodeRequest {
    Coordinate location;
    double radius = 1000;           // metres
    bool requireExtension = false;  // points of interest and roads around the position too
};

struct StreetNumber {
    std::string street;
    std::string number;
};

struct AddressComponent {
    std::string province;
    std::string city;  // empty for the municipalities, whose name is the province
    std::string district;
    std::string township;
    std::string citycode;
    std::string adcode;
    StreetNumber streetNumber;
};

struct ReGeocode {
    std::string formattedAddress;
    AddressComponent addressComponent;
    std::vector<SearchPlace> pois;  // the places around the position, nearest first (with extended details)
};

// Places by keywords in a city (sort rule 1: the service's overall weight order), one page of `offset` places.
struct KeywordsSearchRequest {
    std::string keywords;
    std::string city;
    int sortrule = 0;
    bool requireExtension = false;
    int page = 1;
    int offset = 20;
};

// Places within `radius` metres of a position.
struct AroundSearchRequest {
    Coordinate location;
    double radius = 3000;
    int sortrule = 0;
    bool requireExtension = false;
    int page = 1;
    int offset = 20;
};

struct PlaceSearchResponse {
    std::vector<SearchPlace> pois;
};

// What the phone's own geocoder says of a position.
struct Placemark {
    std::string name;
    std::string country;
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
    virtual void onReGeocodeSearchDone(PlaceSearch&, const ReGeocodeRequest&, const ReGeocode&) {}
    virtual void onPOISearchDone(PlaceSearch&, const PlaceSearchResponse&) {}
    virtual void didFailWithError(PlaceSearch&, const SearchError&) {}
};

// The map and place-search services: one key for both, and the searches themselves.
class MapServices {
public:
    using ReGeocodeAnswer = std::function<void(const std::optional<ReGeocode>& answer, const SearchError& error)>;
    using PlacesAnswer = std::function<void(const std::optional<PlaceSearchResponse>& answer, const SearchError& error)>;
    using GeocoderAnswer = std::function<void(const std::vector<Placemark>& placemarks, const SearchError* error)>;

    virtual ~MapServices() = default;
    static MapServices& shared();

    virtual void setMapApiKey(const std::string& key) = 0;
    virtual void setSearchApiKey(const std::string& key) = 0;
    // Each answers later on the main loop.
    virtual void reGeocode(const ReGeocodeRequest& request, ReGeocodeAnswer answer) = 0;
    virtual void keywordsSearch(const KeywordsSearchRequest& request, PlacesAnswer answer) = 0;
    virtual void aroundSearch(const AroundSearchRequest& request, PlacesAnswer answer) = 0;
    // The phone's own geocoder: the place marks at a position (an error when it names none).
    virtual void reverseGeocodeLocation(const Coordinate& location, GeocoderAnswer answer) = 0;
};

// One screen's place search: its questions go to the map services, its answers to its delegate.
class PlaceSearch : public std::enable_shared_from_this<PlaceSearch> {
public:
    void setDelegate(std::weak_ptr<PlaceSearchDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<PlaceSearchDelegate> delegate() const { return delegate_.lock(); }

    // The answer goes to the delegate the search has when it arrives (none: it is dropped).
    void reGeocodeSearch(const ReGeocodeRequest& request);
    void keywordsSearch(const KeywordsSearchRequest& request);
    void aroundSearch(const AroundSearchRequest& request);

private:
    void placesAnswer(const std::optional<PlaceSearchResponse>& answer, const SearchError& error);

    std::weak_ptr<PlaceSearchDelegate> delegate_;
};

// The phone's geocoder, made by a screen that names a position.
class Geocoder {
public:
    void reverseGeocodeLocation(const Coordinate& location, MapServices::GeocoderAnswer answer) {
        MapServices::shared().reverseGeocodeLocation(location, std::move(answer));
    }
};

// A place the simulated map platform knows, with its street.
struct SimulatedPlace {
    SearchPlace place;
    std::string street;
};

// Records the keys and the questions and answers them from a list of places:
// - reverse geocoding with `address` (a failure when none is set), to which the nearest place within the radius adds
//   its street and address, and the places within the radius, nearest first;
// - keywords found in a place's name or address, in a city that the place's city begins with, in list order;
// - around a position: the places within the radius, nearest first;
// - the geocoder: "中国" and the address of the nearest place within 1 km, else an error.
class SimulatedMapServices : public MapServices {
public:
    static SimulatedMapServices& installed();

    void setMapApiKey(const std::string& key) override { mapApiKey = key; }
    void setSearchApiKey(const std::string& key) override { searchApiKey = key; }
    void reGeocode(const ReGeocodeRequest& request, ReGeocodeAnswer answer) override;
    void keywordsSearch(const KeywordsSearchRequest& request, PlacesAnswer answer) override;
    void aroundSearch(const AroundSearchRequest& request, PlacesAnswer answer) override;
    void reverseGeocodeLocation(const Coordinate& location, GeocoderAnswer answer) override;

    // Reads places from JSON text: a list of objects with "name", "address", "street", "city", "latitude" and
    // "longitude". False (and no change) when the text is not such a list.
    bool loadPlaces(const std::string& jsonText);

    std::string mapApiKey;
    std::string searchApiKey;
    std::vector<ReGeocodeRequest> reGeocodeRequests;
    std::vector<KeywordsSearchRequest> keywordsRequests;
    std::vector<AroundSearchRequest> aroundRequests;
    std::vector<Coordinate> geocoderRequests;
    std::optional<ReGeocode> address;
    std::vector<SimulatedPlace> places;
    // When set, place searches fail with this error.
    std::optional<SearchError> searchFailure;

private:
    // The places within `radius` metres of a position, nearest first.
    std::vector<const SimulatedPlace*> placesAround(const Coordinate& location, double radius) const;
};

}  // namespace mulan::platform
