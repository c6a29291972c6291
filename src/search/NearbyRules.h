#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Services/Models/CarModels.h"
#include "platform/outside/Location.h"
#include "platform/outside/Maps.h"

namespace mulan {
struct GlobalModel;
}

namespace mulan::nearby {

inline constexpr int kNearbyPageSize = 20;

// The pages of the nearby list: the page shown, every page received (each is asked for once while the screen
// lives) and the total of cars that the first page's answer gives.
class NearbyPages {
public:
    enum class Step {
        None,       // at the first or the last page: nothing moves
        FromCache,  // the page was received before and is shown now
        Request,    // the page must be asked for; `currentPage` already names it
    };
    enum class Outcome {
        Shown,      // the answer's cars are the page shown now
        EmptyPage,  // nothing was ever shown and the answer found no car: the empty page
        Failed,     // nothing was ever shown and the answer failed: its failure, never the empty page
        Unchanged,  // the page shown stays (a later page failed or came empty, or the answer held no list)
    };
    struct Footer {
        std::string label;  // "1/3"
        bool previousEnabled = false;
        bool nextEnabled = false;
        bool noResultShown = false;  // the link to the full result list, on the last page only
    };

    int currentPage() const { return currentPage_; }
    long long sumOfCar() const { return sumOfCar_; }
    const std::vector<CarModel>& shown() const { return shown_; }
    // The total over 20, rounded up; at least 1 once cars are shown.
    int pageCount() const;

    Step previous();
    Step next();

    // The answer for `page`: `ok` false for a failure; `sum` read only from the first page's answer; `cars` absent
    // when the answer holds no list. A failed or empty later page steps `currentPage` back to the page shown.
    Outcome receive(int page, bool ok, long long sum, const std::optional<std::vector<CarModel>>& cars);

    Footer footer() const;

private:
    Step move(int page);

    int currentPage_ = 1;
    int shownPage_ = 0;  // 0 until a page is shown
    long long sumOfCar_ = 0;
    std::vector<CarModel> shown_;
    std::map<int, std::vector<CarModel>> cache_;
};

// A pin of the nearby map: a car's (index its row) or the chosen place's (index the number of cars, "取车地址").
struct NearbyPin {
    std::string index;
    std::string title;
    platform::Coordinate at;
};

// The pins of a page: one per car, then the chosen place. A coordinate that is empty, no number, out of range or
// 0, 0 gives no pin; the others keep their index.
std::vector<NearbyPin> nearbyPins(const std::vector<CarModel>& cars, const std::optional<std::string>& latitude,
                                  const std::optional<std::string>& longitude);

// The states of the draggable list over the map.
enum class ListState { HalfOpen, FullyOpen, Collapsed, Free };

// Where a drag released with the list's top at `top` leaves it, on a screen `height` points high.
ListState stateAfterDrag(double top, double height);
// Whether letting go of the rows over-scrolled at the top by `overscroll` points moves the list down to a third.
bool pullMovesListDown(double overscroll);

// --- The nearby entry ---

// Whether the entry may locate the phone: location services on and the client not denied (a restricted or not yet
// answered authorisation counts as allowed).
bool locatingPermitted();

// Where the entry's map starts: the last located position when the phone is in the selected city (none while no
// position is held: the map stays where it starts), else the selected city's centre.
std::optional<platform::Coordinate> entryFirstCentre(const GlobalModel& global);
// Where the first fix takes the map and what is looked up: the fix in the selected city, else the city's centre.
platform::Coordinate firstFixCentre(const GlobalModel& global, const platform::Coordinate& fix);

// A coordinate as the entry writes a looked-up place: six significant digits ("%g").
std::string sixDigits(double degrees);
// A city name without its "市" and what follows ("北京市" → "北京"); a name without "市" stays whole.
std::string cityWithoutShi(const std::string& name);

// What a reverse-geocoding answer gives the entry: its first listed place's name and "%g" coordinates, and the
// answer's city (its province when the city is empty) without "市". None when no place is listed.
struct GeocodedPlace {
    std::string name;
    std::optional<std::string> latitude, longitude;
    std::string city;
};
std::optional<GeocodedPlace> placeOfAnswer(const platform::ReGeocode& answer);

}  // namespace mulan::nearby
