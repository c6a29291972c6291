#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace mulan::sandbox {

// The demo cars and their brands and models, read once from cars.json and car-categories.json of the data
// folder. Every handler that lists or shows cars reads them here; the catalogue never changes but for the place an
// owner saves for a car, which is kept under a lock, so it is safe to read from several threads.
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

        // A text field of the car with its saved place, or "".
        std::string field(const std::string& key) const;
        // The full record with the place its owner saved last ("latitude", "longitude", "address").
        nlohmann::json record() const;
        // Moves the car: later answers of every handler carry the new place. Safe from several threads.
        void movePlace(const std::string& latitude, const std::string& longitude, const std::string& address) const;
        // Keeps text fields its owner saved (prices, switches…): later answers of every handler carry them, over
        // both the listed and the owner's record. Safe from several threads.
        void saveFields(const nlohmann::json& fields) const;
        // What the owner saved so far (the place included).
        nlohmann::json savedFields() const;
        // A text field as the car's owner sees it: saved, else the owner's record, else the listed car's; or "".
        std::string ownerField(const std::string& key) const;
        // Listed in searches and lists: online ("paltformState" "1"), not paused ("state" not "1") and, for a car
        // its owner manages (in cars.json), approved (the owner's "carState" "3").
        bool isListed() const;

        struct SavedPlace {
            mutable std::mutex mutex;
            nlohmann::json fields = nlohmann::json::object();
        };
        std::shared_ptr<SavedPlace> savedPlace = std::make_shared<SavedPlace>();
    };

    // Reads both files; nothing, with `error` set, when one is missing or malformed.
    static std::unique_ptr<CarCatalogue> load(const std::filesystem::path& dataDir, std::string& error);

    const std::vector<Entry>& cars() const { return cars_; }
    const Entry* find(const std::string& carId) const;

    // The car as lists send it (the listed car's fields only); "distance" is left to the caller.
    static nlohmann::json listRecord(const Entry& entry);

    // "carCategory" of a category request: the brands for "0", a brand's models for its id, else nothing.
    nlohmann::json categories(const std::string& parentId) const;

    // The renters' comments on a car (car-comments.json, optional), as stored: newest last or in any order.
    std::vector<nlohmann::json> comments(const std::string& carId) const;

private:
    CarCatalogue() = default;
    std::vector<Entry> cars_;
    nlohmann::json brands_ = nlohmann::json::array();
    nlohmann::json comments_ = nlohmann::json::array();
};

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
