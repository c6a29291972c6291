#pragma once

#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace mulan::sandbox {

class SandboxState;

// The one store of cars: the demo cars with their brands and models, read once from cars.json, owner-cars.json and
// car-categories.json of the data folder as the seed, and beside them the cars owners add while the sandbox runs.
// Every handler that lists, shows or changes a car finds it here, whichever kind it is; what an owner saves for a
// car (its place, prices, switches) is kept in the sandbox's state. An added car's owner record lives in the garage
// (`Garage`), which hands it to the store when the car is added, changed, and when the sandbox starts again. Like
// the state's other stores, it is used inside the state's transactions (a request's), one at a time.
//
// cars.json: {"cars": [{"id", "city", "owner" (the owner's phone in users.json), "categoryId" (brand),
// "subCategoryId" (model), "carType" (1 to 7 as the search's car types), "notRentDays" (day offsets after today,
// Beijing time), "occupyDays" ([{"day": offset, "time": ["HH:mm-HH:mm"]}]), "shareInfo", "car" (every field of the
// listed and of the full car record), "ownerCar" (optional: the fields of the car as its owner manages it, which
// win over those of "car" in the owner's answers; only such cars are on their owner's car list)}]}.
// car-categories.json: {"brands": [{"id", "cateName", "engName", "imagePic", "rent", "deposit", "models": [{"id",
// "cateName", "engName", "imagePic", "rent"}]}]}.
// owner-cars.json (optional): {"ownerCars": {"<car id>": {the "ownerCar" fields}}} for catalogue cars whose entry
// in cars.json has no "ownerCar"; it puts them on their owner's car list and changes nothing of what renters see.
// car-comments.json (optional): {"comments": [{"carId", "id", "content", "createTime", "userName", "headpic",
// "labels": [{"labelContent"}], "comprehensiveScore"}]}.
class CarCatalogue {
public:
    struct OccupiedDay {
        int day = 0;                    // offset after today
        std::vector<std::string> time;  // "HH:mm-HH:mm"
    };
    struct Entry {
        std::string id, city, ownerPhone, categoryId, subCategoryId, carType;
        std::vector<int> notRentDays;
        std::vector<OccupiedDay> occupyDays;
        nlohmann::json shareInfo;
        nlohmann::json car;  // the full record, without the owner and the dates
        nlohmann::json ownerCar;  // the owner's fields ("carState", "obdState"…), or null
        bool ownerSideOnly = false;  // its owner fields come from owner-cars.json: renters see the car as before
        bool added = false;          // added by its owner while the sandbox ran, not a demo car

        // A text field of the car with its saved place, or "".
        std::string field(const std::string& key) const;
        // The full record with the place its owner saved last ("latitude", "longitude", "address").
        nlohmann::json record() const;
        // Moves the car: later answers of every handler carry the new place.
        void movePlace(const std::string& latitude, const std::string& longitude, const std::string& address) const;
        // Keeps text fields its owner saved (prices, switches…): later answers of every handler carry them, over
        // both the listed and the owner's record.
        void saveFields(const nlohmann::json& fields) const;
        // What the owner saved so far (the place included).
        nlohmann::json savedFields() const;
        // A text field as the car's owner sees it: saved, else the owner's record, else the listed car's; or "".
        std::string ownerField(const std::string& key) const;
        // Listed in searches and lists: online ("paltformState" "1"), not paused ("state" not "1") and, for a car
        // its owner manages (in cars.json or added), approved (the owner's "carState" "3").
        bool isListed() const;

        // What the owner saved, as the state keeps it (read when the catalogue is loaded, written on each save).
        struct SavedPlace {
            SandboxState* state = nullptr;
            nlohmann::json fields = nlohmann::json::object();
        };
        std::shared_ptr<SavedPlace> savedPlace = std::make_shared<SavedPlace>();
    };

    // Reads both files, and what owners saved from `state`; nothing, with `error` set, when one is missing or
    // malformed.
    static std::unique_ptr<CarCatalogue> load(const std::filesystem::path& dataDir, SandboxState& state,
                                              std::string& error);

    // Every car: the demo cars in their order, then the added ones in the order they came. An entry stays where it
    // is while cars are added.
    const std::deque<Entry>& cars() const { return cars_; }
    const Entry* find(const std::string& carId) const;

    // Takes in a car its owner added, by its owner record ("carId", "categoryId" the model, "carName", "plateNum"…):
    // from then on every handler finds it, with what its owner saved for it. Taken in again, its record is replaced.
    // An added car is not listed to renters before its review passes ("carState" "3"). Nothing for a record without
    // a "carId" or with a demo car's.
    const Entry* admit(const std::string& ownerPhone, const nlohmann::json& record);
    // After the state rolled a request back: what owners saved is read again, and the added cars are let go, for
    // the garage to take in again the ones the state kept. Added cars stand after the demo cars, so the entries
    // that stay do not move.
    void forgetUnkept();

    // The car as lists send it (the listed car's fields only); "distance" is left to the caller.
    static nlohmann::json listRecord(const Entry& entry);

    // "carCategory" of a category request: the brands for "0", a brand's models for its id, else nothing.
    nlohmann::json categories(const std::string& parentId) const;

    // The renters' comments on a car (car-comments.json, optional), as stored: newest last or in any order.
    std::vector<nlohmann::json> comments(const std::string& carId) const;

    ~CarCatalogue();
    CarCatalogue(const CarCatalogue&) = delete;
    CarCatalogue& operator=(const CarCatalogue&) = delete;

private:
    CarCatalogue() = default;
    // The brand id of a model id, or "".
    std::string brandOf(const std::string& modelId) const;

    SandboxState* state_ = nullptr;
    std::deque<Entry> cars_;
    nlohmann::json brands_ = nlohmann::json::array();
    nlohmann::json comments_ = nlohmann::json::array();
};

// Gives a car record's pick-up and return hours ("byCarPeriod", "backCarPeriod") one "HH:mm" each. Records of an
// older form hold the span "HH:mm-HH:mm" in both: its start is the earliest time, its end the latest.
void oneHourEach(nlohmann::json& record);

// Seconds since the epoch of a Beijing-time text "yyyy-MM-dd HH:mm" of a real date; nothing for another form.
std::optional<double> beijingInstant(const std::string& text);
// The number written by `count` decimal digits at `at` of `text`; nothing when any of them is not a digit.
std::optional<int> digitsAt(const std::string& text, std::size_t at, std::size_t count);
// The Beijing day number (days since 1970-01-01 in UTC+8) of an instant.
long long beijingDay(double seconds);
// Great-circle distance in kilometres.
double distanceKm(double lat1, double lon1, double lat2, double lon2);
// "1.2km": the car's distance from the position sent as texts; "" when the position or the car's cannot be read.
std::string distanceFrom(const CarCatalogue::Entry& car, const std::string& latitude, const std::string& longitude);

}  // namespace mulan::sandbox
